// The distribution window over the bet window: a refresh that the distribution refuses leaves
// an empty text and nothing to enter, and closing enters nothing; the stake fields' width.

#include <gtest/gtest.h>

#include "betting/bet_entry.h"
#include "betting/distribution_state.h"
#include "betting/forms/bunpai_form.h"
#include "betting/forms/kaime_form.h"
#include "betting/forms/wakuren_form.h"
#include "card/card_state.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "predict/predict_state.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

struct Fresh {
  Fresh() { Reset(); }
  ~Fresh() { Reset(); }
  static void Reset() {
    Core.Reset();
    Card.Reset();
    BetEntry.Reset();
    BetEntryHooks.Reset();
    RaceBets.Reset();
    DistributionState.Reset();
    Dialogs.DialogAnswer = 0;
    gSettings.Reset();
  }
};

TEST(BunpaiWindow, ARefusedRefreshLeavesNoTextAndNothingToEnter) {
  Fresh fresh;
  testing::ScriptedDialogs dialogs;
  Core.UiReady = 1;
  Card.RunnerCount = 9;
  for (std::size_t h = 1; h <= 9; ++h) Card.WinOddsRaw[h] = "0030";
  gSettings.BetType = 1;
  TKaimeForm kaime(nullptr);
  kaime.SelectBetTypeButton();
  kaime.RefreshBetHorseLists();
  kaime.RefreshBetWindowCaptions();
  kaime.UmaLsts[0]->SetSelected(0, true);
  kaime.UmaLsts[0]->SetSelected(1, true);
  int fetched = 0;
  BetEntryHooks.FetchNewestOdds = [&] {
    ++fetched;
    for (std::size_t h = 1; h <= 9; ++h) Card.WinOddsRaw[h] = "----";
  };
  testing::ModalDriver driver;
  driver.Answer("BunpaiForm")
      .Do([&](TForm& f) {
        auto& window = dynamic_cast<TBunpaiForm&>(f);
        EXPECT_EQ(window.BunpaiMemo->Lines()[0], J("資金 3000円"));
        EXPECT_TRUE(window.NyuuryokuBtn->Enabled());
        testing::Click(*window.OddsKoushinBtn);
        EXPECT_EQ(fetched, 1);
        EXPECT_EQ(window.BunpaiMemo->Lines().Count(), 0);
        EXPECT_FALSE(window.NyuuryokuBtn->Enabled());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].lines[0], J("オッズが取り込まれていないか、"));
      })
      .Click("TojiruBtn");
  testing::Click(*kaime.BunpaiBtn);
  EXPECT_EQ(driver.Pending(), 0);
  EXPECT_EQ(Dialogs.DialogAnswer, mrCancel);
  EXPECT_EQ(BetEntry.List.BetCount(), 0);
  EXPECT_FALSE(RaceBets.UserBetsPresent);
}

// The stake fields of the bet window and of the bracket-quinella dialog take five digits, so a
// typed stake is 9,999,900 yen a ticket at most.
TEST(BunpaiWindow, TheStakeFieldsTakeFiveDigits) {
  Fresh fresh;
  TKaimeForm kaime(nullptr);
  TWakurenForm wakuren(nullptr);
  for (TEdit* field : {kaime.KakekinEdit, wakuren.KakekinEdit}) {
    SCOPED_TRACE(field->Name());
    testing::TypeText(*field, "1234567");
    EXPECT_EQ(field->Text(), "12345");
  }
}

}  // namespace
}  // namespace zk
