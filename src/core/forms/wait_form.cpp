/*
 * Builds the wait window and wires its events: showing it stops the main timer and centres it,
 * closing restarts the timer and refreshes the post countdown, a close attempt is answered by
 * WaitCloseQuery, and a resize minimises or restores the whole program.
 */
#include "core/forms/wait_form.h"

#include "core/forms/window_family.h"
#include "core/wait.h"

namespace zk {

TWaitForm::TWaitForm(TComponent* owner) : TForm(owner, "WaitForm") {
  SetCaption(J("少しお待ち下さい"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetColor(clGreen);
  SetClientSize(333, 118);
  Font().SetHeight(-19);
  Font().SetStyle(fsBold);
  Font().SetColor(clWhite);
  MessageLbl = new TLabel(this, "MessageLbl");
  MessageLbl->SetBounds(0, 27, 0, 0);
  Label2 = new TLabel(this, "Label2");
  Label2->SetCaption(J("少しお待ち下さい"));
  Label2->SetBounds(94, 69, 0, 0);
  OnShow = Handler(this, &TWaitForm::FormShow);
  OnActivate = Handler(this, &TWaitForm::FormActivate);
  OnCloseQuery = Handler(this, &TWaitForm::FormCloseQuery);
  OnClose = Handler(this, &TWaitForm::FormClose);
  OnResize = Handler(this, &TWaitForm::FormResize);
}

TWaitForm::~TWaitForm() {
  // The global WaitForm pointer is cleared only when it still names this window, so later code
  // does not reach a destroyed form.
  if (WaitForm == this) WaitForm = nullptr;
}

void TWaitForm::SetMessage(const std::string& cp932) {
  MessageLbl->SetCaption(cp932);
  // Centred by client width, rounding up: a 333-pixel client and a 200-pixel label give a left of
  // (333 - 200 + 1) / 2 = 67.
  MessageLbl->SetLeft((ClientWidth() - MessageLbl->Width() + 1) / 2);
}

void TWaitForm::FormShow(TObject*) {
  Screen.SetCursor(crHourGlass);
  if (Family.MainTimer) Family.MainTimer->SetEnabled(false);
  CenterOnActiveForm(Family.MainForm);
}

void TWaitForm::FormActivate(TObject*) { Repaint(); }

void TWaitForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = WaitCloseQuery(); }

void TWaitForm::FormClose(TObject*, TCloseAction&) {
  if (Family.MainTimer) Family.MainTimer->SetEnabled(true);
  if (Family.RefreshPostCountdown) Family.RefreshPostCountdown();
}

void TWaitForm::FormResize(TObject*) {
  // A guard value of 1 makes the resize do nothing, so code that sets the guard can change the
  // state without moving the other windows.
  if (Wait.WaitResizeGuard == 1) return;
  // The state still reads as before the change: minimised means this resize restores it.
  if (WindowState() == wsMinimized) {
    RestoreAllWindows();
  } else {
    MinimizeAllWindows();
  }
}

}  // namespace zk
