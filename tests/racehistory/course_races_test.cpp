/*
 * Tests how a course's past races are collected for a query built from one loaded race. Each
 * fixture test writes race, runner and payout records into a temporary store, then calls
 * CollectCourseRaces and checks which race keys come out, in what order and with which fields. The
 * free tests check the pieces that collection relies on: the period bounds from CoursePeriodOf,
 * whole-number lookup in a passing order and the blanking of zero corner positions. Keys reduces a
 * collection to its race keys so that a whole result can be compared at once.
 */
#include "racehistory/course_races.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/prediction_services.h"
#include "core/race_rules.h"
#include "core/store_fixture.h"
#include "platform/text/cp932.h"
#include "racehistory/history_store.h"

namespace zk {
namespace {

using test::AddPayouts;
using test::AddRace;
using test::AddRunner;
using test::Placed;
using test::Race;
using test::Runner;

class CourseRaces : public test::TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    // Fixes today at the same date that Query puts in todayDate and todayYear.
    Core.SetToday("20240110");
  }
  // The loaded race: 中山 芝1600m, 2024-01-06, race 11.
  CourseQuery Query(int period) const {
    CourseQuery q;
    // Per Race::key this is date 20240106, racecourse 06, meeting 01, day 01 and race 11;
    // courseCode, raceDate and raceNumberText repeat parts of it.
    q.raceKey = "2024010606010111";
    q.raceDate = "20240106";
    q.courseCode = "06";
    q.courseName = J("中山");
    q.trackCode = "10";
    q.surface = J("芝");
    q.raceNumberText = "11";
    q.distance = 1600;
    // For example, period 1 spans 20230110 to 20240106 here, per the BoundsOfEachPeriod table
    // below.
    q.periodIndex = period;
    q.todayDate = "20240110";
    q.todayYear = 2024;
    return q;
  }
  // Sets laps to kEvenLaps, where Race's default has no laps, so the pace checks below work from
  // eight laps of 12.0 s.
  static Race At(const std::string& key) {
    Race r;
    r.key = key;
    r.laps = test::kEvenLaps;
    return r;
  }
};

// Keeps the collection's order, so a comparison also checks that races are listed newest first.
std::vector<std::string> Keys(const CourseRaceCollection& c) {
  std::vector<std::string> keys;
  for (const CourseRace& e : c.races) keys.push_back(e.raceKey);
  return keys;
}

TEST_F(CourseRaces, WalkCrossesTheYearEndAndALongBreakNewestFirst) {
  Race loaded = At("2024010606010111");
  // The loaded race's own record has data kind '1' and is still expected at the head of the list.
  loaded.dataKind = '1';
  AddRace(loaded);
  AddRace(At("2024010606010112"));  // after the loaded race: left out
  Race shorter = At("2024010606010106");
  shorter.distance = 1200;
  AddRace(shorter);
  Race fifth = At("2024010606010105");
  fifth.thirdCorner = "1,2-3";
  AddRace(fifth);
  // Placed(number, place): horse 03 wins, 01 is second, 02 is third, which are the numbers read
  // back below.
  for (const Runner& r : {Placed("01", "02"), Placed("02", "03"), Placed("03", "01"), Placed("04", "04")}) {
    AddRunner(fifth.key, r);
  }
  // The quinella payout is 0, so the test expects the bracket quinella of 900 in its place.
  AddPayouts(fifth.key, 450, 150, 900, 0);
  AddRace(At("2023122406050809"));
  Race cancelled = At("2023122406050808");
  cancelled.dataKind = '9';
  AddRace(cancelled);
  // 49 days without race days before the last race day of the year.
  AddRace(At("2023110506040210"));
  AddRace(At("2022120106050110"));  // before the period

  // Left out: race 12 comes after the loaded race, race 06 is 1200 m, the data-kind-'9' record is
  // dropped and the 2022 race is before 20230110.
  const CourseRaceCollection c = CollectCourseRaces(Query(1));
  EXPECT_EQ(Keys(c),
            (std::vector<std::string>{"2024010606010111", "2024010606010105", "2023122406050809", "2023110506040210"}));
  // latestDay and earliestDay are the dates of the first and last listed races, and the span text
  // is built from them.
  EXPECT_EQ(c.latestDay, "20240106");
  EXPECT_EQ(c.earliestDay, "20231105");
  EXPECT_EQ(CourseSpanText(c), J("2023年11月05日～2024年01月06日"));

  // The loaded race is listed without its result.
  const CourseRace& own = c.races[0];
  EXPECT_TRUE(own.place.empty());
  // runners still comes from the record's default count of "08", although place and winnerTime
  // stay blank.
  EXPECT_EQ(own.runners, "08");
  EXPECT_EQ(own.winnerTime, "    ");

  const CourseRace& e = c.races[1];
  EXPECT_EQ(e.place, "01");
  EXPECT_EQ(e.firstNumbers[0], "03");
  EXPECT_EQ(e.secondNumbers[0], "01");
  EXPECT_EQ(e.thirdNumbers[0], "02");
  // The Runner default corners "00020201" are blanked pair by pair: "00"→"  ", "02"→" 2", "02"→"
  // 2", "01"→" 1".
  EXPECT_EQ(e.winnerCorners, "   2 2 1");
  EXPECT_EQ(e.winnerWeight, J("５７"));
  EXPECT_EQ(e.going, J("良"));
  EXPECT_EQ(e.racePace, J("Ｍ"));
  // Horse 3 is five characters into "1,2-3": gaps 1 + 2, twice, added to its first 600 m.
  EXPECT_EQ(e.winnerPace, PaceClassText(360 + PassingOrderGap("1,2-3", 5), (360 + 345) / 2));
  EXPECT_EQ(e.winPayout, 450);
  EXPECT_EQ(e.placePayout, 150);
  EXPECT_EQ(e.quinellaPayout, 900);  // no quinella that year: the bracket quinella
}

