/*
 * Tests the run list of the horse pane. ScrollAfter gives the new scroll position for a paging
 * button, from the visible rows, the number of runs and whether a missing-runs note row follows
 * them; position 1 puts the newest run on top. RunListPainter draws the rows into a
 * TRecordingCanvas, whose fills and texts are checked at points set by RunListGeometry. RowKindOf
 * and RowAt map rows and points back to what is drawn there.
 */
#include "horse/run_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "horse/view/run_list_painter.h"
#include "platform/text/cp932.h"

namespace zk::test {
namespace {

// With 8 visible rows the last position is entries − 8 + 1, and the note counts as one entry: 30
// runs give 23, or 24 with the note. PU and PD move seven rows at a time, ▲ and ▼ move one.
TEST(RunList, ButtonsPageEightRowsWithAndWithoutTheNote) {
  using B = RunListButton;
  const struct {
    const char* name;
    int runs;
    bool note;
    int scroll;
    B button;
    int after;
  } cases[] = {
      {"9 runs: PU shows 2-9 at once", 9, false, 1, B::kPageUp, 2},
      {"8 runs: no paging", 8, false, 1, B::kPageUp, 1},
      {"8 runs and the note need paging", 8, true, 1, B::kPageUp, 2},
      {"7 runs and the note fit", 7, true, 1, B::kUp, 1},
      {"TP shows the oldest page", 30, false, 1, B::kTop, 23},
      {"TP with the note", 30, true, 1, B::kTop, 24},
      {"PU steps seven rows", 30, false, 1, B::kPageUp, 8},
      {"PU stops at the oldest page", 30, false, 20, B::kPageUp, 23},
      {"PD steps back seven rows", 30, false, 20, B::kPageDown, 13},
      {"PD stops at the newest", 30, false, 3, B::kPageDown, 1},
      {"PD needs nine runs", 8, true, 2, B::kPageDown, 2},
      {"▲ one older", 30, false, 5, B::kUp, 6},
      {"▲ stops at the oldest page", 30, false, 23, B::kUp, 23},
      {"▼ one newer", 30, false, 5, B::kDown, 4},
      {"▼ stops at the newest", 30, false, 1, B::kDown, 1},
      {"ED shows the newest", 30, false, 17, B::kEnd, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The note adds one entry to the run count, so 8 runs with the note page like 9 runs without
    // it.
    EXPECT_EQ(ScrollAfter({kHorseRunRows, c.runs, c.note}, c.scroll, c.button), c.after);
  }
  // The deep-dive's list: eleven rows, pages of ten; 11 entries and a note move by one row.
  EXPECT_EQ(ScrollAfter({kExploreRunRows, 11, false}, 1, B::kUp), 1);
  // With eleven rows, 11 runs fit exactly; the note makes 12 entries, so the last position is 2.
  EXPECT_EQ(ScrollAfter({kExploreRunRows, 11, true}, 1, B::kPageUp), 2);
  EXPECT_EQ(ScrollAfter({kExploreRunRows, 11, true}, 2, B::kPageDown), 2);
}

// The key is cut into date (bytes 0–7), course (8–9) and race number (14–15); the painter turns
// this key into the heading 4回東京10日 23/10/15.
HorseRun MakeRun(const char* key, const char* arrival, const char* finish) {
  HorseRun r;
  r.raceKey = key;
  r.raceDate = r.raceKey.substr(0, 8);
  r.courseCode = r.raceKey.substr(8, 2);
  r.courseName = J("東京");
  r.raceNumber = r.raceKey.substr(14, 2);
  r.classText = J("ＯＰ");
  r.surface = J("芝");
  r.going = J("良");
  r.distance = 1600;
  r.arrival = arrival;
  r.finish = finish;
  r.runners = "16";
  r.horseNumber = "03";
  r.popularity = "12";
  r.time = "1345";
  r.last3F = "345";
  r.corners = " 3 3 2 1";
  r.margin = "0.2";
  r.opponentName = "Winner";
  return r;
}

// Arrived first but placed fourth: the cell reads １入, and the row still takes the win colour.
TEST(RunList, ADemotedWinnerReadsAsArrivedOnAPinkRow) {
  HorsePaneData pane;
  pane.runs = {MakeRun("2023101505041011", "01", "04"), MakeRun("2023090305020111", "05", "05")};
  const RunListGeometry g{400, 428, 57, kHorseRunRows};
  TRecordingCanvas canvas;
  // The last painter argument is the hovered row; −1 hovers none, and the later call passes 0 to
  // hover the first row.
  RunListPainter(canvas, g, pane, true, 1, -1).PaintList();
  const TCanvasRecording& rec = canvas.recording;
  const int row0 = g.RowTop(0);
  EXPECT_EQ(rec.TextAt(g.bodyLeft + 6, row0 + 34), J("１入"));
  EXPECT_EQ(rec.FillAt(g.bodyLeft + 200, row0 + 20), kRunWinColour);
  EXPECT_EQ(rec.FillAt(g.bodyLeft + 200, g.RowTop(1) + 20), kRunPlainColour);
  EXPECT_NE(rec.FindText(J("4回東京10日 23/10/15")), nullptr);
  EXPECT_NE(rec.FindText(J("16頭３番12人")), nullptr);
  EXPECT_NE(rec.FindText(J("１")), nullptr);  // one run back
  // The hovered row takes the paler tint; the rows without a run stay white.
  TRecordingCanvas hovered;
  RunListPainter(hovered, g, pane, true, 1, 0).PaintList();
  EXPECT_EQ(hovered.recording.FillAt(g.bodyLeft + 200, row0 + 20), HoverColour(kRunWinColour));
  // Row 5 lies past the two runs, so it keeps the plain colour even while row 0 is hovered.
  EXPECT_EQ(hovered.recording.FillAt(g.bodyLeft + 200, g.RowTop(5) + 20), kRunPlainColour);
}

// The pace is right-aligned to end where its caption begins; its cell must end there too, or
// its background covers the last 600 m drawn before it ("36秒8" read as ":6秒8").
TEST(RunList, ThePaceCellEndsAtItsCaptionWhateverItsLength) {
  // Own and race pace classes of several lengths, from empty to two characters, so the cell width
  // changes.
  const struct {
    const char* own;
    const char* race;
  } cases[] = {{"", "M"}, {"S", "S"}, {"速M", "速M"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.own) + "/" + c.race);
    HorsePaneData pane;
    pane.runs = {MakeRun("2023101505041011", "03", "03")};
    pane.runs[0].runPaceClass = J(c.own);
    pane.runs[0].racePaceClass = J(c.race);
    const RunListGeometry g{0, 28, 0, kHorseRunRows};
    TRecordingCanvas canvas;
    RunListPainter(canvas, g, pane, true, 1, -1).PaintList();
    const TCanvasRecording& rec = canvas.recording;
    // 34秒5 is the last 600 m drawn from last3F "345".
    const auto last600 = std::find_if(rec.ops.begin(), rec.ops.end(), [](const TCanvasOp& op) {
      return op.kind == TCanvasOp::Text && op.text == J("34秒5");
    });
    ASSERT_NE(last600, rec.ops.end());
    const TRect& shown = last600->rect;
    // No text drawn later fills its background over it.
    for (auto later = last600 + 1; later != rec.ops.end(); ++later) {
      // Only text drawn with a filled brush paints a background, so other operations cannot cover
      // the time.
      if (later->kind != TCanvasOp::Text || later->brushClear) continue;
      const TRect& c = later->clip;
      // The two rectangles overlap when each starts before the other ends, on both axes.
      EXPECT_FALSE(c.Left < shown.Right && shown.Left < c.Right && c.Top < shown.Bottom && shown.Top < c.Bottom)
          << Cp932ToUtf8(later->text) << " fills " << c.Left << "-" << c.Right;
    }
    // The caption stays at the same place for every pace length.
    EXPECT_EQ(rec.TextAt(g.bodyLeft + 270, g.RowTop(0) + 36), J("ペｰｽ"));
  }
}

TEST(RunList, TheComingRaceAndTheMissingRunsNote) {
  HorsePaneData pane;
  // An empty arrival and finish with currentRaceFlag set make the first row the coming race, drawn
  // in the pending colour.
  pane.runs = {MakeRun("2024010605010111", "", ""), MakeRun("2023101505041011", "02", "02")};
  pane.profile.currentRaceFlag = 1;
  pane.profile.missingRuns = 3;
  // startNumber appears as "12" followed by 戦目 on the coming race's row.
  pane.startNumber = 12;
  const RunListGeometry g{0, 28, 0, kHorseRunRows};
  TRecordingCanvas canvas;
  RunListPainter(canvas, g, pane, true, 1, -1).PaintList();
  const TCanvasRecording& rec = canvas.recording;
  EXPECT_EQ(rec.FillAt(200, g.RowTop(0) + 20), kRunPendingColour);
  EXPECT_EQ(rec.FillAt(200, g.RowTop(1) + 20), kRunSecondColour);
  EXPECT_NE(rec.FindText("12"), nullptr);
  EXPECT_NE(rec.FindText(J("戦目")), nullptr);
  EXPECT_NE(rec.FindText(J("（※JRA-VAN成績データが３戦ぶん不足しています）")), nullptr);
  // Row 2 comes right after the two runs, so it is the missing-runs note; row 3 is beyond it and
  // empty.
  EXPECT_EQ(RowKindOf(pane, true, 1, 2), RowKind::kNote);
  EXPECT_EQ(RowKindOf(pane, true, 1, 3), RowKind::kNone);
  EXPECT_EQ(g.RowAt(100, g.RowTop(2) + 5), 2);
  // x = 10 falls in the header cell, so RowAt gives −1 even at a run's height.
  EXPECT_EQ(g.RowAt(10, g.RowTop(2) + 5), -1);  // the header cell is no run area
}

}  // namespace
}  // namespace zk::test
