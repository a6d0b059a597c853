// Routing of records into the store: race-day records with their lists, index entries and
// queues; master, registration and change records; refused names.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import/corner_positions.h"
#include "core/record_layouts.h"
#include "import/record_router.h"
#include "import_fixture.h"
#include "platform/jvlink/fake_jvlink.h"

namespace zk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::Hr;
using test::Key;
using test::MakeRecord;
using test::Odds;
using test::Ra;
using test::Se;
using test::Um;

// Routes single records into the temporary store of test::ImportStore through a RecordRouter on a
// fake link, so each test can check the files, queues and counters that a few records leave
// behind.
class Routing : public test::ImportStore {
 protected:
  // The router reads Import.CurrentSpec to tell which spec a record came from. Tests default to
  // "RACE" and pass "0B12", "DIFN", "TOKU" and others where the spec changes what is stored or
  // queued.
  void Route(const std::string& record, const char* spec = "RACE") {
    Import.CurrentSpec = spec;
    router_.Route(record);
  }
  // Status pieces are CP932 bytes; converting each piece to UTF-8 lets the expectations be written
  // as readable Japanese text.
  std::vector<std::string> Utf8(const StatusLine& s) {
    std::vector<std::string> out;
    for (const std::string& piece : s) out.push_back(Cp932ToUtf8(piece));
    return out;
  }
  // The number of LinkSkipFile calls the fake link recorded, that is, how many times the router
  // asked the link to skip a file.
  int Skips() { return static_cast<int>(fake_.CallsTo("LinkSkipFile").size()); }

  // Declared before router_ so it is constructed first: members are initialised in declaration
  // order, and router_ is built with fake_.
  FakeJVLink fake_;
  RecordRouter router_{fake_, {}};
};

// A special registration record with its race key at byte 11. Byte 614 is overwritten with the
// grade, a space by default, which SpecialRegistrationsKeepOneWeek uses to keep a record outside
// the week.
std::string Tk(const std::string& key, char kind = '1', char grade = ' ') {
  std::string r = MakeRecord("TK", kSpecialRegistrationLength, kind, {{11, key}});
  r[614] = grade;
  return r;
}

// A jockey record with the code at 11, a 34-byte name at 41, the short name at 139 and the file
// year at 1015. ChangeRecords stores one so that a jockey change can copy its short name.
std::string Ks(const char* code, const char* year, const char* shortName) {
  return MakeRecord("KS", kJockeyRecordLength, '1',
                    {{11, code}, {41, test::NameField("騎手一", 34)}, {139, J(shortName)}, {1015, year}});
}

// ---- Race-day records -----------------------------------------------------------------------

TEST_F(Routing, RaceRecordsKeepTheRaceDayListsAndTheYearList) {
  // Two variants of the default race fields: one with an empty name, one graded 'A'.
  test::RaceFields unnamed;
  unnamed.name = "";
  test::RaceFields graded;
  graded.grade = 'A';
  Route(Ra(Key("20240106", "05", "01"), '1', unnamed));  // no name: no list
  Route(Ra(Key("20240107", "05", "11"), '1'));
  Route(Ra(Key("20240106", "06", "11"), '1'));
  Route(Ra(Key("20231228", "06", "11"), '1'));
  Route(Ra(Key("20240108", "30", "11"), '1'));           // local, no grade
  Route(Ra(Key("20240109", "A6", "11"), '1', graded));   // overseas, graded
  Route(Ra(Key("20240110", "05", "11"), '1'), "0B12");   // quick results keep no list
  // Writes the pending lists so that the files below can be read.
  router_.Flush();
  // Only the two named central races of 2024 are listed, in the order they were routed. The
  // unnamed race, the local race and the quick result add no line.
  EXPECT_EQ(Slurp("2024/RA/RAList2024.dat"), "20240107\r\n20240106\r\n");
  EXPECT_EQ(Slurp("2023/RA/RAList2023.dat"), "20231228\r\n");
  EXPECT_EQ(Slurp("2024/RAb/RAbList2024.dat"), "20240109\r\n");
  // One line for each year a listed race was seen, 2024 and 2023, each framed by spaces and
  // J("年").
  EXPECT_EQ(Slurp("Seireki.dat"), " 2024" + J("年") + " \r\n 2023" + J("年") + " \r\n");
  std::string path;
  // The local race and the quick result are stored even though neither is listed; FindRaceRecord
  // returns an offset of at least zero for each.
  EXPECT_GE(FindRaceRecord(Key("20240108", "30", "11"), path), 0);
  EXPECT_EQ(path, RaceRecordFile(Key("20240108", "30", "11")));
  EXPECT_GE(FindRaceRecord(Key("20240110", "05", "11"), path), 0);
}

