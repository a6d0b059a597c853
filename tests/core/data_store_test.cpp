#include "core/data_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/data_file.h"
#include "core/record_cache.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "store_fixture.h"

namespace zk {
namespace {

using test::MakeRecord;

// Race key: date, racecourse, meeting, day, race number.
std::string Key(const char* date, const char* course, const char* meetingDay, const char* race) {
  return std::string(date) + course + meetingDay + race;
}

std::string Code(const char* format, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

class DataStore : public test::TempStore {
 protected:
  std::string Rel(const std::string& path) const {
    if (path.empty()) return "(refused)";
    return path.substr(0, Core.DataFolder.size()) == Core.DataFolder ? path.substr(Core.DataFolder.size()) : path;
  }
};

TEST_F(DataStore, PathsOfTheRecordFilesAndLists) {
  const std::string jra = Key("20240106", "06", "0101", "11");
  const std::string local = Key("20240106", "30", "0101", "11");
  const std::string foreign = Key("20240106", "A6", "0101", "11");
  struct Case {
    std::string path;
    const char* expected;
  } cases[] = {
      {RaceRecordFile(jra), "/2024/RA/RA20240106.dat"},
      {RaceRecordFile(Key("20240106", "01", "0101", "11")), "/2024/RA/RA20240106.dat"},
      {RaceRecordFile(Key("20240106", "10", "0101", "11")), "/2024/RA/RA20240106.dat"},
      {RaceRecordFile(local), "/2024/RAb/RAb20240106.dat"},
      {RaceRecordFile(foreign), "/2024/RAb/RAb20240106.dat"},
      {RunnerRecordFile(jra), "/2024/SE/SE20240106.dat"},
      {RunnerRecordFile(local), "/2024/SEb/SEb20240106.dat"},
      {PayoutRecordFile(local), "/2024/HR/HR20240106.dat"},
      {OddsRecordFile(1, jra), "/2024/O1/O120240106.dat"},
      {OddsRecordFile(6, jra), "/2024/O6/O620240106.dat"},
      {TimeSeriesOddsFile(2, jra), "/2024/JO2/JO220240106.dat"},
      {MiningRecordFile(jra), "/2024/DM/DM20240106.dat"},
      {HillTrainingFile("20231231"), "/2023/HC/HC20231231.dat"},
      {HorseRecordFile("2009", "ZI"), "/2009/UM/UM2009ZI.dat"},
      {HorseRecordFile("2009", "0D"), "/2009/UM/UM20090D.dat"},
      {BreedingHorseRecordFile(1, "1234567890"), "/HN/HN190.dat"},
      {BreedingHorseRecordFile(2, "0000012345"), "/HN/HN245.dat"},
      {JockeyRecordFile("2024"), "/2024/KS2024.dat"},
      {TrainerRecordFile("2023"), "/2023/CH2023.dat"},
      {BreederRecordFile("2022"), "/2022/BR2022.dat"},
      {OwnerRecordFile("2022"), "/2022/BN2022.dat"},
      {OffspringRecordFile("2019"), "/2019/SK2019.dat"},
      {ScheduleRecordFile("2024"), "/2024/YS2024.dat"},
      {CourseRecordFile("05"), "/RC/RC05.dat"},
      {SpecialRegistrationFile(), "/TK/TK.dat"},
      {YearListFile(), "/Seireki.dat"},
      {RaceDayListFile("2024"), "/2024/RA/RAList2024.dat"},
      {OtherRaceDayListFile("2024"), "/2024/RAb/RAbList2024.dat"},
      {SpecialDayCacheFile(), "/TK/TKList.dat"},
      {ExpectedRunnersFile(), "/TK/TKSoutei.dat"},
      {HorseRaceIndex("2009105678"), "/2009/UMSE/UMSE2009105678.dat"},
      {JockeyRaceIndex("01126"), "/KSSE/KSSE01126.dat"},
      {TrainerRaceIndex("01002"), "/CHSE/CHSE01002.dat"},
      {OwnerRaceIndex("123456"), "/BNSE/BNSE123456.dat"},
      {BreederRaceIndex("12345678"), "/BRSE/BRSE12345678.dat"},
      {SireRaceIndex("1120012345"), "/HNSE1/HNSE11120012345.dat"},
      {DamRaceIndex("1120012345"), "/HNSE2/5/HNSE21120012345.dat"},
      {SireSireRaceIndex("1120012345"), "/HNSE3/HNSE31120012345.dat"},
      {DamSireRaceIndex("1120012345"), "/HNSE5/HNSE51120012345.dat"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rel(c.path), c.expected);
}

TEST_F(DataStore, PartsNotFitForAPathAreRefused) {
  const std::string key = Key("20240106", "06", "0101", "11");
  const std::string refused[] = {
      RaceRecordFile("202401"),
      RaceRecordFile(Key("2024/../", "06", "0101", "11")),
      RaceRecordFile(Key("2024 106", "06", "0101", "11")),
      RaceRecordFile(Key("20240106", "/.", "0101", "11")),
      RunnerRecordFile(Key("20240106", "..", "0101", "11")),
      PayoutRecordFile(Key("2024010/", "06", "0101", "11")),
      OddsRecordFile(0, key),
      OddsRecordFile(7, key),
      TimeSeriesOddsFile(3, key),
      HillTrainingFile("2024-1-1"),
      HorseRecordFile("20/9", "ZI"),
      HorseRecordFile("2009", ".."),
      HorseRecordFile("2009", "Z"),
      BreedingHorseRecordFile(3, "1234567890"),
      BreedingHorseRecordFile(1, "12345678/0"),
      BreedingHorseRecordFile(1, "1234"),
      JockeyRecordFile("24"),
      JockeyRecordFile("../."),
      TrainerRecordFile(""),
      CourseRecordFile("/."),
      CourseRecordFile("5"),
      RaceDayListFile("abcd"),
      HorseRaceIndex("2009/05678"),
      HorseRaceIndex("ABCD105678"),
      JockeyRaceIndex("0112"),
      JockeyRaceIndex("../.."),
      OwnerRaceIndex("12345"),
      BreederRaceIndex("1234567"),
      SireRaceIndex("112001234"),
      DamRaceIndex("112001234/"),
  };
  for (std::size_t i = 0; i < std::size(refused); ++i) EXPECT_EQ(refused[i], "") << "case " << i;

  Core.DataFolder.clear();  // never a path from the file-system root
  EXPECT_EQ(RaceRecordFile(key), "");
  EXPECT_EQ(YearListFile(), "");
}

TEST_F(DataStore, RecordFilePathRoutesEachKindByItsFields) {
  const std::string key = Key("20240106", "06", "0101", "11");
  const std::string localKey = Key("20240106", "30", "0101", "11");
  struct Case {
    std::string record;
    const char* expected;
  } cases[] = {
      {MakeRecord("RA", 1272, '7', {{11, key}}), "/2024/RA/RA20240106.dat"},
      {MakeRecord("RA", 1272, '7', {{11, localKey}}), "/2024/RAb/RAb20240106.dat"},
      {MakeRecord("SE", 555, '7', {{11, localKey}}), "/2024/SEb/SEb20240106.dat"},
      {MakeRecord("HR", 719, '2', {{11, localKey}}), "/2024/HR/HR20240106.dat"},
      {MakeRecord("O3", 2654, '4', {{11, key}}), "/2024/O3/O320240106.dat"},
      {MakeRecord("DM", 303, '1', {{11, key}}), "/2024/DM/DM20240106.dat"},
      {MakeRecord("UM", 1609, '1', {{11, "2009105678"}, {46, J("ジャスタウェイ")}}), "/2009/UM/UM2009ZI.dat"},
      {MakeRecord("HN", 251, '1', {{11, "1234567890"}, {200, "3"}}), "/HN/HN190.dat"},
      {MakeRecord("HN", 251, '1', {{11, "1234567890"}, {200, "2"}}), "/HN/HN290.dat"},
      {MakeRecord("KS", 4173, '1', {{11, "01126"}, {1015, "2024"}}), "/2024/KS2024.dat"},
      {MakeRecord("CH", 3862, '1', {{11, "01002"}, {704, "2023"}}), "/2023/CH2023.dat"},
      {MakeRecord("BR", 545, '1', {{423, "2022"}}), "/2022/BR2022.dat"},
      {MakeRecord("BN", 477, '1', {{355, "2021"}}), "/2021/BN2021.dat"},
      {MakeRecord("SK", 208, '1', {{11, "2019105678"}}), "/2019/SK2019.dat"},
      {MakeRecord("YS", 382, '1', {{11, "20240106060101"}}), "/2024/YS2024.dat"},
      {MakeRecord("RC", 501, '1', {{11, "1"}, {20, "05"}}), "/RC/RC05.dat"},
      {MakeRecord("HC", 60, '1', {{11, "020240105"}}), "/2024/HC/HC20240105.dat"},
      {MakeRecord("TK", 21657, '1', {{11, key}}), "/TK/TK.dat"},
      // Refused: fields unfit for a path, an unknown kind, a short record.
      {MakeRecord("KS", 4173, '1', {{1015, "../."}}), "(refused)"},
      {MakeRecord("UM", 1609, '1', {{11, "../..05678"}}), "(refused)"},
      {MakeRecord("HN", 251, '1', {{11, "1234567890"}, {200, "9"}}), "(refused)"},
      {MakeRecord("RC", 501, '1', {{20, "/."}}), "(refused)"},
      {MakeRecord("ZZ", 100, '1', {}), "(refused)"},
      {MakeRecord("RA", 1000, '7', {{11, key}}), "(refused)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rel(RecordFilePath(c.record)), c.expected) << c.record.substr(0, 2);
}

TEST_F(DataStore, RecordLengthsAndTheDeletedRule) {
  EXPECT_EQ(RecordLength("RA"), 1272u);
  EXPECT_EQ(RecordLength("SE"), 555u);
  EXPECT_EQ(RecordLength("O6"), 83285u);
  EXPECT_EQ(RecordLength("TK"), 21657u);
  EXPECT_EQ(RecordLength("WE"), 0u);
  for (const char* other : {"", "R", "RAX", "ra", "H1", "\x82\xa0"}) EXPECT_EQ(RecordLength(other), 0u) << other;
  EXPECT_TRUE(IsDeletedRecord("RA0"));
  EXPECT_FALSE(IsDeletedRecord("RA7"));
  EXPECT_FALSE(IsDeletedRecord("RA"));
}

// A JRA day: race 1, race 11 deleted then stored again (meeting 3, day 5), race 12 last, and a
// partial record of race 10 at the end.
TEST_F(DataStore, FindRaceRecord) {
  const char* date = "20240106";
  std::string file = MakeRecord("RA", 1272, '2', {{11, Key(date, "06", "0305", "01")}}) +
                     MakeRecord("RA", 1272, '0', {{11, Key(date, "06", "0305", "11")}}) +
                     MakeRecord("RA", 1272, '7', {{11, Key(date, "06", "0305", "11")}}) +
                     MakeRecord("RA", 1272, '0', {{11, Key(date, "06", "0305", "13")}}) +
                     MakeRecord("RA", 1272, '7', {{11, Key(date, "06", "0305", "12")}});
  file += MakeRecord("RA", 1272, '7', {{11, Key(date, "06", "0305", "10")}}).substr(0, 600);
  Put("2024/RA/RA20240106.dat", file);

  std::string path;
  for (const bool cached : {false, true}) {  // scanned, or through a record cache's directory
    SCOPED_TRACE(cached ? "cached" : "scanned");
    std::optional<RecordFileCache> cache;
    if (cached) cache.emplace();
    // Meeting and day are not compared.
    EXPECT_EQ(FindRaceRecord(Key(date, "06", "0101", "11"), path), 2 * 1272);
    EXPECT_EQ(path, Path("2024/RA/RA20240106.dat"));
    EXPECT_EQ(FindRaceRecord(Key(date, "06", "0305", "01"), path), 0);
    EXPECT_EQ(FindRaceRecord(Key(date, "06", "0305", "12"), path), 4 * 1272);  // last record
    EXPECT_EQ(FindRaceRecord(Key(date, "06", "0305", "13"), path), -1);        // deleted only
    EXPECT_EQ(FindRaceRecord(Key(date, "06", "0305", "10"), path), -1);        // partial tail
    EXPECT_EQ(FindRaceRecord(Key(date, "05", "0305", "11"), path), -1);        // other racecourse
    EXPECT_EQ(FindRaceRecord(Key(date, "06", "0305", "1"), path), -1);         // short key
    EXPECT_EQ(FindRaceRecord(Key(date, "06", "0305", "111"), path), -1);       // long key
  }

  // A missing file: -1, the path still named, nothing created.
  EXPECT_EQ(FindRaceRecord(Key("20240107", "06", "0305", "11"), path), -1);
  EXPECT_EQ(path, Path("2024/RA/RA20240107.dat"));
  EXPECT_FALSE(Exists("2024/RA/RA20240107.dat"));
}

TEST_F(DataStore, LocalRacesLiveInTheOtherDayFileButShareThePayouts) {
  const std::string key = Key("20240106", "30", "0101", "05");
  Put("2024/RAb/RAb20240106.dat", MakeRecord("RA", 1272, 'A', {{11, key}}));
  Put("2024/HR/HR20240106.dat", MakeRecord("HR", 719, '2', {{11, Key("20240106", "06", "0101", "05")}}) +
                                    MakeRecord("HR", 719, '2', {{11, key}}));
  std::string path;
  EXPECT_EQ(FindRaceRecord(key, path), 0);
  EXPECT_EQ(path, Path("2024/RAb/RAb20240106.dat"));
  EXPECT_EQ(FindPayoutRecord(key, path), 719);
  EXPECT_EQ(path, Path("2024/HR/HR20240106.dat"));
}

TEST_F(DataStore, FindRunners) {
  const char* date = "20240106";
  const std::string race3 = Key(date, "06", "0101", "03");
  const std::string race11 = Key(date, "06", "0101", "11");
  std::string file;
  file += MakeRecord("SE", 555, '7', {{11, race3}, {28, "07"}, {30, "2020100001"}});
  file += MakeRecord("SE", 555, '0', {{11, race11}, {28, "05"}, {30, "2020100005"}});
  for (int n = 1; n <= 16; ++n) {
    file += MakeRecord("SE", 555, '7', {{11, race11}, {28, Code("%02d", n)}, {30, Code("20201000%02d", n)}});
  }
  Put("2024/SE/SE20240106.dat", file);

  std::string path;
  EXPECT_EQ(FindRunnerByNumber(race11, "05", path), (2 + 4) * 555);  // the deleted copy is skipped
  EXPECT_EQ(path, Path("2024/SE/SE20240106.dat"));
  EXPECT_EQ(FindRunnerByNumber(race11, "16", path), 17 * 555);
  EXPECT_EQ(FindRunnerByNumber(race3, "05", path), -1);
  EXPECT_EQ(FindRunnerByNumber(race11, "5", path), -1);
  EXPECT_EQ(FindRunnerByNumber(race11, "17", path), -1);
  // By horse: the first runner of that horse on the day, whichever race the key names.
  EXPECT_EQ(FindRunnerByHorse(race11, "2020100001", path), 0);
  EXPECT_EQ(FindRunnerByHorse(race3, "2020100016", path), 17 * 555);
  EXPECT_EQ(FindRunnerByHorse(race11, "2020100099", path), -1);
  EXPECT_EQ(FindRunnerByHorse(race11, "202010001", path), -1);
}

TEST_F(DataStore, FindersInsideARecordCacheReadEachFileOnce) {
  const std::string race = Key("20240106", "06", "0101", "11");
  std::string file = MakeRecord("SE", 555, '0', {{11, race}, {28, "05"}, {30, "2020100005"}});
  file += MakeRecord("SE", 555, '7', {{11, race}, {28, "05"}, {30, "2020100005"}});
  file += "SE7 partial record";
  Put("2024/SE/SE20240106.dat", file);

  std::string path;
  {
    RecordFileCache cache;
    EXPECT_EQ(FindRunnerByNumber(race, "05", path), 555);  // the deleted copy is skipped
    EXPECT_EQ(FindRecord(path, 555, {{28, "05"}}, true), 0);
    EXPECT_EQ(FindRunnerByNumber(race, "06", path), -1);
    EXPECT_EQ(ReadFileBytes(path, 555 + 28, 2), "05");
    EXPECT_EQ(ReadFileBytes(path, 10 * 555, 2), "");
    EXPECT_EQ(FindRaceRecord(race, path), -1);  // a missing file
    EXPECT_EQ(FindRaceRecord(race, path), -1);
    EXPECT_EQ(cache.FilesRead(), 2u);
    // What it holds, without reading: the runner file; neither the missing race file nor another.
    ASSERT_NE(cache.Held(RunnerRecordFile(race)), nullptr);
    EXPECT_EQ(cache.Held(RunnerRecordFile(race))->size(), 2u * 555 + 18);
    EXPECT_EQ(cache.Held(RaceRecordFile(race)), nullptr);
    EXPECT_EQ(cache.Held(RunnerRecordFile(Key("20240107", "06", "0102", "11"))), nullptr);
    EXPECT_EQ(cache.FilesRead(), 2u);
    {
      RecordFileCache inner;
      EXPECT_EQ(RecordFileCache::Active(), &inner);
    }
    EXPECT_EQ(RecordFileCache::Active(), &cache);
    // The file as the cache read it, whatever happens on disk meanwhile.
    Put("2024/SE/SE20240106.dat", "");
    EXPECT_EQ(FindRunnerByNumber(race, "05", path), 555);
  }
  EXPECT_EQ(RecordFileCache::Active(), nullptr);
  EXPECT_EQ(FindRunnerByNumber(race, "05", path), -1);
}

// A day of two racecourses whose races lie in the race file out of key order (racecourse 06
// before 05), with the runners in the same order, each race as many as it registered; then
// runners added later (appended) and a race whose registered count is short of its runners.
TEST_F(DataStore, FindRaceRunnerReadsTheRacesPartAndAgreesWithTheScan) {
  const char* date = "20240106";
  const std::string a = Key(date, "06", "0101", "01"), b = Key(date, "05", "0303", "11");
  const std::string c = Key(date, "05", "0303", "12"), gone = Key(date, "05", "0303", "10");
  auto ra = [](const std::string& key, const char* registered, char kind = '7') {
    return MakeRecord("RA", 1272, kind, {{11, key}, {881, registered}});
  };
  Put("2024/RA/RA20240106.dat", ra(a, "02") + ra(gone, "01", '0') + ra(b, "03") + ra(c, "01"));
  auto se = [](const std::string& key, const char* number, const char* id, char kind = '7') {
    return MakeRecord("SE", 555, kind, {{11, key}, {28, number}, {30, id}});
  };
  Put("2024/SE/SE20240106.dat", se(a, "01", "2020100001") + se(a, "02", "2020100002") +  //
                                    se(gone, "01", "2020100009") +                         //
                                    se(b, "01", "2020100003") + se(b, "02", "2020100004", '0') +
                                    se(b, "03", "2020100005") +                            //
                                    se(c, "01", "2020100006") + se(c, "02", "2020100007") +  // 2 of 1 registered
                                    se(b, "04", "2020100008") + se(b, "02", "2020100004"));  // added later
  struct Case {
    std::string key;
    const char* id;
    const char* number;  // the horse number a race index gives
    std::int64_t at;     // record index, -1 none
    bool inPlace;        // found without the whole runner file
  } cases[] = {
      {a, "2020100001", "01", 0, true},      {a, "2020100002", "02", 1, true},
      {b, "2020100003", "01", 3, true},      {b, "2020100005", "03", 5, true},
      {b, "2020100005", "02", 5, true},      // a wrong number: the race's part
      {b, "2020100005", "00", 5, true},      {c, "2020100006", "01", 6, true},
      {b, "2020100004", "02", 9, false},     // deleted in place, stored again at the end
      {b, "2020100008", "04", 8, false},     // appended after the day's races
      {c, "2020100007", "02", 7, false},     // beyond the race's registered count
      {b, "2020100001", "01", 0, false},     // the horse ran in another race: the day's scan decides
      {gone, "2020100009", "01", 2, false},  // its race is deleted
      {a, "2020100099", "01", -1, false},    // not on the day
  };
  for (const Case& t : cases) {
    for (const std::string_view number : {std::string_view(), std::string_view(t.number)}) {
      SCOPED_TRACE(t.key + " " + t.id + " " + std::string(number));
      const std::int64_t expected = t.at < 0 ? -1 : t.at * 555;
      std::string path, scanPath;
      EXPECT_EQ(FindRaceRunner(t.key, t.id, path, number), expected);
      EXPECT_EQ(FindRunnerByHorse(t.key, t.id, scanPath), expected);
      EXPECT_EQ(path, scanPath);
      std::string record = "stale";
      EXPECT_EQ(FindRaceRunner(t.key, t.id, path, number, &record), expected);
      EXPECT_EQ(record, t.at < 0 ? std::string() : ReadFileBytes(path, expected, 555));
      // The race record found with where its runners lie (the race file read no further than the
      // race, no cache): handed that place, the runner's look-up finds the same.
      const std::int64_t raceAt = t.key == a ? 0 : t.key == b ? 2 * 1272 : t.key == c ? 3 * 1272 : -1;
      RacePlace place{99, 99};
      std::string raceRecord;
      EXPECT_EQ(FindRaceRecord(t.key, path, &raceRecord, &place), raceAt);
      EXPECT_EQ(raceRecord, raceAt < 0 ? std::string() : ReadFileBytes(path, raceAt, 1272));
      EXPECT_EQ(place.firstRunner, t.key == a ? 0 : t.key == b ? 3 : t.key == c ? 6 : -1);
      record = "stale";
      EXPECT_EQ(FindRaceRunner(t.key, t.id, path, number, &record, &place), expected);
      EXPECT_EQ(record, t.at < 0 ? std::string() : ReadFileBytes(path, expected, 555));
      RecordFileCache cache;
      EXPECT_EQ(FindRaceRunner(t.key, t.id, path, number), expected);
      EXPECT_EQ(cache.Held(path) == nullptr, t.inPlace);
      if (t.at >= 0) {
        EXPECT_EQ(ReadFileBytes(path, expected + 30, 10), t.id);
      }
      EXPECT_EQ(cache.Held(path) == nullptr, t.inPlace);  // read out of the part
      // The record found is handed back whole, out of the part or the file, or nothing.
      record = "stale";
      EXPECT_EQ(FindRaceRunner(t.key, t.id, path, number, &record), expected);
      EXPECT_EQ(record, t.at < 0 ? std::string() : ReadFileBytes(path, expected, 555));
      // The race records, through the cache's directory of the race file.
      RacePlace cached;
      EXPECT_EQ(FindRaceRecord(t.key, path, nullptr, &cached), raceAt);
      EXPECT_EQ(std::pair(cached.firstRunner, cached.runners), std::pair(place.firstRunner, place.runners));
    }
  }
  std::string path;
  EXPECT_EQ(FindRaceRunner(a, "202010000", path), -1);  // a short id
  EXPECT_EQ(FindRaceRunner(Key("20240107", "06", "0101", "01"), "2020100001", path), -1);  // no day files
  EXPECT_EQ(path, Path("2024/SE/SE20240107.dat"));
  // Without a race file the day's scan finds it all the same.
  Put("2024/RA/RA20240106.dat", "");
  EXPECT_EQ(FindRaceRunner(b, "2020100005", path), 5 * 555);
}

// Parts of more files than the cache keeps open, asked twice in turn: each read once, right.
TEST_F(DataStore, RecordCachePartsOfManyFiles) {
  constexpr int kFiles = 1100;
  for (int i = 0; i < kFiles; ++i) Put("parts/" + std::to_string(i), "P" + Code("%05d", i));
  RecordFileCache cache;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = Path("parts/" + std::to_string(i));
      const std::string* part = cache.Part(path, 1, 5);
      ASSERT_NE(part, nullptr);
      ASSERT_EQ(*part, Code("%05d", i));
      ASSERT_EQ(ReadFileBytes(path, 3, 3), Code("%05d", i).substr(2, 3));  // out of the part
    }
  }
  EXPECT_EQ(cache.FilesRead(), 0u);  // no file read whole
  EXPECT_EQ(cache.Part(Path("parts/missing"), 0, 1), nullptr);
  EXPECT_EQ(*cache.Part(Path("parts/7"), 4, 9), "07");  // fewer bytes at the end
}

// One file asked again and again is read once and is the same each time; a FileReadLog notes
// each open of a file that exists, in the inner log and the outer.
TEST_F(DataStore, RecordCacheReadsAFileOnceAndTheReadLogNotesOpens) {
  const std::string race = Key("20240106", "06", "0101", "11");
  const std::string file = MakeRecord("SE", 555, '7', {{11, race}, {28, "05"}}) + "tail";
  Put("2024/SE/SE20240106.dat", file);
  const std::string path = RunnerRecordFile(race);
  FileReadLog outer;
  {
    FileReadLog inner;
    RecordFileCache cache;
    ASSERT_NE(cache.Bytes(path), nullptr);
    EXPECT_EQ(*cache.Bytes(path), file);
    std::string own;
    ASSERT_TRUE(WholeFileBytes(path, own));
    EXPECT_EQ(*WholeFileBytes(path, own), file);
    EXPECT_EQ(cache.Bytes(RaceRecordFile(race)), nullptr);
    EXPECT_FALSE(WholeFileBytes(RaceRecordFile(race), own));
    std::string whole;
    EXPECT_TRUE(ReadWholeFile(path, whole));
    EXPECT_EQ(whole, file);
    EXPECT_EQ(cache.FilesRead(), 2u);
    EXPECT_EQ(inner.Opens(), 1u);
    EXPECT_EQ(inner.Paths(), std::set<std::string>{path});
  }
  std::string path2;
  EXPECT_EQ(FindRunnerByNumber(race, "05", path2), 0);  // without a cache: opened again
  EXPECT_EQ(outer.Opens(), 2u);
  EXPECT_EQ(outer.Paths(), std::set<std::string>{path});

  // A finder run on a worker thread, and a day file asked for that is not there, are noted too.
  std::thread worker([&] {
    std::string path3;
    EXPECT_EQ(FindRunnerByNumber(race, "05", path3), 0);
    EXPECT_LT(FindRunnerByNumber(Key("20240107", "06", "0101", "11"), "05", path3), 0);
  });
  worker.join();
  EXPECT_EQ(outer.Opens(), 3u);
  EXPECT_EQ(outer.MissingPaths(),
            (std::set<std::string>{RaceRecordFile(race), RunnerRecordFile(Key("20240107", "06", "0101", "11"))}));
}

// Caches one after another reuse their buffers, and a scan given a small first block reads on
// in growing blocks: each sees its file exactly, whatever was read before.
TEST_F(DataStore, ReusedBuffersAndGrowingBlocksHoldEachFileExactly) {
  std::string big;
  for (int i = 0; i < 40; ++i) big += MakeRecord("SE", 555, '7', {{28, Code("%02d", i)}});
  const std::string small = big.substr(555 * 3, 555 * 2);
  Put("2024/SE/SE20240106.dat", big);
  Put("2024/SE/SE20240107.dat", small);
  const std::string bigPath = RunnerRecordFile(Key("20240106", "06", "0101", "11"));
  const std::string smallPath = RunnerRecordFile(Key("20240107", "06", "0101", "11"));
  for (const std::string* path : {&bigPath, &smallPath, &bigPath, &smallPath}) {
    RecordFileCache cache;
    const std::string_view* bytes = cache.Bytes(*path);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(*bytes, path == &bigPath ? big : small);
  }
  RecordReader reader;
  ASSERT_TRUE(reader.Open(bigPath, 555, 2 * 555));
  std::string scanned;
  for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) scanned += r;
  EXPECT_EQ(scanned, big);
}

TEST_F(DataStore, FindHorseAndBreedingRecords) {
  Put("2009/UM/UM2009ZI.dat", MakeRecord("UM", 1609, '1', {{11, "2009100001"}, {46, J("ジーワン")}}) +
                                  MakeRecord("UM", 1609, '0', {{11, "2009105678"}}) +
                                  MakeRecord("UM", 1609, '1', {{11, "2009105678"}, {46, J("ジャスタウェイ")}}));
  std::string path;
  EXPECT_EQ(FindHorseRecord(J("ジャスタウェイ　　"), "2009105678", path), 2 * 1609);
  EXPECT_EQ(path, Path("2009/UM/UM2009ZI.dat"));
  // Only the first character of the name counts for the bucket.
  EXPECT_EQ(FindHorseRecord(J("ジ"), "2009100001", path), 0);
  EXPECT_EQ(FindHorseRecord(J("アーモンドアイ"), "2009105678", path), -1);
  EXPECT_EQ(path, Path("2009/UM/UM2009AA.dat"));

  Put("HN/HN290.dat", MakeRecord("HN", 251, '1', {{11, "1120034590"}}) + MakeRecord("HN", 251, '1', {{11, "1120012390"}}));
  EXPECT_EQ(FindBreedingRecord(2, "1120012390", path), 251);
  EXPECT_EQ(path, Path("HN/HN290.dat"));
  EXPECT_EQ(FindBreedingRecord(1, "1120012390", path), -1);
  EXPECT_EQ(path, Path("HN/HN190.dat"));
}

// Today is 1 June 2024: the finder tries the date's year, then 2024, then 2023.
TEST_F(DataStore, FindJockeyRecordFallsBackToThisYearAndLastYear) {
  Put("2004/KS2004.dat", MakeRecord("KS", 4173, '1', {{11, "00001"}}));
  Put("2024/KS2024.dat", MakeRecord("KS", 4173, '1', {{11, "00002"}}) + MakeRecord("KS", 4173, '1', {{11, "01126"}}));
  Put("2023/KS2023.dat", MakeRecord("KS", 4173, '0', {{11, "01126"}}) + MakeRecord("KS", 4173, '1', {{11, "00777"}}));

  struct Case {
    const char* date;
    const char* code;
    std::int64_t offset;
    const char* file;
  } cases[] = {
      {"20040105", "00001", 0, "2004/KS2004.dat"},
      {"20040105", "01126", 4173, "2024/KS2024.dat"},
      {"20040105", "00777", 4173, "2023/KS2023.dat"},
      {"20240105", "00777", 4173, "2023/KS2023.dat"},
      {"20040105", "99999", -1, "2023/KS2023.dat"},  // the path names the last file tried
      {"20230105", "99999", -1, "2024/KS2024.dat"},  // last year is the date's year: not tried again
      {"20040105", "0112", -1, "2004/KS2004.dat"},
  };
  for (const Case& c : cases) {
    std::string path;
    EXPECT_EQ(FindJockeyRecord(c.date, c.code, path), c.offset) << c.date << " " << c.code;
    EXPECT_EQ(path, Path(c.file)) << c.date << " " << c.code;
  }

  Put("2024/CH2024.dat", MakeRecord("CH", 3862, '1', {{11, "01002"}}));
  std::string path;
  EXPECT_EQ(FindTrainerRecord("20100101", "01002", path), 0);
  EXPECT_EQ(path, Path("2024/CH2024.dat"));
}

// A year file larger than one read block: records on both sides of the block edge are found.
TEST_F(DataStore, FindersReadAcrossBlocks) {
  std::string file;
  const int count = 600;  // about 2.4 MiB of jockey records
  for (int i = 0; i < count; ++i) file += MakeRecord("KS", 4173, '1', {{11, Code("%05d", i)}});
  Put("2024/KS2024.dat", file);
  std::string path;
  for (int i : {0, 250, 251, 252, 502, 503, count - 1}) {
    EXPECT_EQ(FindJockeyRecord("20240101", Code("%05d", i), path), std::int64_t{i} * 4173) << i;
  }
  EXPECT_EQ(FindJockeyRecord("20240101", Code("%05d", count), path), -1);
  // The record found, handed over whole, outside a cache and inside one; a miss hands none.
  ASSERT_EQ(FindJockeyRecord("20240101", Code("%05d", 0), path), 0);
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached);
    std::optional<RecordFileCache> cache;
    if (cached) cache.emplace();
    std::string record = "left over";
    for (int i : {0, 3, 4, 11, count - 1}) {
      EXPECT_EQ(FindRecord(path, 4173, {{11, Code("%05d", i)}}, false, &record), std::int64_t{i} * 4173) << i;
      EXPECT_EQ(record, file.substr(static_cast<std::size_t>(i) * 4173, 4173)) << i;
    }
    EXPECT_EQ(FindRecord(path, 4173, {{11, Code("%05d", count)}}, false, &record), -1);
    EXPECT_EQ(record, "");
  }
}

TEST_F(DataStore, AFileThatCannotBeReadIsAnError) {
  std::filesystem::create_directories(root_ / "2024/RA/RA20240106.dat");
  std::string path;
  EXPECT_THROW(FindRaceRecord(Key("20240106", "06", "0101", "11"), path), FileError);
}

TEST_F(DataStore, ReadRaceIndexFile) {
  const std::string a = Key("20230105", "06", "0101", "11") + "03";
  const std::string b = Key("20230610", "05", "0304", "09") + "00";
  const std::string c = Key("20240106", "06", "0101", "11") + "12";
  Put("2020/UMSE/UMSE2020100001.dat", a + b + c + "2024");  // a partial entry at the end
  auto entries = ReadRaceIndexFile(HorseRaceIndex("2020100001"));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].RaceKey(), a.substr(0, 16));
  EXPECT_EQ(entries[1].HorseNumber(), "00");
  EXPECT_EQ(entries.back().RaceKey(), c.substr(0, 16));
  EXPECT_EQ(entries.back().HorseNumber(), "12");
  EXPECT_TRUE(ReadRaceIndexFile(HorseRaceIndex("2020100002")).empty());
  EXPECT_TRUE(ReadRaceIndexFile("").empty());
}

