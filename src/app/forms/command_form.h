#pragma once
// The command window (Esc on the main window): one button per command, each also chosen by the
// letter in its caption.

#include <string>

#include "app/forms/app_state.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TCommandForm : public TForm {
 public:
  explicit TCommandForm(TComponent* owner);

  TButton* TojiruBtn = nullptr;

 private:
  void FormShow(TObject*);
  void FormKeyDown(TObject*, int& Key, TShiftState);
};

// The letters of the commands, in the order RunCommand tests them.
inline constexpr char kCommandLetters[] = "QXOHTASUKCBGYNDREIMFJP";

}  // namespace zk
