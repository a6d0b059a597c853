#pragma once
// The whole-day prediction: every race of the loaded day (or of a group of venues) predicted in
// one run and condensed into a row of text cells per race, kept in the row cache and shown in
// the one-day page's grids.
//
// The run loads each race through DayRunHooks (the card's race loader; tests load races from
// a store), computes or restores its prediction with the engine and builds its row. The row
// cache holds every venue and race a day can have (4 × 15); the grids show the first three
// venues and twelve races. A run stopped by the user (the wait window closed, or the import
// window cancelled) finishes the race in hand and is marked partial, so that the output and the
// study can ask before using it.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "predict/predict_state.h"

namespace zk {

inline constexpr int kDayRowColumns = 25;

// The cells of one race's row: [1..25] used ([0] unused); each at most 4 bytes; column 1 " "
// marks a race that has not been predicted.
using DayRow = std::array<std::string, kDayRowColumns + 1>;

// The venue groups of a run: 1 "関東+特別", 2 "関西+特別", 3 "他場+特別", 4 "特別のみ", 5 "全場全て".
enum DayScope : int { kScopeKanto = 1, kScopeKansai = 2, kScopeOther = 3, kScopeSpecial = 4, kScopeAll = 5 };

struct DayRunState {
  int Scope = kScopeSpecial;          // DayPredictionScope
  bool RecomputeAll = false;          // DayPredictionRecomputeAll
  std::array<bool, kDayCourses + 1> CourseSelected{};  // [1..4] venues still to run
  bool Partial = false;               // the last run was stopped before its end
  // [venue 1..4][race 1..15]
  std::array<std::array<DayRow, kDayRaces + 1>, kDayCourses + 1> Rows{};

  DayRunState();
  void Reset() { *this = DayRunState{}; }
  const DayRow& Row(int venue, int race) const;
};

extern DayRunState DayRun;

// A race of the day as the run sees it once loaded.
struct DayRaceInput {
  EngineRace race;
  std::array<std::string, kEngineRunners> winOdds{};  // WinOddsText per runner
  bool finalOddsHeld = false;  // the day's final odds and weights are already loaded
  bool betListExists = false;  // the user has a bet list for the race
  std::string label;           // DayRaceLabels entry: "１Ｒ 　　" or "11R" + short name
  std::string ownGoing;        // the race's own going (empty: the card's going)
};

struct DayRunHookTable {
  // Loads race `race` of venue `venue` (the card's CurrentCourseIndex and CurrentRaceIndex) and
  // fills the input; false when the race cannot be loaded (the row stays blank).
  std::function<bool(int venue, int race, DayRaceInput&)> LoadRace;
  // Fetch-first runs: the day's real-time data for the first race that lacks final odds, then
  // the odds of each later race. They return the import window's modal result (1 completed)
  // and refill the input.
  std::function<int(int venue, DayRaceInput&)> FetchDayUpdates;
  std::function<int(int venue, DayRaceInput&)> FetchRaceOdds;
  // The item chosen in venue's turf (or dirt) going box; "各Ｒ" keeps each race's going.
  std::function<std::string(int venue, bool turf)> ChosenGoing;
  // The grids: blank a venue's rows, show "予想中" in a race's row, show a cached row.
  std::function<void(int venue)> ClearGrid;
  std::function<void(int venue, int race)> ShowPredicting;
  std::function<void(int venue, int race)> ShowRow;
  std::function<void()> Refresh;
  // A race was predicted and its row built; the race is still the card's loaded race and its
  // prediction Predict.Current (the whole-year back-test reads its row here).
  std::function<void(int venue, int race)> RacePredicted;
  // After the run: the card's selected race loaded again (and recomputed when its indices
  // were computed before the run).
  std::function<void(bool recompute)> ReloadSelectedRace;

  void Reset() { *this = DayRunHookTable{}; }
};

extern DayRunHookTable DayRunHooks;

// Whether the group runs race r (of raceCount) of venue v, named venueName, whose label is
// given: every race of "全場全て"; special races (a label without "Ｒ" at bytes 3-4) and each
// venue's last race always; the ordinary races of the first two venues by region for the
// regional groups; the third venue's for "他場+特別".
bool RaceInScope(int scope, int venue, int race, int raceCount, std::string_view label, std::string_view venueName);

// The row of a predicted race: the mark string in columns 1-18, the standout values, the
// favourite's mark, the top pick's win odds and the confidence mark in 19-24 (only with three
// or more marked runners), and the user column 25 ("買", "印" or "　").
DayRow BuildDayRow(const EngineCard& card, const Prediction& p, const std::string& confidenceMark,
                   const std::array<std::string, kEngineRunners>& winOdds, const std::string& userCell);

// Blanks venue v's rows (every column " ").
void ClearDayRows(int venue);

// The run over every venue whose CourseSelected flag is set, within Scope (fetchFirst: the
// real-time data are fetched first). Ends with the selected race reloaded; sets
// DayPredictionDone, and Partial when stopped.
void PredictDayRaces(bool fetchFirst);

// The questions of a run (reuse of cached results, the venue group) and the run inside the
// wait window "全レース予想しています". False when the user cancelled a question.
bool StartDayPrediction(bool fetchFirst);

// The day's payout records that count, in file order: whole records of kind HR, not deleted,
// of the date, each race once (its first record). fileBytes: the day's payout file.
std::vector<std::string> DayPayoutRecords(std::string_view fileBytes, std::string_view raceDate);
// The same, read from the day's payout file of the store (none when it is missing).
std::vector<std::string> ReadDayPayoutRecords(std::string_view raceDate);

// The day's payouts are complete when the payout file holds a valid record of every race of
// the day that is not cancelled, each race counted once. raceKeys are the races' keys (16
// characters), cancelled races left out.
bool DayPayoutsComplete(const std::string& payoutFile, const std::vector<std::string>& raceKeys);

// Before the output or the study use a run that was stopped: asks whether to go on; true to go
// on (also when the run was complete).
bool AcceptPartialDay();

// After the day's run, the open race's odds or result changed: its row's favourite mark, top
// pick's win odds and confidence mark (columns 22-24) are written again, when the run predicted
// the race, and the row is shown.
void RefreshDayRowOfOpenRace();

// After the day's run, the user changed the open race's marks: its row's user column switches
// between "印" and "　" as the race now has user marks or none ("買", a bet list, stays; a race
// the run did not predict keeps its blank row), and the row is shown.
void RefreshDayRowUserMarks();

// After the day's run, the open race's bets changed: its row's user column becomes "買" when
// the race has bets (RaceBets.UserBetsPresent) and its cell was "　", "評" or "印"; a "買" of a
// race without bets goes back to "印" or "　" as the race has user marks; the row is shown.
void UpdateDayRowBuyMark();

// The card's loaded race as the run sees it; false without a card.
bool FillDayRaceInput(DayRaceInput& in);

// A race day was loaded (the engine's DayLoaded hook): no run made, every row blank, the group
// "特別のみ".
void ResetDayPrediction();

}  // namespace zk
