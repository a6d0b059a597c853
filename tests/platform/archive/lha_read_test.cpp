// Reading archives made by other programs, archives built header by header (the forms
// other programs write, and hostile ones), and the extraction options.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "archive_test_support.h"
#include "lha_build.h"
#include "platform/archive/lha.h"
#include "platform/text/cp932.h"
#include "record_text.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ReadTree;
using test::RunProgram;
using test::TempDir;
using test::WriteFile;

using test::BuildArchive;
using test::BuiltEntry;

// Archives made by other programs lie in the shared test data beside the repository; a
// plain clone has none, and the tests that read them are skipped.
const fs::path kTestData = (fs::path(ZERKA_SHARED_TESTDATA) / "lha").lexically_normal();

class LhaTestData : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(kTestData))
      GTEST_SKIP() << "the archives made by other programs are not here: no folder " << kTestData.string();
  }
};

struct ManifestEntry {
  std::string path;  // as Debian's lhasa wrote it; "-" for none
  std::uint64_t size = 0;
  std::uint32_t crc32 = 0;
};

struct ManifestArchive {
  bool lhasaOk = false;
  std::vector<ManifestEntry> entries;
};

// MANIFEST.tsv: archive, lha_exit, entry, size, crc32. An entry name may hold a line break.
std::map<std::string, ManifestArchive> ReadManifest() {
  std::istringstream in(ReadFile(kTestData / "MANIFEST.tsv"));
  std::map<std::string, ManifestArchive> manifest;
  std::string line, pending;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    pending += line;
    std::vector<std::string> f;
    std::istringstream fields(pending);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    if (f.size() < 5) {
      pending += '\n';
      continue;
    }
    pending.clear();
    ManifestArchive& a = manifest[f[0]];
    a.lhasaOk = f[1] == "ok";
    if (f[2] == "-") continue;
    a.entries.push_back({f[2], std::stoull(f[3]), static_cast<std::uint32_t>(std::stoul(f[4], nullptr, 16))});
  }
  return manifest;
}

// The manifest's path as our extraction names it: compared without letter case (lhasa
// lower-cases names of MS-DOS archives) and with control characters as "_".
std::string Comparable(std::string path) {
  for (char& c : path) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '_';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return path;
}

// Archives Debian's lhasa reads only in part, or not at all, while reporting success.
const std::map<std::string, LhaStatus> kLhasaMisreads = {
    // A folder stored as an empty-named -lh0- file: lhasa stops there silently after two
    // of five files; we refuse the archive instead of losing three files.
    {"lha_amiga_122/lh0_dirs_bug.lzh", LhaStatus::Damaged},
    // A nameless OS-9 folder header first: lhasa lists nothing.
    {"lha_osk_201/h0_subdir.lzh", LhaStatus::Damaged},
};

TEST_F(LhaTestData, EveryArchiveDebiansLhaExtractsComesOutTheSame) {
  int compared = 0;
  for (const auto& [name, archive] : ReadManifest()) {
    if (!archive.lhasaOk || kLhasaMisreads.count(name) != 0) continue;
    const std::string path = (kTestData / name).string();
    LhaResult check = LhaCheck(path);
    EXPECT_TRUE(check) << name << ": " << check.message;
    TempDir out;
    LhaResult extract = LhaExtract(path, out.path().string());
    ASSERT_TRUE(extract) << name << ": " << extract.message;
    test::Tree tree = ReadTree(out.path());
    EXPECT_TRUE(tree.others.empty()) << name;
    std::map<std::string, std::string> ours;
    for (const auto& [file, bytes] : tree.files) ours[Comparable(file)] = bytes;
    EXPECT_EQ(ours.size(), archive.entries.size()) << name;
    for (const ManifestEntry& e : archive.entries) {
      auto it = ours.find(Comparable(e.path));
      ASSERT_NE(it, ours.end()) << name << ": " << e.path;
      EXPECT_EQ(it->second.size(), e.size) << name << ": " << e.path;
      EXPECT_EQ(test::Crc32(it->second), e.crc32) << name << ": " << e.path;
      ++compared;
    }
  }
  EXPECT_GT(compared, 150);
}

