#include "platform/system/file_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>
#include <type_traits>

#include "platform/system/platform_facts.h"
#include "platform/system/system_state.h"
#include "platform/system/whole_file.h"
#include "support/temp_folder.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

TEST(FileSystemPath, ProgramPathsAreCp932AndDiskPathsUtf8) {
  for (const char* utf8 : {"/opt/Zerka3/JraData/SE2024.dat", "/home/u/デスクトップ/出馬表",
                           "/home/u/ソフト/表示", "/home/u/ｶﾀｶﾅ/①～"}) {
    bool invalid = false, lossy = false;
    const std::string cp932 = J(utf8);
    const DiskPath onDisk = ToFsPath(cp932, &invalid);
    EXPECT_EQ(onDisk.native(), utf8);
    EXPECT_EQ(FromFsPath(onDisk, &lossy), cp932);
    EXPECT_FALSE(invalid || lossy) << utf8;
  }
  // Names the program cannot hold are reported, not silently mangled into another name.
  for (const char* utf8 : {"/home/u/Café", "/home/u/\xE3\x80\x9C", "/home/u/\xFF\xFE"}) {
    bool lossy = false;
    FromFsPath(DiskPath::FromNative(fs::path(utf8)), &lossy);
    EXPECT_TRUE(lossy) << utf8;
  }
  bool invalid = false;
  ToFsPath("/home/u/\x81", &invalid);  // a lead byte without its trail byte
  EXPECT_TRUE(invalid);
  // Program names appended to a name on disk go through the same conversion.
  EXPECT_EQ((ToFsPath(J("/home/u/翠駆３")) / J("サービス/表")).native(), "/home/u/翠駆３/サービス/表");
}

// A program text never becomes a name on disk, nor the other way round, without the conversion.
static_assert(!std::is_constructible_v<DiskPath, std::string>);
static_assert(!std::is_constructible_v<DiskPath, const char*>);
static_assert(!std::is_convertible_v<std::string, DiskPath>);
static_assert(!std::is_convertible_v<DiskPath, std::string>);
static_assert(!std::is_invocable_v<decltype(&FromFsPath), std::string, bool*>);

TEST(FileSystemPath, ExistenceAndFreeSpace) {
  ResetSystemState();
  testing::TempFolder dir;
  testing::WriteFile(dir.path() / "出馬表.txt", "x");
  EXPECT_TRUE(FileExists(dir.str() + J("/出馬表.txt")));
  EXPECT_FALSE(FolderExists(dir.str() + J("/出馬表.txt")));
  EXPECT_TRUE(FolderExists(dir.str()));
  EXPECT_FALSE(FileExists(dir.str()));
  EXPECT_FALSE(FileExists(""));

  std::optional<uint64_t> free = FreeDiskBytes(dir.str());
  ASSERT_TRUE(free.has_value());
  EXPECT_GT(*free, 0u);
  EXPECT_EQ(FreeDiskBytes(dir.str() + "/missing"), std::nullopt);
  SystemGlobals().freeDiskBytes = 300ull << 20;
  EXPECT_EQ(FreeDiskBytes(dir.str() + "/missing"), 300ull << 20);
  ResetSystemState();
}

