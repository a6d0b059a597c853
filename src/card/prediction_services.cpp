/*
 * Forwards the card's named engine calls to the hook table and derives pace classes from a race's
 * lap text. While a hook is unset, a call does nothing, a boolean call gives false and the
 * confidence mark gives four blanks. The lap text is read as three-digit laps in tenths.
 * FirstThreeFurlongs and LastThreeFurlongs feed PaceClassText through RacePaceClassText, whose
 * text the past-run reader stores.
 */
#include "card/prediction_services.h"

#include <algorithm>

#include "card/card_numbers.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

PredictionHookTable PredictionHooks;
// A state reset puts the table back to its defaults, emptying every hook, so the named calls fall
// back to their defaults until the engine installs its hooks again.
ZK_REGISTER_STATE(PredictionHooks, [] { PredictionHooks.Reset(); });

namespace {

// Calls the hook when the engine installed it.
template <class Hook, class... Args>
void Call(const Hook& hook, Args... args) {
  if (hook) hook(args...);
}

}  // namespace

void SaveUserPrediction() { Call(PredictionHooks.SaveUserPrediction); }
void LoadUserPrediction(int venue, int goingSet) { Call(PredictionHooks.LoadUserPrediction, venue, goingSet); }
void LoadRaceBets() { Call(PredictionHooks.LoadRaceBets); }
bool ComputeIndices() { return PredictionHooks.ComputeIndices ? PredictionHooks.ComputeIndices() : false; }
void RunIndexCalculation() { Call(PredictionHooks.RunIndexCalculation); }
void ForgetComputedIndices() { Call(PredictionHooks.ForgetComputedIndices); }
bool RunIndexFiguresOf(int row, int slot, RunIndexFigures& figures) {
  return PredictionHooks.RunIndexFiguresOf && PredictionHooks.RunIndexFiguresOf(row, slot, figures);
}
void ComputeBestIndices() { Call(PredictionHooks.ComputeBestIndices); }
void ComputePaceAndMarks() { Call(PredictionHooks.ComputePaceAndMarks); }
void ForecastPace() { Call(PredictionHooks.ForecastPace); }
std::string RaceConfidenceMark() {
  return PredictionHooks.RaceConfidenceMark ? PredictionHooks.RaceConfidenceMark() : std::string(4, ' ');
}
void FillDayPredictionRow(int courseSlot, int raceRow) {
  Call(PredictionHooks.FillDayPredictionRow, courseSlot, raceRow);
}

const std::string& PaceClassText(int firstHalf, int secondHalf) {
  // Looked up once: called for every runner of a result.
  static const std::string& middle = J("Ｍ");
  static const std::string& slowMiddle = J("遅Ｍ");
  static const std::string& slow = J("Ｓ");
  static const std::string& verySlow = J("超Ｓ");
  static const std::string& fastMiddle = J("速Ｍ");
  static const std::string& high = J("Ｈ");
  const std::string* text = &middle;
  // slower is the first 600 m minus the last, in tenths. The checks run from mildest to strongest,
  // so the last true one wins: first 360 and last 345 give 15, past 7 but not 23, so Ｓ; first 340
  // and last 358 give -18, past 15, so Ｈ.
  const int slower = firstHalf - secondHalf;
  if (slower > 0) text = &slowMiddle;
  if (slower > 7) text = &slow;
  if (slower > 23) text = &verySlow;
  if (-slower > 7) text = &fastMiddle;
  if (-slower > 15) text = &high;
  return *text;
}

namespace {

constexpr int kLapCount = 25;

// Lap n (1-based) in tenths; 0 outside the text or when it is no number.
int Lap(std::string_view laps, int n) {
  if (n < 1 || n > kLapCount) return 0;
  // Lap n starts at character (n-1)*3, so lap 4 is characters 9 to 11; a short text gives 0 for
  // the laps it lacks.
  return NumberOrZero(Cut(laps, static_cast<std::size_t>(n - 1) * 3, 3));
}

}  // namespace

int FirstThreeFurlongs(int distance, std::string_view laps) {
  int first = Lap(laps, 1) + Lap(laps, 2) + Lap(laps, 3);
  if (const int odd = distance % 200; odd != 0) {
    // Round half up: the part of lap 4 that the short first lap did not cover.
    first += (Lap(laps, 4) * (200 - odd) + 100) / 200;
  }
  return first;
}

// Rounds up, so 1150 m gives (1150+199)/200 = 6 laps; the cap of 25 matches the lap text's length.
int LapCount(int distance) { return distance > 0 ? std::min((distance + 199) / 200, kLapCount) : 0; }

int LastThreeFurlongs(int distance, std::string_view laps) {
  const int n = LapCount(distance);
  // With fewer than three laps the lower indices fall below 1 and read as 0, so only the laps the
  // race has are summed; distance 0 gives 0.
  return Lap(laps, n - 2) + Lap(laps, n - 1) + Lap(laps, n);
}

const std::string& RacePaceClassText(int distance, std::string_view laps) {
  const int first = FirstThreeFurlongs(distance, laps);
  // A zero first 600 m, as from an empty lap text, gives no pace class.
  if (first == 0) return J("不明");
  return PaceClassText(first, LastThreeFurlongs(distance, laps));
}

}  // namespace zk
