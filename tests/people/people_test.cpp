// The jockey, trainer and sire windows' logic on small stores: the master records' halves,
// the period table, the run list read from the index's end, one run's fields, the statistics
// and the painted run list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/detail_windows.h"
#include "core/data_store.h"
#include "core/state.h"
#include "core/store_fixture.h"
#include "core/text_helpers.h"
#include "core/window_flags.h"
#include "people/deep_runs.h"
#include "people/deep_stats.h"
#include "people/people_state.h"
#include "people/person_records.h"
#include "people/run_list.h"
#include "people/people_store.h"
#include "platform/text/cp932.h"
#include "platform/vcl/canvas.h"

namespace zk {
namespace {

using layout::CH;
using layout::KS;
using layout::StatsBlockEntry;
using test::Counts;

// A jockey record: this year's block 2024, last year's 2023; career 120.98.87 and 640 others.
std::string Jockey(std::string_view code, std::string_view made = "20240601") {
  // Area 2 with an all-blank trainer short name gives 栗東 フリー. The first-ride and first-win fields
  // feed the decoded dates, courses and race numbers.
  std::string r = testing::ServiceRecord("KS", '1',
                                         {{KS.code, code},
                                          {KS.madeDate, made},
                                          {KS.birthDate, "19690318"},
                                          {KS.name, J("武　豊")},
                                          {KS.kanaNameHalves.At(0), J("ﾀｹ")},
                                          {KS.kanaNameHalves.At(1), J("ﾕﾀｶ")},
                                          {KS.area, "2"},
                                          {KS.trainerShortName, J("　　　　")},
                                          {KS.firstRideKey, "1987030109010203"},
                                          {KS.firstRideHorseName, J("ダイナビショップ")},
                                          {KS.firstRidePlace, "04"},
                                          {KS.firstWinKey, "1987031408020311"},
                                          {KS.firstWinHorseName, J("ダイナビショップ")}});
  // A field of statistics block n; a count group is written whole (36 characters).
  auto block = [&](std::size_t n, const Field& f) {
    const Field at = KS.stats.At(n, f);
    // Only six-wide fields, the counts, are widened; the year keeps its own width.
    return Field{at.offset, f.width == 6 ? 36 : at.width, at.name};
  };
  testing::SetField(r, block(0, StatsBlockEntry.year), "2024");
  testing::SetField(r, block(1, StatsBlockEntry.year), "2023");
  testing::SetField(r, block(2, StatsBlockEntry.year), "0000");
  testing::SetField(r, block(2, StatsBlockEntry.flatCounts), Counts(100, 90, 80, 300, 200, 100));
  testing::SetField(r, block(2, StatsBlockEntry.jumpCounts), Counts(20, 8, 7, 20, 10, 10));
  testing::SetField(r, block(0, StatsBlockEntry.flatCounts), Counts(1, 0, 1, 1, 0, 1));
  // 東京 (racecourse 5) this year: 1 win of 2 flat runs.
  testing::SetField(r, block(0, StatsBlockEntry.courseCountsA.At(4)), Counts(1, 0, 0, 0, 0, 1));
  return r;
}

// A temporary store with today set to 1 June 2024, and the window and people state reset before
// and after each test.
class PeopleStore : public test::TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    Core.SetToday("20240601");
    DetailWindows.Reset();
    WindowFlags.Reset();
    People.Reset();
  }
  void TearDown() override {
    People.Reset();
    DetailWindows.Reset();
    TempStore::TearDown();
  }
};

// ---- The detail windows' halves ------------------------------------------------------------