// Each case stores a race and perhaps its runners, then a quick result of the same race, and
// checks which corner entry, if any, lands in Import.CornerJobQueue.
TEST_F(Routing, QuickResultsQueueCornerJobsFromTheStoredRaceOnlyForRunnersWithoutPositions) {
  // Each case stores a race with two runners, then routes a quick result (data kind "6") of it
  // whose passing orders read differently ("1,2": runner 1 leads).
  struct Case {
    const char* what;
    // The data kind of the stored race record; the case names read '5' as a card, '6' as a quick
    // result and '7' as a final result.
    char storedKind;
    const char* storedOrder;  // corner slot 0 of the stored race
    const char* runnerCount;  // RA 881 of both records
    const char* positions;    // SE 351 of both stored runners; nullptr: no runner stored
    char queued;              // 'n' nothing, 's' the stored race's entry, 'q' the quick result's
  } cases[] = {
      {"first quick result over a card", '5', "2,1", "02", "00000000", 'q'},
      {"read again before its corner job ran", '6', "2,1", "02", "00000000", 's'},
      {"read again before its runners came", '6', "2,1", "02", nullptr, 's'},
      {"read again after its corner job ran", '6', "2,1", "02", "00000002", 'n'},
      {"runner count 00 read again", '6', "2,1", "00", "00000002", 'n'},
      {"final result read again", '7', "2,1", "02", "00000102", 'n'},
      {"race without corners read again", '6', "", "02", "00000000", 'n'},
  };
  int race = 1;
  for (const Case& c : cases) {
    // Race numbers count up from 1, so each case gets its own race: case 1 uses "01" and case 7
    // uses "07", and no case sees another's records.
    const std::string k = Key("20240106", "05", race < 10 ? "0" + std::to_string(race) : std::to_string(race));
    ++race;
    test::RaceFields stored, quick;
    stored.runners = quick.runners = c.runnerCount;
    stored.corners = {c.storedOrder, "", "", ""};
    quick.corners = {"1,2", "", "", ""};
    Route(Ra(k, c.storedKind, stored));
    // With positions set, both runners are stored with those eight bytes at SE offset 351. The
    // nonzero values "00000002" and "00000102" stand for runners whose corner job already ran, and
    // those cases queue nothing.
    if (c.positions) {
      for (const char* number : {"01", "02"}) {
        std::string se = Se(k, number, "20191000" + std::string(number), c.storedKind);
        se.replace(351, 8, c.positions);
        Route(se);
      }
    }
    // Cleared so that the queue holds only what the quick result on the next line adds, not
    // anything left from storing the race.
    Import.CornerJobQueue.clear();
    Route(Ra(k, '6', quick), "0B12");
    // 'q' expects the entry built from the quick result itself, the case where the stored race was
    // kind '5'. 's' expects the entry built from the stored race, whose order "2,1" differs from
    // the quick result's "1,2".
    const std::string want = c.queued == 'n'   ? std::string()
                             : c.queued == 's' ? BuildCornerEntry(Ra(k, c.storedKind, stored))
                                               : BuildCornerEntry(Ra(k, '6', quick));
    EXPECT_EQ(Import.CornerJobQueue, want) << c.what;
  }
}

// A runner and its horse record feed one index file per family. Each entry is the race key
// followed by the two-digit runner number.
TEST_F(Routing, RunnersFeedEveryIndexFamily) {
  const std::string k = Key("20240106"), id = "2019100001";
  test::HorseFields zeroDamSire;
  // An all-zero dam sire names no index file, so no HNSE5 file appears below.
  zeroDamSire.damSire = "0000000000";
  Route(Um(id, '1', zeroDamSire), "DIFN");
  Route(Se(k, "05", id, '1'));
  test::RunnerFields noOwner;
  noOwner.owner = "000000";
  noOwner.jockey = "00000";
  // This runner has data kind '0' and zero owner and jockey codes. It still adds entries to the
  // horse, trainer, sire, dam, sire-sire and breeder indexes, but none to the jockey or owner
  // index, which hold only e1.
  Route(Se(Key("20240107"), "03", id, '0', noOwner));  // deleted runners add entries too
  router_.Flush();
  const std::string e1 = k + "05", e2 = Key("20240107") + "03";
  EXPECT_THAT(Entries(HorseRaceIndex(id)), ElementsAre(e1, e2));
  EXPECT_THAT(Entries(JockeyRaceIndex("01001")), ElementsAre(e1));
  EXPECT_THAT(Entries(TrainerRaceIndex("02002")), ElementsAre(e1, e2));
  EXPECT_THAT(Entries(OwnerRaceIndex("300003")), ElementsAre(e1));
  EXPECT_THAT(Entries(SireRaceIndex("1110000001")), ElementsAre(e1, e2));
  EXPECT_THAT(Entries(DamRaceIndex("2220000007")), ElementsAre(e1, e2));
  // The dam index is filed under a subfolder named after the code's last digit: 2220000007 goes to
  // HNSE2/7/.
  EXPECT_EQ(DamRaceIndex("2220000007"), Path("HNSE2/7/HNSE22220000007.dat"));
  EXPECT_THAT(Entries(SireSireRaceIndex("3330000003")), ElementsAre(e1, e2));
  EXPECT_THAT(Entries(BreederRaceIndex("88000008")), ElementsAre(e1, e2));
  EXPECT_FALSE(Exists("HNSE5/HNSE50000000000.dat"));
}

