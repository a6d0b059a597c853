#pragma once
// `DataSourceMode`, the set-up state of the data store (settings line 27), and the tests the
// program makes on it. Every value:
//
//   0        not set up: data updates, the race-day dialog, data repair and the legacy export
//            refuse with a message; the welcome message and the offer of the set-up at start.
//   1-3      minimum, full, ten-year set-up completed under the data service's earlier data
//            format: start-up forces a new set-up; otherwise treated like 14-16.
//   4        the successor program's store is shared (DataFolder is SharedDataFolder): this
//            program downloads nothing; every probe and update answers "done" at once.
//   11       transient, while the title window probes a shared store (4 is restored at once).
//   14-16    minimum, full, ten-year set-up completed (SetupKind + 13): normal operation.
//   91-93    a set-up begun under the earlier format and not completed: start-up forces a new
//            set-up; the set-up offers to resume it.
//   94-96    a set-up running or interrupted (SetupKind + 93, saved before the import window
//            opens): the set-up offers to resume it; the settings page says it was interrupted.
//   97-99    never written; shown as interrupted, no resume offered.
//
// SetupKind: 1 minimum (two years), 2 full (every year), 3 ten years.

#include <cstdint>

namespace zk {

inline constexpr int kModeNotSetUp = 0;
inline constexpr int kModeShared = 4;
inline constexpr int kModeSharedProbe = 11;

inline constexpr int kSetupMinimum = 1;
inline constexpr int kSetupFull = 2;
inline constexpr int kSetupTenYears = 3;

// The state of a completed set-up of a kind, and of one running or interrupted.
constexpr int CompletedSetupMode(int kind) { return kind + 13; }
constexpr int RunningSetupMode(int kind) { return kind + 93; }

// The store may be updated (1 to 89).
constexpr bool StoreSetUpForUpdate(int mode) { return mode >= 1 && mode <= 89; }
// The race-day dialog and the legacy export may open (1 to 90).
constexpr bool StoreSetUpForReading(int mode) { return mode >= 1 && mode <= 90; }
// The welcome message at start (0, or above 90).
constexpr bool WelcomeAtStart(int mode) { return mode == 0 || mode > 90; }
// The title window probes every stored spec (1 to 19 except the shared store).
constexpr bool ProbeEverySpecAtStart(int mode) { return mode >= 1 && mode <= 19 && mode != kModeShared; }
// Completed or begun under the earlier data format: start-up forces a new set-up.
constexpr bool EarlierFormatMode(int mode) { return (mode >= 1 && mode <= 3) || (mode >= 91 && mode <= 93); }
// A set-up was interrupted (91 to 99).
constexpr bool SetupInterrupted(int mode) { return mode >= 91 && mode <= 99; }
// The kind of an interrupted set-up that may be resumed (91-96), else 0.
constexpr int ResumableSetupKind(int mode) {
  if (mode <= 90) return 0;
  int k = mode - 90;
  if (k >= 4 && k <= 6) k -= 3;
  return k >= 1 && k <= 3 ? k : 0;
}
// A completed minimum set-up (earlier or current format).
constexpr bool MinimumSetUp(int mode) { return mode == 1 || mode == 14; }
// A completed ten-year set-up (earlier or current format).
constexpr bool TenYearsSetUp(int mode) { return mode == 3 || mode == 16; }

}  // namespace zk
