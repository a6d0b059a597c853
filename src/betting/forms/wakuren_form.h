#pragma once
// The bracket-quinella dialog "枠連買い目の入力": two bracket lists (the axis or the boxed
// brackets, and the partners), the box option shared with the bet window, a stake and "→",
// which appends one bracket-quinella bet to the race's bets and closes. Made by the bet
// window's "枠連" for one modal showing.

#include "platform/vcl/vcl.h"

namespace zk {

class TKaimeForm;

class TWakurenForm : public TForm {
 public:
  explicit TWakurenForm(TKaimeForm* betWindow);

  TStringGrid* WakuGrid1 = nullptr;
  TStringGrid* WakuGrid2 = nullptr;
  TListBox* WakuLst1 = nullptr;
  TListBox* WakuLst2 = nullptr;
  TCheckBox* BoxChk = nullptr;
  TLabel* BoxLbl = nullptr;
  TEdit* KakekinEdit = nullptr;
  TButton* TsuikaBtn = nullptr;       // →
  TButton* SounagashiBtn2 = nullptr;  // 全通り
  TButton* WakuClearBtn2 = nullptr;   // クリア

 private:
  void FormShow(TObject* Sender);
  void FillBracketLists();
  void RefreshBracketMode();
  void BoxToggled();
  void AxisClicked();
  void ChooseAll();
  void ClearBrackets();
  void TsuikaBtnClick(TObject* Sender);

  TKaimeForm* betWindow_;
};

// The bet window's "枠連" for a field of more than 8 runners.
void OpenBracketDialog(TKaimeForm& betWindow);

}  // namespace zk
