#include "predict/run_ratings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/run_fields.h"
#include "platform/text/cp932.h"
#include "predict/engine_card.h"

namespace zk {
namespace {

TEST(RunRatings, EarlyPaceAndCollectorRating) {
  struct Case {
    int time, last, distance, early, rating;
  };
  // 1:10.0 with 35.0 over 1200 m: v = 2 × (350 × 10000 div 600) = 11666, fifth digit 6 → 11676,
  // w = 1167; k = trunc(350 × 10 × 12 × 1.3 / 100 + 0.5) = 546; r = (3501 + 3500 − 546) div 2
  // = 3227; rating = trunc(322.7 + 0.5) = 323.
  const Case cases[] = {
      {700, 350, 1200, 1167, 323},
      {700, 345, 1200, 1183, 323},
      {710, 350, 1200, 1200, 328},   // v = 12000: fifth digit 0, nothing added
      {820, 360, 1400, 1150, 320},
      {700, 0, 1200, 2333, 999},     // no last 600 m: not rated
      {700, 999, 1200, 0, 999},      // "999" is the record's "no last 600 m", never a time
      {570, 999, 1000, 0, 999},
      {0, 350, 1200, 0, 999},        // no finishing time (a non-starter)
      {332, 330, 1000, 100, 159},    // v = 100: fewer than four digits, all of them
      {2331, 330, 1000, 1000, 294},  // v = 100050: fifth digit 5 → 100060
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(EarlyPaceValue(c.time, c.last, c.distance), c.early);
    EXPECT_EQ(CollectorRunRating(c.time, c.last, c.distance), c.rating);
  }
  // Nothing runs before the last 600 m of a 600 m race.
  EXPECT_EQ(EarlyPaceValue(360, 350, 600), 0);
}

TEST(RunRatings, TimeRatingByDistanceAndSurface) {
  struct Case {
    const char* time;
    int last;
    const char* surface;
    int distance;
    const char* early;
    const char* style;
    int rating;
  };
  const Case cases[] = {
      // Under 1300 m only the time counts: p = 3500, k = trunc(3500 × 7.8 / 100 + 0.5) = 273.
      {"1100", 0, "芝", 1200, "", "", 3230},
      {"1170", 0, "ダ", 1200, "1400", "追", 3550},  // early pace and style ignored
      // From 1300 m: e = 3 × 1180, n = 13, k = trunc(3450 × 13 × 1.3 / 100 + 0.5) = 583,
      // r = (3540 + 3450 − 583) div 2 = 3203 → 320, × 10, + 15 for 差.
      {"1176", 345, "芝", 1300, "1180", "差", 3215},
      {"2045", 372, "ダ", 2000, "1220", "先", 3265},  // dirt: n capped at 18
      {"2290", 350, "芝", 2400, "1260", "逃", 3140},  // turf: n capped at 22 …
      {"2290", 350, "芝", 2200, "1260", "逃", 3140},  // … so 2200 m rates the same
      {"3200", 380, "障", 3000, "1300", "追", 3430},
      {"1100", 0, "芝", 0, "", "", 0},  // unknown distance: no rating
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.time) + " " + std::to_string(c.distance));
    EXPECT_EQ(ComputeRunTimeRating(c.time, c.last, J(c.surface), c.distance, c.early, J(c.style)), c.rating);
  }
}

