/*
 * Checks how runners are ranked and marked from their best indices, using small hand-built cards
 * from HandCard. PlaceMarks turns a ranking and a boundary into marks indexed by horse number.
 * RankRunners picks and orders runners, and AssignMarks adds confidence and standouts on top. The
 * confidence mark, the warning tags and the clearing of all marks in a mostly unrated field are
 * checked on the same cards.
 */
#include "predict/prediction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "predict/engine_fixture.h"

namespace zk {
namespace {

using test::HandCard;
using test::RunSpec;

// Returns the first n ranked horse numbers for comparison with a literal list.
std::vector<int> Ranked(const Prediction& p, int n) { return {p.ranked.begin(), p.ranked.begin() + n}; }

TEST(Marks, PlacedByPosition) {
  struct Case {
    int picked, boundary;
    const char* marks;
  };
  // In these cases the first boundary positions take ◎○▲△△×× in order, and every picked position
  // past the boundary takes 注.
  const Case cases[] = {
      {10, 7, "◎○▲△△××注注注"},
      {8, 3, "◎○▲注注注注注"},
      {5, 5, "◎○▲△△"},
      {4, 4, "◎○▲△"},
      {2, 2, "◎○"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marks);
    Prediction p;
    p.markedCount = c.picked;
    p.boundary = c.boundary;
    // Ranking the numbers backwards means the marks array, which is indexed by horse number, is
    // filled in reverse; reading it through ranked shows the marks in rank order.
    for (int i = 0; i < c.picked; ++i) p.ranked[i] = c.picked - i;  // horse numbers backwards
    PlaceMarks(p);
    std::string shown;
    for (int i = 0; i < c.picked; ++i) shown += p.marks[p.ranked[i] - 1];
    EXPECT_EQ(shown, J(c.marks));
  }
}

// Four closers rated only on speed: 612, 605, 596 and 594.
HandCard SpeedOnly() {
  HandCard h(4);
  const int speeds[] = {612, 605, 596, 594};
  for (int i = 0; i < 4; ++i) {
    h.Runs(i + 1, {{.speed = speeds[i]}});
    h.Style(i + 1, "差");
  }
  return h;
}

TEST(Ranking, NearTopScanStopsTenBelowSecondPlace) {
  HandCard h = SpeedOnly();
  Prediction p;
  // 605 − 10 = 595, so 596 is picked and 594 is not.
  RankRunners(h.card, ComputeBestIndices(h.card, h.runs), p);
  // Nothing has a power or closing index: the picks come from the scans, down to 596 (605 − 10).
  EXPECT_EQ(p.markedCount, 3);
  EXPECT_EQ(p.boundary, 3);
  EXPECT_EQ(Ranked(p, 4), (std::vector<int>{1, 2, 3, 4}));  // 4 only completes the list
}

TEST(Ranking, ScratchedRunnerIsNeverPickedButCompletesTheList) {
  HandCard h = SpeedOnly();
  h.card.runners[1].scratch = 1;
  Prediction p;
  RankRunners(h.card, ComputeBestIndices(h.card, h.runs), p);
  EXPECT_EQ(p.markedCount, 3);
  // With runner 2 scratched, second place is 596 and the cut-off is 586, so 594 is picked; the
  // scratched runner goes last.
  EXPECT_EQ(Ranked(p, 4), (std::vector<int>{1, 3, 4, 2}));
}

TEST(Ranking, BoundaryFollowsAShortPick) {
  HandCard h(4);
  h.Runs(1, {{.speed = 612}});
  h.Runs(2, {{.speed = 560}});
  Prediction p;
  // Runner 2 at 560 is still picked, while runners 3 and 4 have no runs and only fill out the
  // list.
  RankRunners(h.card, ComputeBestIndices(h.card, h.runs), p);
  EXPECT_EQ(p.markedCount, 2);
  EXPECT_EQ(p.boundary, 2);
  EXPECT_EQ(Ranked(p, 4), (std::vector<int>{1, 2, 3, 4}));

  // With no runs at all, nothing is picked and the rank list stays zero.
  HandCard none(3);
  RankRunners(none.card, ComputeBestIndices(none.card, none.runs), p);
  EXPECT_EQ(p.markedCount, 0);
  EXPECT_EQ(p.boundary, 0);
  EXPECT_EQ(p.ranked[0], 0);
}

// A front runner rated 612 twice, a closer (style 追 by default) at 600 and a front runner at
// 590, and three slower closers.
HandCard Favourite(const char* secondStyle = "追") {
  HandCard h(6);
  h.Runs(1, {{.speed = 612, .closing = 560, .mark = "Ａ", .arrival = "01", .corners = " 1 1 1 1"},
             {.speed = 612, .closing = 550, .mark = "Ａ", .arrival = "01"}});
  h.Runs(2, {{.speed = 600, .closing = 540}});
  h.Runs(3, {{.speed = 590, .closing = 530}});
  for (int i = 4; i <= 6; ++i) h.Runs(i, {{.speed = 500, .closing = 520}}).Style(i, "差");
  h.Style(1, "逃").Style(2, secondStyle).Style(3, "逃");
  return h;
}

TEST(Marks, ConfidenceSteps) {
  struct Case {
    const char* what;
    const char* secondStyle;
    int placedWeight;
    int confidence;
    std::array<int, 3> standouts;  // ◎ win, quinella axis, place axis
  };
  const Case cases[] = {
      // The 追 runner's 600 counts 620 against a 逃 pick: R 612 beats only N 590.
      {"style distance", "追", 470, 80, {0, 0, 5}},
      // Against a second front runner M is 600: ranks all first, so 90.
      {"same style", "逃", 470, 90, {3, 3, 5}},
      // A pick that never finished first or second keeps 70; its standouts stay.
      {"never placed", "逃", 0, 70, {3, 3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandCard h = Favourite(c.secondStyle);
    // A zero minimum placed body weight is how the never-placed case is set up.
    h.card.runners[0].placedBodyWeightMin = c.placedWeight;
    const BestIndices b = ComputeBestIndices(h.card, h.runs);
    const Prediction p = AssignMarks(h.card, b, h.runs);
    ASSERT_GE(p.markedCount, 3);
    EXPECT_EQ(Ranked(p, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(p.marks[0], J("◎"));
    EXPECT_EQ(p.confidence, c.confidence);
    EXPECT_EQ(p.standout[0], c.standouts[0]);
    EXPECT_EQ(p.standout[1], c.standouts[1]);
    EXPECT_EQ(p.standout[2], c.standouts[2]);
  }
}

TEST(Marks, WarningsAndTheConfidenceMark) {
  struct Case {
    const char* what;
    const char* bodyWeight;
    int restMonths;
    const char* surface;
    const char* going;
    const char* mark;
    const char* tags;
  };
  // From these cases: +16 kg or −13 kg warns and −12 kg does not, six months of rest warns, and
  // heavy going warns on turf but not on dirt. Each warning turns *Ａ* into (Ａ).
  const Case cases[] = {
      {"clear", "480(＋2)", 1, "芝", "良", "*Ａ*", ""},
      {"gained 16 kg", "496(+16)", 1, "芝", "良", "(Ａ)", "【馬体重】"},
      {"lost 12 kg", "468(-12)", 1, "芝", "良", "*Ａ*", ""},
      {"lost 13 kg", "467(-13)", 1, "芝", "良", "(Ａ)", "【馬体重】"},
      {"six months off", "480(＋2)", 6, "芝", "良", "(Ａ)", "【休み明け】"},
      {"heavy turf", "480(＋2)", 1, "芝", "不良", "(Ａ)", "【馬場状態】"},
      {"heavy dirt", "480(＋2)", 1, "ダ", "不良", "*Ａ*", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandCard h = Favourite("逃");
    h.card.surface = J(c.surface);
    h.card.going = J(c.going);
    // Puts the first three runners' past runs on the race's surface, so only the case's own field
    // changes the result.
    for (int i = 1; i <= 3; ++i) {
      for (auto& run : h.card.runners[i - 1].runs) run.surface = h.card.surface;
    }
    h.card.runners[0].bodyWeightText = J(c.bodyWeight);
    h.card.runners[0].restMonths = c.restMonths;
    const BestIndices b = ComputeBestIndices(h.card, h.runs);
    const Prediction p = AssignMarks(h.card, b, h.runs);
    // Confidence stays at 90 in every case, so the mark differs only because of the warning.
    ASSERT_EQ(p.confidence, 90);
    EXPECT_EQ(RaceConfidenceMark(h.card, b, p), J(c.mark));
    EXPECT_EQ(PredictionWarningTags(h.card, p, 1, p.confidence), J(c.tags));
  }
  // A jump race shows no mark.
  HandCard h = Favourite("逃");
  for (int i = 1; i <= 3; ++i) {
    for (auto& run : h.card.runners[i - 1].runs) run.surface = J("障");
  }
  h.card.surface = J("障");
  const BestIndices b = ComputeBestIndices(h.card, h.runs);
  EXPECT_EQ(RaceConfidenceMark(h.card, b, AssignMarks(h.card, b, h.runs)), " " + J("　") + " ");
}

TEST(Marks, HalfTheFieldUnratedClearsEveryMark) {
  for (int unrated : {5, 6}) {
    SCOPED_TRACE(unrated);
    HandCard h(12);
    // Runners 1 to 12 − unrated get one run each, at speeds 599 down.
    for (int i = 1; i <= 12 - unrated; ++i) h.Runs(i, {{.speed = 600 - i}});
    const BestIndices b = ComputeBestIndices(h.card, h.runs);
    const Prediction p = AssignMarks(h.card, b, h.runs);
    EXPECT_EQ(p.unratedCount, unrated);
    int questions = 0;
    for (const std::string& m : p.marks) questions += m == J("？");
    // Trunc(12 / 2 + 0.5) = 6: with 6 unrated every mark goes.
    EXPECT_EQ(questions, unrated == 5 ? 5 : 0);
    EXPECT_EQ(p.markedCount == 0, unrated == 6);
  }
}

}  // namespace
}  // namespace zk