// A runner's pedigree entries follow the horse record that is stored at the moment the runner is
// routed, not the horse's latest record.
TEST_F(Routing, AHorseRecordChangedAfterItsRunsWereRoutedGivesItsLaterRunsTheNewPedigree) {
  const std::string id = "2019100001", k1 = Key("20240106"), k2 = Key("20240113");
  Route(Um(id), "DIFN");
  Route(Se(k1, "05", id, '1'));  // the horse's bucket is read here
  test::HorseFields otherSire;
  otherSire.sire = "1110000009";
  // The same horse again, now with sire 1110000009. The later runner must be filed under this
  // sire, while the earlier one stays under 1110000001.
  Route(Um(id, '1', otherSire), "DIFN");
  Route(Se(k2, "02", id, '1'));
  router_.Flush();
  EXPECT_THAT(Entries(SireRaceIndex("1110000001")), ElementsAre(k1 + "05"));
  EXPECT_THAT(Entries(SireRaceIndex("1110000009")), ElementsAre(k2 + "02"));
}

// In DIFN a runner may arrive before its horse. The horse index entry is written at once, but the
// pedigree families wait in Import.DeferredIndexQueue until AddDeferredEntry replays them.
TEST_F(Routing, DifnDefersTheHorseRecordFamiliesAndQuickResultsAddNoEntries) {
  const std::string k = Key("20240106"), id = "2019100001";
  // A quick-result runner of another day. It adds nothing, so the horse index holds only the DIFN
  // runner.
  Route(Se(Key("20240105"), "02", id, '7'), "0B12");
  Route(Se(k, "05", id, '1'), "DIFN");
  Route(Um(id), "DIFN");  // the horse arrives after its runner
  router_.Flush();
  EXPECT_THAT(Entries(HorseRaceIndex(id)), ElementsAre(k + "05"));
  EXPECT_FALSE(Exists("HNSE1/HNSE11110000001.dat"));
  // 30 bytes in all: the 16-byte race key, the runner number (2 bytes), the horse id (10 bytes)
  // and the two CP932 bytes of J("テ").
  ASSERT_EQ(Import.DeferredIndexQueue.size(), 30u);
  EXPECT_EQ(Import.DeferredIndexQueue, k + "05" + id + J("テ"));
  // Replaying the queued entry once the horse is stored files the runner under its sire.
  router_.AddDeferredEntry(Import.DeferredIndexQueue);
  router_.Flush();
  EXPECT_THAT(Entries(SireRaceIndex("1110000001")), ElementsAre(k + "05"));
}

// With OverseasOnly set, central races and their runners are dropped, the overseas race is kept in
// the RAb folder, and payout and odds records are not stored.
TEST_F(Routing, OverseasOnlyKeepsOverseasRacesAndSkipsPayoutAndOddsFiles) {
  Import.OverseasOnly = 1;
  Route(Ra(Key("20240106", "05"), '7'));
  Route(Ra(Key("20240106", "A6"), '7'));
  Route(Se(Key("20240106", "05"), "01", "2019100001", '7'));
  Route(Hr(Key("20240106", "A6"), '2'));
  Route(Odds(1, Key("20240106", "A6"), '5'));
  router_.Flush();  // the store makes a new file where its records are written
  EXPECT_FALSE(Exists("2024/RA"));
  EXPECT_FALSE(Exists("2024/SE"));
  EXPECT_TRUE(Exists("2024/RAb/RAb20240106.dat"));
  EXPECT_FALSE(Exists("2024/HR"));
  EXPECT_FALSE(Exists("2024/O1"));
  // One skip request for the payout record and one for the odds record.
  EXPECT_EQ(Skips(), 2);
}

