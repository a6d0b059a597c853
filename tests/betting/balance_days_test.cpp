// The balance page's race days: the headline race of a day, the day's label and the figures of
// the day panel, and the race-day list completed and written back only to the program's own store.

#include <gtest/gtest.h>

#include <string>

#include "betting/balance_days.h"
#include "core/data_store.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "predict/line_file.h"
#include "settings/settings.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

// A race text of 28 bytes: course name, "(" + race + "・" + grade + ")", blanks.
std::string Race(const char* course, const char* name, const char* grade) {
  std::string t = J(course) + "(" + J(name) + J("・") + J(grade) + ")";
  t.resize(28, ' ');
  return t;
}

TEST(BalanceDays, TheHeadlineRaceRanksHighestAndTheEarlierWinsATie) {
  const std::string a = Race("東京", "Ａ特別", "1000"), b = Race("京都", "Ｂ賞", "ＧⅡ"),
                    c = Race("新潟", "Ｃ賞", "ＧⅡ");
  EXPECT_EQ(BalanceDayCells("20240623" + J("日") + "36" + a + b + c)[2], b);
  EXPECT_EQ(BalanceDayCells("20240623" + J("日") + "36" + c + b)[2], c);  // a tie: the earlier
  EXPECT_EQ(BalanceDayCells("20240623" + J("日") + "24" + a + Race("福島", "Ｄ", "ＯＰ"))[2],
            Race("福島", "Ｄ", "ＯＰ"));
  EXPECT_EQ(RaceGradeRank(J("ＧⅠ")), 10010);
  EXPECT_EQ(RaceGradeRank(J("重賞")), 10007);
  EXPECT_EQ(RaceGradeRank("500"), 500);
  EXPECT_EQ(RaceGradeRank(J("新馬")), 0);
}

TEST(BalanceDays, TheDayLabelSaysHolidayOnAHolidayLine) {
  auto cells = BalanceDayCells("20240506" + J("祝") + "24" + Race("東京", "Ｅ", "ＧⅠ"));
  EXPECT_EQ(cells[0], "05/06");
  EXPECT_EQ(BalanceDayLabel("2024", cells), J("2024/05/06 祝日"));
  cells = BalanceDayCells("20240623" + J("日") + "24");
  EXPECT_EQ(BalanceDayLabel("2024", cells), J("2024/06/23 日曜日"));
}

TEST(BalanceDays, ThePanelShowsNoDataUntilARaceIsSettled) {
  DayBalance d;
  EXPECT_EQ(DayPanelTexts(d), ZeroDayPanelTexts());
  d.stake = 300;
  d.racesBought = 1;
  auto t = DayPanelTexts(d);
  EXPECT_EQ(t[0], "         300" + J("円"));
  EXPECT_EQ(t[1], "   NoData");
  EXPECT_EQ(t[4], " ?");
  d.settled = true;
  d.returned = 123456789012;
  d.racesHit = 1;
  t = DayPanelTexts(d);
  EXPECT_EQ(t[1], "123456789012" + J("円"));  // twelve digits, whole
  EXPECT_EQ(t[5], "100%");
}

TEST(BalanceDays, ABareDateIsCompletedAndSavedOnlyToTheProgramsOwnStore) {
  testing::TempFolder dir;
  Core.Reset();
  gSettings.Reset();
  Core.DataFolder = dir.str();
  const std::string path = RaceDayListFile("2024");
  WriteLineFile(path, {"20240623"});
  // No race file for the day: the line stays as it is.
  EXPECT_EQ(BalanceDayLines("2024"), (std::vector<std::string>{"20240623"}));
  EXPECT_EQ(ReadLineFile(path).value(), (std::vector<std::string>{"20240623"}));
  Core.Reset();
  gSettings.Reset();
}

}  // namespace
}  // namespace zk
