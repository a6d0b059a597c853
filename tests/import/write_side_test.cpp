// The import's write side: the common write rule, race index insertion, the store's lists and
// the corner positions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "import/corner_positions.h"
#include "import/race_index.h"
#include "import/record_store.h"
#include "import/store_lists.h"
#include "import_fixture.h"

namespace zk {
namespace {

using ::testing::ElementsAre;
using test::Hr;
using test::Key;
using test::MakeRecord;
using test::Ra;
using test::Se;

class WriteSide : public test::ImportStore {};

// A race index writer's folder maker: the file's parent folder made as needed.
void MakeParentFolder(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
}

// A flush of the writer stopped as it comes to its second file (the stop thrown through it).
void FlushStoppedAtTheSecondFile(RaceIndexWriter& writer) {
  int files = 0;
  EXPECT_THROW(writer.Flush([&] {
    if (++files == 2) throw std::runtime_error("stopped");
  }),
               std::runtime_error);
}

// ---- The common write rule ------------------------------------------------------------------

TEST(Precedence, StoredRecordsThatWin) {
  struct Case {
    Precedence p;
    char stored, incoming;
    bool storedWins;
  } cases[] = {
      {Precedence::kRaceOrRunner, '7', '5', true},  {Precedence::kRaceOrRunner, '6', '6', true},
      {Precedence::kRaceOrRunner, '7', '3', true},  {Precedence::kRaceOrRunner, '5', '6', false},
      {Precedence::kRaceOrRunner, '6', '7', false}, {Precedence::kRaceOrRunner, '7', '0', false},
      {Precedence::kRaceOrRunner, '7', '2', false}, {Precedence::kPayout, '2', '1', true},
      {Precedence::kPayout, '1', '2', false},       {Precedence::kOdds, '5', '4', true},
      {Precedence::kOdds, '4', '1', true},          {Precedence::kOdds, '4', '5', false},
      {Precedence::kOdds, '3', '4', false},         {Precedence::kNone, '7', '1', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoredRecordWins(c.p, c.incoming, c.stored), c.storedWins)
        << "stored " << c.stored << " new " << c.incoming << " rule " << static_cast<int>(c.p);
  }
}

TEST_F(WriteSide, WriteRuleOverwritesTheFirstMatchAppendsNewKeysAndNeverAppendsADeletion) {
  const std::string a = Key("20240106", "05", "01"), b = Key("20240106", "05", "02");
  // A file written earlier holds race a twice: only the first is ever matched.
  Put("2024/RA/RA20240106.dat", Ra(a, '1') + Ra(a, '2'));
  RecordStore store;
  const std::string path = RaceRecordFile(a);
  WriteOutcome out = store.Write(path, Ra(a, '5'), kRaceRecordLength, {16}, Precedence::kRaceOrRunner);
  EXPECT_TRUE(out.matched && out.written);
  EXPECT_EQ(out.storedKind, '1');
  out = store.Write(path, Ra(b, '0'), kRaceRecordLength, {16}, Precedence::kRaceOrRunner);
  EXPECT_FALSE(out.matched || out.written);
  out = store.Write(path, Ra(b, '1'), kRaceRecordLength, {16}, Precedence::kRaceOrRunner);
  EXPECT_TRUE(out.written && !out.matched);
  out = store.Write(path, Ra(a, '7'), kRaceRecordLength, {16}, Precedence::kRaceOrRunner);
  EXPECT_EQ(out.storedKind, '5');
  EXPECT_FALSE(store.Write(path, Ra(a, '5'), kRaceRecordLength, {16}, Precedence::kRaceOrRunner).written);
  store.Flush();
  EXPECT_THAT(Records("2024/RA/RA20240106.dat", kRaceRecordLength),
              ElementsAre(Ra(a, '7'), Ra(a, '2'), Ra(b, '1')));
}

TEST_F(WriteSide, RunnersWithoutHorseIdAreToldApartByNumber) {
  const std::string k = Key("20240106");
  RecordStore store;
  const std::string path = RunnerRecordFile(k);
  for (const std::string& se : {Se(k, "01", "0000000000", '1'), Se(k, "02", "0000000000", '1'),
                                Se(k, "02", "0000000000", '2'), Se(k, "03", "2019100001", '1'),
                                Se(k, "05", "2019100001", '2')}) {
    store.Write(path, se, kRunnerRecordLength, kRunnerKeyRule, Precedence::kRaceOrRunner);
  }
  store.Flush();
  EXPECT_THAT(Records("2024/SE/SE20240106.dat", kRunnerRecordLength),
              ElementsAre(Se(k, "01", "0000000000", '1'), Se(k, "02", "0000000000", '2'),
                          Se(k, "05", "2019100001", '2')));
}

TEST_F(WriteSide, ManyKeysOfOneFileAreEachFoundAgain) {
  // Enough keys that the store's key table grows several times, before and after a flush.
  std::vector<std::string> keys;
  for (int race = 1; race <= 600; ++race) {
    keys.push_back(Key("20240106", "05", std::to_string(100 + race % 100).substr(1)).substr(0, 10) +
                   std::to_string(100000 + race).substr(0, 6));
  }
  RecordStore store;
  const std::string path = PayoutRecordFile(keys[0]);
  for (const std::string& k : keys) store.Write(path, Hr(k, '1'), kPayoutRecordLength, {16}, Precedence::kPayout);
  store.Flush();
  std::vector<std::string> expected;
  for (const std::string& k : keys) {
    const WriteOutcome out = store.Write(path, Hr(k, '2'), kPayoutRecordLength, {16}, Precedence::kPayout);
    EXPECT_TRUE(out.matched && out.written) << k;
    expected.push_back(Hr(k, '2'));
  }
  store.Flush();
  EXPECT_EQ(Records("2024/HR/HR20240106.dat", kPayoutRecordLength), expected);
}

TEST_F(WriteSide, RecordsWaitingInManyBlocksAreWrittenInTheirOrderWithTheirLastBytes) {
  // Hundreds of records wait for one file (many blocks of the store's buffers), some written
  // over while they wait, then all written over again after a flush.
  std::vector<std::string> keys;
  for (int race = 1; race <= 400; ++race) keys.push_back("2024010605" + std::to_string(100000 + race).substr(0, 6));
  RecordStore store;
  const std::string path = PayoutRecordFile(keys[0]);
  auto write = [&](const std::string& k, char kind, const char* mark) {
    std::string hr = Hr(k, kind);
    hr.replace(30, 3, mark);
    return store.Write(path, hr, kPayoutRecordLength, {16}, Precedence::kNone);
  };
  std::vector<std::string> expected;
  for (const std::string& k : keys) write(k, '1', "aaa");
  for (std::size_t i = 0; i < keys.size(); i += 7) EXPECT_TRUE(write(keys[i], '1', "bbb").matched);
  store.Flush();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    expected.push_back(Hr(keys[i], '1').replace(30, 3, i % 7 == 0 ? "bbb" : "aaa"));
  }
  EXPECT_EQ(Records("2024/HR/HR20240106.dat", kPayoutRecordLength), expected);
  for (std::size_t i = keys.size(); i-- > 0;) {  // written over in the reverse order, twice
    write(keys[i], '2', "ccc");
    write(keys[i], '2', "ddd");
    expected[i] = Hr(keys[i], '2').replace(30, 3, "ddd");
  }
  store.Flush();
  EXPECT_EQ(Records("2024/HR/HR20240106.dat", kPayoutRecordLength), expected);
}

// A store that knows two files at a time (and keeps two open) over six files in turn: each file
// is dropped, written and read again between its records, and the rule still sees what it holds.
TEST_F(WriteSide, FilesDroppedFromTheStoresMemoryKeepTheWriteRule) {
  RecordStore store({}, 2, 2);
  std::vector<std::string> dates;
  for (int day = 10; day < 16; ++day) dates.push_back("202401" + std::to_string(day));
  auto each = [&](const std::function<void(const std::string& a, const std::string& b, const std::string& path)>& f) {
    for (const std::string& date : dates) f(Key(date, "05", "01"), Key(date, "05", "02"), "2024/HR/HR" + date + ".dat");
  };
  each([&](const std::string& a, const std::string&, const std::string& path) {
    EXPECT_TRUE(store.Write(Path(path), Hr(a, '1'), kPayoutRecordLength, {16}, Precedence::kPayout).written);
  });
  each([&](const std::string& a, const std::string& b, const std::string& path) {
    EXPECT_EQ(store.Write(Path(path), Hr(a, '2'), kPayoutRecordLength, {16}, Precedence::kPayout).storedKind, '1');
    EXPECT_FALSE(store.Write(Path(path), Hr(b, '1'), kPayoutRecordLength, {16}, Precedence::kPayout).matched);
  });
  store.Flush();
  each([&](const std::string& a, const std::string& b, const std::string& path) {
    // The stored "2" wins over a new "1"; b's "1" is written over.
    EXPECT_FALSE(store.Write(Path(path), Hr(a, '1'), kPayoutRecordLength, {16}, Precedence::kPayout).written);
    EXPECT_TRUE(store.Write(Path(path), Hr(b, '2'), kPayoutRecordLength, {16}, Precedence::kPayout).written);
  });
  store.Flush();
  each([&](const std::string& a, const std::string& b, const std::string& path) {
    EXPECT_THAT(Records(path, kPayoutRecordLength), ElementsAre(Hr(a, '2'), Hr(b, '2'))) << path;
  });
}

TEST_F(WriteSide, AFileChangedBehindTheStoreIsReadAgain) {
  const std::string a = Key("20240106", "05", "01"), b = Key("20240106", "05", "02");
  RecordStore store;
  const std::string path = PayoutRecordFile(a);
  store.Write(path, Hr(a, '1'), kPayoutRecordLength, {16}, Precedence::kPayout);
  store.Flush();  // another writer may change the file from here
  Put("2024/HR/HR20240106.dat", Hr(a, '1') + Hr(b, '1'));  // another writer added race b
  store.Write(path, Hr(b, '2'), kPayoutRecordLength, {16}, Precedence::kPayout);
  store.Flush();
  EXPECT_THAT(Records("2024/HR/HR20240106.dat", kPayoutRecordLength), ElementsAre(Hr(a, '1'), Hr(b, '2')));
}

// A file the store takes up new is made (with its folders) where what waits for it is written:
// reads through the store see its records before that, a deletion alone still leaves it there
// empty, and a file closed while idle is read as it stands.
TEST_F(WriteSide, NewFilesAreMadeByTheFlushAndReadThroughTheStoreMeanwhile) {
  const std::string a = Key("20240106", "05", "01"), b = Key("20240107", "05", "01");
  RecordStore store({}, 8, 2);
  const std::string made = PayoutRecordFile(a), deletedOnly = PayoutRecordFile(b);
  EXPECT_TRUE(store.Write(made, Hr(a, '1'), kPayoutRecordLength, {16}, Precedence::kPayout).written);
  EXPECT_FALSE(store.Write(deletedOnly, Hr(b, '0'), kPayoutRecordLength, {16}, Precedence::kPayout).written);
  EXPECT_EQ(store.RecordCount(made, kPayoutRecordLength, {16}), 1);
  EXPECT_EQ(store.Read(made, kPayoutRecordLength, {16}, 0, kPayoutRecordLength), Hr(a, '1'));
  store.Flush();
  EXPECT_THAT(Records("2024/HR/HR20240106.dat", kPayoutRecordLength), ElementsAre(Hr(a, '1')));
  ASSERT_TRUE(Exists("2024/HR/HR20240107.dat"));
  EXPECT_EQ(Slurp("2024/HR/HR20240107.dat"), "");

  // Written again, then closed while idle as two other files open (two stay open at most): a
  // read through the store still finds what it holds.
  const std::vector<std::string> others{Key("20240108", "05", "01"), Key("20240109", "05", "01")};
  for (const std::string& k : others) store.Write(PayoutRecordFile(k), Hr(k, '1'), kPayoutRecordLength, {16}, Precedence::kPayout);
  store.Flush();
  EXPECT_TRUE(store.Write(made, Hr(a, '2'), kPayoutRecordLength, {16}, Precedence::kPayout).matched);
  for (const std::string& k : others) store.Write(PayoutRecordFile(k), Hr(k, '2'), kPayoutRecordLength, {16}, Precedence::kPayout);
  EXPECT_EQ(store.Read(made, kPayoutRecordLength, {16}, 0, kPayoutRecordLength), Hr(a, '2'));

  // A crash before the flush leaves no file and nothing half written.
  const std::string c = Key("20240111", "05", "01");
  store.Write(PayoutRecordFile(c), Hr(c, '1'), kPayoutRecordLength, {16}, Precedence::kPayout);
  store.Clear();
  EXPECT_FALSE(Exists("2024/HR/HR20240111.dat"));
}

// ---- Race index insertion -------------------------------------------------------------------

// The insertion as a scan from the front that moves the tail one entry at a time.
void ReferenceInsert(std::vector<std::string>& file, const std::string& entry, bool replace) {
  const std::string key = entry.substr(0, 16), number = entry.substr(16, 2);
  for (std::size_t i = 0; i < file.size(); ++i) {
    const std::string stored = file[i].substr(0, 16), storedNumber = file[i].substr(16, 2);
    if (key < stored) {
      file.insert(file.begin() + static_cast<std::ptrdiff_t>(i), entry);
      return;
    }
    if (key == stored) {
      if (number == storedNumber || (number == "00" && storedNumber != "00")) return;
      if (storedNumber == "00" || replace) {
        file[i] = entry;
        return;
      }
      if (number < storedNumber) {
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(i), entry);
        return;
      }
    }
  }
  file.push_back(entry);
}

