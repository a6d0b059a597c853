#pragma once
// What the race card needs of the prediction engine: the pace classes of a race and of a run,
// which the past-run reader stores, and the entry points that the card calls and the engine
// fills in (PredictionHooks). Until the engine installs a hook, calling it does nothing.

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
// The last 600 m: the last three of the distance's laps.
int LastThreeFurlongs(int distance, std::string_view laps);
// The race's pace class from its laps; "不明" when the laps give no first 600 m.
const std::string& RacePaceClassText(int distance, std::string_view laps);

// The prediction engine's entry points that the card calls.
struct PredictionHookTable {
  // Builds the pace forecast of the loaded race (likely front runners, the predicted pace).
  std::function<void()> ForecastPace;

  void Reset() { *this = PredictionHookTable{}; }
};

extern PredictionHookTable PredictionHooks;

}  // namespace zk
