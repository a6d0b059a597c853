#pragma once
// The windows of the application core and the backends through which logic code reaches them:
// the message, yes/no and choice boxes answer ShowMessageLines / AskYesNo / AskChoice
// (core/dialogs.h), and the wait window shows BeginWait / PumpWait / EndWait (core/wait.h).
//
// Start-up, after the main window has been created (the first form made by
// Application.CreateForm becomes the main form):
//   CreateCoreForms();          // the four windows that are still missing, then the backends
// or create them one by one in the program's order (Application.CreateForm(KakuninForm) …)
// and call InstallCoreBackends().

#include "core/dialogs.h"
#include "core/wait.h"

namespace zk {

// The dialog backend over PrintForm, KakuninForm and SelectForm: shows the box modally and
// then repaints the active window at once. A box that does not exist answers no / cancel.
class FormDialogBackend : public DialogBackend {
 public:
  int RunBox(BoxKind kind) override;
};

// The wait backend over WaitForm and the window family (core/forms/window_family.h).
class FormWaitBackend : public WaitBackend {
 public:
  void SetWaitText(const std::string& text) override;
  void SetWaitCaption(const std::string& caption) override;
  void ShowWaitWindow() override;
  void CloseWaitWindow() override;
  bool WaitWindowVisible() override;
  bool WaitWindowMinimised() override;
  void RestoreProgramWindows() override;
  void RepaintWaitWindow() override;
  void RepaintOpenWindows() override;
  void RepaintActiveWindow(bool fully) override;
  void ProcessMessages() override;
  int ScreenCursor() override;
  void SetScreenCursor(int cursor) override;
  void CloseMainWindow() override;
};

// Creates those of PrintForm, KakuninForm, SelectForm and WaitForm that do not exist yet with
// Application.CreateForm, then installs the backends.
void CreateCoreForms();
// Installs the program's dialog and wait backends (the forms must exist when they are used).
void InstallCoreBackends();

}  // namespace zk
