#pragma once
// The prediction page's two small windows: the user's mark of a runner ("予想印") and the
// user's comment ("コメント"), and the commands that open them from a click on the page.

#include "platform/vcl/vcl.h"

namespace zk {

// "予想印": choosing a mark (double click, Enter, or a second click on the chosen item) gives
// it to the selected row's runner ("…" takes it away) and closes; "全馬クリア" and "◎ヒモ翠駆"
// ask first; Esc or a right click closes.
class TYUserForm : public TForm {
 public:
  explicit TYUserForm(TComponent* owner);
  TListBox* MarkList;
  TButton* ClearBtn;
  TButton* HimoBtn;

 private:
  void Choose(int item);
  int lastClicked_ = -1;
};

// "コメント": the selected runner's comment; "決定" keeps it (modal result 1), "閉じる" does not
// (2), "クリア" empties the edit.
class TYCommentForm : public TForm {
 public:
  explicit TYCommentForm(TComponent* owner);
  TEdit* CommentEdit;
  TButton* KetteiBtn;
  TButton* TojiruBtn;
  TButton* ClearBtn;
};

void OpenUserMarkDialog();
void OpenCommentDialog();

}  // namespace zk