TEST_F(DataStore, OpeningToReadNeverCreatesAFile) {
  EXPECT_FALSE(OpenSharedTextFile(Path("TK/TKList.dat")));
  EXPECT_FALSE(Exists("TK/TKList.dat"));
  EXPECT_FALSE(OpenSharedDataFile(Path("2024/O1/O120240106.dat")));
  EXPECT_FALSE(OpenSharedDataFile2(Path("2024/O1/O120240106.dat"), FileAccess::ReadWrite));
  EXPECT_FALSE(Exists("2024/O1/O120240106.dat"));
  EXPECT_FALSE(Core.SharedDataFile.IsOpen());

  // Writers create a missing record file.
  Put("2024/O1/.keep", "");
  ASSERT_TRUE(OpenSharedDataFile(Path("2024/O1/O120240106.dat"), FileAccess::Create));
  Core.SharedDataFile.Write(0, MakeRecord("O1", 962, '4', {}));
  Core.SharedDataFile.Close();
  EXPECT_EQ(Slurp("2024/O1/O120240106.dat").size(), 962u);
}

TEST_F(DataStore, SharedDataFileReadsRecordsAndFields) {
  Put("2024/SE/SE20240106.dat", MakeRecord("SE", 555, '7', {{30, "2020100001"}}) +
                                    MakeRecord("SE", 555, '7', {{30, "2020100002"}}) + "SE7");
  ASSERT_TRUE(OpenSharedDataFile(Path("2024/SE/SE20240106.dat")));
  const DataFile& f = Core.SharedDataFile;
  EXPECT_EQ(f.RecordCount(555), 2);
  EXPECT_EQ(f.Read(555 + 30, 10), "2020100002");
  EXPECT_EQ(f.ReadRecord(1, 555).substr(30, 10), "2020100002");
  EXPECT_EQ(f.ReadRecord(2, 555), "");         // the partial tail is no record
  EXPECT_EQ(f.Read(2 * 555, 100), "SE7");       // a read past the end is short
  EXPECT_EQ(ReadFileBytes(Path("2024/SE/SE20240106.dat"), 30, 10), "2020100001");
  EXPECT_EQ(ReadFileBytes(Path("missing.dat"), 0, 10), "");
}

