/*
 * Connects the core's dialog and wait interfaces to the forms layer. FormDialogBackend shows the
 * message, yes/no and choice windows modally, and FormWaitBackend drives the wait window, the
 * repaints and the screen cursor. CreateCoreForms creates each of the four windows not yet made
 * and then installs both backends. Each backend method checks its window pointer first and does
 * nothing, or returns false or 0, when that window is absent.
 */
#include "core/forms/core_forms.h"

#include "core/forms/core_windows.h"
#include "core/forms/message_forms.h"
#include "core/forms/wait_form.h"
#include "core/forms/window_family.h"
#include "platform/system/state_resets.h"
#include "platform/vcl/vcl.h"

namespace zk {

CoreWindowState CoreWindows;
ZK_REGISTER_STATE(CoreWindows, [] { CoreWindows.Reset(); });

namespace {
// One instance of each lives for the whole run, because InstallCoreBackends hands out their
// addresses.
FormDialogBackend gDialogBackend;
FormWaitBackend gWaitBackend;
}  // namespace

// ---------------------------------------------------------------------------------------
// The message boxes.

int FormDialogBackend::RunBox(BoxKind kind) {
  int answer = 0;
  switch (kind) {
    case BoxKind::kMessage:
      if (PrintForm) answer = PrintForm->ShowModal();
      break;
    case BoxKind::kYesNo:
      // A missing yes/no window answers mrCancel, which AskYesNo treats as "no".
      answer = KakuninForm ? KakuninForm->ShowModal() : mrCancel;
      break;
    case BoxKind::kChoice:
      // This is cleared before showing, so a choice box closed without a pick returns 0; the
      // window writes its pick into Dialogs.DialogAnswer, which is read back afterwards.
      Dialogs.DialogAnswer = 0;
      if (SelectForm) SelectForm->ShowModal();
      answer = Dialogs.DialogAnswer;
      break;
  }
  // After the modal box closes, the window now active paints what is pending, so the area the box
  // covered is redrawn before the caller goes on.
  if (TForm* active = Screen.ActiveForm()) active->Update();
  return answer;
}

// ---------------------------------------------------------------------------------------
// The wait window.

void FormWaitBackend::SetWaitText(const std::string& text) {
  if (WaitForm) WaitForm->SetMessage(text);
}

void FormWaitBackend::SetWaitCaption(const std::string& caption) {
  if (WaitForm) WaitForm->SetCaption(caption);
}

void FormWaitBackend::ShowWaitWindow() {
  if (WaitForm) WaitForm->Show();
}

void FormWaitBackend::CloseWaitWindow() {
  if (WaitForm) WaitForm->Close();
}

bool FormWaitBackend::WaitWindowVisible() { return WaitForm && WaitForm->Visible(); }

bool FormWaitBackend::WaitWindowMinimised() {
  return WaitForm && WaitForm->WindowState() == wsMinimized;
}

void FormWaitBackend::RestoreProgramWindows() {
  if (WaitForm) WaitForm->SetWindowState(wsNormal);
  // The main window and the sub-windows are restored along with the wait window, because the
  // program is minimised as a whole.
  if (Family.MainForm) Family.MainForm->SetWindowState(wsNormal);
  RestoreSubWindows();
}

void FormWaitBackend::RepaintWaitWindow() {
  if (WaitForm) WaitForm->Repaint();
}

void FormWaitBackend::RepaintOpenWindows() {
  // The family's windows are painted first, then the active one, which may be painted a second
  // time.
  for (TForm* form : FamilyWindowsToRepaint()) form->Repaint();
  if (TForm* active = Screen.ActiveForm()) active->Repaint();
}

void FormWaitBackend::RepaintActiveWindow(bool fully) {
  TForm* active = Screen.ActiveForm();
  // The wait window itself is skipped. A full repaint redraws the whole window, while Update
  // paints only its invalid parts.
  if (!active || active == WaitForm) return;
  if (fully) {
    active->Repaint();
  } else {
    active->Update();
  }
}

void FormWaitBackend::ProcessMessages() { Application.ProcessMessages(); }

// The core's cursor numbers are the VCL's own, so ScreenCursor and SetScreenCursor pass them
// through unchanged.
static_assert(kHourglassCursor == crHourGlass);

int FormWaitBackend::ScreenCursor() { return Screen.Cursor(); }

void FormWaitBackend::SetScreenCursor(int cursor) { Screen.SetCursor(cursor); }

void FormWaitBackend::CloseMainWindow() {
  if (Family.MainForm) Family.MainForm->Close();
}

// ---------------------------------------------------------------------------------------

void CreateCoreForms() {
  if (!KakuninForm) Application.CreateForm(KakuninForm);
  if (!PrintForm) Application.CreateForm(PrintForm);
  if (!SelectForm) Application.CreateForm(SelectForm);
  if (!WaitForm) Application.CreateForm(WaitForm);
  // The backends are installed even when every window already existed, so a second call installs
  // them again.
  InstallCoreBackends();
}

void InstallCoreBackends() {
  SetDialogBackend(&gDialogBackend);
  SetWaitBackend(&gWaitBackend);
}

}  // namespace zk
