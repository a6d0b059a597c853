// The 指数 page's texts and colours and its hover graph: index formats, marks with their
// confidence decoration, dates, conditions, disregarded runs, best-run colours, graph points
// and body-weight changes.

#include <gtest/gtest.h>

#include <string>

#include "cardview/index_page.h"
#include "platform/text/cp932.h"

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

}  // namespace
}  // namespace zk::test
