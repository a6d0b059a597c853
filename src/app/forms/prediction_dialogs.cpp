/*
 * Builds the prediction page's mark and comment windows and the two commands that open them, both
 * writing into Card's per-entry arrays. A page row maps to a runner through
 * CardPrediction.rowOrder, where a zero slot means the row is its own runner, and a runner maps to
 * an entry through Card.RunnerEntryIndex. OpenUserMarkDialog shows TYUserForm modally at the click
 * point, then works out whether any user mark remains, sets the bet panel mode from that, and
 * re-sorts and repaints the page. OpenCommentDialog loads the selected entry's comment into
 * TYCommentForm and writes it back only on result 1.
 */
#include "app/forms/prediction_dialogs.h"

#include "app/forms/card_views.h"
#include "app/forms/main_form.h"
#include "card/card_state.h"
#include "cardview/user_prediction.h"
#include "core/dialogs.h"
#include "core/forms/page_builder.h"
#include "core/text_helpers.h"
#include "predict/predict_state.h"
#include "settings/settings.h"

namespace zk {
namespace {

// These are the list's items in order. The last one, "…", is the item Choose turns into an empty
// mark, so it has to stay last.
const char* const kMarks[] = {"◎", "○", "▲", "△", "×", "注", "？", "無", "…"};

// The entry of the runner in the selected row of the prediction page.
int SelectedEntry() {
  // Rows are 1-based, and 0 means no entry, so callers can test the result as a boolean. Example:
  // for row 3, rowOrder[3] == 7 reads RunnerEntryIndex[7], while rowOrder[3] == 0 reads
  // RunnerEntryIndex[3].
  const int row = Card.SelectedCardRow;
  if (row < 1 || row > kMaxRunners) return 0;
  const int runner = CardPrediction.rowOrder[row] > 0 ? CardPrediction.rowOrder[row] : row;
  const int entry = Card.RunnerEntryIndex[runner];
  return entry >= 1 && entry <= kMaxEntries ? entry : 0;
}

// This does the same row-to-runner step as SelectedEntry but stops before the entry lookup. It
// returns 0 when the selected row is out of range.
int SelectedRunner() {
  const int row = Card.SelectedCardRow;
  if (row < 1 || row > kMaxRunners) return 0;
  return CardPrediction.rowOrder[row] > 0 ? CardPrediction.rowOrder[row] : row;
}

// Returns true as soon as one runner's entry holds a mark that is neither empty nor the full-width
// space. The full-width space counts as no mark.
bool AnyUserMark() {
  for (int row = 1; row <= Card.RunnerCount; ++row) {
    const int entry = Card.RunnerEntryIndex[row];
    if (entry >= 1 && entry <= kMaxEntries && !Card.UserMarks[entry].empty() && Card.UserMarks[entry] != J("　")) {
      return true;
    }
  }
  return false;
}

}  // namespace

TYUserForm::TYUserForm(TComponent* owner) : TForm(owner, "YUserForm") {
  SetCaption(J("予想印"));
  SetBorderStyle(bsToolWindow);
  // Key preview lets OnKeyDown below see Esc and Enter while the list has the focus.
  SetKeyPreview(true);
  SetClientSize(88, 196);
  MarkList = new TListBox(this, "MarkList");
  pages::ApplyFont(MarkList->Font(), pages::Go(15));
  for (const char* mark : kMarks) MarkList->Items().Add(J(mark));
  MarkList->SetBounds(4, 4, 80, 142);
  ClearBtn = pages::MakeButton(this, "ClearBtn", "全馬クリア", 4, 148, 80, 22);
  HimoBtn = pages::MakeButton(this, "HimoBtn", "◎ヒモ翠駆", 4, 171, 80, 22);
  // A single click chooses only when it lands on the item clicked just before, so a first click
  // only selects. Because lastClicked_ starts at -1, the first click on the list can never choose.
  MarkList->OnClick = [this](TObject*) {
    const int item = MarkList->ItemIndex();
    if (item >= 0 && item == lastClicked_) Choose(item);
    lastClicked_ = item;
  };
  MarkList->OnDblClick = [this](TObject*) { Choose(MarkList->ItemIndex()); };
  MarkList->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int, int) {
    if (button == mbRight) SetModalResult(mrCancel);
  };
  OnKeyDown = [this](TObject*, int& key, TShiftState) {
    if (key == VK_ESCAPE) SetModalResult(mrCancel);
    if (key == VK_RETURN) Choose(MarkList->ItemIndex());
  };
  ClearBtn->OnClick = [this](TObject*) {
    // Only an answer of 1 counts as yes. Any other answer returns with the marks untouched and the
    // dialog still open.
    if (AskYesNo(SetMessageLines({J("全馬のユーザー予想印をクリアします。"), J("よろしいですか？")})) != 1) return;
    // Only entries 1 to EntryCount are cleared, and the loop is capped at kMaxEntries.
    for (int e = 1; e <= std::min(Card.EntryCount, kMaxEntries); ++e) Card.UserMarks[e].clear();
    SetModalResult(mrOk);
  };
  HimoBtn->OnClick = [this](TObject*) {
    if (AskYesNo(SetMessageLines({J("この馬を◎にして、ヒモ（相手馬）に「翠駆の予想印」"), J("を入力します。")})) != 1) return;
    // Copies each runner's program mark to the user marks and turns a program ◎ into ○. The
    // selected runner is set to ◎ afterwards, so it ends up the only ◎.
    for (int row = 1; row <= Card.RunnerCount; ++row) {
      const int entry = Card.RunnerEntryIndex[row];
      if (entry < 1 || entry > kMaxEntries) continue;
      const std::string& mark = CardPrediction.programMarks[row];
      Card.UserMarks[entry] = mark == J("◎") ? J("○") : mark;
    }
    if (const int entry = SelectedEntry()) Card.UserMarks[entry] = J("◎");
    SetModalResult(mrOk);
  };
}

