// The 指数 page's texts and colours and its hover graph: index formats, marks with their
// confidence decoration, dates, conditions, disregarded runs, best-run colours, graph points
// and body-weight changes; then the page and its hover detail painted on a recording.

#include <gtest/gtest.h>

#include <string>

#include "cardview/card_painter.h"
#include "cardview/card_templates.h"
#include "cardview/index_page.h"
#include "platform/text/cp932.h"
#include "platform/vcl/canvas.h"
#include "support/sample_card.h"

namespace zk::test {
namespace {

TEST(IndexPage, NumberFormats) {
  EXPECT_EQ(SplitIndexText(523), (std::array<std::string, 3>{"52", ".", "3"}));
  const struct {
    int v;
    const char *tenths, *two;
  } cases[] = {{500, "50.0", "50"}, {45, " 4.5", " 5"}, {490, "49.0", "49"}, {494, "49.4", "49"},
               {495, "49.5", "50"}, {0, "---", "--"},   {50, " 5.0", " 5"}};
  for (const auto& c : cases) {
    EXPECT_EQ(IndexTenthsText(c.v), c.tenths) << c.v;
    EXPECT_EQ(TwoCharIndexText(c.v), c.two) << c.v;
  }
  EXPECT_EQ(PastRunIndexLine(0, 490), J("ｾ--s49"));
}

TEST(IndexPage, MarkDecoration) {
  const struct {
    const char* mark;
    int confidence, standout4, standout5;
    bool scratched;
    const char* text;
    bool small;
  } cases[] = {
      {"◎", 70, 0, 0, false, " ◎ ", false}, {"◎", 80, 0, 0, false, "+◎+", false}, {"◎", 85, 0, 0, false, "+◎+", false},
      {"◎", 90, 0, 0, false, "*◎*", false}, {"○", 80, 0, 3, false, "+○+", false}, {"○", 85, 2, 3, false, "*○*", false},
      {"○", 70, 2, 3, false, " ○ ", false}, {"▲", 90, 2, 3, false, " ▲ ", false}, {"注", 90, 0, 0, false, " 注 ", true},
      {"", 90, 0, 0, false, "    ", false},  {"◎", 90, 0, 0, true, " 消 ", true},
  };
  for (const auto& c : cases) {
    const IndexMark m = IndexMarkText(J(c.mark), c.confidence, c.standout4, c.standout5, c.scratched);
    EXPECT_EQ(m.text, J(c.text)) << c.mark << c.confidence;
    EXPECT_EQ(m.small, c.small) << c.mark;
  }
}

TEST(IndexPage, DatesConditionsAndDisregardedRuns) {
  EXPECT_EQ(PastRunDateText("20240305"), " 3. 5");
  EXPECT_EQ(PastRunDateText("20231201"), "12. 1");
  EXPECT_EQ(PastRunDateText("20231020"), "10.20");
  EXPECT_EQ(PastRunConditionsText(J("芝"), 1200, J("良")), J("芝12良"));
  EXPECT_EQ(PastRunConditionsText(J("ダ"), 800, J("稍")), J("ダ08稍"));
  EXPECT_EQ(PastRunConditionsText(J("ダ"), 0, J("重")), J("ダ  重"));
  EXPECT_EQ(DisregardLines({false, true, false, true, false, false}), (std::array<std::string, 2>{"1 3", "  "}));
  EXPECT_EQ(DisregardLines({false, false, false, false, true, true}), (std::array<std::string, 2>{"   ", "45"}));
}

TEST(IndexPage, BestRunColours) {
  const TColor pink = RGB(0xFF, 0xD0, 0xD0), blue = RGB(0xD0, 0xD0, 0xFF);
  // Two runs share the best speed index; the best closing index is another run.
  const std::array<int, 6> speed{0, 520, 480, 520, 0, 300};
  const std::array<int, 6> closing{0, 500, 560, 560, 0, 400};
  const std::array<TColor, 6> c = PastRunCellColours(speed, closing, true, false);
  EXPECT_EQ(c[1], pink);
  EXPECT_EQ(c[3], pink);  // speed wins over closing in the same cell
  EXPECT_EQ(c[2], blue);
  EXPECT_EQ(c[4], clWhite);
  const std::array<TColor, 6> selected = PastRunCellColours(speed, closing, true, true);
  EXPECT_EQ(selected[1], RGB(0xFF, 0xE0, 0xE0));
  EXPECT_EQ(selected[2], RGB(0xE0, 0xE0, 0xFF));
  EXPECT_EQ(selected[4], RGB(0xFF, 0xFF, 0xC0));
  // Closing indices of 500 or less colour nothing; without indices nothing is coloured.
  EXPECT_EQ(PastRunCellColours({0, 0, 0, 0, 0, 0}, {0, 500, 480, 0, 0, 0}, true, false)[1], clWhite);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(PastRunCellColours(speed, closing, false, false)[n], clWhite);
}

TEST(IndexPage, SpeedGraphPoints) {
  const std::vector<GraphPoint> points = SpeedGraphPoints({0, 520, 0, 480, 500, 530}, 149, 100);
  ASSERT_EQ(points.size(), 4u);
  const int runs[] = {1, 3, 4, 5}, ys[] = {5, 9, 7, 4};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i].run, runs[i]);
    EXPECT_EQ(points[i].x, 149 + 219 - 49 * (runs[i] - 1));
    EXPECT_EQ(points[i].y, 100 + ys[i]);
  }
  EXPECT_EQ(SpeedGraphPoints({0, 800, 300, 0, 0, 0}, 149, 0)[1].y, 23);  // at most 23 below
  EXPECT_TRUE(SpeedGraphPoints({}, 149, 0).empty());
}

