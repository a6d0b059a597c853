#pragma once
// The distribution window "配当が均一になるように資金を分配": the text of the last distribution
// of the bet window's selection, "上記買い目を入力" entering its combinations as single bets,
// "オッズ更新" fetching the race's newest odds and distributing again, and "閉じる". Made by the
// bet window's "分配→" for one modal showing.

#include "platform/vcl/vcl.h"

namespace zk {

class TKaimeForm;

class TBunpaiForm : public TForm {
 public:
  explicit TBunpaiForm(TKaimeForm* betWindow);

  TMemo* BunpaiMemo = nullptr;
  TButton* NyuuryokuBtn = nullptr;    // 上記買い目を入力 (OK)
  TButton* OddsKoushinBtn = nullptr;  // オッズ更新
  TButton* TojiruBtn = nullptr;       // 閉じる (Cancel, Esc)

  // The text of the last distribution (empty after a refusal); the entry is offered only with
  // a text.
  void ShowDistribution();

 private:
  void FormShow(TObject* Sender);
  void NyuuryokuBtnClick(TObject* Sender);
  void OddsKoushinBtnClick(TObject* Sender);

  TKaimeForm* betWindow_;
};

// The bet window's "分配→" once its stake field passed: distributes and, when that succeeded,
// shows the window modally (its result in DialogAnswer).
void OpenDistributionWindow(TKaimeForm& betWindow);

}  // namespace zk
