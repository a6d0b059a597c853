#pragma once
// The open flags of the detail-window family: each window sets and clears its own flag, and
// the family routines (core/forms/window_family.h), the wait window's repaint and the main
// window read them. One instance, `WindowFlags`; tests call WindowFlags.Reset().

#include <cstdint>

namespace zk {

struct WindowFlagState {
  std::uint8_t BetWindowOpen = 0;        // bet entry window: 0 closed, 1 open
  std::uint8_t HorseHistoryDepth = 0;    // horse window: 0 closed, 1-5 history entries
  std::uint8_t HorseExploreOpen = 0;     // horse deep-dive window
  std::uint8_t PedigreeOpen = 0;         // pedigree window
  std::uint8_t ResultHistoryDepth = 0;   // race result window: 0 closed, 1-5 history entries
  std::uint8_t SireWindowOpen = 0;       // sire window
  std::uint8_t JockeyWindowState = 0;    // 0 closed, 1 jockey window, 2 its deep statistics
  std::uint8_t TrainerWindowState = 0;   // 0 closed, 1 trainer window, 2 its deep statistics
  std::uint8_t HelpWindowOpen = 0;       // help window
  std::uint8_t RaceDayDialogOpen = 0;    // race-day list (one-use window)
  std::uint8_t LegacyExportOpen = 0;     // legacy export window (one-use window)
  std::uint8_t DisregardDialogOpen = 0;  // runs-to-disregard dialog (one-use window)
  std::uint8_t StudyWindowOpen = 0;      // one-day hit-rate study (one-use modal window)
  // The big detail window used last: 1 the horse window, 2 the race result window, 0 none.
  std::uint8_t FrontDetailWindow = 0;
  // 1 while the import window's resize handler must do nothing (its own showing, and the
  // moment the family minimises or restores it).
  std::uint8_t ImportResizeGuard = 0;

  void Reset() { *this = WindowFlagState{}; }
};

extern WindowFlagState WindowFlags;

}  // namespace zk
