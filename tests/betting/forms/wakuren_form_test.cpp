// The bracket-quinella dialog as the user drives it: a full bet list refused with the bet
// window's lines from 30000 lines on, a single-horse pair refused with the dialog left open, one
// axis bracket at a time, and Esc.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "betting/bet_entry.h"
#include "betting/forms/wakuren_form.h"
#include "card/card_state.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "predict/predict_state.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

class WakurenDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    Core.UiReady = 1;
    Card.RunnerCount = 9;
    gSettings.BetAmountDefault = "1";
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    Core.Reset();
    Card.Reset();
    BetEntry.Reset();
    RaceBets.Reset();
    gSettings.Reset();
  }
  static void FillList(int bets) {
    std::vector<std::string> lines{"101"};
    for (int k = 0; k < bets; ++k) lines.insert(lines.end(), {J("単勝　01"), "1", ""});
    BetEntry.List.Load(lines, {});
  }
  // Opens the dialog, chooses the brackets and presses "→"; then closes it with Esc when it is
  // still open. Returns the dialog's result.
  int AddPair(int axis, int partner) {
    testing::ModalDriver driver;
    driver.Answer("WakurenForm")
        .Do([&](TForm& f) {
          auto& dialog = dynamic_cast<TWakurenForm&>(f);
          dialog.WakuLst1->SetSelected(axis - 1, true);
          dialog.WakuLst2->SetSelected(partner - 1, true);
          testing::Click(*dialog.TsuikaBtn);
          if (dialog.ModalResult() == mrNone) testing::PressKey(dialog, VK_ESCAPE);
        });
    auto* form = CreateForm<TWakurenForm>(nullptr);
    const int result = form->ShowModal();
    delete form;
    return result;
  }
  testing::ScriptedDialogs dialogs;
};

TEST_F(WakurenDialog, AFullListRefusesWithTheBetWindowsLinesFrom30000Lines) {
  FillList(14999);  // 29998 lines: one more bet goes in
  EXPECT_EQ(AddPair(5, 2), mrOk);
  ASSERT_EQ(BetEntry.List.BetCount(), 15000);
  EXPECT_EQ(BetEntry.List.Code(14999), J("枠連　普0205"));
  EXPECT_TRUE(RaceBets.UserBetsPresent);
  EXPECT_TRUE(dialogs.shown().empty());

  FillList(15001);  // 30002 lines: refused, as at 30000 and every count above
  EXPECT_EQ(AddPair(5, 2), mrCancel);
  EXPECT_EQ(BetEntry.List.BetCount(), 15001);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].lines[0], J("すでに30000行以上の買い目が入力されています。"));
}

TEST_F(WakurenDialog, ASingleHorsePairIsRefusedAndTheDialogStaysOpen) {
  EXPECT_EQ(AddPair(7, 7), mrCancel);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].lines[0], J("単枠（１頭の枠）のゾロ目が選択されています。"));
  EXPECT_EQ(BetEntry.List.BetCount(), 0);
  EXPECT_EQ(AddPair(8, 8), mrOk);
  EXPECT_EQ(BetEntry.List.Code(0), J("枠連　普0808"));
}

TEST_F(WakurenDialog, TheAxisListKeepsTheBracketClickedLast) {
  testing::ModalDriver driver;
  driver.Answer("WakurenForm")
      .Do([](TForm& f) {
        auto& dialog = dynamic_cast<TWakurenForm&>(f);
        EXPECT_EQ(dialog.WakuLst1->Items().Count(), 8);
        testing::Click(*dialog.BoxChk);
        EXPECT_EQ(dialog.WakuGrid1->Cells(0, 0), J("ﾎﾞｯｸｽ"));
        EXPECT_FALSE(dialog.WakuLst2->Enabled());
        testing::Click(*dialog.BoxChk);
        EXPECT_EQ(dialog.WakuGrid1->Cells(0, 0), J("軸枠"));
        dialog.WakuLst1->SetSelected(2, true);
        dialog.WakuLst1->SetSelected(5, true);
        dialog.WakuLst1->SetItemIndex(5);
        dialog.WakuLst1->OnClick(dialog.WakuLst1);
        EXPECT_FALSE(dialog.WakuLst1->Selected(2));
        EXPECT_TRUE(dialog.WakuLst1->Selected(5));
      })
      .Key(VK_ESCAPE);
  auto* form = CreateForm<TWakurenForm>(nullptr);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  delete form;
  EXPECT_EQ(gSettings.BetBox, 0);
}

}  // namespace
}  // namespace zk