TEST(PersonRecords, JockeyHalfFromItsRecord) {
  const PersonSide p = DecodePersonRecord(PersonKind::kJockey, Jockey("01001"));
  EXPECT_EQ(p.name, J("武　豊"));
  // The two kana halves ﾀｹ and ﾕﾀｶ are joined with one space.
  EXPECT_EQ(p.kana, J("ﾀｹ ﾕﾀｶ"));
  EXPECT_EQ(p.age, J("５５"));  // 18 March passed by 1 June
  EXPECT_EQ(p.birth, J("1969年３月18日"));
  EXPECT_EQ(p.affiliation, J("栗東 フリー"));
  EXPECT_EQ(p.retiredYear, "");
  EXPECT_EQ(p.firstRide, J("1987年３月１日 阪神３Ｒ ダイナビショップ（４着）"));
  EXPECT_EQ(p.firstWin, J("1987年３月14日 京都11Ｒ ダイナビショップ"));
  // The career line adds flat and jump: 100+20, 90+8 and 80+7, with others 300+200+100+20+10+10 =
  // 640, 945 runs in all.
  EXPECT_EQ(p.careerLines[0], J("120.98.87.640 （945戦，120勝）"));
  // 120 wins in 945 runs is 12.7%, rounded to 13.
  EXPECT_EQ(p.careerRates[0][0], " 13");
  EXPECT_EQ(p.careerRates[2][2], " 47");  // 35 of 75 jump runs in the first three
  // The span ends on the record's made date, 1 June, because it falls in the block's year.
  EXPECT_EQ(p.thisYearSpan, J("2024年 ～６月１日"));
  EXPECT_EQ(p.lastYear, J("2023年"));
  // Built with RecordRatesText itself, so this checks where the text goes, not how it is
  // formatted.
  EXPECT_EQ(p.totals[0][1], J("全　") + RecordRatesText(Counts(1, 0, 1, 1, 0, 1), {}));
  EXPECT_EQ(p.courseLines[0][0][0], J("東京") + RecordRatesText(Counts(1, 0, 0, 0, 0, 1), Counts(0, 0, 0, 0, 0, 0)));
  EXPECT_EQ(p.distanceLines[0][0].substr(0, 4), J("芝短"));
}

TEST(PersonRecords, AgeAffiliationReferenceDateAndLicenceRules) {
  struct Case {
    const char* what;
    std::vector<testing::FieldText> fields;
    std::string age, affiliation, span;
  };
  std::string unknown = Jockey("01002");
  testing::SetField(unknown, KS.birthDate, "00000000");
  // Area 3 is expected to read 地方 followed by the invited region 大井.
  testing::SetField(unknown, KS.area, "3");
  testing::SetField(unknown, KS.invitedRegion, J("大井"));
  // A record made in a later year than its this-year block: 31 December of the block's year.
  std::string later = Jockey("01003", "20250105");
  testing::SetField(later, KS.birthDate, "19691231");
  testing::SetField(later, KS.trainerShortName, J("藤沢和"));
  {
    const PersonSide p = DecodePersonRecord(PersonKind::kJockey, unknown);
    EXPECT_EQ(p.age, J("？"));
    EXPECT_EQ(p.birth, J("0000年０月０日"));
    EXPECT_EQ(p.affiliation.substr(0, 5), J("地方 "));
    EXPECT_NE(p.affiliation.find(J("大井")), std::string::npos);
  }
  {
    const PersonSide p = DecodePersonRecord(PersonKind::kJockey, later);
    EXPECT_EQ(p.thisYearSpan, J("2024年 ～12月31日"));
    EXPECT_EQ(p.age, J("５５"));  // born 31 December: a birthday on the reference day counts
    EXPECT_EQ(p.affiliation, J("栗東 藤沢和"));
  }
  // Trainers: the season of the licence, full-width up to 9, half-width from 10.
  for (const auto& [licence, text] : {std::pair{"2024", "2024年（１年目）"}, std::pair{"2015", "2015年（10年目）"}}) {
    std::string t = testing::ServiceRecord("CH", '1',
                                           {{CH.code, "02001"}, {CH.madeDate, "20240601"}, {CH.licenceDate, std::string(licence) + "0301"},
                                            {CH.birthDate, "19600101"}, {CH.name, J("調教師")}, {CH.area, "1"}});
    testing::SetField(t, CH.stats.At(0, StatsBlockEntry.year), "2024");
    const PersonSide p = DecodePersonRecord(PersonKind::kTrainer, t);
    EXPECT_EQ(p.licence, J(text));
    // CH area 1 is expected to read 美浦, with no trainer part.
    EXPECT_EQ(p.affiliation, J("美浦"));
  }
}

TEST_F(PeopleStore, JockeyFoundInThisYearsFileElseTheHalfStaysEmptyWithAMessage) {
  testing::AddRecord(Jockey("01001"));
  DetailWindows.JockeyWindowCode = "01001";
  DetailWindows.JockeyWindowSecondCode = "09999";
  DetailWindows.JockeyWindowDate = "20220105";  // no file of 2022: this year's file serves
  EXPECT_TRUE(LoadJockeySide(1));
  EXPECT_EQ(People.JockeySides[0].name, J("武　豊"));
  // Loading the side leaves UiReady at 1.
  EXPECT_EQ(Core.UiReady, 1);

  // A damaged record (a count that is no number) never shows another's or a wrong subject.
  std::string damaged = Jockey("01004");
  testing::SetField(damaged, KS.stats.At(0, StatsBlockEntry.flatCounts), "12ab56");  // the first count
  testing::AddRecord(damaged);
  PersonSide side;
  // A record that fails to decode returns false and leaves the side empty rather than part-filled.
  EXPECT_FALSE(LoadPersonRecord(PersonKind::kJockey, "20240601", "01004", side));
  EXPECT_TRUE(side.name.empty());
}