TEST_F(WriteSide, IndexInsertionRules) {
  const std::string r1 = Key("20240106", "05", "01"), r2 = Key("20240107", "05", "01"),
                    r0 = Key("20231224", "06", "11");
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> inserts;
    std::vector<std::string> expected;
  } cases[] = {
      {"drawn number replaces 00, a later 00 leaves it", {{r1 + "00", true}, {r1 + "05", true}, {r1 + "00", true}}, {r1 + "05"}},
      {"flag 1 overwrites a changed number", {{r1 + "05", true}, {r1 + "07", true}}, {r1 + "07"}},
      {"flag 0 keeps both numbers in order", {{r1 + "07", false}, {r1 + "03", false}}, {r1 + "03", r1 + "07"}},
      {"flag 0 replaces a stored 00", {{r1 + "00", false}, {r1 + "04", false}}, {r1 + "04"}},
      {"an older race goes in front", {{r1 + "01", true}, {r2 + "02", true}, {r0 + "03", true}}, {r0 + "03", r1 + "01", r2 + "02"}},
      {"an equal entry changes nothing", {{r2 + "02", false}, {r2 + "02", false}}, {r2 + "02"}},
  };
  for (const Case& c : cases) {
    const std::string path = Path("KSSE/case.dat");
    std::filesystem::create_directories(root_ / "KSSE");
    std::filesystem::remove(path);
    for (const auto& [entry, replace] : c.inserts) InsertRaceIndexEntry(path, entry, replace);
    EXPECT_EQ(Entries(path), c.expected) << c.what;
  }
}

