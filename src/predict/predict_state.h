#pragma once
// Program-wide state of the prediction: the whole-day prediction, the prediction page's row
// order and the reference bets of its bet panel. One instance, `Predict`, whose start values
// are those of a fresh start; Reset() brings them back. And the prediction marks.
//
// Only the values the main window's start needs are here so far; the engine adds the rest.

#include <array>
#include <cstdint>
#include <string>

namespace zk {

struct PredictState {
  // The one-day page has been prepared for the loaded day; the whole day has been predicted.
  std::uint8_t DayPredictionRedo = 0;
  std::uint8_t DayPredictionDone = 0;
  // The selected row of each one-day grid; 13 (the row under the grid) when none.
  std::array<int, 3> DayPredictionGridRows{13, 13, 13};
  // The prediction page's sort key, 0 (horse number) to 9.
  std::uint8_t CardSortKey = 0;
  // Which reference bets the bet panel builds from the program's marks (1 quinella, wide,
  // win and place; 2 exacta and trio/trifecta), and at most how many pairs it lists.
  std::uint8_t ReferenceBetKind = 1;
  int ReferenceBetLimit = 15;

  void Reset() { *this = PredictState{}; }
};

extern PredictState Predict;

// The prediction marks in rank order: MarkSymbols[1] "◎" … MarkSymbols[6] "注" (CP932);
// MarkSymbols[0] is empty.
extern const std::array<std::string, 7> MarkSymbols;

}  // namespace zk
