#pragma once
// Update runs: whether the data service has data newer than the store's stamps (the probe),
// the incremental update of the stored specs, and UpdateRaceData, the one operation behind
// every "データ更新" button: the stored update, then the odds, race-day changes and quick
// results of this year's newest race days. The import window and the card's change handling
// are reached through UpdateHooks, which the program installs; tests install their own.

#include <functional>
#include <string_view>

namespace zk {

// The data service's home page, offered when the user's service key is not valid.
inline constexpr char kDataServiceHomePage[] = "https://jra-van.jp/";
// The stored specs of an update, in their order.
inline constexpr char kUpdateSpecs[] = "YSCHTOKUBLDNDIFNRACE";

struct UpdateHooksState {
  // Shows the import window modally over the inputs in `Import`; returns its modal result
  // (1 = every spec imported to its end). Empty: no window, the result is 2 (cancel).
  std::function<int()> ShowImportWindow;
  // Brings the active window up to date after an import window closed.
  std::function<void()> UpdateActiveWindow;
  // Applies the race-day changes just imported to the loaded card (venue 0: the interactive
  // card; oddsOnly: only the odds and changes, no results).
  std::function<void(int venue, bool oddsOnly)> ApplyRaceDayChanges;

  void Reset() { *this = UpdateHooksState{}; }
};
extern UpdateHooksState UpdateHooks;

// The memory slot of a stored spec's stamp in LastReadStamps (kYsch …), or -1.
int StampSlotOfSpec(std::string_view spec);

// How a probe ended.
enum class ProbeResult { kNothingNew, kNewData, kFailed };

// Asks the data service, spec by spec (four characters each, at most 252 characters), whether
// a stored spec has data newer than its stamp, stopping at the first that has. Leaves
// Import.ImportSpecList holding the list with a second "DIFN" after the first, and
// Import.ImportOpenOption 1. An invalid service key is explained (with the offer of the
// service's home page) and any other failure is reported: both end the probe as kFailed.
// With the shared store (DataSourceMode 4) it answers kNewData at once.
ProbeResult ProbeStoredSpecs(std::string_view specList);
// The same as a yes / no: new data found.
bool ProbeAccumulatedSpecs(std::string_view specList);

// Runs the stored update through the import window (after a probe of the five specs when
// probeFirst; otherwise over Import.ImportSpecList as the caller left it). True when one of
// the five stamps YSCH, DIFN, RACE, TOKU, BLDN changed. With the shared store: true at once.
bool RunJVUpdate(bool probeFirst);

// The data-update buttons' operation. True when something was imported; tells the user when
// nothing was new and announceNothingNew is set.
bool UpdateRaceData(bool announceNothingNew);

}  // namespace zk

namespace zk {
// Shows the import window modally over the inputs in `Import` (resize guard set, the active
// window brought up to date afterwards); its modal result, 1 when every spec was imported.
int RunImportWindow();
}  // namespace zk
