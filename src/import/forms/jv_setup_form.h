#pragma once
// The set-up choice "JRA-VAN初期データ全取り込み（セットアップ）": three buttons (minimum, ten
// years, full), each with what it takes, and notes on how to spend the hours of a set-up. A
// button closes it with its kind in SetupKind; Esc or the close box close it without one.

#include <cstdint>

#include "platform/vcl/vcl.h"

namespace zk {

class TJVSetupForm : public TForm {
 public:
  explicit TJVSetupForm(TComponent* owner);

  TButton* SaishouBtn = nullptr;
  TMemo* SaishouMemo = nullptr;
  TButton* JuunenBtn = nullptr;
  TMemo* JuunenMemo = nullptr;
  TButton* FullBtn = nullptr;
  TMemo* FullMemo = nullptr;
  TMemo* SugoshiMemo = nullptr;
  TMemo* SokudoMemo = nullptr;

  // The set-up chosen: 1 minimum, 2 full, 3 ten years; 0 while none is.
  std::uint8_t SetupKind = 0;

 private:
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);
};

// Shows the choice modally over the active window; the kind chosen, 0 for none.
int ChooseSetupKindModal();

}  // namespace zk