TEST_F(WriteSide, BatchedInsertionsGiveTheFileOfOneByOneInsertions) {
  std::mt19937 random(7);
  std::vector<std::string> keys;
  for (int d = 1; d <= 9; ++d) keys.push_back(Key("2024010" + std::to_string(d), "05", "0" + std::to_string(d % 3 + 1)));
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const char* numbers[] = {"00", "01", "03", "07", "12"};
  RaceIndexWriter writer(MakeParentFolder);
  std::vector<std::string> files[4];
  for (int round = 0; round < 30; ++round) {
    for (int n = 0; n < 40; ++n) {
      const std::size_t f = pick(4);
      const std::string entry = keys[pick(keys.size())] + numbers[pick(5)];
      const bool replace = f % 2 == 0;  // files 0 and 2 keep one entry per race
      ReferenceInsert(files[f], entry, replace);
      writer.Add(Path("CHSE/f" + std::to_string(f) + ".dat"), entry, replace);
    }
    writer.Flush();
    for (int f = 0; f < 4; ++f) ASSERT_EQ(Entries(Path("CHSE/f" + std::to_string(f) + ".dat")), files[f]) << round;
  }
}

// A batch of insertions gives the bytes of the same insertions one by one, also into a file
// that is out of order (not written by the import) and into one that holds a race twice.
TEST(IndexInsertion, ABatchGivesTheBytesOfOneByOneInsertions) {
  const std::string r0 = Key("20231224", "06", "11"), r1 = Key("20240106", "05", "01"), r2 = Key("20240107", "05", "01");
  const std::string keys[] = {r0, r1, r2};
  const char* numbers[] = {"00", "01", "03", "07"};
  const std::string files[] = {"", r1 + "03", r0 + "01" + r1 + "00" + r2 + "07", r0 + "03" + r1 + "01" + r1 + "07" + r2 + "00",
                               r2 + "01" + r0 + "03" + r1 + "07"};  // the last out of order
  std::mt19937 random(11);
  for (const std::string& file : files) {
    for (int round = 0; round < 200; ++round) {
      std::vector<std::string> entries;
      std::vector<IndexInsertion> batch;
      const int count = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < count; ++i) entries.push_back(keys[random() % 3] + numbers[random() % 4]);
      std::string oneByOne = file, batched = file;
      std::size_t firstChange = std::string::npos;
      for (int i = 0; i < count; ++i) {
        const bool replace = random() % 2 == 0;
        firstChange = std::min(firstChange, InsertIndexEntry(oneByOne, entries[static_cast<std::size_t>(i)], replace));
        batch.push_back({entries[static_cast<std::size_t>(i)], replace});
      }
      const std::size_t from = InsertIndexEntries(batched, batch);
      ASSERT_EQ(batched, oneByOne) << file << " round " << round;
      ASSERT_EQ(from == std::string::npos, firstChange == std::string::npos) << file << " round " << round;
      if (from != std::string::npos) {
        ASSERT_EQ(batched.compare(0, from, file, 0, from), 0) << "changed before " << from;
      }
    }
  }
}

