/*
 * Tests the text builders of the course view: the course heading (title, turn, straight and
 * slope), the period menu items taken from a year list file, the list's row hit test and paging,
 * and the texts of one list row. Each test is table-driven or checks one built value against
 * full-width or ASCII text converted through J.
 */
#include "racehistory/course_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/store_fixture.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

TEST(CourseHeadingTexts, TurnStraightAndSlope) {
  struct Case {
    const char *course, *surface;
    int distance;
    const char *turn, *date, *title, *turnText, *straight;
  };
  for (const Case& c : {
           // A turn of "右・外" adds （外） to the title, and the distance is written in full-width
           // digits.
           Case{"京都", "芝", 1600, "右・外", "20240428", "京都 芝１６００ｍ（外）コース", "右回り", "直線404m"},
           Case{"東京", "芝", 2400, "左", "20240526", "東京 芝２４００ｍコース", "左回り", "直線525.9m"},
           Case{"東京", "ダ", 1600, "左", "20020526", "東京 ダ１６００ｍコース", "左回り", "直線467m"},
           Case{"新潟", "芝", 1000, "直線", "20240728", "新潟 芝１０００ｍコース", "直線", ""},
           Case{"中山", "障", 3200, "右", "20240413", "中山 障３２００ｍコース", "右回り", ""},
       }) {
    const CourseHeading h = ComposeCourseHeading(J(c.course), J(c.surface), c.distance, J(c.turn), c.date);
    EXPECT_EQ(h.title, J(c.title));
    EXPECT_EQ(h.turn, J(c.turnText));
    EXPECT_EQ(h.straight, J(c.straight)) << c.title;
  }
  // Some courses get a fixed sentence saying they have no notable slope, while 障 gets an empty
  // slope.
  EXPECT_EQ(ComposeCourseHeading(J("京都"), J("芝"), 2000, J("右・内"), "20240428").slope,
            J("特筆すべき坂はありません"));
  EXPECT_TRUE(ComposeCourseHeading(J("中山"), J("障"), 3200, J("右"), "20240413").slope.empty());
}

class PeriodItems : public test::TempStore {};

TEST_F(PeriodItems, OldestYearFromTheYearList) {
  // With no year list file there are only the six fixed items.
  const std::vector<std::string> fixed = CoursePeriodItems(2024, Path("Seireki.dat"));
  EXPECT_EQ(fixed.size(), 6u);
  Put("Seireki.dat", J(" 2024年 \r\n 2023年 \r\n 2022年 \r\n 2020年 \r\n"));
  const std::vector<std::string> items = CoursePeriodItems(2024, Path("Seireki.dat"));
  // The listed 2024 and 2023 add nothing. Three items follow: 2022 at index 6 and the oldest
  // listed year, 2020, at index 8, although 2021 is not in the list.
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[5], J("昨年度"));
  EXPECT_EQ(items[6], J("2022年度"));
  EXPECT_EQ(items[8], J("2020年度"));
}

TEST(CourseListRows, HitTestFromTheFirstRowsTop) {
  struct Case {
    int y, row;
  };
  // Row numbers fall as y grows: 49 and 92 are both in row 9, 93 starts row 8 and 488 is row 0.
  for (const Case& c : {Case{49, 9}, Case{92, 9}, Case{93, 8}, Case{94, 8}, Case{488, 0}}) {
    EXPECT_EQ(CourseListRowAt(c.y), c.row) << c.y;
  }
}

TEST(CourseListRows, Paging) {
  using P = CoursePaging;
  struct Case {
    int top, count;
    P step;
    int result;
  };
  // The result stays within 0 to count−10: 25 rows cap at 15, 1000 rows at 990, and 8 rows stay at
  // 0. kUp adds one, kPageUp ten, kDown and kPageDown subtract, kTop jumps to the cap and kEnd to
  // 0.
  for (const Case& c :
       {Case{0, 25, P::kUp, 1}, Case{15, 25, P::kUp, 15}, Case{0, 8, P::kUp, 0}, Case{0, 25, P::kDown, 0},
        Case{3, 25, P::kDown, 2}, Case{0, 25, P::kPageUp, 10}, Case{10, 25, P::kPageUp, 15},
        Case{12, 25, P::kPageDown, 2}, Case{0, 8, P::kPageDown, 0}, Case{0, 25, P::kTop, 15}, Case{0, 8, P::kTop, 0},
        Case{0, 1000, P::kTop, 990}, Case{990, 1000, P::kUp, 990}, Case{14, 25, P::kEnd, 0}}) {
    EXPECT_EQ(StepCourseList(c.top, c.count, c.step), c.result) << c.top << " " << c.count << " " << int(c.step);
  }
}

TEST(CourseListRows, RowTexts) {
  CourseRace e;
  e.raceKey = "2024010606010105";
  e.date = "20240106";
  e.courseCode = "06";
  e.raceNumber = "05";
  e.shortName = J("　　　");
  e.classText = " 500";
  e.surface = J("ダ");
  e.distance = 900;
  e.going = J("稍");
  e.runners = "08";
  e.place = "01";
  e.firstNumbers = {"03", "00"};
  e.winnerPopularity = "01";
  e.winnerTime = "1123";
  e.winnerLast3f = "352";
  e.winnerCorners = "     2 1";
  e.winnerStyle = J("先");
  // For example, time "1123" reads 1分12秒3, last 3f "352" reads 35秒2, and the class " 500" reads
  // 500万.
  const CourseRowTexts t = ComposeCourseRow(e, 2, 30, 1, "2024010606010111");
  EXPECT_EQ(t.count, J("１"));
  EXPECT_EQ(t.unit, J("鞍前"));
  EXPECT_EQ(t.venue, J("1回中山1日 24/01/06"));
  EXPECT_EQ(t.raceClass, J("５R 500万"));
  EXPECT_EQ(t.course, J("ダ 900m稍"));
  EXPECT_EQ(t.runners, J("８頭３番１人"));
  EXPECT_EQ(t.place, J("１着"));
  EXPECT_EQ(t.time, J("1分12秒3"));
  EXPECT_EQ(t.last3f, J("35秒2"));
  EXPECT_EQ(t.corners, "    2- 1");
  EXPECT_EQ(t.style, J("先行"));
  // The same entry with period 5 gives a count of "29" and unit 鞍目 in place of period 1's １ and
  // 鞍前.
  const CourseRowTexts year = ComposeCourseRow(e, 2, 30, 5, "2024010606010111");
  EXPECT_EQ(year.count, "29");
  EXPECT_EQ(year.unit, J("鞍目"));
}

}  // namespace
}  // namespace zk
