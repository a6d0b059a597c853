#pragma once
// A text window: a caller puts a text into PPrintMemo and shows the window modally.

#include "app/forms/app_state.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TPrintMemoForm : public TForm {
 public:
  explicit TPrintMemoForm(TComponent* owner);
  TMemo* PPrintMemo = nullptr;
  TButton* TojiruBtn = nullptr;
};


}  // namespace zk
