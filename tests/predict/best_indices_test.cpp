/*
 * Tests ComputeBestIndices and RankValues on hand-built cards. Each test gives runners runs
 * through HandCard, computes the indices, and reads per-runner values, ranks and orders back
 * through V, Rank, Order and AtPosition. The cases cover which runs count: the distance window,
 * the surface, disregarded runs and faded finishes. They also cover the 500 used when no run
 * counts, half-up rounding of averages, tie breaking and scratched runners.
 */
#include "predict/best_indices.h"

#include <gtest/gtest.h>

#include "predict/engine_fixture.h"

namespace zk {
namespace {

using test::HandCard;
using test::RunSpec;

TEST(BestIndices, ClosingPairsAndAverages) {
  struct Case {
    const char* what;
    std::initializer_list<RunSpec> runs;
    int best, second, average;
  };
  // With one counted run, the second and the average copy the best. A run that faded counts as
  // 500, so the average is (560+500)/2 = 530. A 7th from 9th at the last corner is not counted at
  // all. 520 and 479 average 499.5, which rounds to 500 and comes out 501.
  const Case cases[] = {
      {"one run", {{.closing = 560}}, 560, 560, 560},
      {"a later run that faded, 11th", {{.closing = 560}, {.arrival = "11"}}, 560, 500, 530},
      {"7th from 5th at the last corner", {{.closing = 560}, {.arrival = "07", .corners = " 5 5 5 5"}}, 560, 500, 530},
      {"7th from 9th", {{.closing = 560}, {.arrival = "07", .corners = " 9 9 9 9"}}, 560, 560, 560},
      {"a fade, then a counted run below it", {{.closing = 560}, {.arrival = "12"}, {.closing = 480}}, 560, 480, 520},
      {"an average of 500 is stored 501", {{.closing = 520}, {.closing = 479}}, 520, 479, 501},
      {"outside the window", {{.closing = 560, .distance = 2000}}, 500, 500, 500},
      {"another surface", {{.closing = 560, .surface = "ダ"}}, 500, 500, 500},
      {"no run", {}, 500, 500, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandCard h(2);
    h.Runs(1, c.runs);
    // Index [0] of every vector is runner 1, the only runner given runs here.
    const BestIndices b = ComputeBestIndices(h.card, h.runs);
    EXPECT_EQ(b.V(Best::ClosingBest)[0], c.best);
    EXPECT_EQ(b.V(Best::ClosingSecond)[0], c.second);
    EXPECT_EQ(b.V(Best::CardClosing)[0], c.average);
  }
}

TEST(BestIndices, SpeedAverageRoundsHalfUp) {
  HandCard h(1);
  h.Runs(1, {{.speed = 513}, {.speed = 500}, {.speed = 490, .distance = 2400}});
  const BestIndices b = ComputeBestIndices(h.card, h.runs);
  EXPECT_EQ(b.V(Best::BestSpeed)[0], 513);
  EXPECT_EQ(b.V(Best::SecondBestSpeed)[0], 500);
  EXPECT_EQ(b.V(Best::CardSpeed)[0], 507);      // Trunc(506.5 + 0.5)
  EXPECT_EQ(b.V(Best::SpeedFallback)[0], 507);  // the 2400 m run counts only here, and is third
  // The last-run value is the first listed run's speed, 513.
  EXPECT_EQ(b.V(Best::LastRunSpeed)[0], 513);
}

TEST(BestIndices, DisregardedRunsCountOnlyForTheAllRunsBests) {
  HandCard h(1);
  h.Runs(1, {{.speed = 640, .closing = 600, .early = 700, .disregarded = true},
             {.speed = 520, .closing = 550, .early = 600}});
  const BestIndices b = ComputeBestIndices(h.card, h.runs);
  EXPECT_EQ(b.V(Best::ClosingBest)[0], 550);
  EXPECT_EQ(b.V(Best::AllClosingBest)[0], 600);
  EXPECT_EQ(b.V(Best::AllClosingSecond)[0], 550);
  // The head-to-head value averages both runs, disregarded one included: (600+550)/2 = 575.
  EXPECT_EQ(b.V(Best::HeadToHead)[0], 575);
  EXPECT_EQ(b.V(Best::CardSpeed)[0], 520);
  EXPECT_EQ(b.V(Best::SpeedFallback)[0], 520);
  EXPECT_EQ(b.V(Best::CardEarly)[0], 600);
  // The early fallback also counts the disregarded run, (700+600)/2 = 650, while the card early
  // value keeps only 600.
  EXPECT_EQ(b.V(Best::EarlyFallback)[0], 650);
  // The latest run is disregarded, so its closing falls to 500 and its speed to 0.
  EXPECT_EQ(b.V(Best::LastRunClosing)[0], 500);
  EXPECT_EQ(b.V(Best::LastRunSpeed)[0], 0);
}

TEST(BestIndices, RanksShareTheBestPlaceAndScratchedRunnersRankLast) {
  std::array<int, kEngineRunners> scratch{};
  RunnerValues values{600, 550, 550, 500, 700};
  scratch[4] = 1;
  // Higher values rank first. The two 550s share place 2, and the next value takes place 4. The
  // scratched 700 still ranks last.
  const RunnerValues ranks = RankValues(values, scratch, 5);
  EXPECT_EQ((std::vector<int>(ranks.begin(), ranks.begin() + 5)), (std::vector<int>{1, 2, 2, 4, 5}));
}

TEST(BestIndices, OrderBreaksTiesDownTheChain) {
  // Runners 1, 2 and 3 share the speed index 550; 2 has the better best, 3 and 1 share it
  // too but 3 has the better second; 4 is scratched.
  HandCard h(4);
  h.Runs(1, {{.speed = 560}, {.speed = 540}});
  h.Runs(2, {{.speed = 570}, {.speed = 530}});
  h.Runs(3, {{.speed = 541}, {.speed = 560}});
  h.Runs(4, {{.speed = 700}, {.speed = 700}});
  h.card.runners[3].scratch = 1;
  const BestIndices b = ComputeBestIndices(h.card, h.runs);
  // Runner 3 averages (541+560)/2 = 550.5, stored as 551, so it leads. Runners 1 and 2 tie at 550,
  // and 2 goes first on its best of 570 against 560. Scratched runner 4 comes last despite 700.
  EXPECT_EQ(b.V(Best::CardSpeed)[0], 550);
  EXPECT_EQ(b.V(Best::CardSpeed)[2], 551);
  const RunnerValues& order = b.Order(Best::CardSpeed);
  EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 4)), (std::vector<int>{3, 2, 1, 4}));
  EXPECT_EQ(b.Rank(Best::CardSpeed)[3], 4);
  // Place 2 belongs to runner 2, whose value is 550.
  EXPECT_EQ(b.AtPosition(Best::CardSpeed, 2), 550);
}