TEST(IndexPage, BodyWeightChange) {
  const struct {
    const char* text;
    bool firstStart;
    const char* shown;
  } cases[] = {{"480(+12)", false, "＋12㌔"}, {"480(-08)", false, "－08㌔"}, {"480(＋4)", false, "＋４㌔"},
               {"480(±0)", false, "±０㌔"},  {"480(---)", true, "初出走"},  {"480(---)", false, "---㌔"},
               {"", false, ""}};
  for (const auto& c : cases) EXPECT_EQ(BodyWeightChangeText(J(c.text), c.firstStart), J(c.shown)) << c.text;
}

// ---------------------------------------------------------------------------------------
// The page painted on a recording.

constexpr TColor kPink = Hex(0xFFD0D0), kBlue = Hex(0xD0D0FF), kPaleYellow = Hex(0xFFFFC0);
constexpr int kRunX[] = {0, 857, 764, 671, 578, 485};  // left edge of past run n's cell

class IndexPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::FillSampleCard(Card, 10);
    pred_ = testing::SamplePrediction(Card);
    for (int n = 1; n <= Card.RunnerCount; ++n) {
      for (int k = 1; k <= 5; ++k) {
        pred_.runClosing[n][k] = 500;
        pred_.runSpeed[n][k] = 480 + k;
        pred_.runEarly[n][k] = 450;
        pred_.runMarks[n][k] = J("Ｂ");
      }
      pred_.headToHead[n] = 512;
      pred_.earlyFallback[n] = 45;
    }
  }
  void TearDown() override { Card.Reset(); }

  CardPainter Painter() {
    canvas_.recording.Clear();
    return CardPainter(canvas_, DesignCardTemplates(), Card, pred_, CardPage::Indices);
  }
  std::string At(int x, int y) const { return canvas_.recording.TextAt(x, y); }
  const TCanvasOp& Text(const std::string& cp932) const {
    const TCanvasOp* op = canvas_.recording.FindText(cp932);
    if (op == nullptr) throw std::runtime_error("not drawn");
    return *op;
  }
  static int Top(int row) { return 18 + 27 * (row - 1); }

  TRecordingCanvas canvas_;
  PredictionView pred_;
};