void TYUserForm::Choose(int item) {
  // An item out of range, such as -1 when nothing is selected, is ignored and the dialog stays
  // open. A valid item closes the dialog with mrOk even when no row is selected.
  if (item < 0 || item >= static_cast<int>(std::size(kMarks))) return;
  if (const int entry = SelectedEntry()) {
    // The last item (index 8 of 9) stores an empty string, which removes the mark.
    Card.UserMarks[entry] = item == static_cast<int>(std::size(kMarks)) - 1 ? std::string() : J(kMarks[item]);
  }
  SetModalResult(mrOk);
}

TYCommentForm::TYCommentForm(TComponent* owner) : TForm(owner, "YCommentForm") {
  SetCaption(J("コメント"));
  SetBorderStyle(bsSingle);
  SetClientSize(520, 64);
  CommentEdit = new TEdit(this, "CommentEdit");
  pages::ApplyFont(CommentEdit->Font(), pages::Go(12));
  // The edit accepts 60 characters. OpenCommentDialog also cuts the kept text to 200 bytes.
  CommentEdit->SetMaxLength(60);
  CommentEdit->SetBounds(8, 8, 504, 22);
  KetteiBtn = pages::MakeButton(this, "KetteiBtn", "決定", 272, 36, 76, 23);
  // The results are the plain numbers 1 and 2, because OpenCommentDialog compares DialogAnswer
  // against 1.
  KetteiBtn->SetModalResult(static_cast<TModalResult>(1));
  KetteiBtn->SetDefault(true);
  TojiruBtn = pages::MakeButton(this, "TojiruBtn", "閉じる", 354, 36, 76, 23);
  TojiruBtn->SetModalResult(static_cast<TModalResult>(2));
  TojiruBtn->SetCancel(true);
  ClearBtn = pages::MakeButton(this, "ClearBtn", "クリア", 436, 36, 76, 23);
  ClearBtn->OnClick = [this](TObject*) { CommentEdit->Clear(); };
  OnShow = [this](TObject*) {
    if (MainForm) CenterOn(*MainForm);
  };
}

void OpenUserMarkDialog() {
  TMainForm& f = *MainForm;
  // Mode 2 is set and KaimeNBtn checked while the dialog is open. Afterwards the mode falls back
  // to 1 unless user marks or user bets remain.
  RaceBets.BetPanelMode = 2;
  f.KaimeNBtn->SetChecked(true);
  f.Repaint();
  auto* dialog = CreateForm<TYUserForm>(nullptr);
  // Places the dialog at the last mouse point over YosouImg, turned into screen coordinates
  // through YMWakuPnl and shifted 12 left and 8 up.
  const TPoint origin = f.YMWakuPnl->ClientToScreen({0, 0});
  dialog->SetLeft(origin.X + f.YosouImg->Left() + Card.MouseX - 12);
  dialog->SetTop(origin.Y + f.YosouImg->Top() + Card.MouseY - 8);
  Dialogs.DialogAnswer = dialog->ShowModal();
  f.Repaint();
  dialog->Release();
  // The flag is recomputed from all runners, because the dialog may have cleared or set any number
  // of marks.
  Predict.UserMarksPresent = AnyUserMark();
  RaceBets.BetPanelMode = Predict.UserMarksPresent || RaceBets.UserBetsPresent ? 2 : 1;
  SortPredictionPage(Predict.CardSortKey);
  ShowPredictionSummary();
  f.Repaint();
}

void OpenCommentDialog() {
  TMainForm& f = *MainForm;
  if (gSettings.PredictionColumnMode != 1) TogglePredictionColumn();  // the comments show first
  auto* dialog = CreateForm<TYCommentForm>(nullptr);
  const int runner = SelectedRunner();
  const int entry = SelectedEntry();
  if (runner) dialog->SetCaption(TrimName(Card.RunnerNames[runner]));
  if (entry) dialog->CommentEdit->SetText(Card.UserComments[entry]);
  Dialogs.DialogAnswer = dialog->ShowModal();
  f.Repaint();
  // The text is read before Release, while the dialog still exists.
  const std::string text = dialog->CommentEdit->Text();
  dialog->Release();
  // The text is kept only on result 1 and only when a valid entry is selected. It is cut to 200
  // bytes before it is stored.
  if (Dialogs.DialogAnswer == 1 && entry) {
    Card.UserComments[entry] = LeftBytes(text, 200);
    f.Repaint();
  }
}

}  // namespace zk
