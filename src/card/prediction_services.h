#pragma once
// What the race card needs of the prediction engine: the pace classes of a race and of a run,
// which the past-run reader stores, and the entry points that the card calls and the engine
// fills in (PredictionHooks).

#include <functional>
#include <string>
#include <string_view>

namespace zk {

// Pace class of a race or a run from its first and last 600 m in tenths of a second:
// "Ｍ", "遅Ｍ" (first slower), "Ｓ" (by more than 0.7 s), "超Ｓ" (2.3 s), "速Ｍ" (first faster by
// more than 0.7 s), "Ｈ" (1.5 s).
const std::string& PaceClassText(int firstHalf, int secondHalf);

// The first 600 m of a race in tenths from its lap text (25 laps of three digits, tenths of
// a second, the first lap the odd part of a distance that is no multiple of 200): laps 1 to 3,
// plus the share of lap 4 that the odd first lap left out.
int FirstThreeFurlongs(int distance, std::string_view laps);
// The laps a race of the distance has: one per 200 m, the odd part counting as one (at most 25).
int LapCount(int distance);
// The last 600 m: the last three of the distance's laps.
int LastThreeFurlongs(int distance, std::string_view laps);
// The race's pace class from its laps; "不明" when the laps give no first 600 m.
const std::string& RacePaceClassText(int distance, std::string_view laps);

// The figures of one past run of a runner as the engine computed them: closing index in tenths
// (500 neutral), early-speed and speed indices in tenths (0 none), the run's grade (Ａ Ｂ Ｃ, Ｓ).
struct RunIndexFigures {
  int closing = 0;
  int early = 0;
  int speed = 0;
  std::string grade;
};

// The prediction engine's entry points that the race card calls. The engine installs them;
// until it does, the named calls below do nothing (and ComputeIndices computes nothing).
struct PredictionHookTable {
  std::function<void()> SaveUserPrediction;
  // venue: 0 the interactive card, 1..3 a venue of the whole-day prediction; goingSet: 1 when
  // the going came from the race record or a whole-day going box.
  std::function<void(int venue, int goingSet)> LoadUserPrediction;
  std::function<void()> LoadRaceBets;
  std::function<bool()> ComputeIndices;
  std::function<void()> RunIndexCalculation;
  // The loaded race's indices no longer hold (the day's cache of the race, the computed
  // indices and the prediction are dropped): the next ComputeIndices rebuilds them unasked.
  std::function<void()> ForgetComputedIndices;
  // The figures of past run slot (1..5) of the runner of a row; false before the indices are
  // computed.
  std::function<bool(int row, int slot, RunIndexFigures& figures)> RunIndexFiguresOf;
  std::function<void()> ComputeBestIndices;
  std::function<void()> ComputePaceAndMarks;
  std::function<void()> ForecastPace;
  std::function<std::string()> RaceConfidenceMark;
  std::function<void(int courseSlot, int raceRow)> FillDayPredictionRow;

  void Reset() { *this = PredictionHookTable{}; }
};

extern PredictionHookTable PredictionHooks;

// The engine's operations by name, as the card calls them.
void SaveUserPrediction();
void LoadUserPrediction(int venue, int goingSet);
void LoadRaceBets();
// True when the indices were computed (false without an engine, or when the user declines).
bool ComputeIndices();
void RunIndexCalculation();
void ForgetComputedIndices();
bool RunIndexFiguresOf(int row, int slot, RunIndexFigures& figures);
void ComputeBestIndices();
void ComputePaceAndMarks();
void ForecastPace();
// The confidence mark of the loaded race's prediction; four blanks when it has no rating.
std::string RaceConfidenceMark();
void FillDayPredictionRow(int courseSlot, int raceRow);

}  // namespace zk