TEST(RunRatings, ClosingMeasure) {
  struct Case {
    int time, last, distance;
    const char* surface;
    int measure;
  };
  const Case cases[] = {
      {1345, 345, 1600, "芝", 480},   // x = 600 × 10 / 1000 = 6.0, m = 8
      {1220, 345, 1400, "芝", 356},   // m = 6: x = (820 − 345) × 10 / 800 = 5.9375
      {2010, 360, 2000, "ダ", 729},   // m = 12: x = (1210 − 360) × 10 / 1400
      {2410, 360, 2400, "芝", 833},   // m stays 12: x = 1250 × 10 / 1800
      {3200, 380, 3000, "障", 694},   // jump: x = (2000 − 380) × 10 / (3000 − 200)
      {1100, 345, 1200, "芝", 0},     // under 1400 m
      {1345, 999, 1600, "芝", 0},     // last 600 m unknown
      {0, 345, 1600, "芝", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(ComputeClosingMeasure(c.time, c.last, c.distance, J(c.surface)), c.measure);
  }
}

EnginePastRun PastRun(const char* key, int distance, const char* time, const char* last, const char* early) {
  EnginePastRun r;
  r.courseName = J("東京");
  r.courseCode = "05";
  r.raceKey = key;
  r.surface = J("芝");
  r.trackCode = "11";
  r.going = J("良");
  r.distance = distance;
  r.time = time;
  r.last600 = last;
  r.earlyPace = early;
  r.style = J("逃");
  return r;
}

TEST(RunRatings, SpeedIndicesOfTheCard) {
  EngineCard card;
  card.runnerCount = 2;
  card.runners[0].runs[0] = PastRun("2024050505010111", 1600, "1345", "345", "1180");
  card.runners[0].runs[1] = PastRun("2024040405010101", 1600, "1345", "345", "1180");  // no base time
  card.runners[0].runs[2] = PastRun("2024030305010101", 1600, "1345", "", "1180");     // no last 600 m
  card.runners[1].runs[0] = PastRun("2024050505010111", 1600, "1345", "345", "1900");  // far too slow
  card.runners[1].runs[1] = PastRun("2024050505010111", 0, "1345", "345", "1180");     // distance unknown
  card.runners[1].runs[2] = PastRun("2024050505010111", 1600, "1345", "345", "0100");  // far too fast
  std::vector<std::string> asked;
  RunIndices out;
  ComputeRunIndices(
      card,
      [&](std::string_view key, std::string_view, std::string_view, std::string_view) {
        asked.emplace_back(key);
        return key.substr(0, 8) == "20240505" ? 3300 : 0;
      },
      out);
  // Rating of 1345/345 over 1600 m from the front: e = 3540, k = trunc(3450 × 16 × 1.3 / 100 +
  // 0.5) = 718, r = 3136 → 314 → 3140; speed 3300 − 3140 + 500 = 660; early 3300 − 3540 + 500.
  EXPECT_EQ(out.speed[0][0], 660);
  EXPECT_EQ(out.early[0][0], 260);
  EXPECT_EQ(out.speed[0][1], 0);
  EXPECT_EQ(out.early[0][1], 0);
  EXPECT_EQ(out.speed[0][2], 0);
  // Clamped to 10..990: rating 4220 and early 5700 against 3300; rating 1520 and early 300.
  EXPECT_EQ(out.speed[1][0], 10);
  EXPECT_EQ(out.early[1][0], 10);
  EXPECT_EQ(out.speed[1][1], 0);
  EXPECT_EQ(out.early[1][1], 0);
  EXPECT_EQ(out.speed[1][2], 990);
  EXPECT_EQ(out.early[1][2], 990);
  // The run without a last 600 m and the one of unknown distance never asked for a base time.
  EXPECT_EQ(asked.size(), 4u);
}

// A stored run's speed index is the engine's index of the same run on a card, for the same
// base time and style; it is clamped to 10..990 and needs a last 600 m and a base time.
TEST(RunRatings, RunSpeedIndexIsTheEnginesIndexOfTheRun) {
  struct Case {
    const char* time;
    int last;
    const char* surface;
    int distance;
    const char* style;
    int base;
  };
  const Case cases[] = {{"1345", 345, "芝", 1600, "差", 3300}, {"2045", 372, "ダ", 2000, "先", 3200},
                        {"1100", 350, "芝", 1200, "", 3250},   {"3200", 380, "障", 3000, "追", 3400},
                        {"0360", 350, "芝", 600, "逃", 3300}};  // no early section: no pace figure
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EngineCard card;
    card.runnerCount = 1;
    EnginePastRun& run = card.runners[0].runs[0];
    run.courseName = J("東京");
    run.raceKey = "2024060105020101";
    run.surface = J(c.surface);
    run.distance = c.distance;
    run.time = c.time;
    run.last600 = std::to_string(c.last);
    run.earlyPace = EarlyPace(c.time, c.last, c.distance, run.surface == J("障"));
    run.style = J(c.style);
    RunIndices engine;
    ComputeRunIndices(card, [&](auto, auto, auto, auto) { return c.base; }, engine);
    EXPECT_EQ(RunSpeedIndex(c.time, c.last, J(c.surface), c.distance, J(c.style), c.base), engine.speed[0][0]);
  }
  EXPECT_EQ(RunSpeedIndex("1345", 345, J("芝"), 1600, J("差"), 99999), 990);
  EXPECT_EQ(RunSpeedIndex("1345", 345, J("芝"), 1600, J("差"), 1), 10);
  EXPECT_EQ(RunSpeedIndex("1345", 0, J("芝"), 1600, J("差"), 3300), 0);
  EXPECT_EQ(RunSpeedIndex("1345", 345, J("芝"), 1600, J("差"), 0), 0);
}

}  // namespace
}  // namespace zk
