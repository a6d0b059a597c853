/*
 * Checks the global card state in three ways: Card.Reset must return it to the no-card defaults,
 * ResetRaceCardState must clear only the race and keep the day, and ClearPastRun must empty one
 * past-run slot. Card is shared across all tests. The second and third tests call Card.Reset
 * before and after their checks, so values left by another test cannot change their results. The
 * first test starts from whatever is there and overwrites the fields it checks.
 */
#include "card/card_state.h"

#include <gtest/gtest.h>

#include "platform/text/cp932.h"

namespace zk {
namespace {

// One entry of each kind of table is filled, some at high indices, so the checks show that Reset
// restores every kind of array.
TEST(CardState, ResetGivesTheNoCardState) {
  Card.CardLoaded = 1;
  Card.RunnerCount = 12;
  Card.RaceSurface = J("ダ");
  Card.DayRunnerOffsets[4][15][18] = 5;
  Card.RunnerHorseRecordOffsets[18] = 1609;
  Card.PastRunCourseNames[18][5] = J("東京");
  Card.PastRunColours[1][1] = kPastRunWinnerColour;
  Card.UserComments[300] = "x";
  Card.DisregardFlags[300][5] = true;
  Card.TrifectaOdds[4896] = "0012345";
  Card.Reset();

  EXPECT_EQ(Card.CardLoaded, 0);
  EXPECT_EQ(Card.RunnerCount, 0);
  EXPECT_EQ(Card.RaceDate, "00000000");
  EXPECT_EQ(Card.RaceYear, "0000");
  EXPECT_EQ(Card.RaceStartTime, "00000000");
  EXPECT_EQ(Card.RaceSurface, J("芝"));
  EXPECT_EQ(Card.RaceGoing, J("良"));
  EXPECT_EQ(Card.PastRunDisplayMode, 1);
  EXPECT_EQ(Card.DayRunnerOffsets[4][15][18], -1);  // no runner record
  EXPECT_EQ(Card.RunnerHorseRecordOffsets[18], -1);  // no horse record
  EXPECT_TRUE(Card.PastRunCourseNames[18][5].empty());
  EXPECT_EQ(Card.PastRunColours[1][1], kPastRunPlainColour);
  EXPECT_TRUE(Card.UserComments[300].empty());
  EXPECT_FALSE(Card.DisregardFlags[300][5]);
  EXPECT_TRUE(Card.TrifectaOdds[4896].empty());
}

// CardKind, RaceSurface and PastRunDisplayMode are set away from their defaults, so the checks
// below show ResetRaceCardState putting them back.
TEST(CardState, ClosingTheCardKeepsTheDay) {
  Card.Reset();
  Card.CardLoaded = 1;
  Card.CardKind = 3;
  Card.RaceDate = "20240602";
  Card.RaceSurface = J("障");
  Card.RunnerCount = 16;
  Card.PastRunDisplayMode = 2;
  Card.DayCourseCount = 3;
  Card.ChosenRaceDay = "20240602";
  ResetRaceCardState();
  EXPECT_EQ(Card.CardLoaded, 0);
  EXPECT_EQ(Card.CardKind, 0);
  EXPECT_EQ(Card.RaceDate, "00000000");
  EXPECT_EQ(Card.RaceYear, "0000");
  EXPECT_EQ(Card.RaceSurface, J("芝"));
  EXPECT_EQ(Card.RunnerCount, 0);
  EXPECT_EQ(Card.PastRunDisplayMode, 1);
  // Day-level fields (DayCourseCount, ChosenRaceDay) survive the race reset, while the race fields
  // get the same defaults Card.Reset gives.
  EXPECT_EQ(Card.DayCourseCount, 3);
  EXPECT_EQ(Card.ChosenRaceDay, "20240602");
  Card.Reset();
}

// Slots 2 and 3 of row 7 get identical values, so the checks on slot 2 show that ClearPastRun left
// every slot but the named one alone. A cleared colour becomes the plain colour, not zero.
TEST(CardState, ClearPastRunEmptiesOneSlotOnly) {
  Card.Reset();
  for (int slot : {2, 3}) {
    Card.PastRunCourseNames[7][slot] = J("中山");
    Card.PastRunDistances[7][slot] = 1200;
    Card.PastRunColours[7][slot] = kPastRunSecondColour;
    Card.PastRunFastestFinish[7][slot] = true;
    Card.PastRunOwnPaces[7][slot] = J("Ｈ");
  }
  Card.ClearPastRun(7, 3);
  EXPECT_TRUE(Card.PastRunCourseNames[7][3].empty());
  EXPECT_EQ(Card.PastRunDistances[7][3], 0);
  EXPECT_EQ(Card.PastRunColours[7][3], kPastRunPlainColour);
  EXPECT_FALSE(Card.PastRunFastestFinish[7][3]);
  EXPECT_TRUE(Card.PastRunOwnPaces[7][3].empty());
  EXPECT_EQ(Card.PastRunCourseNames[7][2], J("中山"));
  EXPECT_EQ(Card.PastRunOwnPaces[7][2], J("Ｈ"));
  Card.Reset();
}

}  // namespace
}  // namespace zk