// Files are read side by side before they are written: a file named both by path and by key
// gets the insertions of both.
TEST_F(WriteSide, AFileNamedByPathAndByKeyGetsBothInsertions) {
  const std::string r1 = Key("20240106", "05", "01"), r2 = Key("20240107", "05", "01");
  RaceIndexWriter writer(MakeParentFolder);
  const std::uint64_t key = RaceIndexFileKey(RaceIndexFamily::kJockey, "00021");
  writer.Add(RaceIndexFilePath(key), r2 + "01", true);
  writer.Add(key, r1 + "02", true);
  writer.Flush();
  EXPECT_EQ(Entries(RaceIndexFilePath(key)), (std::vector<std::string>{r1 + "02", r2 + "01"}));
}

TEST_F(WriteSide, AnIndexFlushStoppedBetweenFilesKeepsTheRestPending) {
  const std::string r1 = Key("20240106", "05", "01"), r2 = Key("20240107", "05", "01");
  RaceIndexWriter writer(MakeParentFolder);
  const std::uint64_t a = RaceIndexFileKey(RaceIndexFamily::kJockey, "00001"),
                      b = RaceIndexFileKey(RaceIndexFamily::kJockey, "00002"),
                      c = RaceIndexFileKey(RaceIndexFamily::kJockey, "00003");
  writer.Add(a, r2 + "01", true);
  writer.Add(b, r1 + "02", true);
  writer.Add(b, r2 + "03", true);
  writer.Add(c, r1 + "04", true);
  FlushStoppedAtTheSecondFile(writer);
  EXPECT_EQ(Entries(RaceIndexFilePath(a)), std::vector<std::string>{r2 + "01"});
  EXPECT_EQ(writer.PendingEntries(), 3u);  // b's two and c's
  writer.Add(a, r1 + "05", true);          // a file written before the stop takes more
  writer.Add(b, r2 + "06", true);          // replaces b's pending "03" when written
  writer.Flush();
  EXPECT_EQ(writer.PendingEntries(), 0u);
  EXPECT_EQ(Entries(RaceIndexFilePath(a)), (std::vector<std::string>{r1 + "05", r2 + "01"}));
  EXPECT_EQ(Entries(RaceIndexFilePath(b)), (std::vector<std::string>{r1 + "02", r2 + "06"}));
  EXPECT_EQ(Entries(RaceIndexFilePath(c)), std::vector<std::string>{r1 + "04"});
}

