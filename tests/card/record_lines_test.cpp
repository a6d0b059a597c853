/*
 * Tests the per-runner finish-count lines in three ways. Single finishes are added to or removed
 * from a four-column line, and lines are built from the horse record's count fields. Whole runs
 * are added or removed across the lines of their conditions, together with the start, top-two,
 * prize and class-earnings totals. Every function here writes into the global Card, so the fixture
 * resets it around each test and the loop resets it per case.
 */
#include "card/record_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "card/card_state.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "platform/text/cp932.h"
#include "support/store_builder.h"

namespace zk {
namespace {

using layout::UM;

TEST(FinishCounts, AddAndRemoveOneFinish) {
  struct Case {
    const char* line;
    const char* finish;
    const char* added;
    const char* removed;
  };
  // Columns are firsts, seconds, thirds and the rest. 04 and beyond, 止, 失 and an empty finish go
  // to the last column, while 消 and 除 change nothing. The first column stops at 99, the last grows
  // past 100, and removal never goes below 0.
  const Case cases[] = {
      {" 0. 0. 0. 0", "01", " 1. 0. 0. 0", " 0. 0. 0. 0"},
      {" 9. 0. 0. 0", "01", "10. 0. 0. 0", " 8. 0. 0. 0"},
      {"10. 0. 0. 0", "01", "11. 0. 0. 0", " 9. 0. 0. 0"},
      {"99. 0. 0. 0", "01", "99. 0. 0. 0", "98. 0. 0. 0"},
      {" 1. 2. 3. 4", "02", " 1. 3. 3. 4", " 1. 1. 3. 4"},
      {" 1. 2. 3. 4", "03", " 1. 2. 4. 4", " 1. 2. 2. 4"},
      {" 0. 0. 0.99", "04", " 0. 0. 0.100", " 0. 0. 0.98"},
      {" 0. 0. 0.100", "05", " 0. 0. 0.101", " 0. 0. 0.99"},
      {" 0. 0. 0. 9", "18", " 0. 0. 0.10", " 0. 0. 0. 8"},
      {" 0. 0. 0. 0", "05", " 0. 0. 0. 1", " 0. 0. 0. 0"},  // never below 0
      {" 0. 0. 0. 0", "止", " 0. 0. 0. 1", " 0. 0. 0. 0"},
      {" 0. 0. 0. 2", "失", " 0. 0. 0. 3", " 0. 0. 0. 1"},
      {" 0. 0. 0. 2", "", " 0. 0. 0. 3", " 0. 0. 0. 1"},
      {" 1. 1. 1. 1", "消", " 1. 1. 1. 1", " 1. 1. 1. 1"},
      {" 1. 1. 1. 1", "除", " 1. 1. 1. 1", " 1. 1. 1. 1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.line) + " + " + k.finish);
    EXPECT_EQ(AddFinishToRecordLine(k.line, J(k.finish)), k.added);
    EXPECT_EQ(RemoveFinishFromRecordLine(k.line, J(k.finish)), k.removed);
  }
}

class RecordLinesTest : public ::testing::Test {
 protected:
  void SetUp() override { Card.Reset(); }
  void TearDown() override { Card.Reset(); }
  const std::string empty_{kEmptyFinishCounts};
};

TEST_F(RecordLinesTest, LinesFromTheHorseRecordsCounts) {
  std::string horse = testing::ServiceRecord(
      "UM", '7',
      {{UM.turfGoingCounts.At(0), "001002003004005006"},   // 良
       {UM.turfGoingCounts.At(1), "120000009000000001"},   // 稍重
       {UM.turfRightCounts, "002001000000000000"},
       {UM.dirtRightCounts, "001000000050050000"},
       {UM.jumpCounts, "000000000000000000"}});
  // Row 4's offset points past the first record, so the line has to be read from the offset, not
  // from the start.
  Card.RunnerHorseRecords = std::string(kHorseRecordLength, ' ') + horse;  // the second record of the day
  Card.RunnerHorseRecordOffsets[4] = static_cast<int>(kHorseRecordLength);

  // Turf good sums the 良 and 稍重 fields slot by slot, and right turn sums turf and dirt. For
  // example, 3 + 9 = 12 thirds, and the last three slots, 4+5+6+0+0+1 = 16, fold into the rest.
  RecordLinesFromHorseRecord(4);
  EXPECT_EQ(Card.RunnerRecordTurfGood[4], "99. 2.12.16");  // 121 firsts show 99
  EXPECT_EQ(Card.RunnerRecordRightTurn[4], " 3. 1. 0.99");  // 100 others show 99
  EXPECT_EQ(Card.RunnerRecordJump[4], empty_);
  EXPECT_EQ(Card.RunnerRecordDirtHeavy[4], empty_);

  // A row whose horse has no record.
  EXPECT_EQ(RecordLineFromCounts(5, static_cast<int>(UM.jumpCounts.offset) + 1, 0), empty_);
}

TEST_F(RecordLinesTest, ARunCountsInTheLinesOfItsConditions) {
  enum Line { kAll = 1, kTurfGood = 2, kTurfHeavy = 4, kDirtGood = 8, kDirtHeavy = 16, kRight = 32, kLeft = 64,
              kJump = 128 };
  struct Case {
    const char* course;
    const char* finish;
    const char* going;
    const char* surface;
    const char* track;
    int lines;
    int starts, topTwo;
  };
  // 良 and 稍 count as good, 重 and 不 as heavy. Tracks 17 and 24 turn right and 11 and 23 left, and
  // jump track 52 fills only the jump line. Courses 30 and A6 reach only the all line, and 消, 除
  // and an empty finish count no start, unlike in the finish-count line.
  const Case cases[] = {
      {"05", "01", "良", "芝", "17", kAll | kTurfGood | kRight, 1, 1},
      {"05", "02", "稍", "芝", "11", kAll | kTurfGood | kLeft, 1, 1},
      {"05", "04", "重", "ダ", "23", kAll | kDirtHeavy | kLeft, 1, 0},
      {"08", "03", "不", "ダ", "24", kAll | kDirtHeavy | kRight, 1, 0},
      {"10", "止", "不", "芝", "10", kAll | kTurfHeavy, 1, 0},        // straight course: no turn
      {"06", "03", "良", "ダ", "27", kAll | kDirtGood, 1, 0},         // dirt 25-29: no turn
      {"05", "02", "良", "障", "52", kAll | kJump, 1, 1},
      {"30", "01", "良", "ダ", "24", kAll, 1, 1},                    // local racecourse
      {"A6", "01", "良", "芝", "11", kAll, 1, 1},                    // abroad
      {"05", "消", "良", "芝", "11", 0, 0, 0},
      {"05", "除", "良", "芝", "11", 0, 0, 0},
      {"05", "", "良", "芝", "11", 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.course) + " " + k.finish + " " + k.track);
    Card.Reset();
    const std::string finish = J(k.finish);
    AddRunToRecords(3, k.course, finish, "100", "0", J(k.going), J(k.surface), k.track);
    const std::pair<int, const std::string*> lines[] = {
        {kAll, &Card.RunnerRecordAll[3]},          {kTurfGood, &Card.RunnerRecordTurfGood[3]},
        {kTurfHeavy, &Card.RunnerRecordTurfHeavy[3]}, {kDirtGood, &Card.RunnerRecordDirtGood[3]},
        {kDirtHeavy, &Card.RunnerRecordDirtHeavy[3]}, {kRight, &Card.RunnerRecordRightTurn[3]},
        {kLeft, &Card.RunnerRecordLeftTurn[3]},    {kJump, &Card.RunnerRecordJump[3]}};
    for (const auto& [bit, line] : lines) {
      // Lines start empty here; a counted run makes a line hold exactly that finish.
      const std::string expected = (k.lines & bit) ? AddFinishToRecordLine(empty_, finish) : "";
      EXPECT_EQ(*line, expected) << "line " << bit;
    }
    // Finishes 01 and 02 raise the top-two count; the prize total is written only when the run
    // counted and otherwise stays empty.
    EXPECT_EQ(Card.RecordStartCount, k.starts);
    EXPECT_EQ(Card.RecordTopTwoCount, k.topTwo);
    EXPECT_EQ(Card.RunnerTotalPrize[3], k.starts ? "100" : "");

    // Removing the same run brings both counters back to zero and the prize to 0.
    RemoveRunFromRecords(3, k.course, finish, "100", J(k.going), J(k.surface), k.track);
    EXPECT_EQ(Card.RecordStartCount, 0);
    EXPECT_EQ(Card.RecordTopTwoCount, 0);
    EXPECT_EQ(Card.RunnerTotalPrize[3], k.starts ? "0" : "");
  }
}

TEST_F(RecordLinesTest, PrizeAndClassEarningsByTheRacesSurface) {
  Card.RunnerRecordAll[1] = empty_;
  Card.RunnerTotalPrize[1] = "500";
  Card.RunnerClassEarnings[1] = "1000";

  Card.RaceSurface = J("障");
  // In a jump race a flat run's prize is added (500 + 300 = 800) but its class earnings are not;
  // the jump run adds both, giving 1100 and 1150.
  AddRunToRecords(1, "05", "01", "300", "00000150", J("良"), J("芝"), "11");  // a flat run for a jump race
  EXPECT_EQ(Card.RunnerTotalPrize[1], "800");
  EXPECT_EQ(Card.RunnerClassEarnings[1], "1000");
  AddRunToRecords(1, "05", "01", "300", "00000150", J("良"), J("障"), "54");
  EXPECT_EQ(Card.RunnerTotalPrize[1], "1100");
  EXPECT_EQ(Card.RunnerClassEarnings[1], "1150");

  Card.RaceSurface = J("ダ");
  // In a flat race a flat run on any surface adds class earnings, 1150 + 200 = 1350, and its 0
  // prize leaves the total at 1100.
  AddRunToRecords(1, "05", "01", "0", "00000200", J("良"), J("芝"), "11");  // flat for flat, any surface
  EXPECT_EQ(Card.RunnerClassEarnings[1], "1350");

  // Taking out more than was added leaves 0; class earnings are never taken out.
  RemoveRunFromRecords(1, "05", "01", "5000", J("良"), J("芝"), "11");
  EXPECT_EQ(Card.RunnerTotalPrize[1], "0");
  EXPECT_EQ(Card.RunnerClassEarnings[1], "1350");
  // Three wins added and one removed leave two in the first column.
  EXPECT_EQ(Card.RunnerRecordAll[1], " 2. 0. 0. 0");
}

}  // namespace
}  // namespace zk