// Each field of a row where the page's layout puts it: this race's indices, the overall
// figure, a past run's texts and the disregarded runs.
TEST_F(IndexPainterTest, RowCellsShowTheirTextsAtTheirFields) {
  pred_.power[2] = 523;
  pred_.closing[2] = 561;
  pred_.early[2] = 45;
  pred_.speed[2] = 0;
  pred_.headToHead[2] = 507;
  pred_.speedFallback[2] = 612;
  pred_.runClosing[2][1] = 548;
  pred_.runEarly[2][1] = 0;
  pred_.runSpeed[2][1] = 490;
  pred_.runMarks[2][1] = J("Ａ");
  Card.PastRunDates[2][1] = "20240305";
  Card.PastRunDistances[2][1] = 800;
  Card.PastRunSurfaces[2][1] = J("ダ");
  Card.PastRunGoings[2][1] = J("稍");
  Card.PastRunCourseNames[2][1] = J("東京");
  Card.DisregardFlags[Card.RunnerEntryIndex[2]][1] = true;
  Card.DisregardFlags[Card.RunnerEntryIndex[2]][3] = true;
  Card.DisregardFlags[Card.RunnerEntryIndex[2]][5] = true;
  Painter().PaintIndexPage();

  const int y = Top(2), run1 = kRunX[1];
  const struct {
    int x, y;
    const char* text;
  } cases[] = {
      {345 + 4, y, "52"},         {345 + 20, y, "."},          {345 + 27, y, "3"},           // power
      {345 + 40, y, "56"},        {345 + 63, y, "1"},                                        // closing
      {345 + 4, y + 15, "ｾ 4.5"}, {345 + 40, y + 15, "s---"},                                // early, speed
      {421 + 31, y, "50"},        {421 + 52, y, "7"},                                        // overall
      {421 + 3, y + 15, "ｾ 4.5"}, {421 + 33, y + 15, "s61.2"},                               // fallbacks
      {run1 + 4, y + 1, "東"},    {run1 + 16, y + 3, " 3. 5"}, {run1 + 4, y + 14, "ダ08稍"},  // the last run
      {run1 + 42, y + 1, "Ａ"},   {run1 + 56, y, "54"},        {run1 + 79, y, "8"},
      {950 + 9, y + 1, "1 3"},    {950 + 14, y + 13, " 5"},                                  // disregarded
  };
  for (const auto& c : cases) EXPECT_EQ(At(c.x + 1, c.y + 1), J(c.text)) << c.text;
  // A short line stands whole inside its box at the size of its neighbours (its neighbour's
  // box begins where it ends): the shipped face is no wider than the one the page names.
  const TCanvasOp& fallback = Text(J("s61.2"));
  EXPECT_LE(fallback.rect.Right, 421 + 33 + 28);
  EXPECT_GE(fallback.clip.Right, fallback.rect.Right);
  EXPECT_EQ(fallback.fontSize, Text(J("ｾ 4.5")).fontSize);
  EXPECT_EQ(Text(J("52")).fontColor, Hex(0x804000));
  EXPECT_EQ(Text(J("Ａ")).fontColor, clRed);
  // The speed line ends under the closing index's last digit.
  const TCanvasOp& line = Text(J("ｾ--s49"));
  EXPECT_EQ(line.rect.Right, run1 + 88);
  EXPECT_EQ(line.rect.Top, y + 15);
  // Other evaluation marks are brown.
  EXPECT_EQ(canvas_.recording.TextsIn(Rect(kRunX[2] + 42, y + 1, kRunX[2] + 43, y + 2))[0]->fontColor, Hex(0x804000));
}

TEST_F(IndexPainterTest, WithoutIndicesOnlyTheRunnersMarksAndPastRunsShow) {
  pred_.indicesComputed = false;
  pred_.runSpeed[3][2] = 700;  // left from an earlier race: not a best run now
  Painter().PaintIndexPage();
  const int y = Top(3);
  EXPECT_EQ(At(345 + 5, y + 1), "");
  EXPECT_EQ(At(345 + 41, y + 16), "");
  EXPECT_EQ(At(421 + 32, y + 1), "");
  EXPECT_EQ(canvas_.recording.FillAt(421 + 30, y + 10), clWhite);
  EXPECT_EQ(At(kRunX[2] + 5, y + 2), J("中"));
  EXPECT_EQ(At(kRunX[2] + 5, y + 15), J("芝16稍"));
  EXPECT_EQ(At(kRunX[2] + 57, y + 1), "");
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(canvas_.recording.FillAt(kRunX[k] + 90, y + 24), clWhite) << k;
  EXPECT_EQ(At(305 + 10, y + 7), J(" ▲ "));
}