TEST_F(LhaTestData, ArchivesThatCannotBeReadWholeAreRefusedAndWriteNothing) {
  std::map<std::string, LhaStatus> cases = kLhasaMisreads;
  cases.insert({
      {"lhark04d/lh7.lzh", LhaStatus::CrcMismatch},  // LHARK's own -lh7- variant
      {"lhark04d/lh7_long.lzh", LhaStatus::CrcMismatch},
      {"unlha32/lh2.lzh", LhaStatus::UnsupportedMethod},
      {"unlha32/lh3.lzh", LhaStatus::UnsupportedMethod},
      {"regression/truncated.lzh", LhaStatus::Damaged},
  });
  for (const auto& [name, status] : cases) {
    const std::string path = (kTestData / name).string();
    EXPECT_EQ(LhaCheck(path).status, status) << name;
    TempDir out;
    EXPECT_EQ(LhaExtract(path, out.path().string()).status, status) << name;
    EXPECT_TRUE(fs::is_empty(out.path())) << name;
  }
}

TEST(LhaRead, ArchivesMadeByJlhaReadBack) {
  if (std::string missing = test::MissingProgram(test::kJlha); !missing.empty()) GTEST_SKIP() << missing;
  TempDir dir;
  fs::create_directories(dir.path() / "in");
  const std::map<std::string, std::string> files = {
      {"records.dat", test::RecordText(300'000, 2)},
      {"note.txt", "a short note\r\n"},
      {"empty.dat", ""},
  };
  for (const auto& [name, bytes] : files) WriteFile(dir.path() / "in" / name, bytes);
  // Header levels 0 to 2, the methods jlha writes, and stored files.
  for (const char* command : {"a0o5q", "a1o6q", "a2o7q", "a2zq"}) {
    const std::string archive = dir / (std::string(command) + ".lzh");
    ASSERT_EQ(RunProgram({test::kJlha, command, archive, "records.dat", "note.txt", "empty.dat"}, dir.path() / "in"), 0);
    ASSERT_TRUE(fs::exists(archive)) << command;
    EXPECT_TRUE(LhaCheck(archive)) << command;
    fs::path out = dir.path() / command;
    fs::create_directories(out);
    ASSERT_TRUE(LhaExtract(archive, out.string())) << command;
    EXPECT_EQ(ReadTree(out).files, files) << command;
  }
}

// Runs one extraction into the folder "target" of a sandbox (which may hold the archive
// too); returns what the sandbox holds afterwards.
test::Tree ExtractInSandbox(const TempDir& sandbox, const std::string& archive, LhaStatus expected,
                            const LhaExtractOptions& options = {}) {
  fs::create_directories(sandbox.path() / "target");
  LhaResult r = LhaExtract(archive, sandbox / "target", options);
  EXPECT_EQ(r.status, expected) << archive << ": " << r.message;
  return ReadTree(sandbox.path());
}

// A Unix symbolic link: a folder entry whose name holds "|" and its target.
BuiltEntry Link(std::string name, std::string folder) {
  return BuiltEntry(1, std::move(name))
      .WithMethod("-lhd-")
      .InFolder(std::move(folder))
      .MadeOn('U')
      .WithField(std::string("\x50\xff\xa1", 3));  // permissions: a link, rwx for all
}

BuiltEntry UnixFile(std::string name, std::string folder, std::string data) {
  return BuiltEntry(1, std::move(name), std::move(data)).InFolder(std::move(folder)).MadeOn('U');
}

TEST(LhaExtract, HostileArchivesWriteOnlyInsideTheTarget) {
  struct Case {
    const char* what;
    std::vector<BuiltEntry> entries;
    std::vector<std::string> files;  // what lands in the target folder
  } cases[] = {
      {"absolute folder", {UnixFile("absolute_path.txt", "\xfftmp\xff", "absolute\n")}, {"tmp/absolute_path.txt"}},
      {"folders of \"..\"",
       {UnixFile("evil1.txt", "..", "bad\n"), UnixFile("evil2.txt", "foo\xff..\xff..\xff", "also bad\n")},
       {"evil1.txt", "evil2.txt"}},
      {"\"..\" in a level-2 folder field",
       {BuiltEntry(2, "evil3.txt", "bad\n").InFolder("..\xff..\xff")},
       {"evil3.txt"}},
      {"\"..\" and \"\\\" in a level-0 name", {BuiltEntry(0, "..\\..\\EVIL4.TXT", "bad\n")}, {"EVIL4.TXT"}},
      {"a terminal escape in the name",
       {UnixFile("\x1b]2;malicious\x07\n", "\xfftmp\xff", "")},
       {"tmp/_]2;malicious__"}},
      // The link is never made; the file meant to go through it stays inside.
      {"a link, then a file of its name", {Link("foo.txt|bar.txt", ""), UnixFile("foo.txt", "", "hello\n")},
       {"foo.txt"}},
      {"a link to \"../..\", then a file through it",
       {Link("etc", "etc|..\xff..\xff"), UnixFile("passwd", "etc\xff", "bad\n")},
       {"etc/passwd"}},
      {"a link to \"/\", then a file through it", {Link("tmp", "etc|\xff"), UnixFile("passwd", "etc\xff", "bad\n")},
       {"etc/passwd"}},
      {"\"/\" between the folders of a level-0 name",
       {BuiltEntry(0, "SUBDIR/SUBDIR2/HELLO.TXT", "hello\n")},
       {"SUBDIR/SUBDIR2/HELLO.TXT"}},
  };
  for (const Case& c : cases) {
    TempDir sandbox;
    WriteFile(sandbox.path() / "hostile.lzh", BuildArchive(c.entries));
    // The links must reach the reader as links.
    std::vector<LhaEntry> entries;
    ASSERT_TRUE(LhaList(sandbox / "hostile.lzh", entries)) << c.what;
    for (std::size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ(entries[i].isLink, c.entries[i].method == "-lhd-") << c.what;

    test::Tree tree = ExtractInSandbox(sandbox, sandbox / "hostile.lzh", LhaStatus::Ok);
    EXPECT_TRUE(tree.others.empty()) << c.what;
    std::vector<std::string> files;
    for (const auto& [file, bytes] : tree.files) {
      if (file == "hostile.lzh") continue;
      EXPECT_EQ(file.rfind("target/", 0), 0u) << c.what << ": " << file;
      files.push_back(file.substr(7));
    }
    EXPECT_EQ(files, c.files) << c.what;
  }
}

TEST(LhaExtract, FoldersAreKeptOrLeftOut) {
  TempDir dir;
  const std::string archive = dir / "subdir.lzh";
  WriteFile(archive, BuildArchive({BuiltEntry(2, "").WithMethod("-lhd-").InFolder("subdir\xff"),
                                   BuiltEntry(2, "").WithMethod("-lhd-").InFolder("subdir\xffsubdir2\xff"),
                                   BuiltEntry(2, "hello.txt", "hello world\n").InFolder("subdir\xffsubdir2\xff")}));
  TempDir kept;
  ExtractInSandbox(kept, archive, LhaStatus::Ok);
  EXPECT_EQ(ReadFile(kept.path() / "target/subdir/subdir2/hello.txt"), "hello world\n");

  TempDir flat;
  test::Tree tree = ExtractInSandbox(flat, archive, LhaStatus::Ok, {.keepFolders = false, .only = {}, .mostBytes = {}});
  EXPECT_EQ(tree.folders, std::vector<std::string>{"target"});
  EXPECT_EQ(tree.files.count("target/hello.txt"), 1u);
}

TEST(LhaRead, ANameEndsAtItsFirstNul) {
  const std::string name("metadata.txt\0This is a comment", 30);
  for (int level : {0, 1, 2, 3}) {
    TempDir dir;
    WriteFile(dir.path() / "a.lzh", BuildArchive({BuiltEntry(level, name, "data\n")}));
    std::vector<LhaEntry> entries;
    ASSERT_TRUE(LhaList(dir / "a.lzh", entries)) << level;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "metadata.txt") << level;
    test::Tree tree = ExtractInSandbox(dir, dir / "a.lzh", LhaStatus::Ok);
    EXPECT_EQ(tree.files["target/metadata.txt"], "data\n") << level;
    EXPECT_EQ(tree.files.size(), 2u) << level;  // the archive and the one file
  }
}

// The data of an entry made on a classic Macintosh: a MacBinary header naming the file,
// then the data fork and the resource fork, the whole padded to 128 bytes.
std::string MacBinary(const std::string& name, const std::string& dataFork, const std::string& resourceFork) {
  std::string h(128, '\0');
  h[1] = static_cast<char>(name.size());
  h.replace(2, name.size(), name);
  h.replace(65, 8, "TEXTttxt");  // type and creator
  auto big32 = [&h](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
  };
  big32(83, static_cast<std::uint32_t>(dataFork.size()));
  big32(87, static_cast<std::uint32_t>(resourceFork.size()));
  const std::uint32_t since1904 = test::kBuiltTime + 2082844800u;  // the entry's time
  big32(91, since1904);  // created and changed
  big32(95, since1904);
  std::string all = h + dataFork + resourceFork;
  all.resize((all.size() + 127) / 128 * 128, '\0');
  return all;
}

TEST(LhaRead, MacintoshEntriesComeOutWithoutTheirMacBinaryHeader) {
  const std::string text = test::RecordText(1000, 3);
  const std::string resource(300, '\x7f');
  const std::string other = MacBinary("other.txt", text, "");
  struct Case {
    const char* what;
    char os;
    std::string data;
    std::string written;
  } cases[] = {
      {"data fork", 'm', MacBinary(J("馬.txt"), text, ""), text},
      {"data and resource fork", 'm', MacBinary(J("馬.txt"), text, resource), text},
      {"resource fork only", 'm', MacBinary(J("馬.txt"), "", resource), resource},
      {"empty data fork", 'm', MacBinary(J("馬.txt"), "", ""), ""},
      // Not a header added by the Macintosh archiver: written as it stands.
      {"a header naming another file", 'm', other, other},
      {"made on another system", 'M', MacBinary(J("馬.txt"), text, ""), MacBinary(J("馬.txt"), text, "")},
      {"shorter than a header", 'm', "short", "short"},
  };
  for (int level : {1, 2}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + ", level " + std::to_string(level);
      for (const char* method : {"-lh0-", "-lh5-"}) {
        TempDir dir;
        WriteFile(dir.path() / "mac.lzh",
                  BuildArchive({BuiltEntry(level, J("馬.txt"), c.data).WithMethod(method).MadeOn(c.os),
                                BuiltEntry(level, "next.txt", "next\n").MadeOn(c.os)}));
        LhaResult check = LhaCheck(dir / "mac.lzh");
        EXPECT_TRUE(check) << what << " " << method << ": " << check.message;
        test::Tree tree = ExtractInSandbox(dir, dir / "mac.lzh", LhaStatus::Ok);
        EXPECT_TRUE(tree.files["target/馬.txt"] == c.written) << what << " " << method;
        EXPECT_EQ(tree.files["target/next.txt"], "next\n") << what << " " << method;
      }
    }
  }
}

TEST(LhaRead, DamagedMacintoshEntriesAreStillRefused) {
  std::string archive =
      BuildArchive({BuiltEntry(2, "a.txt", MacBinary("a.txt", std::string(500, 'a'), "")).MadeOn('m')});
  // A data byte past the data fork, in the padding the written file leaves out.
  archive[archive.size() - 2] = 'x';
  TempDir dir;
  WriteFile(dir.path() / "mac.lzh", archive);
  EXPECT_EQ(LhaCheck(dir / "mac.lzh").status, LhaStatus::CrcMismatch);
  test::Tree tree = ExtractInSandbox(dir, dir / "mac.lzh", LhaStatus::CrcMismatch);
  EXPECT_EQ(tree.files.size(), 1u);  // the archive alone
}

TEST(LhaRead, EntriesOver4GiBAreRefusedBeforeAnythingIsWritten) {
  // The 32-bit size fields hold the low 32 bits; the data here is that many zeros, whose
  // CRC agrees.
  const std::string zeros(64, '\0');
  constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;
  struct Case {
    int level;
    std::uint64_t packed, size;
    LhaStatus status;
  } cases[] = {
      {2, 64, k4GiB + 64, LhaStatus::TooLarge},
      {3, 64, k4GiB + 64, LhaStatus::TooLarge},
      {1, 64, 3 * k4GiB + 64, LhaStatus::TooLarge},
      {2, k4GiB + 64, k4GiB + 64, LhaStatus::TooLarge},
      {2, 64, k4GiB, LhaStatus::TooLarge},  // one byte more than 32 bits hold
      // A 64-bit field within 32 bits is read as usual.
      {2, 64, 64, LhaStatus::Ok},
  };
  for (const Case& c : cases) {
    const std::string what = "level " + std::to_string(c.level) + ", size " + std::to_string(c.size);
    TempDir dir;
    WriteFile(dir.path() / "big.lzh",
              BuildArchive({BuiltEntry(c.level, "small.txt", "small\n"),
                            BuiltEntry(c.level, "big.dat", zeros).WithField(test::SizeField64(c.packed, c.size))}));
    LhaResult check = LhaCheck(dir / "big.lzh");
    EXPECT_EQ(check.status, c.status) << what;
    std::vector<LhaEntry> entries;
    EXPECT_EQ(LhaList(dir / "big.lzh", entries).status, c.status) << what;
    LhaResult extract = LhaExtract(dir / "big.lzh", dir.path().string());
    EXPECT_EQ(extract.status, c.status) << what;
    if (c.status == LhaStatus::Ok) continue;
    EXPECT_NE(check.message.find("big.dat"), std::string::npos) << check.message;
    EXPECT_NE(extract.message.find("4 GiB"), std::string::npos) << extract.message;
    EXPECT_EQ(ReadTree(dir.path()).files.size(), 1u) << what;  // the archive alone
  }
}

TEST(LhaExtract, OnlyTheExpectedEntriesUnderTheCallersSpelling) {
  TempDir dir;
  fs::create_directories(dir.path() / "in");
  for (const char* name : {"KOL_ODS.KD2", "other.txt", "アイウ.TXT"})
    WriteFile(dir.path() / "in" / name, std::string("data of ") + name);
  const std::string archive = dir / "kol.lzh";
  ASSERT_TRUE(LhaPack(archive, {dir / "in/KOL_ODS.KD2", dir / "in/other.txt", J(dir / "in/アイウ.TXT")}));

  struct Case {
    const char* what;
    std::vector<std::string> only;
    LhaStatus status;
    std::vector<std::string> written;
  } cases[] = {
      {"letter case differs", {"kol_ods.kd2"}, LhaStatus::Ok, {"kol_ods.kd2"}},
      {"CP932 name, ASCII case differs", {J("アイウ.txt")}, LhaStatus::Ok, {"アイウ.txt"}},
      // "ャ" is 0x83 0x61 where "ア" is 0x83 0x41: not a letter-case twin.
      {"second byte differs by the case bit", {J("ャイウ.TXT")}, LhaStatus::MissingEntry, {}},
      {"one expected entry missing", {"kol_ods.kd2", "kol_den2.kd2"}, LhaStatus::MissingEntry, {}},
  };
  for (const Case& c : cases) {
    TempDir sandbox;
    test::Tree tree = ExtractInSandbox(sandbox, archive, c.status, {.keepFolders = true, .only = c.only, .mostBytes = {}});
    std::vector<std::string> written;
    for (const auto& [file, bytes] : tree.files) written.push_back(file.substr(7));
    EXPECT_EQ(written, c.written) << c.what;
  }
}

// With entries asked for by name, the others are passed over undecoded (a spoilt one among them
// does not matter), and a wanted entry larger than its bound is refused before it is decoded.
TEST(LhaExtract, OnlyTheWantedEntriesAreDecodedAndWithinTheirBounds) {
  TempDir dir;
  std::string archive = BuildArchive({BuiltEntry(2, "wanted.dat", "wanted data"), BuiltEntry(2, "spoilt.dat", "spoilt data")});
  archive[archive.find("spoilt data")] = 'S';  // its CRC no longer agrees
  WriteFile(dir.path() / "two.lzh", archive);
  struct Case {
    const char* what;
    std::vector<std::string> only;
    std::vector<std::uint64_t> mostBytes;
    LhaStatus status;
    std::vector<std::string> written;
  } cases[] = {
      {"the sound entry", {"wanted.dat"}, {}, LhaStatus::Ok, {"wanted.dat"}},
      {"within its bound", {"wanted.dat"}, {11}, LhaStatus::Ok, {"wanted.dat"}},
      {"the spoilt entry", {"spoilt.dat"}, {}, LhaStatus::CrcMismatch, {}},
      {"every entry", {}, {}, LhaStatus::CrcMismatch, {}},
      {"over its bound", {"wanted.dat"}, {10}, LhaStatus::TooLarge, {}},
      {"spoilt and over its bound", {"spoilt.dat"}, {10}, LhaStatus::TooLarge, {}},
      {"a bound for the second name", {"wanted.dat", "spoilt.dat"}, {0, 4}, LhaStatus::TooLarge, {}},
  };
  for (const Case& c : cases) {
    TempDir sandbox;
    test::Tree tree = ExtractInSandbox(sandbox, dir / "two.lzh", c.status,
                                       {.keepFolders = false, .only = c.only, .mostBytes = c.mostBytes});
    std::vector<std::string> written;
    for (const auto& [file, bytes] : tree.files) written.push_back(file.substr(7));
    EXPECT_EQ(written, c.written) << c.what;
  }
}

TEST(LhaExtract, ReplacesFilesButNeverAFolderAndNeedsTheFolder) {
  TempDir dir;
  fs::create_directories(dir.path() / "in");
  WriteFile(dir.path() / "in/a.txt", "new a");
  WriteFile(dir.path() / "in/b.txt", "new b");
  const std::string archive = dir / "ab.lzh";
  ASSERT_TRUE(LhaPack(archive, {dir / "in/a.txt", dir / "in/b.txt"}));

  TempDir replace;
  fs::create_directories(replace.path() / "target");
  WriteFile(replace.path() / "target/a.txt", "old a");
  test::Tree tree = ExtractInSandbox(replace, archive, LhaStatus::Ok);
  EXPECT_EQ(tree.files["target/a.txt"], "new a");
  EXPECT_EQ(tree.files["target/b.txt"], "new b");

  // A folder where b.txt goes: nothing is written, not even a.txt.
  TempDir blocked;
  fs::create_directories(blocked.path() / "target/b.txt");
  tree = ExtractInSandbox(blocked, archive, LhaStatus::WriteFailed);
  EXPECT_TRUE(tree.files.empty());

  EXPECT_EQ(LhaExtract(archive, dir / "no such folder").status, LhaStatus::NoFolder);
  EXPECT_EQ(LhaExtract(dir / "none.lzh", dir.path().string()).status, LhaStatus::CannotOpen);
}

}  // namespace
}  // namespace zk