TEST_F(DataStore, TextFilesAreWrittenWholeOnClose) {
  Put("Seireki.dat", " 2023" + J("年") + " \r\n");
  Core.SharedTextFile.Create(Path("Seireki.dat"));
  Core.SharedTextFile.WriteLine(" 2024" + J("年") + " ");
  // Until Close the old file stands.
  EXPECT_EQ(Slurp("Seireki.dat"), " 2023" + J("年") + " \r\n");
  Core.SharedTextFile.WriteLine(" 2023" + J("年") + " ");
  Core.SharedTextFile.Close();
  EXPECT_EQ(Slurp("Seireki.dat"), " 2024" + J("年") + " \r\n 2023" + J("年") + " \r\n");

  ASSERT_TRUE(OpenSharedTextFile2(Path("Seireki.dat")));
  std::vector<std::string> lines;
  for (std::string line; Core.SharedTextFile2.ReadLine(line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{" 2024" + J("年") + " ", " 2023" + J("年") + " "}));
  EXPECT_TRUE(Core.SharedTextFile2.AtEnd());

  // A write that is never closed leaves the file as it was.
  {
    TextFile abandoned;
    abandoned.Create(Path("Seireki.dat"));
    abandoned.WriteLine("x");
  }
  EXPECT_EQ(Slurp("Seireki.dat"), " 2024" + J("年") + " \r\n 2023" + J("年") + " \r\n");

  // A write that cannot be finished is an error, and the file variable is free again.
  Core.SharedTextFile.Create(Path("no/such/folder/list.dat"));
  Core.SharedTextFile.WriteLine("x");
  EXPECT_THROW(Core.SharedTextFile.Close(), FileError);
  EXPECT_FALSE(Core.SharedTextFile.IsOpen());
}

}  // namespace
}  // namespace zk
