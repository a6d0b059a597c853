#pragma once
// The family of detail windows that float beside the main window (bet entry, horse, horse
// deep-dive, pedigree, race result, sire, jockey, trainer and their deep-statistics windows,
// help) and the routines that show, hide, minimise, restore and centre them together.
//
// The windows belong to later subsystems; the main program puts each start-up window into
// `Family` once it exists, and a one-use window (race-day list, legacy export, runs to
// disregard) puts itself there while it lives. A null pointer is a window that does not exist
// (yet): the routines pass over it. Which windows are open is read from the open flags in
// core/window_flags.h.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/state.h"
#include "platform/vcl/vcl.h"

namespace zk {

// Runs f with UiReady cleared, as code that sets controls does (their change handlers then
// return at once).
template <class F>
void Quietly(F&& f) {
  const std::uint8_t ready = Core.UiReady;
  Core.UiReady = 0;
  f();
  Core.UiReady = ready;
}


struct WindowFamilyRegistry {
  // The main window, its countdown timer and its page control (focused by the "他窓" and
  // "全隠" buttons).
  TForm* MainForm = nullptr;
  TTimer* MainTimer = nullptr;
  TWinControl* MainPage = nullptr;
  // Where the main window's place is recorded: the settings' main-window position (Left and
  // Top). Null: CenterDetailWindows moves nothing and records nothing.
  std::int32_t* RecordedMainLeft = nullptr;
  std::int32_t* RecordedMainTop = nullptr;

  // Start-up windows of the family.
  TForm* KaimeForm = nullptr;    // bet entry
  TForm* UmaForm = nullptr;      // horse
  TForm* Uma2Form = nullptr;     // horse deep-dive
  TForm* KettouForm = nullptr;   // pedigree
  TForm* SeisekiForm = nullptr;  // race result
  TForm* ShubobaForm = nullptr;  // sire
  TForm* KishuForm = nullptr;    // jockey
  TForm* Kishu2Form = nullptr;   // jockey deep statistics
  TForm* ChouForm = nullptr;     // trainer
  TForm* Chou2Form = nullptr;    // trainer deep statistics
  TForm* HelpForm = nullptr;     // help
  TForm* JVDownloadForm = nullptr;  // the import window
  // One-use windows, present only while they exist.
  TForm* ShutsubaForm = nullptr;    // race-day list
  TForm* OldJravanForm = nullptr;   // legacy export
  TForm* DogaishiInForm = nullptr;  // runs to disregard
  TForm* AYKenkyuForm = nullptr;    // the one-day hit-rate study (modal)

  // Placeholder for the race card's countdown refresh (RefreshPostCountdown of the card
  // views), which the wait window calls when it closes. Empty until the card views fill it.
  std::function<void()> RefreshPostCountdown;

  void Reset() { *this = WindowFamilyRegistry{}; }
};

extern WindowFamilyRegistry Family;

// Shows the open sub-windows that are in the normal state.
void ShowSubWindows();
// Shows the help window again when it is open and in the normal state (after modal dialogs).
void ReshowHelp();
// Shows every open sub-window, whatever its state.
void ShowAllSubWindows();
// Sets every open sub-window to the normal state and shows it ("他窓").
void RestoreSubWindows();
// Shows the help window when it is open, whatever its state.
void ShowHelpIfOpen();
// Hides the help window when it is open (while a modal window of its own works; ReshowHelp
// brings it back).
void HideHelpIfOpen();
// Hides every open sub-window.
void HideSubWindows();
// Moves the closed detail windows that still sit centred on the main window's recorded place
// to the centre of its present place, then records the present place.
void CenterDetailWindows();
// Records the main window's place and centres the whole family on it, then ShowSubWindows.
void ResetWindowPositions();
// Asks "競走馬ウィンドウ、成績ウィンドウ等の位置を" / "初期化します。" and on yes resets.
void AskResetWindowPositions();
// Minimises the family ("全隠").
void MinimizeSubWindows();
// Minimises or restores the main window together with every open program window.
void MinimizeAllWindows();
void RestoreAllWindows();
// The main window to the normal state, shown ("主窓" of the detail windows).
void ShowMainWindow();
// Closes the open detail windows and one-use dialogs by their open flags (before work that
// changes the whole store, such as the initial set-up).
void CloseDetailWindows();

// The main window, then the open program windows in the order the wait window repaints them
// while work runs (without the active window, which it repaints last).
std::vector<TForm*> FamilyWindowsToRepaint();

// The bodies of the main window's handlers: the program gains or loses the focus, and the
// "他窓" / "全隠" buttons.
void HandleApplicationActivate();
void HandleApplicationDeactivate();
void HandleTamadoBtnClick();
void HandleKakusuBtnClick();

}  // namespace zk