// A runner's race goes into many files in a row: the entry each file gets, and its replace rule,
// stay its own also when the files are written after a stopped flush.
TEST_F(WriteSide, OneEntryAddedToManyFilesInARowKeepsEachFilesRule) {
  const std::string r1 = Key("20240106", "05", "01"), r2 = Key("20240107", "05", "01");
  RaceIndexWriter writer(MakeParentFolder);
  const std::uint64_t a = RaceIndexFileKey(RaceIndexFamily::kJockey, "00011"),
                      b = RaceIndexFileKey(RaceIndexFamily::kTrainer, "00012"),
                      c = RaceIndexFileKey(RaceIndexFamily::kOwner, "000013");
  for (const std::uint64_t f : {a, b, c}) writer.Add(f, r1 + "03", false);
  writer.Add(a, r1 + "05", true);   // replaces a's 03
  writer.Add(b, r1 + "05", false);  // kept beside b's 03
  writer.Add(c, r1 + "05", false);
  writer.Add(c, r2 + "01", true);
  writer.Add(a, r2 + "01", false);
  FlushStoppedAtTheSecondFile(writer);
  writer.Flush();
  EXPECT_EQ(Entries(RaceIndexFilePath(a)), (std::vector<std::string>{r1 + "05", r2 + "01"}));
  EXPECT_EQ(Entries(RaceIndexFilePath(b)), (std::vector<std::string>{r1 + "03", r1 + "05"}));
  EXPECT_EQ(Entries(RaceIndexFilePath(c)), (std::vector<std::string>{r1 + "03", r1 + "05", r2 + "01"}));
}