// ---- Record line ---------------------------------------------------------------------------

TEST(RecordLine, CountsRatesReturnsAndTheirLimits) {
  // Second case: 4 runs with 1 win give 25% win, 25% top two and 50% top three, with returns of
  // 560/4 = 140 and 500/4 = 125 yen. The third case caps 12000 yen at 9999.
  struct Case {
    int f, s, t, o, win, place;
    const char* line;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, "  0.  0.  0.   0　単  0% 連  0% 複  0% 単期   0円 複期   0円"},
      {1, 0, 1, 2, 560, 500, "  1.  0.  1.   2　単 25% 連 25% 複 50% 単期 140円 複期 125円"},
      {1, 0, 0, 0, 12000, 0, "  1.  0.  0.   0　単100% 連100% 複100% 単期9999円 複期   0円"},
      {1234, 0, 0, 12345, 0, 0, "234.  0.  0.2345　単  9% 連  9% 複  9% 単期   0円 複期   0円"},
      {1, 1, 0, 1, 0, 0, "  1.  1.  0.   1　単 33% 連 67% 複 67% 単期   0円 複期   0円"},
  };
  // Fourth case: counts keep their last digits in the columns, 1234 as 234 and 12345 as 2345,
  // while the rate uses 1234 of 13579 runs, 9%. Fifth: 1/3 gives 33% and 2/3 gives 67%, rounded.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(FormatRecordLine(c.f, c.s, c.t, c.o, c.win, c.place), J(c.line));
  }
}

// ---- Periods -------------------------------------------------------------------------------

TEST(DeepPeriods, ItemsAndDatesForActiveRetiredAndSireSubjects) {
  // The third argument is empty for this subject and 2020 for the retired one. The last argument,
  // oldestYear, bounds the year items.
  DeepSubject active{DeepKind::kJockey, "01001", "", J("栗東 フリー"), "2021"};
  const std::vector<std::string> items = DeepPeriodItems(active, 2024);
  // With the oldest year 2021 in 2024 there are six fixed items, 昨年度 at index 5, then one item for
  // each year from 2022 back to 2021.
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[0], J("最近４週"));
  EXPECT_EQ(items[5], J("昨年度"));
  EXPECT_EQ(items[6], J("2022年度"));
  EXPECT_EQ(items[7], J("2021年度"));

  DeepSubject retired{DeepKind::kJockey, "01001", "2020", J("美浦 フリー"), "2018"};
  // The retired subject lists 最近４週 and then each year from 2020 back to its oldest year, 2018.
  EXPECT_EQ(DeepPeriodItems(retired, 2024),
            (std::vector<std::string>{J("最近４週"), J("2020年度"), J("2019年度"), J("2018年度")}));
  DeepSubject noYear = active;
  noYear.oldestYear.clear();
  EXPECT_EQ(DeepPeriodItems(noYear, 2024).size(), 6u);
  DeepSubject local = retired;  // a local jockey's retirement does not count
  local.affiliation = J("地方 大井");
  // The 地方 affiliation ignores the 2020, so item 1 is 最近１年 as for an active subject.
  EXPECT_EQ(DeepPeriodItems(local, 2024)[1], J("最近１年"));

  struct Case {
    const DeepSubject* s;
    int index;
    const char* from;
    const char* to;
  } cases[] = {
      {&active, 0, "20240504", "99999999"},
      {&retired, 0, "20240504", "99999999"},  // 28 days for a retired jockey too
      {&active, 1, "20230601", "99999999"},
      {&active, 4, "20240000", "20240601"},
      {&active, 5, "20230000", "20231231"},
      {&active, 6, "20220000", "20221231"},
      {&retired, 1, "20200000", "20201231"},
      {&retired, 3, "20180000", "20181231"},
  };
  // Index 0 starts 28 days before 1 June and index 1 one year before. Index 4 is 2024 up to today,
  // and later indexes are whole past years. An end of 99999999 leaves the period open, so races to
  // come are taken.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const DeepPeriod p = DeepPeriodOf(c.index, *c.s, "20240601", 2024);
    EXPECT_EQ(p.from, c.from);
    EXPECT_EQ(p.to, c.to);
  }
  // Only the active subject's index 3 is expected to count back; the retired subject's index 3 and
  // the active subject's index 4 are not.
  EXPECT_TRUE(DeepListCountsBack(3, active));
  EXPECT_FALSE(DeepListCountsBack(3, retired));
  EXPECT_FALSE(DeepListCountsBack(4, active));
}

