// Damaged archives: cut anywhere, fields changed, bytes flipped, files of other kinds.
// Each is refused by the check, the list and the extraction, and the extraction leaves
// the target folder empty.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "archive_test_support.h"
#include "lha_build.h"
#include "platform/archive/crc16.h"
#include "platform/archive/lha.h"
#include "record_text.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

using Statuses = std::set<LhaStatus>;

unsigned Get16(const std::string& a, std::size_t at) {
  return static_cast<unsigned char>(a[at]) | (static_cast<unsigned char>(a[at + 1]) << 8);
}

std::uint32_t Get32(const std::string& a, std::size_t at) { return Get16(a, at) | (Get16(a, at + 2) << 16); }

void Put32(std::string& a, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) a[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Our archive of two entries: packed records, then a short stored text.
struct Fixture {
  std::string bytes;
  std::size_t header2 = 0;  // start of the second header
  std::size_t data1 = 0;    // start of the first entry's data

  Fixture() {
    TempDir dir;
    WriteFile(dir.path() / "records.dat", test::RecordText(3000, 4));
    WriteFile(dir.path() / "note.txt", "note");
    EXPECT_TRUE(LhaPack(dir / "f.lzh", {dir / "records.dat", dir / "note.txt"}));
    bytes = ReadFile(dir.path() / "f.lzh");
    data1 = Get16(bytes, 0);
    header2 = data1 + Get32(bytes, 7);
  }

  // Recomputes the header CRC of our level-2 header at `at` after a field was changed.
  static void Reseal(std::string& a, std::size_t at) {
    a[at + 27] = a[at + 28] = 0;
    std::uint16_t crc = lha::Crc16(0, a.data() + at, Get16(a, at));
    a[at + 27] = static_cast<char>(crc & 0xFF);
    a[at + 28] = static_cast<char>(crc >> 8);
  }
};

// Checks, lists and extracts bytes as an archive, all in one scratch folder.
class Probe {
 public:
  Probe() { fs::create_directories(dir_.path() / "out"); }

  // Every outcome must be one of `allowed`, and the extraction must write nothing. The
  // list reads headers only: it must fail too when the damage is in the headers or the
  // archive is cut.
  void ExpectRefused(const std::string& bytes, const Statuses& allowed, const std::string& what,
                     bool listFails = false) {
    const std::string archive = dir_ / "a.lzh";
    WriteFile(archive, bytes);
    LhaStatus check = LhaCheck(archive).status;
    EXPECT_TRUE(allowed.count(check)) << what << ": check gave " << ::testing::PrintToString(check);
    std::vector<LhaEntry> entries;
    LhaStatus list = LhaList(archive, entries).status;
    if (listFails) {
      EXPECT_NE(list, LhaStatus::Ok) << what;
    }
    LhaStatus extract = LhaExtract(archive, dir_ / "out").status;
    EXPECT_TRUE(allowed.count(extract)) << what << ": extract gave " << ::testing::PrintToString(extract);
    EXPECT_TRUE(fs::is_empty(dir_.path() / "out")) << what;
  }

 private:
  TempDir dir_;
};

const Statuses kBroken = {LhaStatus::Damaged, LhaStatus::CrcMismatch, LhaStatus::NotAnArchive};

// Two entries at a header level, as other programs write them: packed records in a folder,
// then a short stored text.
std::string OtherLevel(int level) {
  return test::BuildArchive(
      {test::BuiltEntry(level, "RECORDS.DAT", test::RecordText(3000, 4))
           .WithMethod("-lh5-")
           .InFolder(level > 0 ? "DATA\xff" : ""),
       test::BuiltEntry(level, "NOTE.TXT", "a short note\r\n")});
}

std::string FiveStoredFiles() {
  std::vector<test::BuiltEntry> entries;
  for (int i = 1; i <= 5; ++i)
    entries.push_back(test::BuiltEntry(1, "file" + std::to_string(i) + ".txt", "file " + std::to_string(i) + "\n")
                          .MadeOn('U'));
  return test::BuildArchive(entries);
}

TEST(LhaDamage, EveryCutIsRefused) {
  Fixture ours;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"ours, level 2", ours.bytes},         {"level 0", OtherLevel(0)}, {"level 1", OtherLevel(1)},
      {"level 3", OtherLevel(3)},            {"five stored files", FiveStoredFiles()},
  };
  Probe probe;
  for (const Case& c : cases) {
    ASSERT_GT(c.bytes.size(), 100u) << c.what;
    ASSERT_TRUE(c.bytes.back() == '\0') << c.what;
    for (std::size_t cut = 0; cut < c.bytes.size(); ++cut) {
      if (cut == c.bytes.size() - 1) continue;  // only the end mark cut off: sound
      probe.ExpectRefused(c.bytes.substr(0, cut), kBroken, std::string(c.what) + " cut at " + std::to_string(cut),
                          true);
    }
  }
}

