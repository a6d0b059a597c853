#include "card/running_styles.h"

#include <gtest/gtest.h>

#include <string>

#include "card/card_state.h"
#include "card/prediction_services.h"
#include "card_fixture.h"
#include "platform/text/cp932.h"

namespace zk::test {
namespace {

TEST(RunningStyleFromCorners, ByCornerPositionsAndFieldSize) {
  struct Case {
    const char* corners;
    const char* field;
    const char* style;
  };
  const Case cases[] = {
      {" 1 1 3 3", "12", "逃"},  // first at the first two corners
      {" 3 1 1 2", "12", "逃"},
      {"     1 1", "12", "逃"},  // only the third and fourth corners, first at both
      {" 2 2 3 3", "12", "先"},
      {" 2 2 4 4", "12", "好"},  // 12 runners: bucket 6
      {" 2 2 5 5", "12", "差"},
      {" 2 2 6 6", "12", "差"},
      {" 2 2 7 7", "12", "追"},
      {" 2 2 3 3", " 6", "差"},  // 6 runners: bucket 4
      {" 2 2 5 5", " 6", "追"},
      {" 2 2 4 4", " 8", "差"},  // 8 runners: bucket 5
      {" 2 2 6 6", " 8", "追"},
      {" 2 2 5 5", "18", "好"},  // 18 runners: bucket 7
      {" 2 2 6 6", "18", "差"},
      {" 2 2 8 8", "18", "追"},
      {" 2 2 3  ", "12", ""},    // did not pass the fourth corner
      {" 1 1 1 1", "00", ""},    // no field size
      {" 1 1 1 1", "  ", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.corners) + " of " + k.field);
    EXPECT_EQ(RunningStyleFromCorners(k.corners, k.field), J(k.style));
  }
}

TEST(VoteStyle, CountsOfTheCountedRuns) {
  struct Case {
    int lead, front, mid, behind, farBack;
    const char* style;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, "好"}, {1, 0, 0, 0, 0, "逃"}, {1, 1, 0, 0, 0, "逃"}, {1, 1, 1, 0, 0, "先"},
      {0, 1, 0, 0, 0, "先"}, {0, 1, 1, 0, 0, "好"}, {0, 0, 1, 1, 0, "差"}, {0, 0, 0, 1, 1, "追"}, {0, 0, 0, 2, 1, "差"},
      {0, 0, 0, 0, 2, "追"}, {0, 0, 1, 0, 1, "追"}, {0, 1, 1, 1, 0, "好"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.lead << k.front << k.mid << k.behind << k.farBack);
    EXPECT_EQ(VoteStyle(k.lead, k.front, k.mid, k.behind, k.farBack), J(k.style));
  }
}

class CardStylesTest : public CardStoreTest {
 protected:
  // A present past run of row on surface, arriving arrival, with the third and fourth corner
  // position c in a field of 12.
  void Run(int row, int slot, const char* surface, const char* arrival, int c) {
    Card.PastRunCourseNames[row][slot] = J("東京");
    Card.PastRunSurfaces[row][slot] = J(surface);
    Card.PastRunArrivals[row][slot] = arrival;
    const std::string pos = (c < 10 ? " " : "") + std::to_string(c);
    Card.PastRunCorners[row][slot] = " 5 5" + pos + pos;
    Card.PastRunFieldSizes[row][slot] = "12";
  }
  void Runner(int row, const char* base) {
    Card.RunnerCount = std::max(Card.RunnerCount, row);
    Card.RunnerEntryIndex[row] = row;
    Card.RunnerBaseStyles[row] = J(base);
  }
};