// With TimeSeriesOdds on, odds records of data kind '5' add their race to the series keys of their
// family, O1 to the win keys and O2 to the quinella keys. Kinds '3' and '4' add nothing.
TEST_F(Routing, PayoutsAndOddsQueueTheFollowUpOddsJobs) {
  gSettings.TimeSeriesOdds = 1;
  const std::string a = Key("20240106", "05", "01"), b = Key("20240106", "05", "02"), c = Key("20240106", "05", "03");
  Route(Odds(1, a, '3'));
  Route(Odds(1, b, '5'));
  Route(Odds(2, b, '5'));
  Route(Odds(2, c, '4'));
  // After four odds records this is 1, so it is not a count of records.
  EXPECT_EQ(Import.OddsReceived, 1);
  EXPECT_EQ(Import.WinOddsSeriesKeys, b);
  EXPECT_EQ(Import.QuinellaOddsSeriesKeys, b);
  Route(Hr(a, '1'), "0B12");  // stored odds not final: final odds fetched
  Route(Hr(b, '1'), "0B12");  // final odds stored
  Route(Hr(c, '1'), "0B12");  // no O1 of the race at all
  Route(Hr(Key("20240107"), '1'), "0B12");  // no O1 file for the day
  Route(Hr(Key("20240106", "05", "04"), '1'));  // not quick results
  // Quick-result payouts queue final odds for race a, whose stored O1 is kind '3', and for race c,
  // which has no O1 in a day file that exists. Race b already has kind '5' odds, and a day with no
  // O1 file queues nothing. Keys are concatenated in routing order.
  EXPECT_EQ(Import.FinalOddsKeys, a + c);
}

// ---- Special registrations and horses -------------------------------------------------------

TEST_F(Routing, SpecialRegistrationsKeepOneWeek) {
  // The first registration is on 20240106. An ungraded second one on 20240101, 20240106 or
  // 20240111 is kept beside it, but one on 20240112 is dropped. Grade 'A' keeps 20240112, yet a
  // graded 20231231 is still dropped.
  struct Case {
    const char* date;
    char grade;
    bool keepsWeek;
  } cases[] = {
      {"20240106", ' ', true}, {"20240111", ' ', true},  {"20240101", ' ', true},
      {"20240112", ' ', false}, {"20240112", 'A', true}, {"20231231", 'A', false},
  };
  for (const Case& c : cases) {
    // Each case starts with no TK folder and a cleared router, so no case's record is counted in
    // the next.
    std::filesystem::remove_all(root_ / "TK");
    router_.Clear();
    Route(Tk(Key("20240106", "05", "11")), "TOKU");
    Route(Tk(Key(c.date, "06", "11"), '1', c.grade), "TOKU");
    router_.Flush();
    EXPECT_EQ(Records("TK/TK.dat", kSpecialRegistrationLength).size(), c.keepsWeek ? 2u : 1u) << c.date << c.grade;
  }
}

// Routing a registration removes TKList.dat whenever it exists. TKSoutei.dat goes only for a race
// not seen before, and only while TKList.dat exists.
TEST_F(Routing, SpecialRegistrationsDropTheCardCaches) {
  const std::string a = Key("20240106", "05", "11");
  Route(Tk(a), "TOKU");
  Put("TK/TKList.dat", "x");
  Put("TK/TKSoutei.dat", "y");
  Route(Tk(a, '2'), "TOKU");  // a known race: only the day cache goes
  EXPECT_FALSE(Exists("TK/TKList.dat"));
  EXPECT_TRUE(Exists("TK/TKSoutei.dat"));
  Route(Tk(Key("20240106", "06", "11")), "TOKU");  // a new race without a day cache
  EXPECT_TRUE(Exists("TK/TKSoutei.dat"));
  Put("TK/TKList.dat", "x");
  Route(Tk(Key("20240106", "08", "11")), "TOKU");
  EXPECT_FALSE(Exists("TK/TKList.dat"));
  EXPECT_FALSE(Exists("TK/TKSoutei.dat"));
}

TEST_F(Routing, RetiredHorsesAreMarkedInTheirRankingFile) {
  // Each ranking line is 160 bytes: an 18-byte name, the 10-digit id, 130 zeros and CR LF.
  auto line = [](const char* name, const char* id) {
    std::string l = test::NameField(name, 18) + id + std::string(130, '0') + "\r\n";
    return l;
  };
  // 17 bytes of header, so line n (counting from 0) starts at 17 + 160 × n.
  const std::string header = "125\r\n121\r\n00004\r\n";
  Core.RankingFolder = Path("Own");  // the program's own folder, also when the store is shared
  // Two horses share the name's first 18 bytes: only the one with the record's id is marked.
  Put("Own/2019/RankUma2019.dat", header + line("アアア", "2019100009") + line("テストホース", "2019100002") +
                                      line("イイイ", "2019100003") + line("テストホース", "2019100001"));
  test::HorseFields retired;
  retired.retired = '1';
  Route(Um("2019100001", '1', retired), "DIFN");
  const std::string marked = Slurp("Own/2019/RankUma2019.dat");
  // Byte 54 of the fourth line (17 + 3 × 160 + 54 = 551) is the flag of horse 2019100001. The
  // second line, the other テストホース, keeps '0'.
  EXPECT_EQ(marked[17 + 480 + 54], '1');
  EXPECT_EQ(marked[17 + 160 + 54], '0');
  EXPECT_EQ(Cp932ToUtf8(router_.Status()[1]), "テストホース 引退」");
  // A ranking file with this other header is deleted by the retirement instead of patched.
  Put("Own/2018/RankUma2018.dat", "124\r\n121\r\n00001\r\n" + line("テストホース", "2018100001"));
  Route(Um("2018100001", '1', retired), "DIFN");
  EXPECT_FALSE(Exists("Own/2018/RankUma2018.dat"));
}

