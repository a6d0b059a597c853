/*
 * Tests the head-to-head matrix built from the card's past runs. SetUp writes three past races to
 * the store, then fills the shared Card with three runners, each with two past runs pointing at
 * those races. BuildHeadToHead pairs runners that appear in the same past race; CellText,
 * meetings, ahead, behind and Details are read back. Card is reset in both SetUp and TearDown, so
 * these entries never reach other tests.
 */
#include "racehistory/head_to_head_tab.h"

#include <gtest/gtest.h>

#include <string>

#include "core/store_fixture.h"
#include "platform/text/cp932.h"
#include "racehistory/history_store.h"

namespace zk {
namespace {

using test::AddRace;
using test::AddRunner;
using test::Placed;
using test::Race;
using test::Runner;

const char kA[] = "2023100805040209";  // runners 1 and 2 level in third; runner 3 scratched
const char kB[] = "2023110505050311";  // runner 1 first, runner 2 fifth
const char kC[] = "2023090305030111";  // runner 3 second, runner 1 fourth: only in runner 3's runs

class HeadToHeadTab : public test::TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    // Card is static state shared between tests, so it is cleared before it is filled here.
    Card.Reset();
    auto race = [](const char* key, std::initializer_list<Runner> runners) {
      Race r;
      r.key = key;
      r.registered = "03";
      AddRace(r);
      for (const Runner& runner : runners) AddRunner(key, runner);
    };
    // Id(Placed(number, place), horse): in kA, horses 1 and 2 are both third and horse 3 has place
    // "00".
    race(kA, {Id(Placed("01", "03"), 1), Id(Placed("02", "03"), 2), Id(Placed("03", "00"), 3)});
    race(kB, {Id(Placed("01", "01"), 1), Id(Placed("02", "05"), 2), Id(Placed("03", "02"), 9)});
    // Horse 8 wins kC. Horse 3 is second and horse 1 is fourth, but only horse 3's past runs list
    // kC.
    race(kC, {Id(Placed("01", "02"), 3), Id(Placed("02", "04"), 1), Id(Placed("03", "01"), 8)});
    Card.RunnerCount = 3;
    // Runner r on the card is horse r, and its id matches the SE records written above.
    for (int r = 1; r <= 3; ++r) Card.RunnerHorseIds[r] = HorseId(r);
    PastRun(1, 1, kB, "01");
    PastRun(1, 2, kA, "03");
    PastRun(2, 1, kB, "05");
    PastRun(2, 2, kA, "03");
    // kA appears in horse 3's runs with arrival "00", so it yields no meeting with 1 or 2.
    PastRun(3, 1, kA, "00");  // scratched: no place, no meeting
    PastRun(3, 2, kC, "02");
  }
  void TearDown() override {
    Card.Reset();
    TempStore::TearDown();
  }
  // "201910000" plus one digit gives a ten-character id, the same length as Runner's default
  // horseId.
  static std::string HorseId(int n) { return "201910000" + std::to_string(n); }
  static Runner Id(Runner r, int horse) {
    r.horseId = HorseId(horse);
    return r;
  }
  static void PastRun(int row, int slot, const char* key, const char* arrival) {
    Card.PastRunCourseNames[row][slot] = J("東京");
    Card.PastRunKeys[row][slot] = key;
    // The course code is key characters 8–9 and the date the first eight, following the key's
    // layout.
    Card.PastRunCourseCodes[row][slot] = std::string(key).substr(8, 2);
    Card.PastRunDates[row][slot] = std::string(key).substr(0, 8);
    Card.PastRunArrivals[row][slot] = arrival;
    Card.PastRunRegisteredCounts[row][slot] = "03";
  }
};

TEST_F(HeadToHeadTab, MatrixOfAHandBuiltField) {
  const HeadToHeadMatrix m = BuildHeadToHead();
  struct Case {
    int row, column;
    const char* text;
  };
  // 1 and 2 met twice (found from both sides, counted once): a level third and a win of 1.
  for (const Case& c : {Case{1, 2, "○2-1"}, Case{2, 1, "△1-2"}, Case{3, 1, "○1-0"}, Case{1, 3, "△0-1"}, Case{2, 3, " "},
                        Case{1, 1, " "}, Case{4, 1, " "}}) {
    EXPECT_EQ(m.CellText(c.row, c.column), J(c.text)) << c.row << "," << c.column;
  }
  // A pair met in two runners' lists is stored once, under the lower row.
  EXPECT_EQ(m.meetings[1][2].size(), 2u);
  EXPECT_TRUE(m.meetings[2][1].empty());
  for (int r = 1; r <= 3; ++r) {
    // Every count of r ahead of c must equal c's count behind r.
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(m.ahead[r][c], m.behind[c][r]) << r << "," << c;
  }
}

TEST_F(HeadToHeadTab, LevelFinishShowsOnBothSides) {
  // Clearing the course name of the kB slots drops that meeting, leaving only the level kA: □ for
  // equal counts.
  Card.PastRunCourseNames[1][1].clear();
  Card.PastRunCourseNames[2][1].clear();
  const HeadToHeadMatrix m = BuildHeadToHead();
  EXPECT_EQ(m.CellText(1, 2), J("□1-1"));
  EXPECT_EQ(m.CellText(2, 1), J("□1-1"));
}

TEST_F(HeadToHeadTab, DetailsOldestFirstFromEitherSide) {
  const HeadToHeadMatrix m = BuildHeadToHead();
  // kA (October) precedes kB (November): oldest first.
  const std::vector<MeetingRow> rows = m.Details(1, 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].raceKey, kA);
  EXPECT_EQ(rows[0].cells[0], J(" □３着"));
  EXPECT_TRUE(rows[0].cells[1].starts_with(J(" 23/10/08 東京９Ｒ"))) << rows[0].cells[1];
  EXPECT_EQ(rows[0].cells[2], J(" ３着□"));
  EXPECT_EQ(rows[1].cells[0], J(" ○１着"));
  EXPECT_EQ(rows[1].cells[2], J(" ５着×"));
  // A meeting recorded from the opponent's runs reads from the row runner's side.
  const std::vector<MeetingRow> other = m.Details(1, 3);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].cells[0], J(" ×４着"));
  EXPECT_EQ(other[0].cells[2], J(" ２着○"));
  EXPECT_TRUE(m.Details(2, 3).empty());
}

}  // namespace
}  // namespace zk