// ---- The run list --------------------------------------------------------------------------

class DeepRuns : public PeopleStore {
 protected:
  static std::string Key(std::string_view date, std::string_view race = "11") {
    return std::string(date) + "05010" + "1" + std::string(race).substr(0, 0) + "01" + std::string(race);
  }
  // The race and its runner take the same data kind, so a race to come or a cancelled race has no
  // run-race runner.
  void Race(const std::string& key, const test::TestRunner& runner, char dataKind = '7') {
    test::TestRace r;
    r.key = key;
    r.dataKind = dataKind;
    test::AddTestRace(r);
    test::TestRunner s = runner;
    s.dataKind = dataKind;
    test::AddTestRunner(key, s);
  }
  DeepSubject jockey_{DeepKind::kJockey, "01001", "", J("栗東 フリー"), "2020"};
};

TEST_F(DeepRuns, ReadFromTheEndStoppingAtFromWithTheDatesOfTheTakenEntries) {
  // 10 June lies after today but inside the open-ended 28-day period.
  const std::vector<std::string> dates = {"20240504", "20240505", "20240512", "20240519", "20240610"};
  std::vector<std::string> entries;
  for (const std::string& d : dates) {
    const std::string key = d + "05020111";
    Race(key, {});
    entries.push_back(key + "03");
  }
  // An entry whose race is missing still counts for the dates.
  entries.insert(entries.begin() + 3, "2024051505020109" "03");
  test::WriteIndex(JockeyRaceIndex("01001"), entries);

  // The entries are read from the file's end, newest first. The missing 15 May race counts for the
  // dates but gives no run.
  const DeepList all = BuildDeepList(jockey_, DeepPeriodOf(0, jockey_, "20240601", 2024), {});
  // 4 May is exactly "from": the reading stops there; races to come are in "最近４週".
  ASSERT_EQ(all.runs.size(), 4u);
  EXPECT_EQ(all.runs[0].date, "20240610");
  EXPECT_EQ(all.runs[3].date, "20240505");
  EXPECT_EQ(all.PeriodText(), J("2024年05月05日～2024年06月10日"));
  EXPECT_EQ(all.PeriodText2(), J("上記条件"));

  // Index 4 ends today, so 10 June drops out, and 4 May inside 2024 is taken: 4, 5, 12 and 19 May,
  // newest 19 May.
  const DeepList year = BuildDeepList(jockey_, DeepPeriodOf(4, jockey_, "20240601", 2024), {});
  EXPECT_EQ(year.runs.size(), 4u);  // "今年度" ends today
  EXPECT_EQ(year.newestDate, "20240519");

  // No entry is from 2022, so the list is empty and both texts change.
  const DeepList none = BuildDeepList(jockey_, DeepPeriodOf(6, jockey_, "20240601", 2024), {});
  EXPECT_TRUE(none.runs.empty());
  EXPECT_EQ(none.PeriodText(), J("上記期間中の成績データが見つかりませんでした"));
  EXPECT_EQ(none.PeriodText2(), "");
}

TEST_F(DeepRuns, AtMost3000RunsAndATornLastEntryIsNeverRead) {
  const std::string key = "2024052605020111";
  Race(key, {});
  std::vector<std::string> entries(3005, key + "03");
  // The file holds 3005 whole 18-character entries, then a 14-character tail. 3000 runs are kept,
  // and the tail is not read although it carries 30 May, so the newest date stays 26 May.
  test::WriteIndex(JockeyRaceIndex("01001"), entries, "20240530050201");  // a torn entry
  const DeepList list = BuildDeepList(jockey_, DeepPeriodOf(0, jockey_, "20240601", 2024), {});
  EXPECT_EQ(list.runs.size(), 3000u);
  EXPECT_EQ(list.newestDate, "20240526");
}

TEST_F(DeepRuns, ACodeUnfitForAFileNameReadsNothing) {
  // Unlike the five-digit codes used elsewhere, these hold a path part, four characters, a space,
  // or six characters.
  for (const char* code : {"../01", "0100", "01 01", "010011"}) {
    SCOPED_TRACE(code);
    DeepSubject s = jockey_;
    s.code = code;
    EXPECT_TRUE(JockeyRaceIndex(code).empty());
    EXPECT_TRUE(BuildDeepList(s, DeepPeriodOf(0, s, "20240601", 2024), {}).runs.empty());
  }
  // A mare code with a slash gives no dam index path either.
  DeepSubject mare{DeepKind::kMare, "0000/12345", "", "", ""};
  EXPECT_TRUE(DamRaceIndex(mare.code).empty());
}

