/*
 * Tests the race-card loader in two ways: through its pure helpers, and through whole loads built
 * from fixture records. The helpers cover brackets, result odds, rest intervals, class earnings
 * and the race header. Fixture tests add records to the store and open a day and race with
 * OpenDay, LoadRace or OpenRaceDay. They then read the global Card, and hooks stand in for the
 * venue going and the prediction calls so that these calls can be observed. Card is shared, so
 * tests that loop reset or set again the fields each case relies on.
 */
#include "card/race_loader.h"

#include <gtest/gtest.h>

#include <tuple>

#include "card/card_hooks.h"
#include "card/race_opening.h"
#include "core/data_file.h"
#include "race_day_fixture.h"

namespace zk::test {
namespace {

// The race day of the loading tests; past runs dated after it drop out of the card.
constexpr std::string_view kDay = "20240601";

TEST(RaceLoaderTexts, Brackets) {
  struct Case {
    int runners;
    std::vector<int> brackets;
  };
  // Up to eight runners each get their own bracket. Above that, extra runners double up from
  // bracket 8 downwards, and past 16 they triple up the same way, so with 18 runners brackets 7
  // and 8 hold three each.
  const Case cases[] = {
      {8, {1, 2, 3, 4, 5, 6, 7, 8}},
      {9, {1, 2, 3, 4, 5, 6, 7, 8, 8}},
      {16, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}},
      {17, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8}},
      {18, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    for (int row = 1; row <= c.runners; ++row) got.push_back(BracketOf(row, c.runners));
    EXPECT_EQ(got, c.brackets) << c.runners << " runners";
  }
}

TEST(RaceLoaderTexts, ResultOdds) {
  struct Odds {
    const char *raw, *text;
  };
  // Raw odds are four digits in tenths, so 0025 shows 2.5 and 0123 shows 12.3. From 100 up the
  // tenth is rounded half up away: 1234 shows 123 and 1235 shows 124. 0000 and 9999 get fixed
  // texts.
  const Odds odds[] = {{"0025", " 2.5"}, {"1234", " 123"}, {"1235", " 124"},
                       {"0123", "12.3"}, {"0000", "----"}, {"9999", "999-"}};
  for (const Odds& o : odds) EXPECT_EQ(ResultOddsText(o.raw), o.text) << o.raw;
}

TEST(RaceLoaderTexts, RestIntervals) {
  struct Case {
    const char *from, *to;
    int months, weeks, extra;
  };
  const Case cases[] = {{"20240101", "20240115", 0, 1, 0},
                        {"20240125", "20240205", 0, 1, 0},
                        {"20240110", "20240305", 0, 7, 0},  // 中７週
                        {"20240101", "20240305", 2, 8, 0},  // more than 7 weeks
                        {"20240110", "20240605", 4, 0, 26},
                        {"20231220", "20240110", 0, 2, 0},  // over the new year
                        {"20240525", "20240601", 0, 0, 0}};  // 連闘
  for (const Case& c : cases) {
    const RestInterval r = ComputeRestInterval(c.from, c.to);
    EXPECT_EQ(std::tie(r.months, r.weeks, r.extraDays), std::tie(c.months, c.weeks, c.extra)) << c.from << "-" << c.to;
  }
}

class ClassEarningsTest : public RaceDayTest {};

TEST_F(ClassEarningsTest, AsOfTheRaceDate) {
  // The ages in the case texts count from this fixed today: 2019 births are five, 2021 births
  // three.
  Core.SetToday("20240601");
  struct Case {
    const char* what;
    int birthYear;
    const char* raceYear;
    const char* raceKind;
    std::vector<RemovedRun> removed;
    long long expected;
  };
  // Removed earnings come off 1500 before any doubling. Half of 500 gives 1250, doubled to 2500,
  // and the whole 500 gives 1000, doubled to 2000. The three-year-old keeps 1500 − 500 = 1000
  // undoubled, and 1500 − 5000 clamps to 0.
  const Case cases[] = {
      {"five years old, a later race of type 12 halved, then doubled", 2019, "2008", "12", {{500, 2009, "12"}}, 2500},
      {"a later race of type 14 at four is halved", 2019, "2008", "12", {{500, 2023, "14"}}, 2500},
      {"a later race of type 14 at five counts whole", 2019, "2008", "12", {{500, 2024, "14"}}, 2000},
      {"three years old: whole amounts, nothing doubled", 2021, "2024", "12", {{500, 2024, "12"}}, 1000},
      {"never below zero", 2021, "2024", "12", {{5000, 2024, "12"}}, 0},
  };
  for (const Case& c : cases) {
    Card.RaceYear = c.raceYear;
    Card.RaceKindCode = c.raceKind;
    EXPECT_EQ(ClassEarningsAsOfRace(1500, c.removed, c.birthYear, "", ""), c.expected) << c.what;
  }
}

class RaceLoadTest : public RaceDayTest {
 protected:
  static constexpr std::string_view kHorseId = "2019100001";
  // A past race of the horse on `date`, finishing `place`.
  void AddPastRun(std::string_view date, int number, std::string_view place, char kind = '7',
                  std::string_view abnormal = "0") {
    const std::string key = Key(date, "06", number);
    // A past run needs its race record and the horse's runner record under one key, plus the link
    // from the horse; the place fills both the place and the arrival fields.
    AddRecord(ServiceRecord("RA", kind,
                            {{RA.raceKey, key},
                             {RA.raceKind, "13"},
                             {RA.distance, "1600"},
                             {RA.track, "11"},
                             {RA.registered, "10"},
                             {RA.starters, "10"}}));
    AddRecord(ServiceRecord("SE", kind,
                            {{SE.raceKey, key},
                             {SE.horseNumber, "01"},
                             {SE.horseId, kHorseId},
                             {SE.place, place},
                             {SE.arrival, place},
                             {SE.abnormality, abnormal},
                             {SE.bodyWeight, "480"}}));
    AddHorseRun(kHorseId, key, "01");
  }
};

TEST_F(RaceLoadTest, PastRunsAreTheNewestBeforeTheRaceAndLaterRunsLeaveTheCounts) {
  // Five starts in the record: 1st, 2nd, 3rd, 4th and one unplaced.
  std::string horse = Horse(kHorseId, J("テスト0101"), "000001000");
  SetField(horse, UM.sex, "1");
  for (std::size_t i = 0; i < 6; ++i) SetField(horse, UM.overallCounts.At(i), i == 4 ? "000" : "001");
  AddRecord(horse);
  AddPastRun("20240317", 1, "03");
  AddPastRun("20240414", 2, "00", '7', "1");  // scratched
  AddPastRun("20240505", 3, "01");
  AddPastRun("20240608", 4, "02");  // after the race day
  AddRecord(RaceRecord(kDay, "05", 1, 1));
  std::string runner = RunnerRecord(kDay, "05", 1, 1, J("テスト0101"));
  SetField(runner, SE.horseId, kHorseId);
  SetField(runner, SE.sex, "1");
  AddRecord(runner);
  // The 20240608 run falls after kDay, so it leaves the past runs and its second place is taken
  // back out of the horse's counts.
  ASSERT_TRUE(OpenDay(kDay, 1));
  const CardState& c = Card;
  ASSERT_EQ(c.RunnerCount, 1);
  // Past runs fill slots newest first from slot 1, and the scratched run still takes a slot.
  EXPECT_EQ(c.PastRunDates[1][1], "20240505");
  EXPECT_EQ(c.PastRunDates[1][2], "20240414");
  EXPECT_EQ(c.PastRunDates[1][3], "20240317");
  EXPECT_TRUE(c.PastRunDates[1][4].empty());
  EXPECT_EQ(c.RunnerSexAge[1], J("牡５"));
  // The later second place is taken out: 1st, 1 × 2nd … as they stood.
  EXPECT_EQ(c.RunnerRecordAll[1], " 1. 0. 1. 2");
  EXPECT_EQ(c.RunnerRestTexts[1], J("中３週"));  // from the win, past the scratching
  // After the removal, four starts remain with one in the top two, so the rate is 1/4 = 25.0.
  EXPECT_EQ(c.TopTwoRateText[1], "25.0");
  EXPECT_EQ(c.TopTwoBodyWeightMin[1], 480);
  EXPECT_EQ(c.TopTwoBodyWeightMax[1], 480);
}

TEST_F(RaceLoadTest, HeaderOfTheRace) {
  // Start time 1540 becomes full-width 15:40, and edition 091 drops its leading zero in both the
  // running count and the 第…回 text.
  std::string race = RaceRecord(kDay, "05", 11, 1, '7', "1540");
  SetField(race, RA.raceName, J("東京優駿"));
  SetField(race, RA.shortName3, J("ダービ"));
  SetField(race, RA.edition, "091");
  SetField(race, RA.grade, "A");
  SetField(race, RA.distance, "2400");
  // Prizes are read in units of 100 yen, so 00300000 shows 3000万, and adding the 00010000 of added
  // money gives 3100万.
  SetField(race, RA.prizes.At(0), "00300000");
  SetField(race, RA.addedMoney.At(0), "00010000");
  SetField(race, RA.turfGoing, "2");
  AddRecord(race);
  AddRecord(RunnerRecord(kDay, "05", 11, 1));
  ASSERT_TRUE(OpenDay(kDay, 11));
  const CardState& c = Card;
  EXPECT_EQ(c.RaceGradeText, J("[ＧⅠ]"));
  EXPECT_EQ(c.RaceRunningCount, "91");
  EXPECT_EQ(c.RaceGoing, J("稍重"));
  EXPECT_EQ(c.RaceTurn, J("左"));
  const RaceHeaderTexts h = ComposeRaceHeader();
  EXPECT_EQ(h.number, "11R");
  EXPECT_EQ(h.numberLeft, 15);
  EXPECT_EQ(h.date, "24/06/01");
  EXPECT_EQ(h.startTime, J("１５：４０"));
  EXPECT_EQ(h.weekdaySuffix, J("曜"));
  EXPECT_EQ(h.course, J("東京"));
  EXPECT_EQ(h.running, J("第91回"));
  EXPECT_EQ(h.grade, J("[ＧⅠ]"));
  EXPECT_EQ(h.distance, J("芝2400m"));
  EXPECT_EQ(h.turn, J("（左回り）"));
  EXPECT_EQ(h.fullName, J("レース名全称：東京優駿"));
  EXPECT_EQ(h.prize, J("１着本賞金") + " 3000" + J("万"));
  EXPECT_EQ(h.prizeWithAdded, J("１着総賞金") + " 3100" + J("万"));
}

TEST_F(RaceLoadTest, AnotherRacesStyleFitsDoNotStay) {
  AddRecord(RaceRecord(kDay, "05", 1, 1));
  AddRecord(RunnerRecord(kDay, "05", 1, 1));
  ASSERT_TRUE(OpenDay(kDay, 1));
  Card.RunnerStyleFit[1] = 2;  // rated for the race open before
  // Loading a race has to clear the per-runner style fits; otherwise the previous race's ratings
  // would show against these runners.
  LoadRace(0);
  EXPECT_EQ(Card.RunnerStyleFit[1], 0);
}

TEST_F(RaceLoadTest, WholeDayVenueGoingOverridesTheRacesOwn) {
  std::string race = RaceRecord(kDay, "05", 1, 1);
  SetField(race, RA.turfGoing, "1");
  AddRecord(race);
  AddRecord(RunnerRecord(kDay, "05", 1, 1));
  struct Case {
    const char* box;  // the venue's turf box
    int venue;
    const char* going;
    const char* announced;
    int goingSet;
  };
  // A going in the venue's turf box replaces the race's own 良, and 良 then moves to the announced
  // going. 各Ｒ leaves each race its own going, and so does venue 0.
  const Case cases[] = {{"重", 1, "重", "良", 1}, {"各Ｒ", 1, "良", "", 1}, {"重", 0, "良", "", 1}};
  for (const Case& c : cases) {
    // The reset keeps one case's goings from carrying over, so the day, kind, course and race are
    // set again by hand.
    Card.Reset();
    int goingSet = -1;
    PredictionHooks.LoadUserPrediction = [&](int, int set) { goingSet = set; };
    CardHooks.VenueGoing = [&](int venue, bool dirt) { return venue == 1 && !dirt ? J(c.box) : std::string(); };
    Card.ChosenRaceDay = kDay;
    Card.CardKind = 1;
    Card.SelectedCourse = 1;
    Card.SelectedRace = 1;
    ASSERT_TRUE(OpenRaceDay(c.venue));
    EXPECT_EQ(Card.RaceGoing, J(c.going)) << c.box << " " << c.venue;
    EXPECT_EQ(Card.AnnouncedGoing, J(c.announced)) << c.box << " " << c.venue;
    EXPECT_EQ(goingSet, c.goingSet);
  }
}

TEST_F(RaceLoadTest, AProjectedCardsPredictionGivesWayToTheFinalCards) {
  // Prediction files sit under the temporary user folder, named from the year, date, course and
  // race number set below.
  const std::filesystem::path user = temp_.path() / "user";
  Core.UserFolder = user.string();
  Card.CardKindAtLoad = 3;
  Card.RaceYear = "2024";
  Card.RaceDate = "20240608";
  Card.RaceCourseCode = "05";
  Card.RaceNumberText = "11";
  auto write = [&](const std::filesystem::path& p, std::string_view firstLine) {
    std::filesystem::create_directories(p.parent_path());
    TextFile f;
    f.Create(p.string());
    f.WriteLine(firstLine);
    f.Close();
  };
  EXPECT_FALSE(FinalCardPredictionExists());
  const std::filesystem::path yo = user / "2024" / "YO" / "YO202406080511.dat";
  // A first line of 特 marks the projected card's own prediction, which does not count; a first
  // line of 1 does.
  write(yo, J("特"));
  EXPECT_FALSE(FinalCardPredictionExists());  // the projected card's own prediction
  write(yo, "1");
  EXPECT_TRUE(FinalCardPredictionExists());
  std::filesystem::remove(yo);
  // With the per-race file gone, a day file named by date and course alone is enough.
  write(user / "2024" / "SI" / "SI2024060805.dat", "1");
  EXPECT_TRUE(FinalCardPredictionExists());
  // Loaded as kind 1, the same day file no longer counts.
  Card.CardKindAtLoad = 1;
  EXPECT_FALSE(FinalCardPredictionExists());
}

TEST_F(RaceLoadTest, DomesticGradeForm) {
  struct Case {
    const char* date;
    const char* condition;
    const char* running;
    const char* name3;
    const char* grade;
  };
  // The incoming grade is always [ＧⅢ]; date, condition, running count and short name decide
  // whether it stays or becomes [JpnⅢ]. In 2008 only the international race with running count 4
  // and a blank short name keeps ＧⅢ.
  const Case cases[] = {
      {"20080601", "国際", "4", "　　　", "[ＧⅢ]"},  {"20080601", "国際", "3", "　　　", "[JpnⅢ]"},
      {"20080601", "国際", "4", "ダイヤ", "[JpnⅢ]"}, {"20080601", "", "4", "　　　", "[JpnⅢ]"},
      {"20110601", "", "24", "南部杯", "[JpnⅢ]"},    {"20100601", "", "4", "　　　", "[ＧⅢ]"},
  };
  for (const Case& c : cases) {
    Card.RaceDate = c.date;
    Card.CurrentRaceCondition = J(c.condition);
    Card.RaceRunningCount = c.running;
    Card.RaceName3 = J(c.name3);
    Card.RaceGradeText = J("[ＧⅢ]");
    Card.RaceTurn = J("右");
    EXPECT_EQ(ComposeRaceHeader().grade, J(c.grade)) << c.date << " " << c.running;
  }
}

TEST_F(RaceLoadTest, ScratchesWindowRows) {
  struct Runner {
    const char* name;
    const char* weight;
    const char* jockey;
    std::uint8_t scratch;
    bool changed;
    const char* previousWeight;
    const char* previousJockey;
    ScratchRow row;
  };
  // A changed jockey puts the previous jockey, starred, and the previous weight (the current one
  // when none was kept) in the main columns, with the current values as the change. Scratch code 1
  // or 3 wraps the name in parentheses and puts 【取消】 or 【除外】 in the change column.
  const Runner runners[] = {
      {"ウマイチ", "５５", "騎手Ａ", 0, false, "", "", {"１", " ウマイチ", "５５", "騎手Ａ", "", ""}},
      {"ウマニ", "５６", "騎手Ｂ", 0, true, "５５", "騎手Ｃ", {"２", " ウマニ", "５５", "騎手Ｃ*", "５６", "騎手Ｂ"}},
      {"ウマサン", "５７", "騎手Ｄ", 0, true, "", "騎手Ｅ", {"３", " ウマサン", "５７", "騎手Ｅ*", "５７", "騎手Ｄ"}},
      {"ウマヨン", "５４", "騎手Ｆ", 1, true, "", "騎手Ｇ", {"４", "(ウマヨン)", "５４", "騎手Ｇ*", "", "【取消】"}},
      {"ウマゴ", "５４", "騎手Ｈ", 3, false, "", "", {"５", "(ウマゴ)", "５４", "騎手Ｈ", "", "【除外】"}},
  };
  Card.RunnerCount = 5;
  int r = 1;
  for (const Runner& x : runners) {
    Card.RunnerNames[r] = J(x.name);
    Card.RunnerWeights[r] = J(x.weight);
    Card.RunnerJockeyNames[r] = J(x.jockey);
    Card.ScratchCode[r] = x.scratch;
    Card.JockeyChanged[r] = x.changed;
    Card.PreviousWeights[r] = J(x.previousWeight);
    Card.PreviousJockeyNames[r] = J(x.previousJockey);
    ++r;
  }
  const std::vector<ScratchRow> rows = ScratchRows();
  ASSERT_EQ(rows.size(), 5u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ScratchRow& want = runners[i].row;
    for (auto field : {&ScratchRow::number, &ScratchRow::name, &ScratchRow::weight, &ScratchRow::jockey,
                       &ScratchRow::changedWeight, &ScratchRow::changedJockey}) {
      // The expected texts are UTF-8 literals, so each is converted with J before the comparison.
      EXPECT_EQ(rows[i].*field, J(want.*field)) << "row " << i + 1;
    }
  }
}

}  // namespace
}  // namespace zk::test