TEST_F(CardStylesTest, TheCardsStyleVotesOverRecentTopThreeRunsOnTheSurface) {
  Card.RaceSurface = J("芝");
  Card.RaceDistance = 1600;

  Runner(1, "好");  // the first three top-three turf runs vote 先, 先, 差; later runs are not looked at
  Run(1, 1, "ダ", "01", 6);
  Run(1, 2, "芝", "02", 3);
  Run(1, 3, "芝", "03", 2);
  Run(1, 4, "芝", "01", 6);
  Run(1, 5, "芝", "01", 7);

  Runner(2, "逃");  // a leader stays a leader
  Run(2, 1, "芝", "01", 7);

  Runner(3, "差");  // the top-three runs are disregarded: any placing on the surface counts
  Run(3, 1, "芝", "01", 2);
  Run(3, 2, "芝", "09", 3);
  Card.DisregardFlags[3][1] = true;

  Runner(4, "好");  // no turf run at all: the base style
  Run(4, 1, "ダ", "01", 2);

  Runner(5, "先");  // scratched: keeps its style, not counted
  Run(5, 1, "芝", "01", 3);
  Card.ScratchCode[5] = 2;

  ComputeRunnerStyles();
  EXPECT_EQ(Card.RunnerStyles[1], J("先"));
  EXPECT_EQ(Card.RunnerStyles[2], J("逃"));
  EXPECT_EQ(Card.RunnerStyles[3], J("先"));
  EXPECT_EQ(Card.RunnerStyles[4], J("好"));
  EXPECT_EQ(Card.RunnerStyles[5], J("先"));
  EXPECT_EQ(Card.StyleCountLead, 1);
  EXPECT_EQ(Card.StyleCountFront, 2);
  EXPECT_EQ(Card.StyleCountMid, 1);
  EXPECT_EQ(Card.RaceDistanceLow, 1300);
  EXPECT_EQ(Card.RaceDistanceHigh, 2600);

  // Front-running experience in any present run the card's style does not show.
  EXPECT_EQ(Card.RunnerFrontExperience[1], J("　"));
  EXPECT_EQ(Card.RunnerFrontExperience[2], J("　"));
  EXPECT_EQ(Card.RunnerFrontExperience[3], J("　"));  // its style is 先 itself
  EXPECT_EQ(Card.RunnerFrontExperience[4], J("先"));

  RateStyleFit();
  const std::uint8_t fits[] = {0, 2, 2, 2, 1, 2};
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(Card.RunnerStyleFit[row], fits[row]) << row;
}

TEST_F(CardStylesTest, LeadExperienceWinsOverFrontExperience) {
  Card.RaceSurface = J("芝");
  Runner(1, "差");
  Run(1, 1, "芝", "05", 8);
  Run(1, 2, "芝", "05", 8);
  Run(1, 3, "芝", "05", 2);
  Run(1, 4, "芝", "05", 1);  // led once
  ComputeRunnerStyles();
  EXPECT_EQ(Card.RunnerStyles[1], J("追"));  // no top-three run: any placing votes 追, 追, 先
  EXPECT_EQ(Card.RunnerFrontExperience[1], J("逃"));
}

TEST_F(CardStylesTest, BaseStyleOverTheFirstThreeRunsOfAnySurface) {
  Run(1, 1, "ダ", "09", 1);
  Card.PastRunCorners[1][1] = " 1 1 1 1";
  Run(1, 3, "芝", "09", 9);
  Card.PastRunCorners[1][4] = " 3 3 3  ";  // no style: not counted
  Card.PastRunCourseNames[1][4] = J("東京");
  Card.PastRunFieldSizes[1][4] = "12";
  Run(1, 5, "芝", "09", 8);
  EXPECT_EQ(StyleFromRecentRuns(1), J("追"));  // 逃, 追, 追
  EXPECT_EQ(StyleFromRecentRuns(2), J("好"));  // no runs
}

