#pragma once
// Forms, the application and the screen.
//
// A form class derives from TForm and builds its components in its constructor; it is made
// with Application.CreateForm (the windows that live for the whole run) or zk::CreateForm (a
// window made for one use), both of which raise OnCreate once the constructor has run.
// ShowModal runs a nested event loop until ModalResult is set (a button with a ModalResult,
// Close, the window's close button), asking OnCloseQuery and OnClose first; under the test
// support's modal driver it takes the queued answer instead of waiting.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/types.h"

namespace zk {

class TButton;
class TMainMenu;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner = nullptr, std::string_view name = {});
  ~TForm() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view cp932);

  // Outer geometry (with the window frame) on the screen; the client area excludes frame and
  // menu bar.
  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;
  void SetBounds(int left, int top, int width, int height) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  void SetClientSize(int width, int height);

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons icons);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style);
  TWindowState WindowState() const;
  void SetWindowState(TWindowState state);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool preview) { keyPreview_ = preview; }

  // Showing and closing.
  void SetVisible(bool visible) override;
  void BringToFront();
  // Asks OnCloseQuery, then OnClose, then hides (or releases, or minimises) as OnClose
  // decides; on a modal form it sets ModalResult to mrCancel. Closing the main form ends the
  // program.
  void Close();
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result);
  bool Modal() const { return modal_; }
  // Hides the form and deletes it once no handler of it runs any more. The form must have been
  // made with new (CreateForm).
  void Release();
  // True while the form is the active window.
  bool Active() const;
  TWinControl* ActiveControl() const;
  void SetActiveControl(TWinControl* control);

  // Placement: centre on a host form (outer sizes, halves rounded toward zero), pull onto the
  // screen (right and bottom edge first, then left and top not below 0; a window not shown yet
  // counts the frame that the program's shown windows have), or both with the host being the
  // active window (else fallback, else the main form).
  void CenterOn(const TForm& host);
  void KeepOnScreen();
  void CenterOnActiveForm(const TForm* fallback = nullptr);

  // The form's own canvas: draws on the client area at any time; what OnPaint draws is kept
  // until the next full repaint, which clears the client area to Color and calls OnPaint.
  // Repaint runs it at once and Invalidate soon after, also when the form's controls cover
  // its whole client area (OnPaint may draw into their pictures).
  TCanvas& Canvas();
  void Invalidate() override;
  void Repaint() override;

  TMainMenu* Menu() const { return menu_; }
  TButton* DefaultButton() const;
  TButton* CancelButton() const;

  // Raised once by CreateForm after the constructor.
  void DoCreate();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TNotifyEvent OnResize;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;

  // Used by the layer.
  bool CloseQuery();
  bool TryCloseModal();
  void AttachMenu(TMainMenu* menu);

 private:
  friend struct detail::Dispatch;
  void ApplyWindowFlags();
  void FixSizeIfNeeded();

  std::string caption_;
  TBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TFormStyle formStyle_ = fsNormal;
  bool keyPreview_ = false;
  bool modal_ = false;
  bool modalClosed_ = false;
  bool releaseAfterModal_ = false;
  bool created_ = false;
  TModalResult modalResult_ = mrNone;
  TWindowState windowState_ = wsNormal;
  TMainMenu* menu_ = nullptr;
};

// Makes a form for one use (owner: none; delete it, or Release it after use) and raises its
// OnCreate.
template <class T, class... Args>
T* CreateForm(Args&&... args) {
  T* form = new T(std::forward<Args>(args)...);
  form->DoCreate();
  return form;
}

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Starts the windowing system. Call once, first thing in main.
  void Initialize(int& argc, char** argv);
  bool Initialized() const;
  // Deletes the application's forms and stops the windowing system.
  void Finalize();
  // Back to the state after Initialize: the forms it owns deleted, no main form, not
  // terminated, no title, the default hints, no handlers. The windowing system keeps running.
  void Reset();

  // Makes a form owned by the application; the first one becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    form->DoCreate();
    if (mainForm_ == nullptr) mainForm_ = form;
  }
  TForm* MainForm() const { return mainForm_; }
  void SetMainForm(TForm* form) { mainForm_ = form; }

  // Shows the main form and runs the message loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Handles every pending event and returns; handlers may call it again from inside.
  void ProcessMessages();
  // Drops the key presses that are waiting in the queue.
  void CancelPendingKeys();

  const std::string& Title() const { return title_; }
  void SetTitle(std::string_view cp932);
  std::string ExeName() const;

  // Hints: shown after HintPause milliseconds while ShowHint is on.
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show);
  int HintPause() const { return hintPause_; }
  void SetHintPause(int ms);
  int HintHidePause() const { return hintHidePause_; }
  void SetHintHidePause(int ms) { hintHidePause_ = ms; }

  // True while a window of the program has the focus.
  bool Active() const;
  // The state of a mouse button as the program last saw it.
  bool MouseButtonDown(TMouseButton button) const;

  // The system's plain message box (text and caption CP932, flags MB_…); returns IDOK, IDYES …
  int MessageBox(std::string_view text, std::string_view caption, int flags = MB_OK);
  // An exception that escaped an event handler: OnException, else a message box.
  void HandleException(const std::exception& error);

  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  std::function<void(const std::exception&)> OnException;

  // Used by the layer.
  void NoteMouseButton(TMouseButton button, bool down);
  void QuitModalLoops();

 private:
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  std::string title_;
  bool showHint_ = true;
  int hintPause_ = 500;
  int hintHidePause_ = 2500;
  unsigned mouseButtons_ = 0;
};

extern TApplication Application;

class TScreen {
 public:
  int Width() const;
  int Height() const;
  int PixelsPerInch() const { return 96; }
  // The screen cursor: crDefault shows each control's own cursor, anything else overrides all.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  // The mouse pointer on the screen.
  TPoint CursorPos() const;
  void SetCursorPos(TPoint p);
  // The program's active window, or null.
  TForm* ActiveForm() const;
  int FormCount() const;
  TForm* Forms(int index) const;
  // The default cursor and the real screen size (tests may override it).
  void Reset();

 private:
  TCursor cursor_ = crDefault;
};

extern TScreen Screen;

// ShowMessage: the system message box with the application title and an OK button.
void ShowMessage(std::string_view cp932);

}  // namespace zk