// Versions taken of a few files show every change made since, whether a file is looked at by
// its whole path or from a folder holding several of them; versions of a file changed just
// before are not trusted.
TEST(FileVersionsTest, EveryKindOfChangeShows) {
  namespace fs = std::filesystem;
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  auto put = [&](const fs::path& file, const std::string& text) {
    testing::WriteFile(file, text);
    fs::last_write_time(file, longAgo);
  };
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
  } cases[] = {
      {"nothing", [](const fs::path&) {}},
      {"a file of the folder rewritten", [](const fs::path& p) { testing::WriteFile(p / "d/a.dat", "longer"); }},
      {"a file rewritten, its size and time kept", [&](const fs::path& p) { put(p / "d/b.dat", "B"); }},
      {"a file of the folder removed", [](const fs::path& p) { fs::remove(p / "d/c.dat"); }},
      {"the missing file made", [&](const fs::path& p) { put(p / "d/missing.dat", "m"); }},
      {"the lone file removed", [](const fs::path& p) { fs::remove(p / "lone.dat"); }},
      {"the folder replaced by a copy",
       [&](const fs::path& p) {
         fs::rename(p / "d", p / "old");
         fs::create_directory(p / "d");
         for (const char* f : {"a.dat", "b.dat", "c.dat"}) put(p / "d" / f, std::string(1, f[0]));
         fs::last_write_time(p / "d", longAgo);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder dir;
    fs::create_directory(dir.path() / "d");
    for (const char* f : {"a.dat", "b.dat", "c.dat"}) put(dir.path() / "d" / f, std::string(1, f[0]));
    put(dir.path() / "lone.dat", "l");
    fs::last_write_time(dir.path() / "d", longAgo);
    std::vector<std::string> paths;
    for (const char* f : {"/d/a.dat", "/d/b.dat", "/d/c.dat", "/d/missing.dat", "/lone.dat"}) paths.push_back(dir.str() + f);
    const FileVersions versions(paths, FileVersions::NowNanoseconds());
    ASSERT_TRUE(versions.Trusted());
    EXPECT_TRUE(versions.Unchanged());
    c.change(dir.path());
    EXPECT_EQ(versions.Unchanged(), std::string(c.what) == "nothing");
  }
  testing::TempFolder dir;
  testing::WriteFile(dir.path() / "new.dat", "n");
  EXPECT_FALSE(FileVersions({dir.str() + "/new.dat"}, FileVersions::NowNanoseconds()).Trusted());
}

// One WholeFile reused over files of several sizes, a limit, a missing file and a folder holds
// each time exactly what a fresh read gives, nothing left of the file before.
TEST(WholeFileTest, ReadsIntoOneReusedBuffer) {
  testing::TempFolder dir;
  const std::string big(200'000, 'b');
  testing::WriteFile(dir.path() / "big.dat", big);
  testing::WriteFile(dir.path() / "small.dat", "small");
  testing::WriteFile(dir.path() / "empty.dat", "");
  struct Case {
    const char* name;
    std::size_t limit;
    std::string bytes;
    bool missing, truncated, error;
  } cases[] = {
      {"big.dat", std::string::npos, big, false, false, false},
      {"small.dat", std::string::npos, "small", false, false, false},
      {"big.dat", 200'000, big, false, false, false},  // exactly the limit: whole
      {"big.dat", 199'999, big.substr(1), false, true, false},
      {"empty.dat", std::string::npos, "", false, false, false},
      {"missing.dat", std::string::npos, "", true, false, false},
      {"big.dat", 3, "bbb", false, true, false},
      {"", std::string::npos, "", false, false, true},  // the folder itself
  };
  WholeFile reused;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
    const std::string path = dir.str() + "/" + c.name;
    ReadWholeFile(path, reused, c.limit);
    const WholeFile fresh = ReadWholeFile(path, c.limit);
    for (const WholeFile* f : std::vector<const WholeFile*>{&reused, &fresh}) {
      EXPECT_EQ(f->bytes, c.bytes);
      EXPECT_EQ(f->missing, c.missing);
      EXPECT_EQ(f->truncated, c.truncated);
      EXPECT_EQ(!f->error.empty(), c.error);
    }
  }
}

// A file whose length the system does not say (a /proc file gives 0) is read whole: the buffer
// grows as it fills and keeps every byte read before each growth, fresh or reused.
TEST(WholeFileTest, ReadsAFileLongerThanItsStatedLength) {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(expected.size(), 8u);
  WholeFile reused;
  reused.bytes.assign(3, 'x');  // room smaller than the file, with bytes of its own
  ReadWholeFile("/proc/self/cmdline", reused);
  EXPECT_EQ(reused.bytes, expected);
  EXPECT_EQ(ReadWholeFile("/proc/self/cmdline").bytes, expected);
  const WholeFile limited = ReadWholeFile("/proc/self/cmdline", 5);
  EXPECT_EQ(limited.bytes, expected.substr(0, 5));
  EXPECT_TRUE(limited.truncated);
}

TEST(PlatformFacts, LinuxAnswersAndTestOverride) {
  ResetSystemState();
  testing::TempFolder dir;
  SystemGlobals().serviceFolder = dir.str() + "/JVService";
  PlatformFacts f = CurrentPlatformFacts();
  EXPECT_FALSE(f.dataServicePresent);
  EXPECT_TRUE(f.archiverPresent);
  EXPECT_EQ(f.osVersion.rfind("Linux ", 0), 0u);
  EXPECT_GT(f.osMajorVersion, 2);

  fs::create_directory(dir.path() / "JVService");
  EXPECT_TRUE(CurrentPlatformFacts().dataServicePresent);

  PlatformFacts old;
  old.osMajorVersion = 5;
  old.archiverPresent = false;
  SystemGlobals().facts = old;
  EXPECT_FALSE(CurrentPlatformFacts().dataServicePresent);
  EXPECT_EQ(CurrentPlatformFacts().osMajorVersion, 5);
  ResetSystemState();
  EXPECT_FALSE(CurrentPlatformFacts().dataServicePresent);  // no service folder set
  EXPECT_TRUE(CurrentPlatformFacts().archiverPresent);
}

}  // namespace
}  // namespace zk
