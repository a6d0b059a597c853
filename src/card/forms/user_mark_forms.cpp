/*
 * Builds the two small modal windows for one runner and the functions that run them. Each window
 * keeps the runner's horse number from its constructor. Its OnShow handler places the window, puts
 * the runner's name in the caption and loads the stored mark or comment. The mark window writes
 * the user mark itself before closing with mrOk. The comment window only closes and leaves
 * ShowUserCommentWindow to store the edit's text. Both open functions create the form without an
 * owner, run it modally and free it with Release.
 */
#include "card/forms/user_mark_forms.h"

#include <algorithm>
#include <string>

#include "card/card_state.h"
#include "card/user_marks.h"
#include "core/dialogs.h"
#include "core/forms/window_family.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// Returns a reference, so a number outside 1..kMaxRunners gets the static empty string, which
// outlives the call, and the caption then becomes empty.
const std::string& RunnerName(int horse) {
  static const std::string none;
  return horse >= 1 && horse <= kMaxRunners ? Card.RunnerNames[static_cast<std::size_t>(horse)] : none;
}

// Moves the window so that it does not pass the right or bottom edge of a frame (left, top,
// width, height), then not past the left or top.
void KeepInside(TForm& form, int frameLeft, int frameTop, int frameWidth, int frameHeight) {
  // Only the right and bottom edges are pulled back into the frame; the final max with 0 stops at
  // coordinate 0, not at the frame's left or top. Example: frame (0, 0, 800, 600) and a window at
  // left 750 that is 96 wide: 846 > 800, so left becomes 704.
  int left = form.Left(), top = form.Top();
  if (left + form.Width() > frameLeft + frameWidth) left = frameLeft + frameWidth - form.Width();
  if (top + form.Height() > frameTop + frameHeight) top = frameTop + frameHeight - form.Height();
  form.SetBounds(std::max(0, left), std::max(0, top), form.Width(), form.Height());
}

}  // namespace

TYUserForm::TYUserForm(TComponent* owner, int horse) : TForm(owner, "YUserForm"), horse_(horse) {
  SetCaption(J("予想印"));
  SetBorderStyle(bsToolWindow);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  // Key preview lets FormKeyDown see Enter and Esc before the list box does.
  SetKeyPreview(true);
  SetClientSize(96, 200);
  ShirushiLst = new TListBox(this, "ShirushiLst");
  ShirushiLst->Font().SetHeight(-15);
  ShirushiLst->SetItemHeight(15);
  for (std::string_view mark : kUserMarkListMarks) ShirushiLst->Items().Add(J("　　") + J(mark) + J("　　"));
  // The height is nine rows of 15 px plus 6, matching the 0..8 range of MarkListSelection.
  ShirushiLst->SetBounds(4, 4, 88, 9 * 15 + 6);
  ClearBtn = new TButton(this, "ClearBtn");
  ClearBtn->SetCaption(J("全馬クリア"));
  ClearBtn->SetBounds(4, 148, 88, 23);
  HimoBtn = new TButton(this, "HimoBtn");
  HimoBtn->SetCaption(J("◎ヒモ翠駆"));
  HimoBtn->SetBounds(4, 173, 88, 23);

  OnShow = Handler(this, &TYUserForm::FormShow);
  OnActivate = [this](TObject*) { Repaint(); };
  OnKeyDown = Handler(this, &TYUserForm::FormKeyDown);
  OnMouseDown = Handler(this, &TYUserForm::FormMouseDown);
  // A right click on the list closes the window just as one on the form does.
  ShirushiLst->OnMouseDown = Handler(this, &TYUserForm::FormMouseDown);
  ShirushiLst->OnClick = Handler(this, &TYUserForm::ShirushiLstClick);
  ShirushiLst->OnDblClick = [this](TObject*) { ApplyUserMark(); };
  ClearBtn->OnClick = Handler(this, &TYUserForm::ClearBtnClick);
  HimoBtn->OnClick = Handler(this, &TYUserForm::HimoBtnClick);
}

void TYUserForm::FormShow(TObject*) {
  // The main window is applied first and the screen last, so when the two conflict the window
  // stays on the screen.
  if (const TForm* main = Family.MainForm) KeepInside(*this, main->Left(), main->Top(), main->Width(), main->Height());
  KeepInside(*this, 0, 0, Screen.Width(), Screen.Height());
  SetCaption(RunnerName(horse_));
  // Seeding the selection with the stored mark's list item makes one click on that mark set it at
  // once (see ShirushiLstClick).
  MarkListSelection = UserMarkListIndex(UserMarkOf(horse_));
  ShirushiLst->SetItemIndex(MarkListSelection);
  ShirushiLst->SetFocus();
}