TEST_F(CardStylesTest, DistanceBands) {
  struct Case {
    int distance, low, high;
  };
  const Case cases[] = {{0, 1, 1400},       {999, 1, 1400},     {1000, 700, 1400},  {1200, 900, 1600},
                        {1599, 1200, 2100}, {1600, 1300, 2600}, {2000, 1600, 2600}, {2400, 1800, 5000},
                        {3600, 2000, 5000}, {5000, 2000, 5000}, {5200, 0, 0},       {-1, 0, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.distance);
    Card.RaceDistance = k.distance;
    SetDistanceBand();
    EXPECT_EQ(Card.RaceDistanceLow, k.low);
    EXPECT_EQ(Card.RaceDistanceHigh, k.high);
    EXPECT_EQ(Card.DistanceWindowLow, k.low - 200);
    EXPECT_EQ(Card.DistanceWindowHigh, k.high + 200);
  }
}

TEST_F(CardStylesTest, PaceVerdictBuildsTheForecastThroughTheEngine) {
  EXPECT_EQ(JudgePaceVerdict(), J("展開不問"));  // no engine yet: nothing else happens
  int forecasts = 0;
  PredictionHooks.ForecastPace = [&] { ++forecasts; };
  EXPECT_EQ(JudgePaceVerdict(), J("展開不問"));
  EXPECT_EQ(forecasts, 1);
}

TEST_F(CardStylesTest, EngineEntryPointsBeforeAndAfterTheEngineFillsThem) {
  EXPECT_FALSE(ComputeIndices());
  EXPECT_EQ(RaceConfidenceMark(), "    ");
  LoadUserPrediction(2, 1);
  FillDayPredictionRow(3, 12);

  int venue = 0, going = 0, course = 0, row = 0;
  PredictionHooks.ComputeIndices = [] { return true; };
  PredictionHooks.RaceConfidenceMark = [] { return J("◎"); };
  PredictionHooks.LoadUserPrediction = [&](int v, int g) { venue = v, going = g; };
  PredictionHooks.FillDayPredictionRow = [&](int c, int r) { course = c, row = r; };
  EXPECT_TRUE(ComputeIndices());
  EXPECT_EQ(RaceConfidenceMark(), J("◎"));
  LoadUserPrediction(2, 1);
  FillDayPredictionRow(3, 12);
  EXPECT_EQ(venue, 2);
  EXPECT_EQ(going, 1);
  EXPECT_EQ(course, 3);
  EXPECT_EQ(row, 12);
}

TEST(PaceClasses, FromTheFirstAndLastSixHundredMetres) {
  struct Case {
    int first, second;
    const char* text;
  };
  const Case cases[] = {{350, 350, "Ｍ"},  {351, 350, "遅Ｍ"}, {357, 350, "遅Ｍ"}, {358, 350, "Ｓ"},
                        {373, 350, "Ｓ"},  {374, 350, "超Ｓ"}, {343, 350, "Ｍ"},   {342, 350, "速Ｍ"},
                        {335, 350, "速Ｍ"}, {334, 350, "Ｈ"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.first << "/" << k.second);
    EXPECT_EQ(PaceClassText(k.first, k.second), J(k.text));
  }
}

TEST(PaceClasses, RacePaceFromLaps) {
  auto laps = [](std::string text) {
    text.resize(75, '0');
    return text;
  };
  // 1200 m: six laps; 34.0 then 35.6.
  EXPECT_EQ(RacePaceClassText(1200, laps("120110110120118118")), J("Ｈ"));
  // 1700 m: nine laps, the first of 100 m: the first 600 m take half of lap 4.
  const std::string odd = laps("070110120124118118120119118");
  EXPECT_EQ(FirstThreeFurlongs(1700, odd), 70 + 110 + 120 + 62);
  EXPECT_EQ(LastThreeFurlongs(1700, odd), 120 + 119 + 118);
  // 1150 m: a first lap of 150 m takes a quarter of lap 4, rounded half up (12.2 / 4 = 3.05).
  EXPECT_EQ(FirstThreeFurlongs(1150, laps("090110120122")), 90 + 110 + 120 + 31);
  EXPECT_EQ(RacePaceClassText(1200, laps("")), J("不明"));
  // A distance too short for three laps reads no lap before the first.
  EXPECT_EQ(LastThreeFurlongs(200, laps("120")), 120);
}

}  // namespace
}  // namespace zk::test