TEST_F(DeepRuns, OneRunsFieldsPayoutsAndResultMarks) {
  const std::string won = "2024051905020111";
  test::TestRunner r;
  r.weight = "545";
  Race(won, r);
  test::AddTestPayouts(won, "03", 560, 200, 1230);
  DeepRun run;
  // Weight 545 shows as 54.5, difference -003 as the margin 0.3, and place 01 as finish 01.
  ASSERT_TRUE(LoadDeepRun(jockey_, won, "03", 1, run));
  EXPECT_EQ(run.courseName, J("東京"));
  EXPECT_EQ(run.surface, J("芝"));
  EXPECT_EQ(run.going, J("良"));
  EXPECT_EQ(run.weight, "54.5");
  EXPECT_EQ(run.finish, "01");
  EXPECT_EQ(run.margin, "0.3");
  EXPECT_EQ(run.winPayout, 560);
  EXPECT_EQ(run.placePayout, 200);
  EXPECT_EQ(run.quinellaPayout, 1230);
  EXPECT_EQ(run.trainerName, J("調教師"));  // the first 6 bytes

  const std::string scratched = "2024051905020112";
  test::TestRunner s;
  // Place 00 with abnormality 1 marks both finish and arrival 消. Weight 550 shows as the whole ５５,
  // +120 caps the margin at 9.9, and the run gets no payout.
  s.place = "00";
  s.abnormal = "1";
  s.weight = "550";
  s.difference = "+120";
  Race(scratched, s);
  ASSERT_TRUE(LoadDeepRun(jockey_, scratched, "03", 1, run));
  EXPECT_EQ(run.finish, J("消"));
  EXPECT_EQ(run.arrival, J("消"));
  EXPECT_EQ(run.weight, J("５５"));
  EXPECT_EQ(run.margin, "9.9");
  EXPECT_EQ(run.winPayout, 0);

  // A race to come: no result even with quick results in the record.
  const std::string coming = "2024060905020111";
  // Data kind 2: time and last 3F read as zeros, and the finish and own pace stay empty.
  Race(coming, r, '2');
  ASSERT_TRUE(LoadDeepRun(jockey_, coming, "03", 1, run));
  EXPECT_EQ(run.finish, "");
  EXPECT_EQ(run.time, "0000");
  EXPECT_EQ(run.last3f, "000");
  EXPECT_EQ(run.myPace, "");

  // A third place paid on two places only: no place payout. A runner without an order of
  // arrival that finishes first takes the bracket quinella of its bracket.
  const std::string third = "2024051905020109";
  test::TestRunner t;
  t.place = "03";
  Race(third, t);
  test::AddTestPayouts(third, "05", 300, 150, 900);
  ASSERT_TRUE(LoadDeepRun(jockey_, third, "03", 1, run));
  EXPECT_EQ(run.placePayout, 0);
  const std::string noArrival = "2024051905020108";
  test::TestRunner a;
  a.arrival = "00";
  Race(noArrival, a);
  // Quinella 0103 holds 1500 for horse 3, yet the test expects the bracket quinella 820 instead.
  std::string hr = testing::ServiceRecord("HR", '2', {{layout::HR.raceKey, noArrival}});
  testing::SetField(hr, layout::HR.quinella.At(0, layout::HRPairEntry.combination), "0103");
  testing::SetField(hr, layout::HR.quinella.At(0, layout::HRPairEntry.payout), test::Digits(1500, 9));
  testing::SetField(hr, layout::HR.bracketQuinella.At(0, layout::HRSingleEntry.combination), "12");
  testing::SetField(hr, layout::HR.bracketQuinella.At(0, layout::HRSingleEntry.payout), test::Digits(820, 9));
  testing::AddRecord(hr);
  ASSERT_TRUE(LoadDeepRun(jockey_, noArrival, "03", 1, run));
  EXPECT_EQ(run.arrival, "01");  // the confirmed place stands in for the missing arrival
  EXPECT_EQ(run.quinellaPayout, 820);  // bracket 2 is in the bracket quinella "12"

  // Another jockey's ride, a cancelled race and a missing race give no run.
  DeepSubject other = jockey_;
  other.code = "01009";
  EXPECT_FALSE(LoadDeepRun(other, won, "03", 1, run));
  const std::string cancelled = "2024051905020110";
  // Data kind 9 is the cancelled race, and 2024051905020101 has no race record at all.
  Race(cancelled, r, '9');
  EXPECT_FALSE(LoadDeepRun(jockey_, cancelled, "03", 1, run));
  EXPECT_FALSE(LoadDeepRun(jockey_, "2024051905020101", "03", 1, run));
}

