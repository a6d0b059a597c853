#pragma once
// The wait window: shown while long work runs (core/wait.h opens and closes it through the
// wait backend of core/forms/core_forms.h). A close of the window during the work becomes a
// cancel request; minimising it minimises the whole program and restoring it restores it.

#include <string>

#include "core/forms/core_windows.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TWaitForm : public TForm {
 public:
  explicit TWaitForm(TComponent* owner);
  ~TWaitForm() override;

  TLabel* MessageLbl;  // the current wait text, centred
  TLabel* Label2;      // "少しお待ち下さい"

  // Sets the wait text and centres it.
  void SetMessage(const std::string& cp932);

 private:
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);
};


}  // namespace zk
