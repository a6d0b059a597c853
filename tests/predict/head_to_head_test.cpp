#include "predict/head_to_head.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"
#include "predict/engine_fixture.h"

namespace zk {
namespace {

RunnerValues Ranks(std::initializer_list<int> ranks) {
  RunnerValues r{};
  int i = 0;
  for (int v : ranks) r[i++] = v;
  return r;
}

TEST(HeadToHead, Scores) {
  {
    // No comparison at all: exactly 500.
    PairTable pairs;
    EXPECT_EQ(HeadToHeadScore(pairs, 10, Ranks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 2), 500);
  }
  {
    // n = 10: beat the runner ranked 1 twice more than lost (4 × 10), lost once more than
    // won against the runner ranked 10 (10): 530, stored 531.
    PairTable pairs;
    pairs.wins[4][0] = 3;
    pairs.losses[4][0] = 1;
    pairs.wins[4][9] = 1;
    pairs.losses[4][9] = 2;
    EXPECT_EQ(HeadToHeadScore(pairs, 10, Ranks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 4), 531);
  }
  {
    // n = 12: three wins and three losses against the runner ranked 4, own rank 7:
    // favourable weight 12 − (7 + 4) div 2 + 1 = 8, so 508, stored 509.
    PairTable pairs;
    pairs.wins[6][3] = pairs.losses[6][3] = 3;
    EXPECT_EQ(HeadToHeadScore(pairs, 12, Ranks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 6), 509);
  }
  {
    // A favourable comparison that only balances an unfavourable one: 500, stored 501;
    // a loss alone falls below 500.
    PairTable pairs;
    pairs.wins[0][2] = 1;  // beat the runner ranked 3 of 4 once: 2 × (4 − 3 + 1) = 4
    pairs.losses[0][1] = 2;  // lost twice to the runner ranked 2: 2 × 2 = 4
    EXPECT_EQ(HeadToHeadScore(pairs, 4, Ranks({1, 2, 3, 4}), 0), 501);
    pairs.wins[0][2] = 0;
    EXPECT_EQ(HeadToHeadScore(pairs, 4, Ranks({1, 2, 3, 4}), 0), 496);
  }
}

TEST(HeadToHead, WinsRankSharesTheBestPlace) {
  PairTable pairs;
  pairs.wins[0][1] = 2;  // runner 1 ahead of 2 and 3
  pairs.wins[0][2] = 1;
  pairs.wins[1][2] = 1;  // runner 2 ahead of 3; runner 4 ahead of 3
  pairs.wins[3][2] = 3;
  const RunnerValues ranks = RankHeadToHeadWins(pairs, 4);
  EXPECT_EQ((std::vector<int>(ranks.begin(), ranks.begin() + 4)), (std::vector<int>{1, 2, 4, 2}));
}

EnginePastRun Won(int distance, const char* corners, const char* racePace) {
  EnginePastRun r;
  r.courseName = J("東京");
  r.courseCode = "05";
  r.surface = J("芝");
  r.going = J("良");
  r.distance = distance;
  r.arrival = "01";
  r.margin = "0.1";
  r.corners = corners;
  r.racePace = J(racePace);
  r.fieldSize = "16";
  r.classText = J("ＯＰ");
  r.kindCode = "13";
  r.symbolCode = "000";
  return r;
}

TEST(HeadToHead, EvaluationLetters) {
  test::HandCard h(1);
  h.card.distanceLow = 1000;
  h.card.distanceHigh = 2000;
  h.card.classText = J("ＯＰ");
  h.card.kindCode = "13";
  h.card.symbolCode = "000";
  struct Case {
    const char* what;
    EnginePastRun run;
    const char* letter;
  };
  EnginePastRun third = Won(1200, " 8 8 8 8", "Ｍ");
  third.arrival = "03";
  EnginePastRun fastThird = third;
  fastThird.fastestLast600 = true;
  EnginePastRun heavy = Won(1200, " 8 8 8 8", "Ｍ");
  heavy.going = J("重");
  EnginePastRun small = Won(1200, " 8 8 8 8", "Ｍ");
  small.fieldSize = "08";
  EnginePastRun local = Won(1200, " 8 8 8 8", "Ｍ");
  local.courseCode = "30";
  EnginePastRun ownPace = Won(1600, " 2 2 2 2", "Ｈ");  // own pace read as 速Ｍ: no rule gives Ａ
  EnginePastRun ledFromHigh = Won(1600, " 2 2 2 2", "Ｈ");
  ledFromHigh.ownPace = J("Ｈ");
  const Case cases[] = {
      {"1200 m winner from 8th", Won(1200, " 8 8 8 8", "Ｍ"), "Ａ"},
      {"the same on 1100 m", Won(1100, " 8 8 8 8", "Ｍ"), "Ｂ"},
      {"the same at high pace", Won(1200, " 8 8 8 8", "Ｈ"), "Ｃ"},
      {"third without the fastest finish", third, "Ｃ"},
      {"third with it", fastThird, "Ａ"},
      {"on heavy going", heavy, "Ｂ"},
      {"eight starters", small, "Ｂ"},
      {"at a local course", local, "Ｂ"},
      {"1600 m from 6th in a slow race", Won(1600, " 6 6 6 6", "Ｓ"), "Ａ"},
      {"1600 m from 5th in a slow race", Won(1600, " 4 4 4 4", "Ｓ"), "Ｃ"},
      {"own pace taken a step slower", ownPace, "Ｃ"},
      {"led at a high own pace", ledFromHigh, "Ａ"},
      {"led at high pace, first at the third corner", Won(1600, " 6 6 1 1", "Ｈ"), "Ｂ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EvaluateRun(h.card, c.run), J(c.letter));
  }
}

TEST(HeadToHead, MonthKeys) {
  EnginePastRun run;
  run.courseName = J("京都");
  run.trackCode = "17";  // inner turf: 都
  run.surface = J("芝");
  run.going = J("良");
  run.date = "20081214";
  EXPECT_EQ(PastRunMonthKey(run), J("都") + "200812" + J("芝") + J("良"));
  EXPECT_EQ(PastRunMonthKey(run, 1), J("都") + "200901" + J("芝") + J("良"));
  run.date = "20090120";
  run.trackCode = "18";
  EXPECT_EQ(PastRunMonthKey(run, -2), J("京") + "200811" + J("芝") + J("良"));
  run.courseName = J("阪神");
  EXPECT_EQ(PastRunMonthKey(run, 2), J("神") + "200903" + J("芝") + J("良"));
  run.courseName = J("新潟");
  run.trackCode = "11";
  EXPECT_EQ(PastRunMonthKey(run, -1), J("潟") + "200812" + J("芝") + J("良"));
}

}  // namespace
}  // namespace zk