TEST_F(DeepRuns, ATrainersEntryWithoutNumberListsEveryRunnerOfARaceToCome) {
  const std::string coming = "2024060905020111";
  test::TestRace race;
  race.key = coming;
  race.dataKind = '1';
  test::AddTestRace(race);
  // Two runners numbered 00 for trainer 02001 in a race to come of data kind 1, plus one runner of
  // trainer 02009 that must not be listed.
  for (const char* id : {"2020100001", "2020100002"}) {
    test::TestRunner r;
    r.number = "00";
    r.horseId = id;
    r.dataKind = '1';
    test::AddTestRunner(coming, r);
  }
  test::TestRunner otherTrainer;
  otherTrainer.number = "00";
  otherTrainer.trainer = "02009";
  otherTrainer.dataKind = '1';
  test::AddTestRunner(coming, otherTrainer);
  const std::string past = "2024051905020111";
  Race(past, {});
  // Entries ending in 00 carry no horse number.
  test::WriteIndex(TrainerRaceIndex("02001"), {past + "00", coming + "00"});

  DeepSubject trainer{DeepKind::kTrainer, "02001", "", J("美浦"), "2010"};
  const DeepList list = BuildDeepList(trainer, DeepPeriodOf(0, trainer, "20240601", 2024), {});
  // The past entry without number loads nothing; the coming race both of the trainer's runners.
  ASSERT_EQ(list.runs.size(), 2u);
  EXPECT_EQ(list.runs[0].interval, -1);  // no horse index
  EXPECT_EQ(list.runs[1].raceKey, coming);
}

TEST_F(DeepRuns, RestIntervalsOnTheCalendarAcross29February) {
  struct Case {
    const char* previous;
    const char* date;
    int interval;
  } cases[] = {
      {"20240225", "20240307", 1},    // 11 days over 29 February: one free week
      {"20240131", "20240301", 3},
      {"20240512", "20240519", 0},    // 連闘
      {"20240324", "20240519", 7},    // 56 days
      {"20240317", "20240519", 900},  // 63 days: a rest
      {"20240105", "20240519", 900},  // four months
  };
  // A worked case: 25 February to 7 March 2024 is 4 days to 29 February plus 7, 11 days, class 1.
  // The earlier of a horse's two runs has no run before it and gives 901, and an unknown horse
  // gives -1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    // The horse id is 20201 plus five date digits, e.g. 2020124022 for 20240225, so every case has
    // its own horse.
    const std::string id = std::string("20201") + std::string(c.previous).substr(2, 5);
    testing::AddHorseRun(id, std::string(c.previous) + "05020111", "03");
    testing::AddHorseRun(id, std::string(c.date) + "05020111", "03");
    EXPECT_EQ(RestIntervalClass(id, std::string(c.date) + "05020111"), c.interval);
    EXPECT_EQ(RestIntervalClass(id, std::string(c.previous) + "05020111"), 901);
  }
  EXPECT_EQ(RestIntervalClass("2020199999", "2024051905020111"), -1);
  EXPECT_EQ(IntervalText(1), J("中１"));
  EXPECT_EQ(IntervalText(900), J("休明"));
  EXPECT_EQ(IntervalText(-1), "");
}

// ---- Statistics ----------------------------------------------------------------------------

DeepRun Held(const char* finish, int distance = 1600, const char* surface = "芝") {
  // A run held at 東京 on turf on good going: sex 1, 16 runners, first favourite, with the same
  // finish and arrival.
  DeepRun r;
  r.courseName = J("東京");
  r.finish = J(finish);
  r.arrival = r.finish;
  r.distance = distance;
  r.surface = J(surface);
  r.going = J("良");
  r.grade = " ";
  r.sex = "1";
  r.fieldSize = "16";
  r.popularity = "01";
  return r;
}

