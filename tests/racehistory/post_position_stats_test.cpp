#include "racehistory/post_position_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

CourseRace Entry(const char* going, const char* runners, std::array<std::string, 2> first,
                 std::array<std::string, 2> second, std::array<std::string, 2> third, int win, int quinella,
                 int place) {
  CourseRace e;
  e.place = "01";
  e.going = J(going);
  e.runners = runners;
  e.firstNumbers = first;
  e.secondNumbers = second;
  e.thirdNumbers = third;
  e.winPayout = win;
  e.quinellaPayout = quinella;
  e.placePayout = place;
  return e;
}

// Four races: a good-going race of five runners, a heavy-going dead heat of four, a race
// without result and a race of twenty runners.
std::vector<CourseRace> Races() {
  CourseRace a = Entry("良", "05", {"03", "00"}, {"01", "00"}, {"02", "00"}, 300, 1200, 120);
  a.winnerStyle = J("逃");
  a.secondPlaceStyles = {J("先"), ""};
  a.racePace = J("Ｍ");
  CourseRace b = Entry("重", "04", {"01", "04"}, {"00", "00"}, {"02", "00"}, 500, 0, 200);
  b.winnerStyle = J("差");
  b.secondWinnerStyle = J("追");
  b.racePace = J("Ｈ");
  CourseRace c = Entry("良", "08", {"05", "00"}, {"06", "00"}, {"07", "00"}, 9990, 9990, 9990);
  c.place.clear();
  CourseRace d = Entry("良", "20", {"19", "00"}, {"20", "00"}, {"01", "00"}, 1000, 5000, 300);
  d.winnerStyle = J("先");
  return {a, b, c, d};
}

TEST(PostPositionStats, CountsByHorseNumberAgainstCountsDoneByHand) {
  const PostPositionStats s = ComputePostPositionStats(Races(), 0);
  const std::array<std::array<int, 4>, 6> expected{
      {{0, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 2, 0}, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}}};
  for (int h = 1; h <= 5; ++h) EXPECT_EQ(s.counts[h], expected[h]) << h;
  for (int h = 6; h <= 18; ++h) EXPECT_EQ(s.counts[h], (std::array<int, 4>{})) << h;
  EXPECT_EQ(s.countLines[1], J("１番  1.  1.  0.   0　単 50% 連100% 複100%"));
  EXPECT_EQ(s.countLines[18], J("18番  0.  0.  0.   0　単  0% 連  0% 複  0%"));
  // Payouts count every race with a result, twenty runners or not; a quinella of 0 is none.
  EXPECT_EQ(s.winAverage, J("平均単配当   600円"));
  EXPECT_EQ(s.quinellaAverage, J("平均連配当  3100円"));
  EXPECT_EQ(s.placeAverage, J("平均複配当   207円"));
  // Styles of the first two: 逃 先 of the first race, 差 追 of the dead heat.
  EXPECT_EQ(s.styleLines[0][0], J("逃げ   1( 25%)"));
  EXPECT_EQ(s.styleLines[0][2], J("好位   0(  0%)"));
  EXPECT_EQ(s.styleLines[0][4], J("追込   1( 25%)"));
  EXPECT_EQ(s.styleLines[2][1], J("先行   1"));  // Ｍ pace
  EXPECT_EQ(s.styleLines[3][3], J("差し   1"));  // Ｈ pace
  EXPECT_EQ(s.styleLines[1][0], J("逃げ   0"));  // no Ｓ pace race
  EXPECT_EQ(s.contrastHeading, J("重・不良時"));
  EXPECT_EQ(s.styleLines[4][3], J("差し   1"));
  EXPECT_EQ(s.styleLines[4][0], J("逃げ   0"));
}

TEST(PostPositionStats, GoingFilterAndTheContrastingGoing) {
  const PostPositionStats good = ComputePostPositionStats(Races(), 1);
  EXPECT_EQ(good.counts[1], (std::array<int, 4>{0, 1, 0, 0}));
  EXPECT_EQ(good.winAverage, J("平均単配当   650円"));
  EXPECT_EQ(good.styleLines[4][4], J("追込   1"));  // the heavy-going race, whatever the filter

  const PostPositionStats heavy = ComputePostPositionStats(Races(), 2);
  EXPECT_EQ(heavy.counts[1], (std::array<int, 4>{1, 0, 0, 0}));
  EXPECT_EQ(heavy.contrastHeading, J("良・稍重時"));
  EXPECT_EQ(heavy.styleLines[4][0], J("逃げ   1"));
  EXPECT_EQ(heavy.styleLines[4][1], J("先行   1"));           // the twenty-runner race is not counted
  EXPECT_EQ(heavy.quinellaAverage, J("平均連配当     0円"));  // no quinella in the heavy race

  struct Case {
    int filter;
    const char* going;
    bool passes;
  };
  for (const Case& c : {Case{0, "不", true}, Case{1, "稍", true}, Case{1, "重", false}, Case{3, "", true},
                        Case{3, "稍", false}, Case{6, "不", true}, Case{2, "", false}}) {
    EXPECT_EQ(GoingPasses(c.filter, J(c.going)), c.passes) << c.filter << " " << c.going;
  }
}

TEST(PostPositionStats, EmptyListDividesByNothing) {
  const PostPositionStats s = ComputePostPositionStats({}, 0);
  EXPECT_EQ(s.countLines[9], J("９番  0.  0.  0.   0　単  0% 連  0% 複  0%"));
  EXPECT_EQ(s.winAverage, J("平均単配当     0円"));
  EXPECT_EQ(s.placeAverage, J("平均複配当     0円"));
  for (const std::string& line : s.styleLines[0]) EXPECT_TRUE(line.ends_with("(  0%)")) << line;
}

TEST(PostPositionStats, LineAndPercentTexts) {
  EXPECT_EQ(FormatPostPositionLine({3, 1, 0, 12}), J("  3.  1.  0.  12　単 19% 連 25% 複 25%"));
  EXPECT_EQ(FormatCountPercent(3, 15), "   3( 20%)");
  EXPECT_EQ(FormatCountPercent(2, 0), "   2(  0%)");
  EXPECT_EQ(FormatCountPercent(1, 3), "   1( 33%)");
}

}  // namespace
}  // namespace zk