void TYUserForm::FormKeyDown(TObject*, int& Key, TShiftState) {
  if (Key == VK_RETURN) {
    // Setting Key to 0 consumes the key so nothing else acts on it.
    Key = 0;
    MarkListSelection = ShirushiLst->ItemIndex();
    ApplyUserMark();
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    SetModalResult(mrCancel);
  }
}

void TYUserForm::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button == mbRight) SetModalResult(mrCancel);
}

void TYUserForm::ShirushiLstClick(TObject*) {
  const int clicked = ShirushiLst->ItemIndex();
  // An index of -1 means the click hit no item.
  if (clicked < 0) return;
  // A click on the item already taken as selected sets it; a click on another item only moves the
  // selection, so changing a mark needs two clicks.
  if (clicked == MarkListSelection) ApplyUserMark();
  else MarkListSelection = clicked;
}

void TYUserForm::ApplyUserMark() {
  // The list's current item is stored, not MarkListSelection; mrOk ends ShowModal and makes
  // ShowUserMarkWindow return true.
  SetUserMark(horse_, UserMarkOfListIndex(ShirushiLst->ItemIndex()));
  SetModalResult(mrOk);
}

void TYUserForm::ClearBtnClick(TObject*) {
  // Any answer but 1 leaves the window open, with focus back on the list and nothing changed.
  if (AskYesNo({J("全馬のユーザー予想印をクリアします。"), J("よろしいですか？")}) != 1) {
    ShirushiLst->SetFocus();
    return;
  }
  ClearAllUserMarks();
  SetModalResult(mrOk);
}

void TYUserForm::HimoBtnClick(TObject*) {
  if (AskYesNo({J("この馬を◎にして、ヒモ（相手馬）に「翠駆の予想印」"), J("を入力します。")}) != 1) {
    ShirushiLst->SetFocus();
    return;
  }
  MarkWithProgramPartners(horse_);
  SetModalResult(mrOk);
}

TYCommentForm::TYCommentForm(TComponent* owner, int horse) : TForm(owner, "YCommentForm"), horse_(horse) {
  SetCaption(J("コメント"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  SetKeyPreview(true);
  SetClientSize(420, 64);
  CommentEdit = new TEdit(this, "CommentEdit");
  CommentEdit->SetBounds(8, 8, 404, 21);
  CommentEdit->SetMaxLength(60);
  ClearBtn = new TButton(this, "ClearBtn");
  ClearBtn->SetCaption(J("クリア"));
  ClearBtn->SetHint(J("コメントをクリアします。"));
  ClearBtn->SetShowHint(true);
  ClearBtn->SetBounds(8, 35, 72, 23);
  // Clearing only empties the edit; the stored comment changes only when 決定 closes the window with
  // mrOk.
  ClearBtn->OnClick = [this](TObject*) {
    CommentEdit->Clear();
    CommentEdit->SetFocus();
  };
  KetteiBtn = new TButton(this, "KetteiBtn");
  KetteiBtn->SetCaption(J("決定"));
  KetteiBtn->SetBounds(260, 35, 72, 23);
  // The Default and Cancel buttons turn Enter into 決定 (mrOk) and Esc into 閉じる (mrCancel) without a
  // key handler.
  KetteiBtn->SetDefault(true);
  KetteiBtn->SetModalResult(mrOk);
  TojiruBtn = new TButton(this, "TojiruBtn");
  TojiruBtn->SetCaption(J("閉じる"));
  TojiruBtn->SetBounds(340, 35, 72, 23);
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetModalResult(mrCancel);
  OnShow = Handler(this, &TYCommentForm::FormShow);
  OnActivate = [this](TObject*) { Repaint(); };
}

void TYCommentForm::FormShow(TObject*) {
  // The window is centred on the main window when there is one, then pulled back onto the screen.
  if (const TForm* main = Family.MainForm) CenterOn(*main);
  KeepOnScreen();
  SetCaption(RunnerName(horse_));
  CommentEdit->SetText(UserCommentOf(horse_));
  CommentEdit->SetFocus();
}

bool ShowUserMarkWindow(int horse, int left, int top) {
  auto* form = new TYUserForm(nullptr, horse);
  // The position is set before ShowModal; FormShow then pulls the window inside the main window
  // and the screen.
  form->SetBounds(left, top, form->Width(), form->Height());
  const bool changed = form->ShowModal() == mrOk;
  form->Release();
  return changed;
}

bool ShowUserCommentWindow(int horse) {
  auto* form = new TYCommentForm(nullptr, horse);
  const bool taken = form->ShowModal() == mrOk;
  // The text is read from the edit before Release; closing with 閉じる or Esc stores nothing.
  if (taken) SetUserComment(horse, form->CommentEdit->Text());
  form->Release();
  return taken;
}

}  // namespace zk