TEST_F(IndexPainterTest, BestRunsColourTheirCellsAndTheSelectedRowIsLighter) {
  pred_.runSpeed[4] = {0, 520, 480, 520, 0, 300};  // runs 1 and 3 share the best speed
  pred_.runClosing[4] = {0, 500, 560, 500, 0, 400};
  Card.SelectedCardRow = 5;
  pred_.runSpeed[5] = {0, 0, 530, 0, 0, 0};
  pred_.runClosing[5] = {0, 0, 0, 0, 0, 0};
  Painter().PaintIndexPage();
  const struct {
    int row, run;
    TColor colour;
  } cases[] = {
      {4, 1, kPink}, {4, 3, kPink}, {4, 2, kBlue}, {4, 4, clWhite}, {4, 5, clWhite},
      {5, 2, Hex(0xFFE0E0)}, {5, 1, kPaleYellow}, {5, 5, kPaleYellow},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(canvas_.recording.FillAt(kRunX[c.run] + 45, Top(c.row) + 24), c.colour) << c.row << "/" << c.run;
  }
  // Runner 10 has two runs only: its older cells are framed and empty.
  EXPECT_EQ(At(kRunX[5] + 5, Top(10) + 2), "");
  EXPECT_EQ(canvas_.recording.FillAt(kRunX[5] + 92, Top(10) + 10), Hex(0x808080));
  // The ground below the rows is green across the page.
  EXPECT_EQ(canvas_.recording.FillAt(990, Top(11) + 1), clGreen);
}

TEST_F(IndexPainterTest, MarkCellSizesAndShiftsScratchedAndNoteMarks) {
  Card.ScratchCode[5] = 1;  // marked △, but scratched
  pred_.confidence = 70;
  Painter().PaintIndexPage();
  const TCanvasOp& scratched = Text(J(" 消 "));
  EXPECT_EQ(scratched.fontSize, 9);
  EXPECT_EQ(scratched.rect.Left, 305 + 4 + 4);
  EXPECT_EQ(scratched.rect.Top, Top(5) + 6 + 1);
  const TCanvasOp& first = Text(J(" ◎ "));  // confidence 70: no decoration
  EXPECT_EQ(first.fontSize, 11);
  EXPECT_EQ(first.rect.Left, 305 + 4);
  EXPECT_EQ(Text(J(" 注 ")).fontSize, 9);
}