TEST(BestIndices, PowerIndexAndBestRun) {
  HandCard h(18);
  // Runner 1 leads both components; its best run is the one behind the speed component.
  h.Runs(1, {{.speed = 580, .closing = 600, .mark = "Ａ", .bodyWeight = "470"},
             {.speed = 600, .closing = 590, .mark = "Ａ", .bodyWeight = "476"}});
  h.Runs(2, {{.closing = 580, .mark = "Ａ"}});  // third on closing, no speed
  h.Runs(3, {{.closing = 590, .mark = "Ａ"}});
  h.Runs(4, {{.speed = 590, .closing = 700, .distance = 1900}});  // outside the window: no power
  const BestIndices b = ComputeBestIndices(h.card, h.runs);
  EXPECT_EQ(b.V(Best::Power)[0], 535);
  EXPECT_EQ(b.V(Best::Power)[1], 2 * 18 + 501 - 3 - 18);
  EXPECT_EQ(b.V(Best::Power)[2], 517);
  EXPECT_EQ(b.V(Best::Power)[3], 500);
  // Runner 4's only run lies outside the window, so it gets 500 and ranks last of 18.
  EXPECT_EQ(b.Rank(Best::Power)[3], 18);
  EXPECT_EQ(b.Rank(Best::Power)[1], 3);
  // Runner 1's best run is its second run, the one with speed 600 and body weight 476.
  EXPECT_EQ(b.V(Best::BestRunNumber)[0], 2);
  EXPECT_EQ(b.V(Best::BestRunBodyWeight)[0], 476);
  // Without power or windowed runs: the best run over all runs.
  EXPECT_EQ(b.V(Best::BestRunNumber)[3], 1);
  // Runner 5 has no runs, so it has no best run and gets 0.
  EXPECT_EQ(b.V(Best::BestRunNumber)[4], 0);
}

}  // namespace
}  // namespace zk