// The status line always has five pieces. Race, runner, payout and odds records fill all five with
// the date and the course and race number or horse name. Horse and jockey records use two pieces
// and leave three empty.
TEST_F(Routing, StatusLineNamesTheRecord) {
  Route(Ra(Key("20240106", "05", "11"), '1'));
  EXPECT_THAT(Utf8(router_.Status()), ElementsAre("取り込み中データ…「競走 ", "2024/", "01/", "06 ", "東京11Ｒ」"));
  Route(Se(Key("20240106"), "01", "2019100001", '1'));
  EXPECT_THAT(Utf8(router_.Status()), ElementsAre("取り込み中データ…「競走 ", "2024/", "01/", "06 ", "テストホース」"));
  Route(MakeRecord("HC", kHillTrainingRecordLength, '1', {{11, "1202401060630"}, {24, "2019100001"}}), "SLOP");
  // The hill training record's date, centre and time all come from the field at byte 11.
  EXPECT_THAT(Utf8(router_.Status()), ElementsAre("取り込み中データ…「坂路調教 ", "2024/01/06 ", "栗東", "06:", "30」"));
  Route(Hr(Key("20240106", "05", "11"), '1'));
  EXPECT_THAT(Utf8(router_.Status()), ElementsAre("取り込み中データ…「競走 ", "2024/", "01/", "06 ", "東京11Ｒ」"));
  Route(Odds(2, Key("20240107", "08", "03"), '1'));
  EXPECT_THAT(Utf8(router_.Status()), ElementsAre("取り込み中データ…「オッズ ", "2024/", "01/", "07 ", "京都03Ｒ」"));
  Route(Um("2019100001"), "DIFN");
  EXPECT_THAT(Utf8(router_.Status()), ElementsAre("取り込み中データ…「競走馬 ", "テストホース」", "", "", ""));
  Route(MakeRecord("KS", kJockeyRecordLength, '1',
                   {{11, "01001"}, {layout::KS.name.offset, test::NameField("試験騎手", layout::KS.name.width)}}),
        "DIFN");
  EXPECT_THAT(Utf8(router_.Status()), ElementsAre("取り込み中データ…「騎手 ", "試験騎手」", "", "", ""));
  Route(MakeRecord("ZZ", 100, '1', {}));  // a kind the store does not take leaves the line as it is
  EXPECT_THAT(Utf8(router_.Status()), ElementsAre("取り込み中データ…「騎手 ", "試験騎手」", "", "", ""));
}

// ---- Change records --------------------------------------------------------------------------

class ChangeRecords : public Routing {
 protected:
  // Stores a jockey, two races with runner 01 (kind '2') and runner 02 (kind '1'), a result race
  // 03 (kind '5') and a race on meeting day 0102. It then flushes so that the change records find
  // them on disk.
  void SetUp() override {
    Routing::SetUp();
    Route(Ks("01234", "2024", "新騎手一"), "DIFN");
    for (const char* race : {"01", "02"}) {
      Route(Ra(Key("20240106", "05", race), '2'));
      Route(Se(Key("20240106", "05", race), "01", "2019100001", '2'));
      Route(Se(Key("20240106", "05", race), "02", "2019100002", '1'));
    }
    Route(Ra(Key("20240106", "05", "03"), '5'));
    Route(Ra(Key("20240106", "05", "04", "0102"), '1'));  // another meeting day
    router_.Flush();
  }
  // FindRaceRecord gives the record's offset in its file; the method reads width bytes starting
  // offset bytes into that record.
  std::string RaField(const char* race, std::size_t offset, std::size_t width, const char* meetingDay = "0101") {
    std::string path;
    const std::int64_t at = FindRaceRecord(Key("20240106", "05", race, meetingDay), path);
    return ReadFileBytes(path, at + static_cast<std::int64_t>(offset), width);
  }
  // The same as RaField, for a runner found by its race and number.
  std::string SeField(const char* race, const char* number, std::size_t offset, std::size_t width) {
    std::string path;
    const std::int64_t at = FindRunnerByNumber(Key("20240106", "05", race), number, path);
    return ReadFileBytes(path, at + static_cast<std::int64_t>(offset), width);
  }
};