TEST(LhaDamage, ChangedFieldsAreRefused) {
  const Fixture f;
  const std::size_t h2 = f.header2;
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    Statuses allowed;
  } cases[] = {
      {"data CRC of the first entry", [](std::string& a) { a[21] ^= 1; Fixture::Reseal(a, 0); },
       {LhaStatus::CrcMismatch}},
      {"data CRC of the stored entry", [h2](std::string& a) { a[h2 + 21] ^= 1; Fixture::Reseal(a, h2); },
       {LhaStatus::CrcMismatch}},
      {"a stored data byte", [h2](std::string& a) { a[h2 + Get16(a, h2)] ^= 0x20; }, {LhaStatus::CrcMismatch}},
      {"original size one more", [](std::string& a) { Put32(a, 11, Get32(a, 11) + 1); Fixture::Reseal(a, 0); },
       {LhaStatus::Damaged, LhaStatus::CrcMismatch}},
      {"original size one less", [](std::string& a) { Put32(a, 11, Get32(a, 11) - 1); Fixture::Reseal(a, 0); },
       {LhaStatus::CrcMismatch}},
      {"packed size one more", [](std::string& a) { Put32(a, 7, Get32(a, 7) + 1); Fixture::Reseal(a, 0); },
       {LhaStatus::Damaged}},
      {"packed size one less", [](std::string& a) { Put32(a, 7, Get32(a, 7) - 1); Fixture::Reseal(a, 0); },
       {LhaStatus::Damaged, LhaStatus::CrcMismatch}},
      {"packed size past the end", [](std::string& a) { Put32(a, 7, 1u << 30); Fixture::Reseal(a, 0); },
       {LhaStatus::Damaged, LhaStatus::CrcMismatch}},
      {"unknown method", [](std::string& a) { a[5] = '9'; Fixture::Reseal(a, 0); }, {LhaStatus::UnsupportedMethod}},
      {"header level 7", [h2](std::string& a) { a[h2 + 20] = 7; }, {LhaStatus::Damaged}},
      {"header CRC", [](std::string& a) { a[27] ^= 1; }, {LhaStatus::Damaged}},
      {"end mark replaced", [](std::string& a) { a.back() = 'X'; }, {LhaStatus::Damaged}},
      {"garbage instead of the end mark", [](std::string& a) { a.back() = 'X'; a += std::string(40, 'Y'); },
       {LhaStatus::Damaged}},
  };
  Probe probe;
  for (const Case& c : cases) {
    std::string bytes = f.bytes;
    c.damage(bytes);
    probe.ExpectRefused(bytes, c.allowed, c.what);
  }
}

TEST(LhaDamage, FlippedBytesAreRefusedOrHarmless) {
  // Some bits carry nothing (the block size of the last block, padding bits, the type of
  // the header-CRC field): a flip there may pass, but then every file comes out intact.
  const Fixture f;
  TempDir dir;
  WriteFile(dir.path() / "sound.lzh", f.bytes);
  fs::create_directories(dir.path() / "sound");
  ASSERT_TRUE(LhaExtract(dir / "sound.lzh", dir / "sound"));
  const test::Tree original = test::ReadTree(dir.path() / "sound");
  int refused = 0;
  TempDir flip;
  fs::create_directories(flip.path() / "out");
  for (std::size_t i = 0; i + 1 < f.bytes.size(); ++i) {
    std::string bytes = f.bytes;
    bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    WriteFile(flip.path() / "a.lzh", bytes);
    LhaResult check = LhaCheck(flip / "a.lzh");
    LhaResult extract = LhaExtract(flip / "a.lzh", flip / "out");
    EXPECT_EQ(check.status, extract.status) << "byte " << i;
    if (check) {
      EXPECT_EQ(test::ReadTree(flip.path() / "out").files, original.files) << "byte " << i;
      fs::remove_all(flip.path() / "out");
      fs::create_directories(flip.path() / "out");
    } else {
      EXPECT_TRUE(kBroken.count(check.status)) << "byte " << i;
      EXPECT_TRUE(fs::is_empty(flip.path() / "out")) << "byte " << i;
      ++refused;
    }
  }
  EXPECT_GT(refused, static_cast<int>(f.bytes.size()) * 9 / 10);
}

TEST(LhaDamage, OtherFilesAreNotArchives) {
  std::string random(100'000, '\0');
  std::uint32_t x = 12345;
  for (char& c : random) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"a lone end mark", std::string(1, '\0')},
      {"text", "SE7 20240105 05 11\r\n"},
      {"zip", std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + std::string(100, 'z')},
      {"random bytes", random},
  };
  Probe probe;
  for (const Case& c : cases) probe.ExpectRefused(c.bytes, {LhaStatus::NotAnArchive}, c.what);
}

}  // namespace
}  // namespace zk
