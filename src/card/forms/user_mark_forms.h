#pragma once
// The user mark window "予想印" and the comment window "コメント" of a runner of the loaded race,
// opened by the prediction page for the runner of a row (its horse number).
//
// Marks: a first click on a mark selects it, a second click (or a double click, or Enter) sets
// it; a click on the mark already set sets it at once; Esc or the right button close without a
// change. "全馬クリア" empties every nominee's mark, "◎ヒモ翠駆" makes the runner the user's ◎
// with the program's marks as partners (both after a question).

#include "platform/vcl/vcl.h"

namespace zk {

class TYUserForm : public TForm {
 public:
  TYUserForm(TComponent* owner, int horse);

  TListBox* ShirushiLst = nullptr;
  TButton* ClearBtn = nullptr;
  TButton* HimoBtn = nullptr;
  // The mark list's item taken as selected (0..8; 8 = no mark).
  int MarkListSelection = 8;

 private:
  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ShirushiLstClick(TObject* Sender);
  void ClearBtnClick(TObject* Sender);
  void HimoBtnClick(TObject* Sender);
  void ApplyUserMark();

  int horse_;
};

class TYCommentForm : public TForm {
 public:
  TYCommentForm(TComponent* owner, int horse);

  TEdit* CommentEdit = nullptr;
  TButton* ClearBtn = nullptr;
  TButton* KetteiBtn = nullptr;
  TButton* TojiruBtn = nullptr;

 private:
  void FormShow(TObject* Sender);

  int horse_;
};

// The mark window of a runner, placed at (left, top) and kept inside the main window and the
// screen. True when a mark was set or cleared.
bool ShowUserMarkWindow(int horse, int left, int top);
// The comment window of a runner, centred on the main window. True when 決定 stored the comment.
bool ShowUserCommentWindow(int horse);

}  // namespace zk
