#pragma once
// Race-day changes of the loaded race: whether the data service has real-time data for it
// (ProbeRealtimeSpecs), the real-time import of the race followed by the changes
// (FetchRaceDayUpdates), and the changes themselves (ApplyRaceDayChanges): the loaded race's
// race and runner records are read again from the store and every difference (start time,
// course, going, body weights, jockey changes, scratches, finishing positions) is brought onto
// the card and into the day's record images, so that a later load of the race sees it too.
//
// venue: 0 for the interactive card (the user is told of each change and the card's header,
// going box and pages follow), 1 or more for a venue of the whole-day prediction (silent; the
// going goes to that venue's CourseGoing). The import window is UpdateHooks.ShowImportWindow
// (import/update_runs.h); what the changes call in the card's views, the race and odds
// loaders and the prediction's caches is RaceDayHooks.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct RaceDayHookTable {
  // Loaders of the race (the card's race loader and odds loader).
  std::function<void(int venue)> LoadRace;
  std::function<void(int venue)> LoadRaceOdds;
  // The prediction's index caches: the loaded race's indices no longer hold
  // (IndicesComputed := false), its cached indices are dropped (RaceIndexCached of the current
  // course and race := false), whether they are cached, and the cache reset of the card views.
  std::function<void()> ClearIndicesComputed;
  std::function<void()> ClearRaceIndexCached;
  std::function<bool()> RaceIndexCached;
  std::function<void(int, int)> ResetRaceIndexCache;
  // The interactive card's views (venue 0 only).
  std::function<void(const std::string& text)> ShowStartTime;  // header: "１５：５０"
  std::function<void(const std::string& text)> ShowCourse;     // header: "ダ1800m"
  std::function<void(int item)> SelectGoing;                   // going box: 0 良 … 3 不良
  std::function<void()> ApplyGoingChange;                      // the prediction follows the going
  std::function<void()> UpdatePostCountdown;
  std::function<void()> ShowFinishHeading;                     // the popularity column reads "着順"
  std::function<void()> RefreshShownOddsTab;                   // when the odds and training tab shows
  std::function<void()> UpdateMainWindow;
  std::function<void()> RepaintMainWindow;
  // The result button showed the loaded race's result: the whole-day prediction notes it for
  // the race (the favourite's mark, card/card_result.h; the top runner's odds; the confidence).
  std::function<void()> RaceResultShown;

  void Reset() { *this = RaceDayHookTable{}; }
};
extern RaceDayHookTable RaceDayHooks;

// What one call of ApplyRaceDayChanges found (also what it told the user at venue 0).
struct RaceDayChangeReport {
  bool startTimeChanged = false;
  bool courseChanged = false;
  bool goingChanged = false;
  std::vector<int> scratchedRows;  // card rows newly known as not running
  // Each jockey change: (previous weight and jockey, new weight and jockey), at most 12 bytes each.
  std::vector<std::pair<std::string, std::string>> jockeyChanges;
};

// Whether the data service has real-time data for the loaded race in one of the specs (four
// characters each): false without a loaded card, for a card whose draw is not fixed, without a
// data-service control, at the first failed open and when no spec has data; true at once with
// the shared store (DataSourceMode 4). Leaves the list in Import.ImportSpecList and the race
// key in Import.RealtimeKeyList for the import window.
bool ProbeRealtimeSpecs(std::string_view specList);

// Imports the loaded race's real-time data ("0B11" and "0B14", with the odds "0B30" in front
// when withOdds) through the import window and applies the changes; returns the window's modal
// result (1 when nothing had to be imported). At venue 0 the user is told when odds were asked
// for and none came.
int FetchRaceDayUpdates(int venue, bool withOdds);

// Brings the loaded card in line with the store (see above); nothing without a loaded card or
// for a card whose draw is not fixed. withOdds: when no runner was scratched or changed jockey,
// the race's odds are loaded again.
RaceDayChangeReport ApplyRaceDayChanges(int venue, bool withOdds);

}  // namespace zk
