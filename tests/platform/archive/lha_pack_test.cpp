// Packing: our -lh5- archives read back by our reader, by Debian's lhasa and by jlha.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>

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

// One entry to pack: the name it is stored under, its contents, and the method the listing is
// expected to report for it.
struct Payload {
  std::string name;
  std::string bytes;
  const char* method;  // what the packer should choose
};

// Each byte is the low 8 bits of one 32-bit draw from a seeded mt19937, so the same seed always
// gives the same bytes and a failure can be reproduced.
std::string RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// The order matters: the round-trip test compares listed entries by index, so the archive must
// keep entries in the order the files are given. Empty, one-byte and repeat-free data are expected
// to be stored as -lh0-; everything else as -lh5-.
std::vector<Payload> Payloads() {
  std::vector<Payload> p;
  p.push_back({"empty.dat", "", "-lh0-"});
  p.push_back({"one.dat", "x", "-lh0-"});
  std::string small;
  // i % 4 cycles through four distinct lines, so each line appears three times in the 12.
  for (int i = 0; i < 12; ++i) small += "SE7 20240105 05 11 horse " + std::to_string(i % 4) + "\r\n";
  p.push_back({"small.txt", small, "-lh5-"});
  // Longest matches at distance 1, and a short period repeated over many blocks.
  p.push_back({"same.dat", std::string(3'000'000, 'A'), "-lh5-"});
  // "12 345" is 6 bytes, and the loop stops at the first multiple of 6 that is at least 1,000,000,
  // which is 1,000,002 bytes.
  std::string period;
  while (period.size() < 1'000'000) period += "12 345";
  p.push_back({"period.dat", period, "-lh5-"});
  // Random data repeated exactly one window apart: every match is at the longest distance.
  std::string window = RandomBytes(8192, 7);
  // 4 × 8192 = 32768 bytes; each copy after the first repeats the copy exactly 8192 bytes back.
  p.push_back({"window.dat", window + window + window + window, "-lh5-"});
  // One byte longer than the window: nothing may be copied from that far back.
  std::string beyond = RandomBytes(8193, 8);
  // 3 × 8193 = 24579 bytes; the nearest earlier copy of any byte is 8193 back.
  p.push_back({"beyond.dat", beyond + beyond + beyond, "-lh0-"});
  p.push_back({"random.dat", RandomBytes(300'000, 1), "-lh0-"});
  // Mostly literals over a wide, skewed alphabet: large code tables.
  std::mt19937 rng(3);
  // With p = 0.02 the mean is 49 and 0 is the most likely value, so a few byte values dominate but
  // many occur.
  std::geometric_distribution<int> geo(0.02);
  std::string skewed(400'000, '\0');
  // The geometric draw has no upper bound; clamping at 255 keeps every value inside one byte.
  for (char& c : skewed) c = static_cast<char>(std::min(geo(rng), 255));
  p.push_back({"skewed.dat", skewed, "-lh5-"});
  p.push_back({"records.dat", test::RecordText(6'000'000, 11), "-lh5-"});
  return p;
}

TEST(LhaPack, RoundTripsThroughOurReaderLhasaAndJlha) {
  TempDir dir;
  fs::create_directories(dir.path() / "in");
  std::vector<Payload> payloads = Payloads();
  std::vector<std::string> files;
  for (const Payload& p : payloads) {
    WriteFile(dir.path() / "in" / p.name, p.bytes);
    files.push_back(dir / ("in/" + p.name));
  }
  const std::string archive = dir / "all.lzh";
  // The streamed message is built only when the assertion fails, and that second LhaPack call
  // writes the archive again.
  ASSERT_TRUE(LhaPack(archive, files)) << LhaPack(archive, files).message;

  std::vector<LhaEntry> entries;
  ASSERT_TRUE(LhaList(archive, entries));
  // The count is asserted before the index loop, so entries[i] stays within range.
  ASSERT_EQ(entries.size(), payloads.size());
  for (std::size_t i = 0; i < payloads.size(); ++i) {
    EXPECT_EQ(entries[i].name, payloads[i].name);
    EXPECT_EQ(entries[i].size, payloads[i].bytes.size()) << payloads[i].name;
    EXPECT_EQ(entries[i].method, payloads[i].method) << payloads[i].name;
    EXPECT_EQ(entries[i].headerLevel, 2);
  }
  // LhaCheck goes over the whole archive without writing anything.
  LhaResult check = LhaCheck(archive);
  EXPECT_TRUE(check) << check.message;

  struct Reader {
    const char* what;
    const char* program;  // none for ours
    std::function<bool(const fs::path& out)> extract;
  } readers[] = {
      {"ours", nullptr, [&](const fs::path& out) { return LhaExtract(archive, out.string()).ok(); }},
      {"lhasa", test::kLhasa,
       [&](const fs::path& out) { return RunProgram({test::kLhasa, "xq", archive}, out) == 0; }},
      {"jlha", test::kJlha, [&](const fs::path& out) { return RunProgram({test::kJlha, "xq", archive}, out) == 0; }},
  };
  // Collects, separated by "; ", the reason given for each external reader that cannot be run.
  std::string missing;
  for (const Reader& reader : readers) {
    // MissingProgram returns an empty string when the program is present, so a non-empty result
    // means this reader is skipped.
    if (reader.program != nullptr && !test::MissingProgram(reader.program).empty()) {
      missing += (missing.empty() ? "" : "; ") + test::MissingProgram(reader.program);
      continue;
    }
    fs::path out = dir.path() / reader.what;
    fs::create_directories(out);
    ASSERT_TRUE(reader.extract(out)) << reader.what;
    test::Tree tree = ReadTree(out);
    // The count is compared first, so extra or missing files are reported before the per-name
    // comparisons.
    EXPECT_EQ(tree.files.size(), payloads.size()) << reader.what;
    for (const Payload& p : payloads)
      EXPECT_TRUE(tree.files[p.name] == p.bytes) << reader.what << " " << p.name;
  }
  // The skip comes only after every available reader has been checked, so a missing external
  // reader marks the test as skipped without hiding failures from the others.
  if (!missing.empty()) GTEST_SKIP() << "read back by our reader only: " << missing;
}

TEST(LhaPack, MembersFromMemoryMakeTheArchiveOfTheSameFiles) {
  TempDir dir;
  fs::create_directories(dir.path() / "in");
  const std::vector<Payload> payloads = Payloads();
  // The same fixed time is set on each file on disk and given to each member. Packing from files
  // and packing from memory then store equal timestamps, so their bytes can be compared.
  constexpr std::uint32_t kTime = 1'700'000'000;
  std::vector<std::string> files;
  std::vector<LhaMember> members;
  for (const Payload& p : payloads) {
    WriteFile(dir.path() / "in" / p.name, p.bytes);
    fs::last_write_time(dir.path() / "in" / p.name,
                        fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(kTime))));
    files.push_back(dir / ("in/" + p.name));
    members.push_back({p.name, p.bytes, kTime});
  }
  ASSERT_TRUE(LhaPack(dir / "files.lzh", files));
  // The placeholder text shows that LhaPackMembersInto replaces the string's contents rather than
  // appending to them.
  std::string inMemory = "left over";
  ASSERT_TRUE(LhaPackMembersInto(members, inMemory));
  EXPECT_TRUE(inMemory == ReadFile(dir.path() / "files.lzh"));

  // Unstorable names, or no entry, fail and leave no bytes.
  for (const char* bad : {"", "in/a.dat"}) {
    // Each bad name is tried as a lone member with the contents "x". The empty name and a name
    // holding a folder separator must both be refused.
    inMemory = "left over";
    EXPECT_EQ(LhaPackMembersInto({{bad, "x"}}, inMemory).status, LhaStatus::BadArgument) << bad;
    EXPECT_TRUE(inMemory.empty()) << bad;
  }
  inMemory = "left over";
  // An empty member list is refused the same way, and the output string is still cleared.
  EXPECT_EQ(LhaPackMembersInto({}, inMemory).status, LhaStatus::BadArgument);
  EXPECT_TRUE(inMemory.empty());
}

TEST(LhaPack, KeepsCp932NamesByteForByte) {
  TempDir dir;
  // "表" and "ソ" end in 0x5C, the byte of "\"; "アイウ.TXT" has no lower-case letter.
  const char* const names[] = {"表.txt", "ソフト.dat", "馬名データ.txt", "アイウ.TXT"};
  std::vector<std::string> files;
  for (const char* name : names) {
    WriteFile(dir.path() / name, std::string("contents of ") + name + "\r\n" + std::string(200, '0'));
    files.push_back(J(dir.path().string() + "/" + name));
  }
  const std::string archive = dir / "names.lzh";
  ASSERT_TRUE(LhaPack(archive, files));

  std::vector<LhaEntry> entries;
  ASSERT_TRUE(LhaList(archive, entries));
  ASSERT_EQ(entries.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(entries[i].name, J(names[i]));

  // Ours writes the UTF-8 names of the file system.
  fs::path ours = dir.path() / "ours";
  fs::create_directories(ours);
  ASSERT_TRUE(LhaExtract(archive, ours.string()));
  for (const char* name : names) EXPECT_EQ(ReadFile(ours / name), ReadFile(dir.path() / name)) << name;

  // lhasa writes the stored bytes as they are (it lower-cases names without lower-case
  // letters, so the last one is left out).
  if (std::string missing = test::MissingProgram(test::kLhasa); !missing.empty()) GTEST_SKIP() << missing;
  fs::path lhasa = dir.path() / "lhasa";
  fs::create_directories(lhasa);
  ASSERT_EQ(RunProgram({test::kLhasa, "xq", archive}, lhasa), 0);
  test::Tree tree = ReadTree(lhasa);
  for (const char* name : {"表.txt", "ソフト.dat", "馬名データ.txt"})
    EXPECT_EQ(tree.files[J(name)], ReadFile(dir.path() / name)) << name;
}

// Packs one record file and checks the ratio reported by the listing, not the size of the archive
// file.
TEST(LhaPack, CompressesRecordFilesToWellUnderHalf) {
  TempDir dir;
  WriteFile(dir.path() / "SE2024.dat", test::RecordText(2'000'000, 5));
  ASSERT_TRUE(LhaPack(dir / "se.lzh", {dir / "SE2024.dat"}));
  std::vector<LhaEntry> entries;
  ASSERT_TRUE(LhaList(dir / "se.lzh", entries));
  ASSERT_EQ(entries.size(), 1u);
  // The packed size must be below 35% of the entry's size. For a 2,000,000-byte entry, that means
  // under 700,000 bytes.
  EXPECT_LT(static_cast<double>(entries[0].packedSize), 0.35 * static_cast<double>(entries[0].size));
}

TEST(LhaPack, ReplacesAnOldArchiveWhole) {
  TempDir dir;
  WriteFile(dir.path() / "a.dat", "first file");
  WriteFile(dir.path() / "b.dat", "second file");
  WriteFile(dir.path() / "c.dat", "third file");
  const std::string archive = dir / "x.lzh";
  ASSERT_TRUE(LhaPack(archive, {dir / "a.dat", dir / "b.dat"}));
  ASSERT_TRUE(LhaPack(archive, {dir / "c.dat"}));
  std::vector<LhaEntry> entries;
  ASSERT_TRUE(LhaList(archive, entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "c.dat");
  // The four files are a.dat, b.dat, c.dat and x.lzh. A fifth file would mean a temporary file was
  // left behind.
  EXPECT_EQ(ReadTree(dir.path()).files.size(), 4u);  // no temporary file left behind
}

TEST(LhaPack, FailureLeavesTheOldArchiveAndNoTemporaryFile) {
  TempDir dir;
  WriteFile(dir.path() / "a.dat", std::string(5000, 'a'));
  fs::create_directories(dir.path() / "folder");
  const std::string archive = dir / "x.lzh";
  ASSERT_TRUE(LhaPack(archive, {dir / "a.dat"}));
  // Every failing case below must leave these exact bytes in place, including the case that writes
  // to a different target.
  const std::string before = ReadFile(archive);

  struct Case {
    const char* what;
    std::string target;
    std::vector<std::string> files;
    LhaStatus status;
  } cases[] = {
      {"nothing to pack", archive, {}, LhaStatus::BadArgument},
      {"missing file after a good one", archive, {dir / "a.dat", dir / "none.dat"}, LhaStatus::ReadFailed},
      {"a folder", archive, {dir / "folder"}, LhaStatus::ReadFailed},
      {"no file name", archive, {dir / "a.dat", dir.path().string() + "/"}, LhaStatus::BadArgument},
      {"no such folder for the archive", dir / "no/x.lzh", {dir / "a.dat"}, LhaStatus::WriteFailed},
  };
  // The target "no/x.lzh" names a folder that does not exist, so that case has to fail at writing.
  for (const Case& c : cases) {
    EXPECT_EQ(LhaPack(c.target, c.files).status, c.status) << c.what;
    EXPECT_EQ(ReadFile(archive), before) << c.what;
    test::Tree tree = ReadTree(dir.path());
    // Only a.dat and x.lzh may remain, along with the one folder. A partial archive or a temporary
    // file would raise the count.
    EXPECT_EQ(tree.files.size(), 2u) << c.what;
    EXPECT_EQ(tree.folders.size(), 1u) << c.what;
  }
}

}  // namespace
}  // namespace zk
