#pragma once
// Test support for forms: a modal driver that answers the next modal windows and dialogs
// instead of the user, helpers that click, type keys and read what a form shows, and PNG
// snapshots of forms and pictures. Linked only by tests (it brings GoogleTest and a main()
// that starts the application offscreen). No Qt types here either.
//
//   zk::testing::ModalDriver driver;
//   driver.Answer("KakuninForm").Click("HaiBtn");
//   EXPECT_EQ(AskYesNo(2), 1);
//   EXPECT_EQ(driver.Shown()[0].texts[0], J("削除します。"));

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/vcl.h"

namespace zk::testing {

// Starts the application for tests (offscreen unless QT_QPA_PLATFORM says otherwise, with the
// session bus pointed nowhere):
// every modal window must then be answered by a ModalDriver, ShellOpen is recorded, and the
// printer writes a PDF into TempDir(). The test main of this library calls it.
void InitTestApplication(int& argc, char** argv);

// One answer: steps done on the modal window as the user would, in order, until it closes.
class ModalAnswer {
 public:
  // Only a window whose Name or Caption (CP932) is this may take the answer.
  ModalAnswer& Expect(std::string_view nameOrCaption);
  // Clicks the named button, check box, radio button or speed button with the mouse.
  ModalAnswer& Click(std::string_view componentName);
  // A key pressed on the focused control.
  ModalAnswer& Key(int vk, TShiftState shift = 0);
  // Replaces the text of the named edit (as typed).
  ModalAnswer& SetText(std::string_view editName, std::string_view cp932);
  // Chooses an item of the named combo box or list box as the user would.
  ModalAnswer& Choose(std::string_view name, int index);
  // Clicks the named check box when its state differs.
  ModalAnswer& Check(std::string_view name, bool checked);
  // Any step of the test's own.
  ModalAnswer& Do(std::function<void(TForm&)> step);
  // The window's close button.
  ModalAnswer& CloseWindow();
  // Sets the window's ModalResult, or answers a message box (IDYES …).
  ModalAnswer& Result(int result);
  // Dialogs: confirm an open or save dialog with this file, a folder dialog with this folder,
  // the print dialog; or cancel any dialog.
  ModalAnswer& FileName(std::string_view cp932Path);
  ModalAnswer& Folder(std::string_view cp932Path);
  ModalAnswer& Confirm();
  ModalAnswer& Cancel();

 private:
  friend class ModalDriver;
  std::string expect_;
  std::vector<std::function<void(TForm&)>> steps_;
  std::optional<int> result_;
  std::optional<std::string> path_;
  bool cancel_ = false;
  bool confirm_ = false;
};

// What a modal window or dialog showed when it took its answer.
struct ModalRecord {
  std::string kind;     // "form", "message", "open", "save", "print", "folder"
  std::string name;     // the form's Name
  std::string caption;  // CP932
  // The captions of its visible labels and panels in creation order (a message box: its text).
  std::vector<std::string> texts;
  int result = 0;  // the modal result, or the dialog's answer
  int flags = 0;   // a message box: its MB_… flags
};

// Queues answers for the next modal windows; at most one at a time. Its destructor fails the
// test when answers are left over.
class ModalDriver {
 public:
  ModalDriver();
  ~ModalDriver();
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  ModalAnswer& Answer(std::string_view expect = {});
  int Pending() const { return static_cast<int>(answers_.size()); }
  const std::vector<ModalRecord>& Shown() const { return shown_; }

  // Used by the hook.
  std::optional<int> Take(void* request);

 private:
  std::deque<ModalAnswer> answers_;
  std::vector<ModalRecord> shown_;
};

// Mouse, as the user: press and release (a click), at the centre or at a point of the
// control's client area.
void Click(TControl& control);
void ClickAt(TControl& control, int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
void DoubleClickAt(TControl& control, int x, int y);
void MouseDownAt(TControl& control, int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
void MouseUpAt(TControl& control, int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
void MouseMoveTo(TControl& control, int x, int y, TShiftState shift = 0);
// Keys to a control, or to the focused control when target is a form.
void PressKey(TWinControl& target, int vk, TShiftState shift = 0);
void TypeText(TWinControl& target, std::string_view cp932);
// A key press queued for the event loop (as if typed ahead while the program was busy).
void QueueKey(TWinControl& target, int vk, TShiftState shift = 0);
// Users' choices.
void ChooseItem(TComboBox& combo, int index);
void ClickCell(TStringGrid& grid, int col, int row, TShiftState shift = 0);
void DoubleClickCell(TStringGrid& grid, int col, int row);
void SelectTab(TPageControl& pages, int index);
void CloseWindow(TForm& form);

// Reading: the caption or text of any control.
std::string TextOf(const TControl& control);
// The text a menu draws for an item (a separator line draws none).
std::string ShownText(const TMenuItem& item);

// Pictures: what the control shows (a form with its menu) or a bitmap, as a PNG file (with
// ZERKA_SNAPSHOT_HOLD_MS set, a control is first left up that long); the colour at a point of a
// control's client area as shown.
void SavePng(TControl& control, const std::string& path);
void SavePng(TBitmap& bitmap, const std::string& path);
// A canvas that draws on a picture (an image's, a bitmap's, a form's own canvas).
void SavePng(TCanvas& canvas, const std::string& path);
TColor PixelAt(TControl& control, int x, int y);

// Texts that leave their cells, measured with the fonts the program ships. On a painting: a
// text cut by the rectangle it was written into, a text crossing a cell's line (a one-pixel
// fill or a vertical line), a text running into another one on its line (the later text
// overlaps the earlier one with no fill between them that painted the earlier one away).
std::vector<std::string> TextsOutOfTheirCells(const TCanvasRecording& rec);
// On a window's shown controls: a label's text wider than its fixed box, two labels' texts
// of one parent running into each other, an edit's text or any item of a combo box wider
// than its text area, a line of a memo (as laid out) wider than its page.
std::vector<std::string> ControlTextsOutOfTheirBoxes(TWinControl& root);

// The text Qt's own standard dialogs (file, print) show for one of Qt's source texts, in the
// language the application loaded for them (CP932).
std::string QtDialogText(std::string_view context, std::string_view source);

// Lets events, timers and repaints run for a while.
void ProcessEventsFor(int ms);
// The targets given to ShellOpen since the test began.
const std::vector<std::string>& ShellOpened();
// A folder of this test process, removed at its end.
std::string TempDir();
// Screen size seen by the layer during this test (restored after each test).
void SetScreenSize(int width, int height);

}  // namespace zk::testing
