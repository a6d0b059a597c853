/*
 * Runs the bracket-quinella dialog. The constructor builds two multi-select bracket lists, the box
 * checkbox, two list buttons and the stake field, and wires each control to a private handler.
 * Every showing centers on the bet window, refills both lists with one entry per bracket of the
 * loaded card, and applies the mode from gSettings.BetBox. The box setting is shared: toggling it
 * here rewrites gSettings and mirrors the change into the bet window's checkboxes and captions.
 * "→" builds one bet from both lists and appends it with the stake, refreshes the bet window's
 * list, and ends the modal loop with mrOk.
 */
#include "betting/forms/wakuren_form.h"

#include "betting/bet_entry.h"
#include "betting/bracket_bets.h"
#include "betting/forms/kaime_form.h"
#include "card/card_state.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

namespace {

// Any nonzero BetBox counts as box mode here, while FormShow ticks the checkbox only when BetBox
// is exactly 1.
bool BoxMode() { return gSettings.BetBox != 0; }

// Index b holds bracket b, so index 0 stays false. Reading stops at n or at the list's item count,
// whichever is smaller.
BracketChoice ChoiceOf(TListBox& list, int n) {
  BracketChoice c{};
  for (int b = 1; b <= n && b <= list.Items().Count(); ++b) c[static_cast<std::size_t>(b)] = list.Selected(b - 1);
  return c;
}

// Uses the same bounds as ChoiceOf, so list items beyond them keep their selection.
void Select(TListBox& list, const BracketChoice& c, int n) {
  for (int b = 1; b <= n && b <= list.Items().Count(); ++b) list.SetSelected(b - 1, c[static_cast<std::size_t>(b)]);
}

}  // namespace

TWakurenForm::TWakurenForm(TKaimeForm* betWindow) : TForm(nullptr, "WakurenForm"), betWindow_(betWindow) {
  SetCaption(J("枠連買い目の入力"));
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  Font().SetName(J("ＭＳ ゴシック"));
  Font().SetHeight(-12);
  SetClientSize(300, 300);
  SetKeyPreview(true);
  const auto grid = [this](const char* name, int left) {
    auto* g = new TStringGrid(this, name);
    g->SetColCount(1);
    g->SetRowCount(1);
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetDefaultColWidth(96);
    g->SetDefaultRowHeight(20);
    g->SetScrollBars(ssNone);
    g->SetBounds(left, 34, 100, 24);
    return g;
  };
  // Multi-select without extended selection, so each click toggles one entry on its own.
  const auto list = [this](const char* name, int left) {
    auto* l = new TListBox(this, name);
    l->SetMultiSelect(true);
    l->SetExtendedSelect(false);
    l->SetBounds(left, 60, 100, 160);
    return l;
  };
  WakuGrid1 = grid("WakuGrid1", 8);
  WakuGrid2 = grid("WakuGrid2", 116);
  WakuLst1 = list("WakuLst1", 8);
  WakuLst2 = list("WakuLst2", 116);
  // Only the axis list enforces the single-axis rule; a click in the partner list just moves focus
  // to the stake.
  WakuLst1->OnClick = [this](TObject*) { AxisClicked(); };
  WakuLst2->OnClick = [this](TObject*) { KakekinEdit->SetFocus(); };
  BoxChk = new TCheckBox(this, "BoxChk");
  BoxChk->SetCaption(J("ボックス"));
  BoxChk->SetBounds(8, 8, 90, 20);
  BoxChk->OnClick = [this](TObject*) { BoxToggled(); };
  BoxLbl = new TLabel(this, "BoxLbl");
  BoxLbl->SetBounds(118, 11, 0, 0);
  const auto button = [this](const char* name, const char* caption, int left, int top, int width) {
    auto* b = new TButton(this, name);
    b->SetCaption(J(caption));
    b->SetBounds(left, top, width, 22);
    return b;
  };
  SounagashiBtn2 = button("SounagashiBtn2", "全通り", 224, 60, 68);
  SounagashiBtn2->OnClick = [this](TObject*) { ChooseAll(); };
  WakuClearBtn2 = button("WakuClearBtn2", "クリア", 224, 88, 68);
  WakuClearBtn2->OnClick = [this](TObject*) { ClearBrackets(); };
  auto* stakeLbl = new TLabel(this, "KakekinLbl");
  stakeLbl->SetCaption(J("金額"));
  stakeLbl->SetBounds(8, 239, 0, 0);
  KakekinEdit = new TEdit(this, "KakekinEdit");
  KakekinEdit->SetBounds(44, 236, 60, 21);
  KakekinEdit->SetMaxLength(kStakeFieldWidth);
  auto* enLbl = new TLabel(this, "EnLbl");
  enLbl->SetCaption(J("00円"));
  enLbl->SetBounds(108, 239, 0, 0);
  auto* addLbl = new TLabel(this, "Label2");
  addLbl->SetCaption(J("追加"));
  addLbl->SetBounds(148, 239, 0, 0);
  TsuikaBtn = button("TsuikaBtn", "→", 184, 235, 60);
  // Enter runs "→" as the default button, and KeyPreview lets the form see Escape before the
  // focused control does.
  TsuikaBtn->SetDefault(true);
  TsuikaBtn->OnClick = Handler(this, &TWakurenForm::TsuikaBtnClick);
  OnKeyDown = [this](TObject*, int& key, TShiftState) {
    if (key == VK_ESCAPE) Close();
  };
  OnShow = Handler(this, &TWakurenForm::FormShow);
  OnActivate = [this](TObject*) { Repaint(); };
}

