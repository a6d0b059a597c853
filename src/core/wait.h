#pragma once
// The wait window as long work sees it. Work is bracketed by BeginWait / EndWait (or a
// WaitScope), and calls PumpWait inside its loops; waits nest up to five deep. While a wait is
// open Core.UiReady is 0. The window itself belongs to the forms layer, which installs a
// WaitBackend; without one the bookkeeping still runs and nothing is shown.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

struct WaitState {
  std::uint8_t WaitDepth = 0;              // open waits, 0..5
  std::array<std::string, 5> WaitTexts;    // 1..4: the text shown at that depth meanwhile
  std::string WaitText;                    // the text shown now
  int WaitSavedCursor = 0;                 // screen cursor before the outermost wait
  std::uint8_t WaitCancelAllowed = 0;      // a close of the window counts as a cancel
  std::uint8_t WaitCancelRequested = 0;    // the user asked to stop the current work
  std::uint8_t WaitResizeGuard = 0;        // the outermost BeginWait is showing the window
  std::uint32_t WaitDotTick = 0;           // start of the caption animation
  std::uint32_t WaitRepaintTick = 0;       // last repaint of the open windows
  std::uint8_t SavedUiReady = 0;           // Core.UiReady when the outermost wait began
  int IgnoredPushes = 0;                   // BeginWait calls beyond five deep, not yet popped
  bool CloseAfterWait = false;             // the main window was closed during the work

  void Reset() { *this = WaitState{}; }
};

extern WaitState Wait;

class WaitBackend {
 public:
  virtual ~WaitBackend() = default;
  virtual void SetWaitText(const std::string& text) = 0;  // the message label, centred
  virtual void SetWaitCaption(const std::string& caption) = 0;
  virtual void ShowWaitWindow() = 0;   // shown without being modal, repainted at once
  virtual void CloseWaitWindow() = 0;  // closed through its close query (WaitCloseQuery)
  virtual bool WaitWindowVisible() = 0;
  virtual bool WaitWindowMinimised() = 0;
  // The wait window and the main window back to normal, with the open sub-windows.
  virtual void RestoreProgramWindows() = 0;
  virtual void RepaintWaitWindow() = 0;
  virtual void RepaintOpenWindows() = 0;               // main window and open sub-windows
  virtual void RepaintActiveWindow(bool fully) = 0;    // the active window other than this one
  virtual void ProcessMessages() = 0;
  virtual int ScreenCursor() = 0;
  virtual void SetScreenCursor(int cursor) = 0;
  virtual void CloseMainWindow() = 0;
};

void SetWaitBackend(WaitBackend* backend);

// Opens a wait showing text (CP932). A sixth nested call changes nothing.
void BeginWait(std::string_view text);
// Closes the innermost wait; the outermost one restores UiReady, the cursor and the windows.
// Without an open wait it does nothing.
void EndWait();
// Processes pending messages, animates the caption and repaints the open windows.
void PumpWait();

// The wait window's close query: false (refused) while a wait runs and a close counts as a
// cancel request, which is then recorded; true otherwise (the saved cursor is put back).
bool WaitCloseQuery();
// The main window's close query while work runs: refused, the work is asked to stop, and the
// main window is closed when the outermost wait ends. True (close now) with no wait open.
bool MainCloseQueryDuringWait();

// Another window takes the screen during a wait (the import window, the program losing the
// focus): the wait window, when it is visible, is closed without the close counting as the
// user's cancel (WaitCancelAllowed is cleared for that moment only).
void HideWaitWindowQuietly();
// That window went away: the wait window is shown again while a wait is open.
void ReshowWaitWindow();

// The caption of the wait window e milliseconds after the outermost wait began; empty while
// it keeps the caption it has (e below 500).
std::string WaitCaptionAt(std::uint32_t elapsed);

// Opens a wait for the life of the object, so that an early return or an error still ends it.
class WaitScope {
 public:
  explicit WaitScope(std::string_view text) { BeginWait(text); }
  ~WaitScope() { EndWait(); }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
};

// The screen cursor values the backend takes are the component layer's (crHourGlass).
inline constexpr int kHourglassCursor = -11;

// Shows the hourglass cursor for the life of the object and then puts back the cursor it
// found (short work that opens no wait window, such as a probe of the data service).
class HourglassScope {
 public:
  HourglassScope();
  ~HourglassScope();
  HourglassScope(const HourglassScope&) = delete;
  HourglassScope& operator=(const HourglassScope&) = delete;

 private:
  int saved_ = 0;
};

// Clears Core.UiReady for the life of the object (a handler at work: other handlers drop their
// events) and puts back the value it found, however the work ends.
class NotReadyScope {
 public:
  NotReadyScope();
  ~NotReadyScope();
  NotReadyScope(const NotReadyScope&) = delete;
  NotReadyScope& operator=(const NotReadyScope&) = delete;

 private:
  std::uint8_t saved_ = 0;
};

}  // namespace zk