TEST_F(WriteSide, RaceIndexFileKeysNameTheFilesOfTheirCodes) {
  using F = RaceIndexFamily;
  struct Case {
    F family;
    const char* code;
    std::string (*path)(std::string_view);
  } cases[] = {
      {F::kHorse, "2019104567", HorseRaceIndex},     {F::kHorse, "2019Ab00z9", HorseRaceIndex},
      {F::kHorse, "20a9100001", HorseRaceIndex},     {F::kHorse, "201910000", HorseRaceIndex},
      {F::kJockey, "01234", JockeyRaceIndex},        {F::kJockey, "A1b2Z", JockeyRaceIndex},
      {F::kJockey, "01 34", JockeyRaceIndex},        {F::kTrainer, "01088", TrainerRaceIndex},
      {F::kOwner, "123456", OwnerRaceIndex},         {F::kOwner, "12345", OwnerRaceIndex},
      {F::kBreeder, "0012345z", BreederRaceIndex},   {F::kSire, "zzzzzzzzzz", SireRaceIndex},
      {F::kSire, "1100000001", SireRaceIndex},       {F::kDam, "1100000009", DamRaceIndex},
      {F::kDam, "110000000-", DamRaceIndex},         {F::kSireSire, "0000000001", SireSireRaceIndex},
      {F::kDamSire, "ZZZZZZZZZZ", DamSireRaceIndex},  {F::kTrainer, "01\x8A" "88", TrainerRaceIndex},
      {F::kHorse, "2019\xFF" "00001", HorseRaceIndex},
  };
  for (const Case& c : cases) {
    const std::uint64_t key = RaceIndexFileKey(c.family, c.code);
    EXPECT_EQ(key == 0, c.path(c.code).empty()) << c.code;
    EXPECT_EQ(RaceIndexFilePath(key), c.path(c.code)) << c.code;
  }
  // One family's codes and two families' same code are told apart.
  EXPECT_NE(RaceIndexFileKey(F::kSire, "1100000001"), RaceIndexFileKey(F::kSireSire, "1100000001"));
  EXPECT_NE(RaceIndexFileKey(F::kJockey, "0A000"), RaceIndexFileKey(F::kJockey, "0a000"));
}

// ---- Lists ----------------------------------------------------------------------------------

TEST_F(WriteSide, RaceDayListKeepsNewestFirstAndResetsACompletedLine) {
  Put("2024/RA/RAList2024.dat", std::string("20240114") + J("日") + "24\r\n20240106\r\n");
  StoreLists lists;
  const std::string path = RaceDayListFile("2024");
  lists.ListRaceDay(path, "20240106");
  EXPECT_FALSE(lists.HasChanges());
  lists.ListRaceDay(path, "20240114");  // the completed line becomes the bare date
  lists.ListRaceDay(path, "20240120");
  lists.ListRaceDay(path, "20240107");
  lists.ListRaceDay(path, "20240101");
  lists.Flush();
  EXPECT_EQ(Slurp("2024/RA/RAList2024.dat"), "20240120\r\n20240114\r\n20240107\r\n20240106\r\n20240101\r\n");
}