// A weather record keyed by date, course and meeting day patches each non-result race of that day.
// Races 01 and 02 change, but not result race 03 or race 04 of day 0102.
TEST_F(ChangeRecords, WeatherAndGoingOfTheMeetingDay) {
  Route(MakeRecord("WE", 42, '1', {{11, "20240106050101"}, {33, "2"}, {34, "3"}, {35, "44"}}), "0B14");
  EXPECT_EQ(RaField("01", 887, 3), "3  ");
  EXPECT_EQ(RaField("02", 887, 3), "3  ");
  EXPECT_EQ(RaField("03", 887, 1), " ");  // a result is not patched
  EXPECT_EQ(RaField("04", 887, 1, "0102"), " ");
  // A second weather record writes over the same three bytes of race 01.
  Route(MakeRecord("WE", 42, '1', {{11, "20240106050101"}, {33, "3"}, {34, "1"}, {35, "24"}}), "0B14");
  EXPECT_EQ(RaField("01", 887, 3), "324");
}

// TC writes its eight bytes at RA offset 873 of race 01 and leaves result race 03 blank. CC
// reorders its twelve bytes: 1800|23|2000|24 is stored as 1800|2000|23|24 at offset 697.
TEST_F(ChangeRecords, StartTimeAndCourseOfARace) {
  Route(MakeRecord("TC", 45, '1', {{11, Key("20240106", "05", "01")}, {35, "15401530"}}), "0B14");
  Route(MakeRecord("TC", 45, '1', {{11, Key("20240106", "05", "03")}, {35, "15401530"}}), "0B14");
  Route(MakeRecord("CC", 50, '1', {{11, Key("20240106", "05", "02")}, {35, "180023200024"}}), "0B14");
  EXPECT_EQ(RaField("01", 873, 8), "15401530");
  EXPECT_EQ(RaField("03", 873, 8), "        ");
  EXPECT_EQ(RaField("02", 697, 12), "180020002324");
}

TEST_F(ChangeRecords, WeightsScratchesAndJockeyChangesOfRunners) {
  // Runner n's 7-byte weight sits at 45 × n + 28 of the WH record and lands at SE offset 324 of
  // that runner.
  std::string wh = MakeRecord("WH", 847, '1', {{11, Key("20240106", "05", "01")}});
  wh.replace(45 * 1 + 28, 7, "480+002");
  wh.replace(45 * 2 + 28, 7, "500-010");
  Route(wh, "0B11");
  EXPECT_EQ(SeField("01", "01", 324, 7), "480+002");
  EXPECT_EQ(SeField("01", "02", 324, 7), "500-010");
  // Race 02 is not the WH record's race, so its runners keep blanks.
  EXPECT_EQ(SeField("02", "01", 324, 7), "       ");
  // A kind '2' scratch record for runner 02 of race 02 sets that runner's SE byte 331 to "3".
  Route(MakeRecord("AV", 78, '2', {{11, Key("20240106", "05", "02")}, {35, "02"}}), "0B14");
  EXPECT_EQ(SeField("02", "02", 331, 1), "3");
  // The weights at 73 and 116 are stored side by side at 288, and the codes at 76 and 119 side by
  // side at 296. The short name of jockey 01234 from SetUp goes to 306, and the bytes at 115 and
  // 158 go to 322.
  Route(MakeRecord("JC", 161, '1', {{11, Key("20240106", "05", "02")}, {35, "01"}, {73, "560"}, {76, "01234"},
                                     {115, "1"}, {116, "570"}, {119, "09999"}, {158, "0"}}),
        "0B14");
  EXPECT_EQ(SeField("02", "01", 288, 6), "560570");
  EXPECT_EQ(SeField("02", "01", 296, 10), "0123409999");
  EXPECT_EQ(Cp932ToUtf8(SeField("02", "01", 306, 16)), "新騎手一　　　　");
  EXPECT_EQ(SeField("02", "01", 322, 2), "10");
  router_.Flush();
  // The change also files race 02 runner 01 under jockey 01234.
  EXPECT_THAT(Entries(JockeyRaceIndex("01234")), ElementsAre(Key("20240106", "05", "02") + "01"));
}

// Change records for a day with no stored files create no files. Each is counted under kNoDayFile
// by its kind.
TEST_F(ChangeRecords, ADayThatIsNotStoredIsLeftAloneAndTheChangeCounted) {
  Route(MakeRecord("AV", 78, '1', {{11, Key("20240113")}, {35, "01"}}), "0B14");
  Route(MakeRecord("TC", 45, '1', {{11, Key("20240113")}, {35, "15401530"}}), "0B14");
  EXPECT_FALSE(Exists("2024/SE/SE20240113.dat"));
  EXPECT_FALSE(Exists("2024/RA/RA20240113.dat"));
  EXPECT_EQ(Import.SkippedRecords, 2);
  EXPECT_EQ(Import.SkippedByKind, (decltype(Import.SkippedByKind){{{SkipReason::kNoDayFile, "AV"}, 1},
                                                                   {{SkipReason::kNoDayFile, "TC"}, 1}}));
}

// ---- Refused names ---------------------------------------------------------------------------

