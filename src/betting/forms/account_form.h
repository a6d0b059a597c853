#pragma once
// The voting account window "ＩＰＡＴ（インターネット投票）の設定": the INET-ID, the subscriber
// number and the P-ARS number (masked) typed by the user; "決定" takes them, "キャンセル" and
// Esc leave them as they were. The PIN is never asked here: it is typed at every start.

#include "betting/betting_account.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TIPatSetteiForm : public TForm {
 public:
  explicit TIPatSetteiForm(TComponent* owner);

  TEdit* INetEdit = nullptr;
  TEdit* KanyushaEdit = nullptr;
  TEdit* PArsEdit = nullptr;
  TButton* KetteiBtn = nullptr;
  TButton* CancelBtn = nullptr;

 private:
  void FormShow(TObject* Sender);
};

// Shows the window over the account; true with the account as typed when "決定" was pressed.
bool EditBettingAccountModal(BettingAccount& account);

}  // namespace zk