// Everything is reset on each showing: refilling the lists drops any earlier selections before the
// mode is applied.
void TWakurenForm::FormShow(TObject*) {
  if (betWindow_) CenterOn(*betWindow_);
  KeepOnScreen();
  BoxLbl->SetCaption("");
  BoxChk->SetChecked(gSettings.BetBox == 1);
  KakekinEdit->Clear();
  FillBracketLists();
  RefreshBracketMode();
}

void TWakurenForm::FillBracketLists() {
  std::vector<std::string> items;
  // With BracketCount 8 this gives eight entries, each a space, the full-width bracket digit and
  // "枠".
  for (int b = 1; b <= BracketCount(Card.RunnerCount); ++b) items.push_back(" " + ToFullWidth(std::to_string(b)) + J("枠"));
  WakuLst1->Items().Assign(items);
  WakuLst2->Items().Assign(items);
}

void TWakurenForm::RefreshBracketMode() {
  const bool box = BoxMode();
  const int n = BracketCount(Card.RunnerCount);
  WakuGrid1->SetCells(0, 0, box ? J("ﾎﾞｯｸｽ") : J("軸枠"));
  WakuGrid2->SetCells(0, 0, box ? std::string() : J("相手"));
  WakuGrid2->SetEnabled(!box);
  WakuLst2->SetEnabled(!box);
  WakuClearBtn2->SetEnabled(true);
  SounagashiBtn2->SetEnabled(true);
  // The axis list keeps its first bracket in wheel mode; a disabled partner list keeps none.
  BracketChoice first = ChoiceOf(*WakuLst1, n);
  if (!box) {
    // Example: with brackets 2 and 5 selected, seen turns true at index 2, so index 5 is cleared
    // and only bracket 2 stays.
    bool seen = false;
    for (bool& b : first) {
      if (b && seen) b = false;
      seen = seen || b;
    }
  }
  Select(*WakuLst1, first, n);
  if (box) WakuLst2->ClearSelection();
  BoxLbl->SetCaption(box ? J("ボックス") : J("流し"));
  BoxLbl->SetLeft(box ? 112 : 118);
  // VCL refuses focus on a hidden form, hence the Visible guard.
  if (Visible()) KakekinEdit->SetFocus();
}

void TWakurenForm::BoxToggled() {
  // Flips 1 to 0, and any other value to 1. The settings change first because RefreshBracketMode
  // and the bet window's captions both read it.
  gSettings.BetBox = gSettings.BetBox == 1 ? 0 : 1;
  // Formation is cleared both in the settings and in the bet window's checkbox, so the two windows
  // agree.
  gSettings.BetFormation = 0;
  BoxChk->SetChecked(gSettings.BetBox != 0);
  RefreshBracketMode();
  if (betWindow_) {
    betWindow_->BoxChk->SetChecked(gSettings.BetBox != 0);
    betWindow_->FormationChk->SetChecked(false);
    betWindow_->RefreshBetWindowCaptions();
  }
}

// Focus moves even in box mode. In wheel mode, if the click left its item selected, every other
// axis bracket is deselected. A click that deselects leaves the others as they are.
void TWakurenForm::AxisClicked() {
  KakekinEdit->SetFocus();
  if (BoxMode()) return;
  const int clicked = WakuLst1->ItemIndex();
  const int n = BracketCount(Card.RunnerCount);
  for (int i = 0; i < n && i < WakuLst1->Items().Count(); ++i) {
    if (i != clicked && WakuLst1->Selected(i) && WakuLst1->Selected(clicked)) WakuLst1->SetSelected(i, false);
  }
}

void TWakurenForm::ChooseAll() {
  if (!Core.UiReady) return;
  const int n = BracketCount(Card.RunnerCount);
  BracketChoice first = ChoiceOf(*WakuLst1, n), second = ChoiceOf(*WakuLst2, n);
  // ChooseAllBrackets may rewrite both choices, which are then written back to the lists.
  ChooseAllBrackets(BoxMode(), Card.RunnerCount, first, second);
  Select(*WakuLst1, first, n);
  Select(*WakuLst2, second, n);
}

void TWakurenForm::ClearBrackets() {
  if (!Core.UiReady) return;
  (BoxMode() ? WakuLst1 : WakuLst2)->ClearSelection();
}

void TWakurenForm::TsuikaBtnClick(TObject*) {
  KakekinEdit->SetFocus();
  if (!Core.UiReady) return;
  const std::string stake = KakekinEdit->Text();
  if (StakeFieldInvalid(stake)) return;
  const int n = BracketCount(Card.RunnerCount);
  const BracketBet bet = BuildBracketBet(BoxMode(), ChoiceOf(*WakuLst1, n), ChoiceOf(*WakuLst2, n), Card.RunnerCount);
  // An empty code means the selection was refused: its lines are shown and the dialog stays open.
  if (bet.code.empty()) {
    ShowLines(bet.refusal);
    return;
  }
  // When adding fails, the stake and the dialog are left as they were.
  if (!AddBetLines({bet.code}, StakeOfField(stake))) return;
  KakekinEdit->Clear();
  if (betWindow_) {
    betWindow_->ShowBetList();
    betWindow_->Repaint();
  }
  SetModalResult(mrOk);
}

// Each call makes a new form. The modal result, mrOk after an added bet, goes to
// Dialogs.DialogAnswer, and Release frees the form once its pending messages are handled.
void OpenBracketDialog(TKaimeForm& betWindow) {
  auto* form = CreateForm<TWakurenForm>(&betWindow);
  Dialogs.DialogAnswer = form->ShowModal();
  form->Release();
}

}  // namespace zk