// A flipped digit in a record's date: digits all the same, but no day of the calendar.
TEST_F(Routing, ADateThatIsNoDayOfTheCalendarNamesNoFile) {
  // Each is eight digits but names no real day: month 11 day 87, 30 February, 29 February of 2023,
  // month 13, day 0 and day 32.
  const char* const dates[] = {"20261187", "20240230", "20230229", "20241300", "20240100", "20240132"};
  for (const char* date : dates) {
    SCOPED_TRACE(date);
    // Skips are cleared for each date, so each date's count covers exactly its three records.
    Import.ClearSkips();
    Route(Ra(Key(date), '1'), "RACE");
    Route(Se(Key(date), "01", "2019100001", '1'), "RACE");
    Route(Tk(Key(date)), "TOKU");
    EXPECT_EQ(Import.SkippedRecords, 3);
    EXPECT_EQ(Import.SkippedByKind, (decltype(Import.SkippedByKind){{{SkipReason::kBadName, "RA"}, 1},
                                                                     {{SkipReason::kBadName, "SE"}, 1},
                                                                     {{SkipReason::kBadName, "TK"}, 1}}));
  }
  router_.Flush();
  EXPECT_FALSE(Exists("2026/SE/SE20261187.dat"));
  EXPECT_FALSE(Exists("2024/RA/RA20240230.dat"));
  // A leap day is a day.
  Import.ClearSkips();
  // 2024 is a leap year, so 20240229 is stored and not counted.
  Route(Ra(Key("20240229"), '1'), "RACE");
  EXPECT_EQ(Import.SkippedRecords, 0);
  router_.Flush();
  EXPECT_TRUE(Exists("2024/RA/RA20240229.dat"));
}

TEST_F(Routing, RecordsOfTheSameFileNameHaveTheSamePath) {
  // The router finds a record's file by its file name; a byte outside it that changed the path
  // would put records into another record's file.
  const std::string raceKey = "2024110305030111";
  const std::string umName = test::NameField("アイ", 36);
  using Field = std::pair<std::size_t, std::string_view>;
  // Each sample fills only the fields its kind's file name is taken from.
  const std::vector<std::pair<std::string, std::vector<Field>>> samples = {
      {"RA", {{11, raceKey}}}, {"SE", {{11, raceKey}}}, {"HR", {{11, raceKey}}}, {"DM", {{11, raceKey}}},
      {"O1", {{11, raceKey}}}, {"O6", {{11, raceKey}}},
      {"UM", {{layout::UM.birthYear.offset, "2021"}, {layout::UM.name.offset, umName}}},
      {"HN", {{layout::HN.breedingNo.offset, "0001234567"}, {layout::HN.sex.offset, "1"}}},
      {"KS", {{layout::KS.fileYear.offset, "2024"}}}, {"CH", {{layout::CH.fileYear.offset, "2024"}}},
      {"BR", {{layout::BR.fileYear.offset, "2024"}}}, {"BN", {{layout::BN.fileYear.offset, "2024"}}},
      {"SK", {{layout::SK.birthYear.offset, "2021"}}}, {"HC", {{layout::HC.date.offset, "20241103"}}},
      {"RC", {{layout::RC.course.offset, "05"}}},     {"YS", {{layout::YS.year.offset, "2024"}}},
  };
  for (const auto& [kind, fields] : samples) {
    std::string rec = test::MakeRecord(kind, RecordLength(kind), '1', {});
    for (const auto& [offset, text] : fields) rec.replace(offset, text.size(), text);
    // Each sample must yield a path, and FileNameOf must return more than 2 for it.
    const std::string path = RecordFilePath(rec);
    ASSERT_FALSE(path.empty()) << kind;
    RecordRouter::FileName name;
    ASSERT_GT(RecordRouter::FileNameOf(rec, name), 2u) << kind;
    // Every byte but the last two is set in turn to five values. Whenever the file name read back
    // is unchanged, the path must be unchanged too.
    for (std::size_t at = 0; at + 2 < rec.size(); ++at) {
      for (char c : {'0', '3', 'A', ' ', '\x82'}) {
        std::string changed = rec;
        changed[at] = c;
        RecordRouter::FileName changedName;
        RecordRouter::FileNameOf(changed, changedName);
        if (changedName == name) {
          ASSERT_EQ(RecordFilePath(changed), path) << kind << " byte " << at;
        }
      }
    }
  }
}

