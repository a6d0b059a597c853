/*
 * Checks the horse deep-dive calculations on run lists built by hand: the speed-graph surface
 * values and index texts, the coming race and rest-interval texts, the filtered record lines in
 * each statistics mode, and the career breakdowns by direction, going, running style and interval.
 * Entry makes one run at a single course with turf, 1600 m and good going as defaults. PaneOf
 * wraps a list of runs, newest first, into the pane that each calculation reads. Dates are passed
 * as eight-digit strings, and Japanese captions go through J before comparison.
 */
#include "horse/explore.h"

#include <gtest/gtest.h>

#include "platform/text/cp932.h"

namespace zk::test {
namespace {

// Every run shares the course code and name, track code 11, horse number and field size. arrival
// copies finish, so both fields agree unless a test changes one.
HorseRun Entry(const char* date, const char* finish, const char* surface = "芝", int distance = 1600,
               const char* going = "良") {
  HorseRun r;
  r.raceKey = std::string(date) + "05010111";
  r.raceDate = date;
  r.courseCode = "05";
  r.courseName = J("東京");
  r.surface = J(surface);
  r.going = J(going);
  r.distance = distance;
  r.finish = J(finish);
  r.arrival = r.finish;
  r.trackCode = "11";
  r.horseNumber = "03";
  r.registered = "16";
  return r;
}

// Runs keep the order given. Every caller lists them newest first.
HorsePaneData PaneOf(std::vector<HorseRun> runs) {
  HorsePaneData p;
  p.runs = std::move(runs);
  return p;
}

// Index slot 0 carries no surface. A lone value above 500 is averaged with 500, so 620 gives 560,
// while a lone 480 stays. With three values the two best, 610 and 590, give 600. Only slots whose
// surface matches the one asked for are counted. The text shows tenths, and zero reads なし.
TEST(ExploreGraph, SurfaceValuesAverageTheTwoBestIndices) {
  const struct {
    const char* name;
    std::array<int, 6> indices;
    std::array<const char*, 6> surfaces;
    int turf;
    const char* text;
  } cases[] = {
      {"a lone 620 is averaged with 500", {0, 620, 0, 0, 0, 0}, {"", "芝", "", "", "", ""}, 560, "56.0"},
      {"a lone 480 stays", {0, 480, 0, 0, 0, 0}, {"", "芝", "", "", "", ""}, 480, "48.0"},
      {"equal best indices", {0, 600, 600, 0, 0, 0}, {"", "芝", "芝", "", "", ""}, 600, "60.0"},
      {"the two best of three", {0, 610, 400, 590, 0, 0}, {"", "芝", "芝", "芝", "", ""}, 600, "60.0"},
      {"jumps and dirt count for no turf value", {0, 700, 650, 0, 0, 0}, {"", "障", "ダ", "", "", ""}, 0, "なし"},
      {"a small value", {0, 95, 95, 0, 0, 0}, {"", "芝", "芝", "", "", ""}, 95, "9.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpeedGraph g;
    g.indices = c.indices;
    for (std::size_t i = 0; i < 6; ++i) g.surfaces[i] = J(c.surfaces[i]);
    EXPECT_EQ(SurfaceValue(g, J("芝")), c.turf);
    EXPECT_EQ(SurfaceValueText(c.turf), J(c.text));
  }
  // GraphIndexText divides by ten and rounds: 605 gives "61" and 94 gives " 9" padded to two
  // places. Zero shows dashes. Per the two dot checks, the highest value sits near the top and a
  // small one lower down.
  EXPECT_EQ(GraphIndexText(605), "61");
  EXPECT_EQ(GraphIndexText(94), " 9");
  EXPECT_EQ(GraphIndexText(0), "--");
  EXPECT_EQ(GraphDotTop(800, 800), 4);
  EXPECT_EQ(GraphDotTop(10, 800), 38);
}

TEST(ExploreGraph, TheComingRaceIsPassedOverAndAScratchIsAGraphRun) {
  // A first run with no finish is the coming race. Marking it 消 turns it into an ordinary run.
  HorsePaneData p = PaneOf({Entry("20240106", ""), Entry("20231201", "03")});
  EXPECT_TRUE(ComingRaceFirst(p));
  p.runs[0].finish = J("消");
  p.runs[0].arrival = J("消");
  EXPECT_FALSE(ComingRaceFirst(p));
  HorseRun noLast = Entry("20231201", "03");
  noLast.last3F = "000";
  // A zero last-3F time or a zero second argument yields index 0.
  EXPECT_EQ(SpeedIndexOf(noLast, 1500), 0);
  noLast.last3F = "345";
  EXPECT_EQ(SpeedIndexOf(noLast, 0), 0);
}

// Months with 15 days spare read as half a month. With 25 days they round up to the next month,
// and with 5 days the extra is dropped. Under a month the count is in weeks, and no gap reads 連闘.
TEST(ExploreRotation, RestTexts) {
  const struct {
    int months, weeks, days;
    const char* text;
  } cases[] = {{2, 9, 15, "ローテーション…２ヶ月半ぶり"},
               {2, 11, 25, "ローテーション…３ヶ月ぶり"},
               {2, 9, 5, "ローテーション…２ヶ月ぶり"},
               {0, 3, 0, "ローテーション…中３週"},
               {0, 0, 0, "ローテーション…連闘"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RotationTextOf(c.months, c.weeks, c.days), J(c.text));
  }
  // A pulled-up run is the previous run; a scratch is not.
  const HorsePaneData p = PaneOf({Entry("20231203", "消"), Entry("20231112", "止"), Entry("20231001", "01")});
  // The 消 run is skipped and the 止 run on 11/12 is the previous one. That is 42 days, or six
  // weeks, to 12/24, shown as 中５週: one fewer than the weeks that passed.
  EXPECT_EQ(RotationText(p, "20231224"), J("ローテーション…中５週"));
  EXPECT_EQ(RotationText(PaneOf({Entry("20231203", "消")}), "20231224"), J("ローテーション…初出走"));
  EXPECT_EQ(ComingRaceText("20231224", J("日"), J("芝"), 2500), J("今週（12/24日曜日）芝2500m戦に出走予定"));
}

TEST(ExploreStatistics, RecordLines) {
  // The fields read as firsts, seconds, thirds, others and the two payout sums, over 6 runs. Win
  // rate is 2/6, which is 33%. Top-two and top-three rates are 3/6, which is 50%. The expected
  // values are 980/6, giving 163, and 1210/6, which is 201.7 rounded to 202. An empty record shows
  // zeros and divides nothing.
  EXPECT_EQ(FormatExploreRecordLine({2, 1, 0, 3, 980, 1210}),
            J("  2. 1. 0. 3　単 33% 連 50% 複 50% 単期 163円 複期 202円"));
  EXPECT_EQ(FormatExploreRecordLine({}), J("  0. 0. 0. 0　単  0% 連  0% 複  0% 単期   0円 複期   0円"));
  // A count of 100 seconds keeps its last two digits; a mean above 9999 shows 9999.
  EXPECT_EQ(FormatExploreRecordLine({1, 100, 0, 0, 5000000, 0}).substr(0, 12), "  1.00. 0. 0");
  // 5000000 over a single run caps at 9999.
  EXPECT_NE(FormatExploreRecordLine({1, 0, 0, 0, 5000000, 0}).find(J("単期9999円")), std::string::npos);
}

TEST(ExploreStatistics, FiltersModesAndWhatCounts) {
  const HorsePaneData p = PaneOf({Entry("20231203", "01", "芝", 1600), Entry("20231105", "止", "ダ", 3600),
                                  Entry("20231001", "消", "芝", 2400), Entry("20230901", "02", "障", 3000),
                                  Entry("20230601", "05", "芝", 2500)});
  // The FilterOf arguments are course, surface and distance selections. The second argument to
  // ComputeExploreStatistics is the mode. The date sets the period when there are no runs.
  auto all = [&](int c, int s, int d) { return ComputeExploreStatistics(p, 1, FilterOf(c, s, d), "20240101").all; };
  // 平: turf and dirt, no jumps; 止 counts as other, 消 nowhere.
  EXPECT_EQ(all(0, 3, 0).substr(0, 4 + 12), J("全　") + "  1. 0. 0. 2");
  // 1600～3600m takes both ends.
  EXPECT_EQ(all(0, 0, 2).substr(4, 12), "  1. 1. 0. 2");
  EXPECT_EQ(all(1, 0, 0).substr(4, 12), "  1. 1. 0. 2");  // 東京
  // 距 mode: 2400-2499 and 2500-2999 are two bands.
  const ExploreStatistics d = ComputeExploreStatistics(p, 3, FilterOf(0, 0, 0), "20240101");
  EXPECT_EQ(d.lines[7].substr(0, 4 + 12), "24m-  0. 0. 0. 0");
  EXPECT_EQ(d.lines[8].substr(0, 4 + 12), "25m-  0. 0. 0. 1");
  // The period spans the oldest to the newest run date. With no runs, both ends are the given
  // date.
  EXPECT_EQ(ComputeExploreStatistics(p, 1, FilterOf(0, 0, 0), "20240101").period,
            J("2023年06月01日～2023年12月03日"));
  EXPECT_EQ(ComputeExploreStatistics(PaneOf({}), 1, FilterOf(0, 0, 0), "20240101").period,
            J("2024年01月01日～2024年01月01日"));
  // The first run is counted under 初出 only, never under 休明.
  HorsePaneData q = PaneOf({Entry("20231203", "01"), Entry("20230601", "03")});
  q.runs[0].restWeeks = 900;
  q.runs[1].restWeeks = 901;
  const ExploreStatistics rest = ComputeExploreStatistics(q, 4, FilterOf(0, 0, 0), "20240101");
  EXPECT_EQ(rest.lines[8].substr(0, 4 + 12), J("休明") + "  1. 0. 0. 0");
  EXPECT_EQ(rest.lines[9].substr(0, 4 + 12), J("初出") + "  0. 0. 1. 0");
  const ExploreStatistics normal = ComputeExploreStatistics(q, 1, FilterOf(0, 0, 0), "20240101");
  EXPECT_EQ(normal.lines[8].substr(0, 4 + 12), J("休明") + "  1. 0. 0. 0");
}

TEST(ExploreCareer, StylesDirectionsAndRates) {
  const struct {
    // The style depends on both corners: third corner 4 with fourth corner 2 gives style 2, but
    // with fourth corner 3 it gives style 3. A zero at either corner gives 0.
    int third, fourth, style;
  } styles[] = {{1, 1, 1}, {3, 5, 2}, {4, 2, 2}, {4, 3, 3}, {8, 4, 3}, {8, 5, 4}, {12, 6, 4}, {12, 7, 5}, {0, 3, 0}, {19, 3, 0}, {5, 0, 0}};
  for (const auto& s : styles) {
    SCOPED_TRACE(std::to_string(s.third) + "," + std::to_string(s.fourth));
    EXPECT_EQ(StyleOfCorners(s.third, s.fourth), s.style);
  }
  std::vector<HorseRun> runs;
  const char* finishes[] = {"01", "01", "01", "02", "05", "07", "止", "04"};
  const char* tracks[] = {"17", "24", "11", "23", "10", "29", "51", "25"};
  for (int i = 0; i < 8; ++i) {
    HorseRun r = Entry(("2023" + std::string(i < 9 ? "0" : "") + std::to_string(9 - i) + "01").c_str(), finishes[i]);
    r.trackCode = tracks[i];
    // Corners 4 then 3 give style 3, shown in styles[2]. All 8 runs count there, and the 3 wins
    // plus 1 second give the top-two count of 4.
    r.corners = "    0403";
    runs.push_back(r);
  }
  // The dirt win on 稍 counts as good going, and the dirt second on 不 counts as heavy.
  runs[1].surface = J("ダ");
  runs[1].going = J("稍");
  runs[3].surface = J("ダ");
  runs[3].going = J("不");
  const CareerRecords c = CareerRecordsOf(PaneOf(runs));
  // 3 wins, 1 second, no thirds, and 4 others: 05, 07, 止 and 04. The top-two rate is 4/8, which is
  // 50.0%.
  EXPECT_EQ(c.all, J("全") + " 3. 1. 0. 4");
  EXPECT_EQ(c.rate, J("連対率 50.0%"));
  EXPECT_EQ(c.career, J("８戦３勝"));
  EXPECT_EQ(c.right, J("右回") + " 2. 0. 0. 0");  // 17 and 24
  EXPECT_EQ(c.left, J("左回") + " 1. 1. 0. 0");   // 11 and 23; 10, 25, 29 and jumps in neither
  EXPECT_EQ(c.dirtGood, J("ダ良") + " 1. 0. 0. 0");
  EXPECT_EQ(c.dirtHeavy, J("ダ重") + " 0. 1. 0. 0");
  EXPECT_EQ(c.styles[2], J("好位") + " 8");       // 4th at the third corner, 3rd at the fourth
  EXPECT_EQ(c.stylesTopTwo[2], J("好位") + " 4");
  // Monthly runs are in no interval line; 止 may be the previous run.
  EXPECT_EQ(c.intervals[4], J("中４週") + " 0. 0. 0. 0");
  const CareerRecords none = CareerRecordsOf(PaneOf({}));
  EXPECT_EQ(none.all, J("全") + " 0. 0. 0. 0");
  // With no runs the rate reads "0%" without a decimal.
  EXPECT_EQ(none.rate, J("連対率 0%"));
  EXPECT_EQ(none.career, J("０戦０勝"));
}

TEST(ExploreCareer, IntervalLines) {
  const HorsePaneData p = PaneOf({Entry("20231210", "01"), Entry("20231203", "02"), Entry("20231112", "止"),
                                  Entry("20231022", "消"), Entry("20231001", "03")});
  const CareerRecords c = CareerRecordsOf(p);
  // Each run is credited to the gap before it. The 12/10 win follows 12/03 after 7 days, which is
  // 連闘. The 12/03 second follows 11/12 after 21 days, which is 中２週.
  EXPECT_EQ(c.intervals[0], J("連闘 ") + " 1. 0. 0. 0");
  EXPECT_EQ(c.intervals[2], J("中２週") + " 0. 1. 0. 0");
  EXPECT_EQ(c.intervals[5], J("中５週") + " 0. 0. 0. 1");  // 止 after six weeks' rest, the 消 passed over
}

}  // namespace
}  // namespace zk::test
