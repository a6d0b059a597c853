// The distribution window's computation and entry on the race's bet list: each entry a single
// bet with its own units, entries without units left out, a refused refresh entering nothing,
// the reused axis side (also by a refresh after a refused one), and a list that fills up midway.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "betting/bet_entry.h"
#include "betting/distribution_state.h"
#include "card/card_state.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "predict/day_prediction.h"
#include "predict/line_file.h"
#include "predict/predict_state.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

// The fixture sets up a ten-runner race with win, quinella and exacta odds and a default stake of
// 1. Horses 1 and 2 get win odds of their own, and the other horses share one value.
class DistributionEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    Core.UserFolder = dir.str() + "/Yosou";
    Card.RaceDate = "20240623";
    Card.RaceCourseCode = "05";
    Card.RaceNumberText = "11";
    Card.RunnerCount = 10;
    gSettings.BetAmountDefault = "1";
    for (std::size_t h = 1; h <= 10; ++h) Card.WinOddsRaw[h] = "0040";
    Card.WinOddsRaw[1] = "0020";
    Card.WinOddsRaw[2] = "0030";
    for (std::size_t i = 1; i < Card.QuinellaOdds.size(); ++i) Card.QuinellaOdds[i] = "000100";
    for (std::size_t i = 1; i < Card.ExactaOdds.size(); ++i) Card.ExactaOdds[i] = "000100";
    // The window list is loaded only after the race fields are set, so BetEntry.ListPath points at
    // this race's file before any test enters bets.
    LoadBetWindowList();
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    Core.Reset();
    Card.Reset();
    BetEntry.Reset();
    BetEntryHooks.Reset();
    RaceBets.Reset();
    Predict.Reset();
    DayRun.Reset();
    DistributionState.Reset();
    gSettings.Reset();
  }
  // Pick fills the first two horse lists and leaves the third empty.
  static BetSelection Pick(BetType type, std::vector<int> l1, std::vector<int> l2 = {}) {
    BetSelection s;
    s.type = type;
    s.lists = {std::move(l1), std::move(l2), {}};
    return s;
  }
  // FileLines reads the file the entry code writes, giving an empty vector when there is none.
  std::vector<std::string> FileLines() const {
    return ReadLineFile(BetEntry.ListPath).value_or(std::vector<std::string>{});
  }

  testing::TempFolder dir;
  testing::ScriptedDialogs dialogs;
};

// Five units over horses 1 and 2 become two win bets of 3 and 2 units. Each bet has its own stake
// line and an empty status line, the total is the 5 given, and no dialog appears.
TEST_F(DistributionEntryTest, EachEntryIsOneBetWithItsOwnUnits) {
  ASSERT_TRUE(DistributeFunds(false, Pick(BetType::kWin, {1, 2}), "5", {}));
  const DistributionEntered done = EnterDistribution();
  EXPECT_EQ(done.entered, 2);
  EXPECT_EQ(FileLines(), (std::vector<std::string>{"101", J("単勝　01"), "3", "", J("単勝　02"), "2", ""}));
  EXPECT_TRUE(RaceBets.UserBetsPresent);
  EXPECT_EQ(BetEntry.List.Total(), 5);
  EXPECT_TRUE(dialogs.shown().empty());
}

// A combination the distribution gave no unit is not bought at the default stake.
TEST_F(DistributionEntryTest, EntriesWithoutUnitsAreLeftOutAndCounted) {
  // A default stake of 7 would show in the total if a zero-unit entry were entered at the default,
  // so a total of 3 proves those entries were skipped.
  gSettings.BetAmountDefault = "7";
  // Three units over five partners give three entries one unit each. The other two get none, are
  // counted in leftOut, and are told in one message.
  ASSERT_TRUE(DistributeFunds(false, Pick(BetType::kQuinella, {1}, {2, 3, 4, 5, 6}), "3", {}));
  const DistributionEntered done = EnterDistribution();
  EXPECT_EQ(done.entered, 3);
  EXPECT_EQ(done.leftOut, 2);
  EXPECT_EQ(BetEntry.List.BetCount(), 3);
  EXPECT_EQ(BetEntry.List.Total(), 3);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].lines[0], J("掛け金が0円の買い目（2点）は入力しませんでした。"));
}

