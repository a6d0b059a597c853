/*
 * Builds and runs the distribution window for a bet window. OpenDistributionWindow first
 * distributes the bet window's selection and stake, and shows the form modally only when that
 * succeeds. The form reads the result from DistributionState. Entering the bets and refreshing the
 * odds act back on the bet window through betWindow_, which each handler checks for null.
 */
#include "betting/forms/bunpai_form.h"

#include <algorithm>

#include "betting/bet_entry.h"
#include "betting/distribution_state.h"
#include "betting/forms/kaime_form.h"
#include "card/card_state.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "platform/text/cp932.h"

namespace zk {

TBunpaiForm::TBunpaiForm(TKaimeForm* betWindow) : TForm(nullptr, "BunpaiForm"), betWindow_(betWindow) {
  SetCaption(J("配当が均一になるように資金を分配"));
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  Font().SetName(J("ＭＳ ゴシック"));
  Font().SetHeight(-12);
  SetClientSize(470, 420);
  BunpaiMemo = new TMemo(this, "BunpaiMemo");
  BunpaiMemo->SetBounds(8, 8, 454, 366);
  BunpaiMemo->SetReadOnly(true);
  BunpaiMemo->SetWordWrap(false);
  BunpaiMemo->SetScrollBars(ssVertical);
  const auto button = [this](const char* name, const char* caption, int left, int width) {
    auto* b = new TButton(this, name);
    b->SetCaption(J(caption));
    b->SetBounds(left, 384, width, 26);
    return b;
  };
  NyuuryokuBtn = button("NyuuryokuBtn", "上記買い目を入力", 8, 150);
  NyuuryokuBtn->SetModalResult(mrOk);
  NyuuryokuBtn->OnClick = Handler(this, &TBunpaiForm::NyuuryokuBtnClick);
  OddsKoushinBtn = button("OddsKoushinBtn", "オッズ更新", 166, 110);
  OddsKoushinBtn->OnClick = Handler(this, &TBunpaiForm::OddsKoushinBtnClick);
  TojiruBtn = button("TojiruBtn", "閉じる", 366, 96);
  TojiruBtn->SetModalResult(mrCancel);
  TojiruBtn->SetCancel(true);
  OnShow = Handler(this, &TBunpaiForm::FormShow);
  // Each time the window is activated it is repainted.
  OnActivate = [this](TObject*) { Repaint(); };
}

void TBunpaiForm::ShowDistribution() {
  // After a refused distribution (Valid false), the memo is empty and the entry button is
  // disabled.
  const bool valid = DistributionState.Valid;
  BunpaiMemo->Lines().Assign(valid ? DistributionState.Last.text : std::vector<std::string>{});
  BunpaiMemo->SetSelStart(0);
  NyuuryokuBtn->SetEnabled(valid);
}

// Beside the bet window's "分配→": its bottom on the bet window's bottom when the bet window's
// middle lies in the lower half of the screen, else its top on the bet window's top.
void TBunpaiForm::FormShow(TObject*) {
  if (betWindow_) {
    const TForm& w = *betWindow_;
    // Compares the screen's middle with the bet window's middle. For example, with a screen height
    // of 1080 and a bet window at top 600 with height 640, the middle 920 is past 540, so this
    // window's bottom lines up with the bet window's bottom.
    const int top = Screen.Height() / 2 < w.Top() + w.Height() / 2 ? w.Top() + w.Height() - Height() : w.Top();
    // The left edge sits 3 pixels right of BunpaiBtn's left within the bet window.
    SetBounds(w.Left() + betWindow_->BunpaiBtn->Left() + 3, top, Width(), Height());
  }
  KeepOnScreen();
}

void TBunpaiForm::NyuuryokuBtnClick(TObject*) {
  // After the bets are entered, the bet window's stake is cleared and its list redrawn; the
  // button's mrOk then closes this window.
  EnterDistribution();
  if (betWindow_) {
    betWindow_->KakekinEdit->Clear();
    betWindow_->ShowBetList();
    betWindow_->Repaint();
  }
}

void TBunpaiForm::OddsKoushinBtnClick(TObject*) {
  if (!Core.UiReady) return;
  // With odds of kind "5" already loaded, only the message is shown and nothing is fetched.
  if (Card.OddsLoaded && Card.OddsDataKind == "5") {
    ShowLines({J("すでに最終確定オッズを取得しています。")});
    TojiruBtn->SetFocus();
    return;
  }
  Screen.SetCursor(crHourGlass);
  if (BetEntryHooks.FetchNewestOdds) BetEntryHooks.FetchNewestOdds();
  if (betWindow_) {
    // Distributes again with the same selection and stake. First argument true, no axis-question
    // callback.
    DistributeFunds(true, betWindow_->CurrentSelection(), betWindow_->KakekinEdit->Text(), {});
  }
  ShowDistribution();
  Repaint();
  Screen.SetCursor(crDefault);
  TojiruBtn->SetFocus();
}

void OpenDistributionWindow(TKaimeForm& betWindow) {
  auto* form = CreateForm<TBunpaiForm>(&betWindow);
  // The first distribution passes AskExactaAxisQuestion. When it fails, the form is released
  // without being shown, and DialogAnswer is left unchanged.
  if (DistributeFunds(false, betWindow.CurrentSelection(), betWindow.KakekinEdit->Text(), &AskExactaAxisQuestion)) {
    form->ShowDistribution();
    Dialogs.DialogAnswer = form->ShowModal();
  }
  betWindow.Repaint();
  form->Release();
}

}  // namespace zk