TEST_F(IndexPainterTest, HoverDetailDrawsTheFiveRunGraph) {
  Card.SelectedCardRow = 2;
  Card.SelectedCardColumn = -1;
  Card.RunnerHorseRecordOffsets[2] = 0;
  pred_.runSpeed[2] = {0, 520, 0, 480, 500, 530};
  Card.BodyWeightText[2] = "480(+12)";
  Card.TrainingRank[2] = J("Ｓ");
  Painter().DrawIndexHoverDetail();
  const int y0 = 18 + 27 * 10 + 1;
  std::vector<TRect> points;
  std::vector<TRect> lines;
  for (const TCanvasOp& op : canvas_.recording.ops) {
    if (op.kind == TCanvasOp::Ellipse) points.push_back(op.rect);
    if (op.kind == TCanvasOp::Line) lines.push_back(op.rect);
  }
  // Run 1 at the right under "前 走", run 5 at the left; run 2 has no value and no point.
  const int x[] = {0, 368, 319, 270, 221, 172};
  const struct {
    int run, dy;
  } expected[] = {{1, 5}, {3, 9}, {4, 7}, {5, 4}};
  for (const auto& e : expected) {
    const TRect want = Rect(x[e.run], y0 + e.dy, x[e.run] + 8, y0 + e.dy + 8);
    EXPECT_NE(std::find(points.begin(), points.end(), want), points.end()) << e.run;
  }
  EXPECT_EQ(std::ranges::count(points, Rect(x[1], y0 + 5, x[1] + 8, y0 + 13)), 2);  // redrawn over the line
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], Rect(x[1] + 4, y0 + 9, x[3] + 4, y0 + 13));  // run 1 joins run 3 over the gap
  EXPECT_EQ(canvas_.recording.FillAt(x[1] + 4, y0 + 9), clRed);
  EXPECT_EQ(At(149 + 210 + 1, y0 + 32), J("前 走"));
  EXPECT_EQ(At(149 + 263 + 1, y0 + 13), J("Ｓ"));
  EXPECT_EQ(At(149 + 299 + 1, y0 + 13), J("＋12㌔"));
  EXPECT_EQ(At(4 + 1, y0 + 4), J("２イクイノックス　　"));

  // Before the indices are computed the detail has no graph; a first starter shows 初出走.
  pred_.indicesComputed = false;
  Card.BodyWeightText[2] = "476(---)";
  Card.RestMonths[2] = Card.RestWeeks[2] = 0;
  Painter().DrawIndexHoverDetail();
  EXPECT_EQ(std::ranges::count(canvas_.recording.ops, TCanvasOp::Ellipse, &TCanvasOp::kind), 0);
  EXPECT_EQ(At(149 + 299 + 1, y0 + 13), J("初出走"));
  EXPECT_EQ(At(149 + 13 + 1, y0 + 32), J("５走前"));

  // Without a horse record the area is only cleared.
  Card.RunnerHorseRecordOffsets[2] = -1;
  Painter().DrawIndexHoverDetail();
  EXPECT_TRUE(canvas_.recording.Texts().empty());
}

// On this page the past run's boxes stand beside the narrower runner panel (503 and 551).
TEST_F(IndexPainterTest, PastRunPanelStandsBesideTheRunnerDetail) {
  Card.SelectedCardRow = 3;
  Card.SelectedCardColumn = 2;
  Card.CareerPanelRedraw = 1;
  Card.RunnerHorseRecordOffsets[3] = 0;
  Painter().DrawPastRunPanel();
  const int y0 = 18 + 27 * 10 + 1;
  EXPECT_EQ(At(503 + 3 + 1, y0 + 4), J("２走前"));
  EXPECT_EQ(At(551 + 4 + 1, y0 + 4).substr(0, 1), "2");  // 2回…
  EXPECT_EQ(At(149 + 158 + 1, y0 + 32), J("前々走"));  // the runner's detail drawn first
  EXPECT_EQ(canvas_.recording.FillAt(551 + 356, y0 + 10), Hex(0x808080));  // the panel's right edge
  EXPECT_EQ(canvas_.recording.FillAt(501, y0 + 10), Hex(0x808080));        // the runner panel's
  EXPECT_EQ(Card.CareerPanelRedraw, 1);
}

TEST_F(IndexPainterTest, SelectionRepaintsTheRowInLighterColours) {
  CardPainter painter = Painter();
  painter.PaintIndexPage();
  Card.SelectedCardRow = 6;
  canvas_.recording.Clear();
  painter.SelectRow();
  EXPECT_EQ(canvas_.recording.FillAt(345 + 10, Top(6) + 24), kPaleYellow);
  EXPECT_EQ(canvas_.recording.FillAt(970, Top(6) + 24), kPaleYellow);
  EXPECT_EQ(canvas_.recording.FillAt(kRunX[1] + 10, Top(6) + 24), kPaleYellow);
  EXPECT_EQ(canvas_.recording.FillAt(345 + 10, Top(5) + 24), clNone);  // other rows untouched
  canvas_.recording.Clear();
  painter.DeselectRow();
  EXPECT_EQ(canvas_.recording.FillAt(kRunX[1] + 10, Top(6) + 24), clWhite);
  EXPECT_EQ(Card.SelectedCardRow, 0);
}

}  // namespace
}  // namespace zk::test