// The ask callback counts its calls. The first computation asks once and records axisSide 2. The
// refresh, with first argument true, reuses that side, never calls its callback, and gives the
// same entries.
TEST_F(DistributionEntryTest, ARefusedRefreshEntersNothingAndTheAxisSideIsReused) {
  int asked = 0;
  ASSERT_TRUE(DistributeFunds(false, Pick(BetType::kExacta, {1, 2}, {3, 4}), "", [&] { return ++asked, 1; }));
  EXPECT_EQ(DistributionState.Last.axisSide, 2);
  const std::vector<DistributionEntry> first = DistributionState.Last.entries;
  ASSERT_TRUE(DistributeFunds(true, Pick(BetType::kExacta, {1, 2}, {3, 4}), "", [&] { return ++asked, 2; }));
  EXPECT_EQ(asked, 1) << "the refresh asks nothing";
  ASSERT_EQ(DistributionState.Last.entries.size(), first.size());
  EXPECT_EQ(DistributionState.Last.entries[0].horses, first[0].horses);

  // With every exacta odds value replaced by dashes, the refresh fails and shows the odds message.
  // DistributionState.Valid turns false, so entering adds nothing and the race keeps no user bets.
  for (std::size_t i = 1; i < Card.ExactaOdds.size(); ++i) Card.ExactaOdds[i] = "----";
  EXPECT_FALSE(DistributeFunds(true, Pick(BetType::kExacta, {1, 2}, {3, 4}), "", {}));
  EXPECT_EQ(dialogs.shown().back().lines[0], J("オッズが取り込まれていないか、"));
  EXPECT_FALSE(DistributionState.Valid);
  EXPECT_EQ(EnterDistribution().entered, 0);
  EXPECT_EQ(BetEntry.List.BetCount(), 0);
  EXPECT_FALSE(RaceBets.UserBetsPresent);

  // The odds come in: the next refresh works on the side last chosen, still asking nothing.
  for (std::size_t i = 1; i < Card.ExactaOdds.size(); ++i) Card.ExactaOdds[i] = "000100";
  const std::size_t told = dialogs.shown().size();
  // The axis side survives the refused refresh, so this refresh also asks nothing, shows no
  // message, and reproduces the first entries.
  ASSERT_TRUE(DistributeFunds(true, Pick(BetType::kExacta, {1, 2}, {3, 4}), "", {}));
  EXPECT_EQ(dialogs.shown().size(), told);
  EXPECT_TRUE(DistributionState.Valid);
  EXPECT_EQ(DistributionState.Last.axisSide, 2);
  ASSERT_EQ(DistributionState.Last.entries.size(), first.size());
  EXPECT_EQ(DistributionState.Last.entries[0].horses, first[0].horses);
}

// The 14998 win bets take two window lines each, 29996 in all, so two more bets reach the
// 30000-line limit. Entering four stops after two with one full-list message, and the file's last
// bet is horse 2's code, stake and status.
TEST_F(DistributionEntryTest, AListFullMidwayKeepsTheBetsBeforeAndTellsOnce) {
  std::vector<std::string> lines{"101"};
  for (int k = 0; k < 14998; ++k) lines.insert(lines.end(), {J("単勝　09"), "1", ""});
  BetEntry.List.Load(lines, {});
  ASSERT_EQ(BetEntry.List.ShownLineCount(), 29996);
  ASSERT_EQ(static_cast<std::size_t>(BetEntry.List.ShownLineCount()), BetEntry.List.ShownLines().size());
  ASSERT_TRUE(DistributeFunds(false, Pick(BetType::kWin, {1, 2, 3, 4}), "", {}));
  const DistributionEntered done = EnterDistribution();
  EXPECT_EQ(done.entered, 2);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].lines[0], J("すでに30000行以上の買い目が入力されています。"));
  const std::vector<std::string> file = FileLines();
  ASSERT_EQ(file.size(), 1u + 3u * 15000u);
  EXPECT_EQ(file[file.size() - 3], J("単勝　02"));
}

}  // namespace
}  // namespace zk