// Each of the six records carries a slash, dots, a space or an unknown sex code in a field that
// names its file. Each is counted under its reason and its kind.
TEST_F(Routing, RecordsNamingBadFilesAreSkippedAndCounted) {
  Route(MakeRecord("KS", kJockeyRecordLength, '1', {{11, "01234"}, {1015, "../x"}}), "DIFN");
  Route(MakeRecord("CH", kTrainerRecordLength, '1', {{11, "01234"}, {704, "20 4"}}), "DIFN");
  Route(Um("20/9100001"), "DIFN");
  Route(MakeRecord("HN", kBreedingHorseRecordLength, '1', {{11, "1234567890"}, {200, "0"}}), "BLDN");
  Route(Tk(Key("2024.106")), "TOKU");
  Route(Ra(Key("20240106", "./"), '1'), "RACE");
  EXPECT_EQ(Import.SkippedRecords, 6);
  EXPECT_EQ(Import.SkippedByKind, (decltype(Import.SkippedByKind){{{SkipReason::kBadName, "CH"}, 1},
                                                                   {{SkipReason::kBadName, "KS"}, 1},
                                                                   {{SkipReason::kBadName, "RA"}, 1},
                                                                   {{SkipReason::kBadName, "TK"}, 1},
                                                                   {{SkipReason::kBadName, "UM"}, 1},
                                                                   {{SkipReason::kBadSexCode, "HN"}, 1}}));
  test::RunnerFields badCodes;
  badCodes.jockey = "01/01";
  badCodes.trainer = "..\\..";
  // The runner with bad jockey and trainer codes is stored. Only its two index entries are
  // refused, and they are counted in SkippedIndexEntries, not SkippedRecords.
  Route(Se(Key("20240106"), "01", "2019100001", '1', badCodes));  // stored; two entries refused
  router_.Flush();
  EXPECT_EQ(Import.SkippedRecords, 6);
  EXPECT_EQ(Import.SkippedIndexEntries, 2);
  std::vector<std::string> written;
  // Afterwards only three files exist: the runner's day file, its horse's index file and the
  // 300003 index file.
  for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) {
    if (e.is_regular_file()) written.push_back(std::filesystem::relative(e.path(), root_).string());
  }
  std::sort(written.begin(), written.end());
  EXPECT_THAT(written, ElementsAre("2019/UMSE/UMSE2019100001.dat", "2024/SE/SE20240106.dat", "BNSE/BNSE300003.dat"));
}

TEST_F(Routing, RecordsOfAnotherLengthAreSkippedAndCountedByKind) {
  // Records of an older layout of the service, shorter (or longer) than the kind's own length;
  // the last record is of the current layout.
  const std::string k = Key("20240106");
  const std::string records[] = {
      MakeRecord("UM", 1577, '1', {{11, "2019100001"}}), MakeRecord("UM", 1577, '1', {{11, "2019100002"}}),
      MakeRecord("BR", 537, '1', {{11, "88000008"}}),    MakeRecord("HN", 245, '1', {{11, "1234567890"}}),
      MakeRecord("SK", 178, '1', {{11, "2019100001"}}),  MakeRecord("RA", kRaceRecordLength + 8, '7', {{11, k}}),
      MakeRecord("WE", 40, '1', {{11, "20240106050101"}}), Um("2019100003"),
  };
  // All records go through DIFN; only the length differs from the kind's own.
  for (const std::string& rec : records) Route(rec, "DIFN");
  router_.Flush();
  // Seven records are skipped; the two old-length UM records share one key with count 2.
  EXPECT_EQ(Import.SkippedRecords, 7);
  EXPECT_EQ(Import.SkippedByKind, (decltype(Import.SkippedByKind){{{SkipReason::kOtherLength, "BR"}, 1},
                                                                   {{SkipReason::kOtherLength, "HN"}, 1},
                                                                   {{SkipReason::kOtherLength, "RA"}, 1},
                                                                   {{SkipReason::kOtherLength, "SK"}, 1},
                                                                   {{SkipReason::kOtherLength, "UM"}, 2},
                                                                   {{SkipReason::kOtherLength, "WE"}, 1}}));
  std::vector<std::string> written;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) {
    if (e.is_regular_file()) written.push_back(std::filesystem::relative(e.path(), root_).string());
  }
  ASSERT_EQ(written.size(), 1u);  // the current horse record
  // The only file holds exactly the one record of the current length.
  EXPECT_EQ(Slurp(written[0]), records[7]);
}

// With the first setup pass flag set, an SK record makes the router ask the link once to skip its
// file, and nothing is written. With the flag cleared, the same record goes to the year file of
// its horse id, 2019.
TEST_F(Routing, OffspringFilesAreSkippedInSetUps) {
  const std::string sk = MakeRecord("SK", kOffspringRecordLength, '1', {{11, "2019100001"}});
  Import.SetupPassFlags[0] = 1;
  Route(sk, "BLDN");
  EXPECT_EQ(Skips(), 1);
  router_.Flush();
  EXPECT_FALSE(Exists("2019/SK2019.dat"));
  Import.SetupPassFlags[0] = 0;
  Route(sk, "BLDN");
  router_.Flush();
  EXPECT_TRUE(Exists("2019/SK2019.dat"));
  // The status splits offspring code 2019100001 into the pieces 20, 19, 100 and 001.
  EXPECT_THAT(Utf8(router_.Status()), ElementsAre("取り込み中データ…「産駒 コード", "20", "19", "100", "001」"));
}

}  // namespace
}  // namespace zk
