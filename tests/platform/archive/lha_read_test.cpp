// Reading archives made by other programs, hostile archives, and the extraction options.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "archive_test_support.h"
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

const fs::path kTestData = fs::path(ZERKA_SHARED_TESTDATA) / "lha";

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

TEST(LhaTestData, EveryArchiveDebiansLhaExtractsComesOutTheSame) {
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

TEST(LhaTestData, ArchivesThatCannotBeReadWholeAreRefusedAndWriteNothing) {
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

TEST(LhaTestData, ArchivesMadeByJlhaReadBack) {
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

// Runs one extraction in a sandbox holding only the target folder; returns what the
// sandbox holds afterwards.
test::Tree ExtractInSandbox(const TempDir& sandbox, const std::string& archive, LhaStatus expected,
                            const LhaExtractOptions& options = {}) {
  fs::create_directories(sandbox.path() / "target");
  LhaResult r = LhaExtract(archive, sandbox / "target", options);
  EXPECT_EQ(r.status, expected) << archive << ": " << r.message;
  return ReadTree(sandbox.path());
}

TEST(LhaExtract, HostileArchivesWriteOnlyInsideTheTarget) {
  struct Case {
    const char* archive;
    std::vector<std::string> files;  // what lands in the target folder
  } cases[] = {
      {"abspath.lzh", {"tmp/absolute_path.txt"}},
      {"dotdot.lzh", {"evil1.txt", "evil2.txt"}},
      {"badterm.lzh", {"tmp/_]2;malicious__"}},
      // The link is never made; the file meant to go through it stays inside.
      {"symlink1.lzh", {"foo.txt"}},
      {"symlink2.lzh", {"etc/passwd"}},
      {"symlink3.lzh", {"etc/passwd"}},
      {"unixsep.lzh", {"SUBDIR/SUBDIR2/HELLO.TXT"}},
  };
  for (const Case& c : cases) {
    TempDir sandbox;
    test::Tree tree = ExtractInSandbox(sandbox, (kTestData / "regression" / c.archive).string(), LhaStatus::Ok);
    EXPECT_TRUE(tree.others.empty()) << c.archive;
    std::vector<std::string> files;
    for (const auto& [file, bytes] : tree.files) {
      EXPECT_EQ(file.rfind("target/", 0), 0u) << c.archive << ": " << file;
      files.push_back(file.substr(7));
    }
    EXPECT_EQ(files, c.files) << c.archive;
  }
}

TEST(LhaExtract, FoldersAreKeptOrLeftOut) {
  const std::string archive = (kTestData / "explzh_723/h2_subdir.lzh").string();
  TempDir kept;
  ExtractInSandbox(kept, archive, LhaStatus::Ok);
  EXPECT_EQ(ReadFile(kept.path() / "target/subdir/subdir2/hello.txt"), "hello world\n");

  TempDir flat;
  test::Tree tree = ExtractInSandbox(flat, archive, LhaStatus::Ok, {.keepFolders = false, .only = {}});
  EXPECT_EQ(tree.folders, std::vector<std::string>{"target"});
  EXPECT_EQ(tree.files.count("target/hello.txt"), 1u);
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
    test::Tree tree = ExtractInSandbox(sandbox, archive, c.status, {.keepFolders = true, .only = c.only});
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
