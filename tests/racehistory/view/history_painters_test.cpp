/*
 * Tests two painters against a recording canvas: the past-ten-years page and the course race list.
 * Each test builds a painter over the canvas, the design card templates, the data and a hover
 * index. It then asks the painter to paint a page, a list or a single row, and checks the recorded
 * texts, font styles and fill colours at pixel positions. The static RowAt methods are checked to
 * map a point back to a row index, or to -1 outside the rows.
 */
#include "racehistory/view/history_painters.h"

#include <gtest/gtest.h>

#include "platform/text/cp932.h"

namespace zk {
namespace {

constexpr TColor kWhite = clWhite;
constexpr TColor kHover = RGB(0xFF, 0xFF, 0xC0);

// Two searched years: 2023 is found with its first two result lines filled and a speed index of
// 564, 2022 is marked not found. The other eight rows keep their defaults.
PastTenYears TwoYears() {
  PastTenYears p;
  p.searched = 2;
  PastTenYearsRow& found = p.rows[0];
  found.state = PastTenYearsRow::State::kFound;
  found.year = "2023";
  found.title = J("中山 京成Ａ（1000万）");
  found.dateText = "03/12";
  found.lines[0].place = J("１");
  found.lines[0].name = J("ウイナー");
  found.lines[1].place = J("２");
  found.lines[1].name = J("セカンド");
  found.winnerSpeedIndex = 564;
  p.rows[1].state = PastTenYearsRow::State::kNotFound;
  p.rows[1].year = "2022";
  return p;
}

TEST(PastTenYearsPage, RowsFromTheBottomAndTheirStates) {
  const PastTenYears p = TwoYears();
  TRecordingCanvas canvas;
  // The hover row is -1 here, so the whole page is painted without lightening any row.
  PastTenYearsPainter(canvas, DesignCardTemplates(), p, -1).PaintPage();
  const TCanvasRecording& r = canvas.recording;
  // Last year is the bottom row (y 423..467), the year before it above.
  EXPECT_EQ(r.TextAt(12, 423 + 10), J("’23年"));
  // Rows are 45 pixels apart: 423 - 45 = 378 is the top of the row above the bottom one.
  EXPECT_EQ(r.TextAt(12, 378 + 10), J("’22年"));
  EXPECT_EQ(r.TextAt(53, 378 + 20), J("（データなし）　　　　"));
  const TCanvasOp* winner = r.FindText(J("１着"));
  ASSERT_NE(winner, nullptr);
  EXPECT_EQ(winner->rect.Left, 189 + 1);
  EXPECT_EQ(winner->fontStyle & fsBold, fsBold);
  const TCanvasOp* second = r.FindText(J("２着"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->rect.Left, 189 + 2);
  EXPECT_EQ(second->fontStyle & fsBold, 0);
  // The speed index 564 appears as "５６", with its last digit dropped.
  EXPECT_NE(r.FindText(J("SP指数…５６")), nullptr);
  EXPECT_EQ(r.FindText(J("３着")), nullptr);              // a line no runner filled stays empty
  // Rows 2 to 9 span y 18 to 378; with searched = 2 nothing is written there.
  EXPECT_TRUE(r.TextsIn(Rect(0, 18, 760, 378)).empty());  // rows not searched
}

TEST(PastTenYearsPage, HoverLightensOnlyARowWithData) {
  const PastTenYears p = TwoYears();
  // Hovering row 0, which was found, fills it with kHover. Hovering row 1, which has no data,
  // leaves it white.
  for (const auto& [hover, row, colour] : {std::tuple{0, 0, kHover}, std::tuple{1, 1, kWhite}}) {
    TRecordingCanvas canvas;
    PastTenYearsPainter(canvas, DesignCardTemplates(), p, hover).PaintRow(row);
    EXPECT_EQ(canvas.recording.FillAt(300, PastTenYearsPainter::RowTop(row) + 40), colour) << hover;
  }
  // Row 9 starts at y 18 and row 0 ends at y 467 (18 + 10 × 45 - 1). A point at x 49 or at y 468
  // lies outside the rows.
  EXPECT_EQ(PastTenYearsPainter::RowAt(60, 18), 9);
  EXPECT_EQ(PastTenYearsPainter::RowAt(60, 467), 0);
  EXPECT_EQ(PastTenYearsPainter::RowAt(49, 100), -1);
  EXPECT_EQ(PastTenYearsPainter::RowAt(60, 468), -1);
}

TEST(CourseList, LoadedRaceYellowFinishedPinkEmptyWhite) {
  CourseRaceCollection list;
  CourseRace own;
  own.courseName = J("中山");
  own.raceKey = "2024010606010111";
  own.date = "20240106";
  own.courseCode = "06";
  own.raceNumber = "11";
  CourseRace done = own;
  done.raceKey = "2024010606010105";
  done.raceNumber = "05";
  done.place = "01";
  done.winnerName = J("ウイナー");
  list.races = {own, done};
  TRecordingCanvas canvas;
  CourseListPainter(canvas, DesignCardTemplates(), list, 0, -1, 1, own.raceKey).PaintList();
  const TCanvasRecording& r = canvas.recording;
  // The list's rows are 44 pixels high and its bottom row starts at y 445. The loaded race `own`
  // is painted there in yellow, and the finished race `done` is painted in pink in the row above.
  const int bottom = 49 + 396, above = bottom - 44;
  EXPECT_EQ(r.FillAt(500, bottom + 40), RGB(0xFF, 0xF0, 0xA0));
  EXPECT_EQ(r.FillAt(500, above + 40), RGB(0xFF, 0xE0, 0xE0));
  EXPECT_EQ(r.FillAt(500, above - 4), kWhite);
  EXPECT_EQ(r.TextAt(610, above + 18), J("ウイナー"));
  EXPECT_EQ(r.TextAt(415, above + 25), J("鞍前"));
  EXPECT_EQ(r.TextAt(415, bottom + 25), "");  // the loaded race itself: no count
  // The list starts at y 49, so y 49 falls in row 9 and y 93 (49 + 44) in row 8. At x 449 the
  // point lies left of the list.
  EXPECT_EQ(CourseListPainter::RowAt(DesignCardTemplates(), 450, 49), 9);
  EXPECT_EQ(CourseListPainter::RowAt(DesignCardTemplates(), 500, 93), 8);
  EXPECT_EQ(CourseListPainter::RowAt(DesignCardTemplates(), 449, 100), -1);
}

}  // namespace
}  // namespace zk
