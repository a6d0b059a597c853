// The rows of the runs-to-disregard window: the pointer's run, and the texts of a past run.

#include <gtest/gtest.h>

#include "card/card_state.h"
#include "card/disregard_runs.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

// Checks the runs-to-disregard window: DisregardRunAt maps pointer coordinates to a past-run row,
// and DisregardPointerMoved keeps the hovered run in DisregardDialogState. DisregardRunTextsOf
// builds a run's display texts and position shifts from Card's past-run arrays, and
// DisregardIndexTextsOf formats the index texts. Card is global, so the run-text test resets it
// before each case and at the end.
TEST(DisregardRows, ThePointerFindsTheRunUnderItOnlyInTheRunAndIndexColumns) {
  struct Case {
    int x, y, run;
  } cases[] = {
      {34, 27, 5},  {368, 70, 5}, {100, 71, 4}, {417, 246, 1}, {200, 203, 1},
      {33, 100, 0}, {418, 100, 0}, {100, 26, 0}, {100, 247, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DisregardRunAt(c.x, c.y), c.run) << c.x << "," << c.y;
  DisregardDialogState s;
  DisregardPointerMoved(s, 100, 30);
  // A pointer outside every row gives 0, and that leaves the hovered run unchanged instead of
  // clearing it.
  DisregardPointerMoved(s, 10, 200);  // off the columns: the run stays
  EXPECT_EQ(s.hoverRun, 5);
}

TEST(DisregardRows, RunTextsFollowPlacingMeetingAndMarginRules) {
  struct Case {
    const char* name;
    const char* key;  // characters 11-12 the meeting, 14 the day
    const char* arrival;
    const char* finish;
    const char* placing;
    int marginShift, opponentShift, meetingShift, raceShift;
    const char* meetingStart;
  } cases[] = {
      {"won", "2024052605030811", "01", "01", "１着", 0, 0, 0, 0, "3回"},
      {"arrived first, placed third", "2024052605030811", "01", "03", "１入", 78, -19, 0, 0, "3回"},
      {"tenth, meeting 10", "2024052605100811", "10", "10", "10着", 78, -19, -2, 4, "10回"},
      {"cancelled", "2024052605030811", "00", "消", "取消", 78, -19, 0, 0, "3回"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Card.Reset();
    Card.RunnerCount = 1;
    // Every array is indexed [runner row][run], both from 1; this fills run 2 of runner 1.
    Card.PastRunCourseNames[1][2] = J("東京");
    Card.PastRunKeys[1][2] = c.key;
    Card.PastRunDates[1][2] = "20240526";
    Card.PastRunDistances[1][2] = 2400;
    Card.PastRunSurfaces[1][2] = J("芝");
    Card.PastRunArrivals[1][2] = c.arrival;
    Card.PastRunFinishes[1][2] = J(c.finish);
    Card.PastRunFieldSizes[1][2] = "18";
    Card.PastRunHorseNumbers[1][2] = "03";
    Card.PastRunPopularities[1][2] = "12";
    Card.PastRunOpponents[1][2] = J("ライバル");
    Card.PastRunMargins[1][2] = "1/2";
    Card.PastRunTimes[1][2] = "2245";
    const DisregardRunTexts t = DisregardRunTextsOf(1, 2);
    EXPECT_EQ(t.placing, J(c.placing));
    EXPECT_EQ(t.marginShift, c.marginShift);
    EXPECT_EQ(t.opponentShift, c.opponentShift);
    EXPECT_EQ(t.meetingShift, c.meetingShift);
    EXPECT_EQ(t.raceShift, c.raceShift);
    EXPECT_EQ(t.meeting.rfind(J(c.meetingStart), 0), 0u) << Cp932ToUtf8(t.meeting);
    EXPECT_EQ(t.margin.empty(), std::string(c.finish) == "消");
    // The field text shows the single-digit horse number 03 as a full-width ３, while the field
    // size and popularity stay half-width.
    EXPECT_EQ(t.field, J("18頭３番12人"));
    // The time field 2245 is read as minutes, seconds and tenths, which gives 2分24秒5.
    EXPECT_EQ(t.time, J("2分24秒5"));
    EXPECT_EQ(t.course, J("芝2400m"));
  }
  // Run 3 of runner 1 was never filled, so its texts are empty.
  EXPECT_EQ(DisregardRunTextsOf(1, 3).meeting, "");  // an absent run has no texts
  Card.Reset();
}

TEST(DisregardRows, IndexTextsUseTheFirstThreeCharactersOfTheClosingIndex) {
  struct Case {
    int closing, early, speed;
    const char* grade;
    const char* whole;
    const char* tenth;
    const char* speeds;
    bool red;
  } cases[] = {
      {500, 0, 0, "Ｂ", "50", "0", "ｾ--s--", false},
      {1034, 625, 95, "Ａ", "10", "3", "ｾ63s10", true},
      {87, 44, 5, "Ｓ", "87", "", "ｾ 4s 1", true},
  };
  for (const Case& c : cases) {
    const DisregardIndexTexts t = DisregardIndexTextsOf(c.closing, c.early, c.speed, J(c.grade));
    EXPECT_EQ(t.closingWhole, c.whole) << c.closing;
    EXPECT_EQ(t.closingTenth, c.tenth) << c.closing;
    EXPECT_EQ(t.speeds, J(c.speeds)) << c.closing;
    EXPECT_EQ(t.gradeRed, c.red) << c.closing;
  }
}

}  // namespace
}  // namespace zk
