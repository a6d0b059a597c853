// The canvas without a display: text measured by the font-metrics table, wrapping and alignment,
// clipping, saved states and what a paint routine leaves in the recording.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/vcl/canvas.h"

namespace zk {
namespace {

// A 12-pixel fixed-pitch face: half-width characters 6 pixels, full-width 12, lines 13 high.
void UseFixedFont(TCanvas& c) {
  c.Font().SetName(J("ＭＳ ゴシック"));
  c.Font().SetHeight(-12);
}

TEST(CanvasMetrics, TheTableMeasuresByFaceWidthClassAndStyle) {
  TRecordingCanvas c;
  UseFixedFont(c);
  EXPECT_EQ(c.TextExtent("12.5"), (TSize{24, 13}));
  EXPECT_EQ(c.TextWidth(J("馬名")), 24);
  EXPECT_EQ(c.TextWidth(J("ｳﾏ")), 12);  // half-width kana
  EXPECT_EQ(c.TextWidth(""), 0);
  c.Font().SetName(J("ＭＳ Ｐゴシック"));
  EXPECT_LT(c.TextWidth("iiii"), c.TextWidth("WWWW"));
  const int plain = c.TextWidth(J("ウマ"));
  c.Font().SetStyle(fsBold);
  EXPECT_GT(c.TextWidth(J("ウマ")), plain);
  EXPECT_FALSE(c.HasSurface());
}

TEST(CanvasLayout, WrapTextBreaksAtBlanksOrBetweenCharactersNeverInsideOne) {
  TRecordingCanvas c;
  UseFixedFont(c);
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"abc def ghi", 42, {"abc def", "ghi"}},
      {"abcdefghij", 30, {"abcde", "fghij"}},             // no blank: cut between characters
      {J("馬馬馬馬馬"), 30, {J("馬馬"), J("馬馬"), J("馬")}},  // two bytes stay together
      {J("ab馬c"), 18, {"ab", J("馬c")}},
      {"a\r\nb\nc", 200, {"a", "b", "c"}},                // line breaks always break
      {"", 50, {""}},
      {"ab", 0, {"a", "b"}},                              // at least one character a line
      {"abc   def", 24, {"abc", "def"}},                 // blanks at a break are dropped
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(Cp932ToUtf8(k.text));
    EXPECT_EQ(c.WrapText(k.text, k.width), k.lines);
  }
}

TEST(CanvasLayout, FormattedTextIsAlignedAndWrappedInItsRectangle) {
  struct Case {
    TTextFormat format;
    TRect expected;  // the cell of the first line
  } cases[] = {
      {tfLeft, Bounds(100, 0, 24, 13)},
      {tfRight, Bounds(136, 0, 24, 13)},
      {tfCenter, Bounds(118, 0, 24, 13)},
      {tfRight | tfVCenter, Bounds(136, 3, 24, 13)},
      {tfCenter | tfBottom, Bounds(118, 7, 24, 13)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.format);
    TRecordingCanvas c;
    UseFixedFont(c);
    c.Brush().SetStyle(bsClear);
    EXPECT_EQ(c.TextRect(Rect(100, 0, 160, 20), "12.5", k.format), 13);
    ASSERT_EQ(c.recording.Texts().size(), 1u);
    EXPECT_EQ(c.recording.Texts()[0]->rect, k.expected);
  }

  TRecordingCanvas c;
  UseFixedFont(c);
  c.Brush().SetColor(clYellow);
  EXPECT_EQ(c.TextRect(Rect(0, 0, 42, 60), "abc def ghi", tfWordBreak | tfRight), 26);
  EXPECT_EQ(c.recording.TextAt(40, 2), "abc def");
  EXPECT_EQ(c.recording.TextAt(40, 15), "ghi");
  EXPECT_EQ(c.recording.FillAt(1, 50), clYellow);  // the whole rectangle is filled once
  EXPECT_EQ(c.recording.FillAt(43, 1), clNone);
}

TEST(CanvasLayout, ClipLimitsWhatIsRecordedAndSaveRestoreBringsBackTheState) {
  TRecordingCanvas c;
  c.Brush().SetColor(clRed);
  c.SetClipRect(Rect(0, 0, 50, 50));
  c.Save();
  c.SetClipRect(Rect(40, 40, 200, 200));  // intersects: 40..50
  c.Font().SetColor(clBlue);
  c.Brush().SetColor(clLime);
  c.FillRect(Rect(30, 30, 100, 100));
  EXPECT_EQ(c.recording.ops.back().clip, Rect(40, 40, 50, 50));
  EXPECT_EQ(c.recording.FillAt(45, 45), clLime);
  EXPECT_EQ(c.recording.FillAt(35, 35), clNone);
  EXPECT_EQ(c.recording.FillAt(60, 60), clNone);
  c.Restore();
  EXPECT_EQ(c.ClipRect(), Rect(0, 0, 50, 50));
  EXPECT_EQ(c.Font().Color(), clWindowText);
  EXPECT_EQ(c.Brush().Color(), clRed);
  c.Restore();  // nothing saved: no change
  EXPECT_EQ(c.ClipRect(), Rect(0, 0, 50, 50));
  c.ClearClip();
  EXPECT_FALSE(c.ClipRect().has_value());
}

// A row of a card page as a page paint routine draws it: a name left, odds right-aligned in
// their column, a mark in a circle and a share of a pie.
void PaintRunnerRow(TCanvas& c, int row, const std::string& name, const std::string& odds) {
  const int top = 18 + row * 27;
  UseFixedFont(c);
  c.Brush().SetStyle(bsClear);
  c.TextRect(Rect(4, top, 140, top + 27), name, tfVCenter);
  c.TextRect(Rect(140, top, 200, top + 27), odds, tfRight | tfVCenter);
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(clYellow);
  c.Ellipse(204, top + 4, 223, top + 23);
  c.Pie(230, top + 4, 249, top + 23, 249, top + 13, 239, top + 4);
  c.RoundRect(252, top + 2, 300, top + 25, 6, 6);
}

TEST(CanvasLayout, APaintRoutineReadsBackFromTheRecording) {
  TRecordingCanvas c;
  PaintRunnerRow(c, 0, J("アイウエオカキクケコサシス"), "12.5");
  PaintRunnerRow(c, 1, J("ウマ"), "1.0");
  EXPECT_EQ(c.recording.TextAt(190, 18 + 27 + 13), "1.0");
  const TCanvasOp* odds = c.recording.FindText("12.5");
  ASSERT_NE(odds, nullptr);
  EXPECT_EQ(odds->rect.Right, 200);  // right-aligned at the column's edge
  const TCanvasOp* longName = c.recording.FindText(J("アイウエオカキクケコサシス"));
  ASSERT_NE(longName, nullptr);
  EXPECT_GT(longName->rect.Right, 140);  // wider than its box: cut by the clip
  EXPECT_EQ(longName->clip.Right, 140);
  int pies = 0, rounds = 0;
  for (const TCanvasOp& op : c.recording.ops) {
    pies += op.kind == TCanvasOp::Pie;
    rounds += op.kind == TCanvasOp::RoundRect;
  }
  EXPECT_EQ(pies, 2);
  EXPECT_EQ(rounds, 2);
  EXPECT_EQ(c.recording.FillAt(270, 18 + 27 + 10), clYellow);
}

}  // namespace
}  // namespace zk