TEST_F(CourseRaces, DeadHeatAndNoWinner) {
  const Race heat = At("2024010606010109");
  AddRace(heat);
  // Horses 02 and 05 both place 01, nobody places 02 and 07 places 03.
  for (const Runner& r : {Placed("02", "01"), Placed("05", "01"), Placed("07", "03")}) AddRunner(heat.key, r);
  const Race none = At("2024010606010108");
  AddRace(none);
  AddRunner(none.key, Placed("01", "00"));

  const CourseRaceCollection c = CollectCourseRaces(Query(1));
  ASSERT_EQ(Keys(c), (std::vector<std::string>{"2024010606010109", "2024010606010108"}));
  const CourseRace& dead = c.races[0];
  // With two winners, both number slots fill; the unused slots read "00".
  EXPECT_EQ(dead.firstNumbers, (std::array<std::string, 2>{"02", "05"}));
  EXPECT_EQ(dead.secondNumbers, (std::array<std::string, 2>{"00", "00"}));
  EXPECT_EQ(dead.thirdNumbers, (std::array<std::string, 2>{"07", "00"}));
  EXPECT_FALSE(dead.secondWinnerStyle.empty());
  // Nobody placed first: no winner to show.
  const CourseRace& empty = c.races[1];
  EXPECT_TRUE(empty.place.empty());
  EXPECT_TRUE(empty.winnerName.empty());
  EXPECT_EQ(empty.firstNumbers[0], "00");
}

// Period 0's lower bound is counted back from today (20240110), so it falls after this 2023-01-08
// race date and no race qualifies.
TEST_F(CourseRaces, RecentPeriodsCountBackFromToday) {
  AddRace(At("2023010806010111"));
  CourseQuery q = Query(0);
  q.raceDate = "20230108";
  q.raceKey = "2023010806010111";
  const CourseRaceCollection c = CollectCourseRaces(q);
  EXPECT_TRUE(c.races.empty());
  EXPECT_EQ(CourseSpanText(c), J("上記期間中の成績データが見つかりませんでした"));
}

TEST(CoursePeriod, BoundsOfEachPeriod) {
  CourseQuery q;
  q.raceDate = "20240106";
  q.todayDate = "20240110";
  q.todayYear = 2024;
  struct Case {
    int period;
    const char* to;
    const char* from;
  };
  // Periods 0 to 3 end at the race date; 4 opens at "20240000", and 5 and 7 cover whole earlier
  // years ending on 31 December; 100 spans 20240102 to 20240106.
  for (const Case& c :
       {Case{0, "20240106", "20230823"}, Case{1, "20240106", "20230110"}, Case{3, "20240106", "20210110"},
        Case{4, "20240106", "20240000"}, Case{5, "20231231", "20230000"}, Case{7, "20211231", "20210000"},
        Case{100, "20240106", "20240102"}}) {
    q.periodIndex = c.period;
    const CoursePeriod p = CoursePeriodOf(q);
    EXPECT_EQ(p.to, c.to) << c.period;
    EXPECT_EQ(p.from, c.from) << c.period;
  }
}

TEST(PassingOrder, NumberFoundOnlyWhole) {
  struct Case {
    const char* text;
    int number, position;
  };
  // The result is the 1-based character index: "10,3,1" finds 1 at index 6. The 1 inside "12" does
  // not count and gives 0, as does an empty text.
  for (const Case& c : {Case{"1,10,3", 1, 1}, Case{"10,3,1", 1, 6}, Case{"(10,11)-1", 1, 9}, Case{"12,3", 1, 0},
                        Case{"3,12", 12, 3}, Case{"", 5, 0}}) {
    EXPECT_EQ(PassingOrderPosition(c.text, c.number), c.position) << c.text << " " << c.number;
  }
}

TEST(CornerZeros, LeadingZerosBlanked) {
  // Each two-digit position loses its leading zero, and "00" becomes two blanks.
  EXPECT_EQ(BlankCornerZeros("00020210"), "   2 210");
  EXPECT_EQ(BlankCornerZeros("10050000"), "10 5    ");
}

}  // namespace
}  // namespace zk