TEST(DeepStatistics, RecordLinesBreakdownsAndAverages) {
  // Six runs: a 1st, a 2nd, the marks 消 and 除, a 5th and the mark 止.
  std::vector<DeepRun> runs = {Held("01"), Held("02"), Held("消"), Held("除"), Held("05"), Held("止")};
  runs[0].winPayout = 560;
  runs[0].placePayout = 200;
  runs[0].grade = "A";
  runs[1].sex = "3";
  runs[1].popularity = "04";
  runs[4].distance = 1000;
  runs[5].distance = 1200;
  DeepFilter f;
  DeepStats s = AggregateDeepStats(DeepKind::kJockey, runs, f);
  // One win, one second and two others, with the first run's 560 win and 200 place payouts.
  EXPECT_EQ(s.all, J("全　") + FormatRecordLine(1, 1, 0, 2, 560, 200));
  ASSERT_EQ(s.lines.size(), 10u);
  EXPECT_EQ(s.lines[1], J("重賞") + FormatRecordLine(1, 0, 0, 0, 560, 200));
  EXPECT_EQ(s.lines[2], J("特別") + FormatRecordLine(1, 0, 0, 0, 560, 200));  // a graded race is special too
  EXPECT_EQ(s.lines[3], J("牡馬") + FormatRecordLine(1, 1, 0, 2, 560, 200));  // geldings count as colts
  // The popularities 1, 4, 1, 1, 1 and 1 average 9/6 = 1.50. The two top-two runs average (1+4)/2
  // = 2.50.
  EXPECT_EQ(s.popularity, J("平均人気　　　") + " 1.50");  // scratched runs have a finish mark
  EXPECT_EQ(s.popularity2, J("連対時平均人気") + " 2.50");
  EXPECT_EQ(s.winPayout, J("平均単配当") + "   560" + J("円"));
  EXPECT_EQ(s.quinellaPayout, J("平均連配当") + "     0" + J("円"));
  EXPECT_EQ(s.styles[0], J("逃げ") + "   0(  0%)");

  f.breakdown = 3;
  s = AggregateDeepStats(DeepKind::kJockey, runs, f);
  EXPECT_EQ(s.lines[0], J("10m-") + FormatRecordLine(0, 0, 0, 1, 0, 0));  // 1000 m in 10m-, 1200 m not
  EXPECT_EQ(s.lines[1], J("12m-") + FormatRecordLine(0, 0, 0, 1, 0, 0));

  f = DeepFilter{};
  // Mode 2 with surface 2 keeps dirt only. Every run here is turf, so all counts and the average
  // finish are zero.
  f.statsMode = 2;
  f.surface = 2;  // dirt only
  s = AggregateDeepStats(DeepKind::kJockey, runs, f);
  EXPECT_EQ(s.all, J("全　") + FormatRecordLine(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(s.finish, J("平均着順　　") + " 0.00");

  const DeepStats sire = AggregateDeepStats(DeepKind::kSire, runs, DeepFilter{});
  EXPECT_EQ(sire.lines.size(), 22u);
  EXPECT_EQ(sire.lines[12], J("東京") + FormatRecordLine(1, 1, 0, 2, 560, 200));
}

TEST(DeepStatistics, LossCausesPerMilleOverTurfOnGoodGoing) {
  std::vector<DeepRun> runs;
  // 1000 turf runs on good going, 105 of them with own pace Ｈ against race pace 速Ｍ. A dirt copy
  // and a heavy copy are added after the loop.
  for (int i = 0; i < 1000; ++i) {
    DeepRun r = Held("05");
    r.popularity = "02";
    r.myPace = J("Ｍ");
    r.racePace = J("Ｍ");
    r.corners = " 1 1 1 1";
    r.style = J("逃");
    if (i < 105) {
      r.myPace = J("Ｈ");
      r.racePace = J("速Ｍ");
    }
    runs.push_back(r);
  }
  DeepRun dirt = runs[0];
  dirt.surface = J("ダ");
  runs.push_back(dirt);
  DeepRun heavy = runs[0];
  heavy.going = J("重");
  runs.push_back(heavy);
  const DeepStats s = AggregateDeepStats(DeepKind::kJockey, runs, DeepFilter{});
  // Only the 1000 turf runs on good going count: 105 of 1000 is 10.5%. An empty list gives 0%.
  EXPECT_EQ(s.overPace, J("10.5%（1000戦中105戦）"));
  EXPECT_EQ(s.slowBehind, J("0%（1000戦中0戦）"));
  EXPECT_EQ(AggregateDeepStats(DeepKind::kJockey, {}, DeepFilter{}).overPace, J("0%（0戦中0戦）"));
}

TEST(DeepStatistics, TrainerWeightChangeAverageWithoutSign) {
  std::vector<DeepRun> runs = {Held("01"), Held("02"), Held("03")};
  runs[0].weightChange = 12;
  runs[1].weightChange = 4;
  // 999 is left out of the average, (12 + 4) / 2 = 8.00, which is shown with ± rather than a sign.
  runs[2].weightChange = 999;
  EXPECT_EQ(AggregateDeepStats(DeepKind::kTrainer, runs, DeepFilter{}).weightChange, J("平均体増減 ±8.00㌔"));
  EXPECT_EQ(AggregateDeepStats(DeepKind::kTrainer, {}, DeepFilter{}).weightChange, J("平均体増減 0.00㌔"));
}

// ---- The painted run list ------------------------------------------------------------------

TEST(DeepRunList, PagingSteps) {
  struct Case {
    DeepPaging step;
    int offset, count, next;
  } cases[] = {
      {DeepPaging::kUp, 0, 8, 0},           {DeepPaging::kUp, 0, 25, 1},        {DeepPaging::kUp, 15, 25, 15},
      {DeepPaging::kDown, 0, 25, 0},        {DeepPaging::kPageUp, 10, 25, 15},  {DeepPaging::kPageUp, 2990, 3000, 2990},
      {DeepPaging::kPageDown, 5, 25, 0},    {DeepPaging::kTop, 0, 8, 0},        {DeepPaging::kTop, 0, 3000, 2990},
      {DeepPaging::kEnd, 40, 3000, 0},
  };
  // The offset stays between 0 and count − 10 for ten rows: kUp from 15 with 25 runs stays at 15,
  // and kTop with 3000 runs goes to 2990. kPageDown from 5 and kEnd from 40 return 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(DeepPageStep(c.step, c.offset, c.count), c.next);
  }
  // y from 52 to 491 covers row 9 at the top down to row 0 at the bottom; x 453 hits no row.
  EXPECT_EQ(DeepRowAt(454, 52 + 440 - 1), 0);
  EXPECT_EQ(DeepRowAt(454, 52), 9);
  EXPECT_EQ(DeepRowAt(453, 100), -1);
}

TEST(DeepRunList, RowsPaintedWithColoursAndTexts) {
  std::vector<DeepRun> runs = {Held("01"), Held("02"), Held("05"), Held("")};
  runs[0].raceKey = "2024051905020111";
  runs[0].raceNumber = "11";
  runs[0].horseName = J("テストホース");
  runs[1].arrival = "01";  // a demoted winner: red, "入"
  runs[1].raceKey = "2024051205020103";
  runs[1].raceNumber = "03";
  runs[2].arrival = "05";
  runs[3].arrival.clear();
  // A view of the four runs from offset 0, with row 2 hovered.
  DeepListView v{DeepKind::kJockey, &runs, 0, 2, true};
  // Rows 0 and 1, a win and a demoted winner, share one colour. Row 3, with an empty finish, is a
  // race to come, and row 4 has no run and is white on white.
  EXPECT_EQ(DeepRowColours(v, 0).first, RGB(0xFF, 0xD0, 0xD0));
  EXPECT_EQ(DeepRowColours(v, 1).first, RGB(0xFF, 0xD0, 0xD0));
  EXPECT_EQ(DeepRowColours(v, 2).first, RGB(0xFF, 0xFF, 0xC0));  // hovered white
  EXPECT_EQ(DeepRowColours(v, 3).first, RGB(0xFF, 0xF0, 0xA0));  // a race to come
  EXPECT_EQ(DeepRowColours(v, 4), std::make_pair(clWhite, clWhite));
  EXPECT_EQ(DeepRowColours(v, 0).second, RGB(0xB0, 0xFF, 0xB0));

  const DeepRowTexts second = DeepRowTextsOf(DeepKind::kJockey, runs[1], 2, 4, true);
  EXPECT_EQ(second[RowText::kPlace], J("１入"));
  EXPECT_EQ(second[RowText::kNumber], J("２"));
  EXPECT_EQ(second[RowText::kSuffix], J("鞍前"));
  EXPECT_EQ(second[RowText::kMeeting], J("2回東京1日 24/05/12"));
  EXPECT_EQ(DeepRowTextsOf(DeepKind::kJockey, runs[1], 2, 4, false)[RowText::kNumber], J("３"));
  EXPECT_EQ(DeepRowTextsOf(DeepKind::kJockey, runs[3], 4, 4, true)[RowText::kOpen], "");

  // The recording canvas keeps each drawn text, so a test can search the texts inside the bottom
  // row's rectangle.
  TRecordingCanvas canvas;
  PaintDeepRows(canvas, v);
  // Row 0 (the newest) is the bottom row; its horse is drawn inside it.
  bool horse = false;
  for (const TCanvasOp* t : canvas.recording.TextsIn({kDeepRunLeft, DeepRowTop(0), kDeepRunLeft + kDeepRunWidth,
                                                       DeepRowTop(0) + kDeepRowHeight})) {
    horse = horse || t->text == J("テストホース");
  }
  EXPECT_TRUE(horse);
}

}  // namespace
}  // namespace zk