TEST_F(WriteSide, YearListIsDescendingWithoutRepeats) {
  StoreLists lists;
  for (const char* year : {"2022", "2024", "2019", "2023", "2024", "2022"}) lists.AddYear(year);
  lists.Flush();
  const std::string y = J("年");
  EXPECT_EQ(Slurp("Seireki.dat"), " 2024" + y + " \r\n 2023" + y + " \r\n 2022" + y + " \r\n 2019" + y + " \r\n");
}

// ---- Corner positions -----------------------------------------------------------------------

TEST(CornerPositions, PlacesReadFromPassingOrders) {
  struct Case {
    const char* order;
    int n, place;
  } cases[] = {
      {"1-2-3", 3, 3},           {"1-2-3", 1, 1},         {"(*2,5)-3", 5, 2},     {"(*2,5)-3", 2, 1},
      {"(*2,5)-3", 3, 3},        {"12,1", 1, 2},          {"12", 2, 0},           {"10,1", 1, 2},
      {"1=2   7", 7, 0},         {"3,(1,4)-2", 4, 3},     {"3,(1,4)-2", 2, 5},    {"3(1,4)2", 2, 4},
      // Eighteen gaps before the last runner: a place above 18 cannot be read and gives 0.
      {"1=2=3=4=5=6=7=8=9=10=11=12=13=14=15=16=17-18=18", 18, 18},
      {"1=2=3=4=5=6=7=8=9=10=11=12=13=14=15=16=17==18", 18, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PassingOrderPlace(c.order, c.n), c.place) << c.order << " #" << c.n;
}

TEST(CornerPositions, EntryGroupsAreRightAligned) {
  test::RaceFields f;
  f.runners = "03";
  f.corners = {"1,2", "2,1", "", ""};  // slots 3 and 4 blank
  std::string entry = BuildCornerEntry(Ra(Key("20240106"), '6', f));
  ASSERT_EQ(entry.size(), 162u);
  EXPECT_EQ(entry.substr(0, 18), Key("20240106") + "03");
  EXPECT_EQ(entry.substr(18, 8), "00000102");       // runner 1: 1st, then 2nd
  EXPECT_EQ(entry.substr(26, 8), "00000201");       // runner 2
  EXPECT_EQ(entry.substr(34, 8), "00000000");       // runner 3: nowhere
  f.corners = {"1,2", "1,2", "1,2,3", "3,1,2"};     // runner 3 only found later
  entry = BuildCornerEntry(Ra(Key("20240106"), '6', f));
  EXPECT_EQ(entry.substr(34, 8), "00000301");
}

TEST(CornerPositions, JobPatchesTheRunnersOfItsRaceUpToTheRunnerCount) {
  const std::string k = Key("20240106"), other = Key("20240106", "05", "12");
  std::string content = Se(k, "02", "2019100002", '6') + Se(other, "01", "2019100009", '6') +
                        Se(k, "19", "2019100019", '6') + Se(k, "01", "2019100001", '6') +
                        Se(k, "03", "2019100003", '6');
  std::string entry = k + "02";
  for (int n = 1; n <= 18; ++n) entry += "0000000" + std::to_string(n % 10);
  EXPECT_EQ(ApplyCornerEntry(content, entry), 2u);
  auto positions = [&](std::size_t i) { return content.substr(i * kRunnerRecordLength + 351, 8); };
  EXPECT_EQ(positions(0), "00000002");
  EXPECT_EQ(positions(1), "99999999");  // another race
  EXPECT_EQ(positions(2), "99999999");  // number 19 takes no group
  EXPECT_EQ(positions(3), "00000001");
  EXPECT_EQ(positions(4), "99999999");  // the runner count was reached
  entry.replace(16, 2, "00");           // "00": every runner of the race
  EXPECT_EQ(ApplyCornerEntry(content, entry), 1u);
  EXPECT_EQ(positions(4), "00000003");
}

}  // namespace
}  // namespace zk
