#pragma once
// The road of the prediction button "指数計算": from the click to the computed indices, ranks
// and marks of the open race, kept in the day caches and the index cache file.
//
// The race card hands the engine its open race through PredictionCard (installed by the card;
// until then the button does nothing); the card and its views listen to AfterIndexComputation.

#include <functional>

#include "core/event.h"
#include "predict/predict_state.h"

namespace zk {

struct EngineHookTable {
  // Fills the open race; false when no card is open.
  std::function<bool(EngineRace&)> PredictionCard;
  // After a computation, in this order: the results go onto the card ("card"); the prediction
  // page re-sorts its rows, shows the summary and repaints ("prediction page"); a shown pace
  // tab takes the new early-speed indices ("pace tab").
  Event<> AfterIndexComputation;

  void Reset() { *this = EngineHookTable{}; }
};

extern EngineHookTable EngineHooks;

// The engine proper: the cached path when the day caches hold the race, else the full run;
// only the pace verdict and marks while the indices are computed.
void ComputeRaceIndices(EngineRace& race);
// Asks before recomputing a race whose indices are computed; false when the user declines.
bool ComputeIndices(EngineRace& race);
// ComputeIndices, then the card's repaint.
void RunIndexCalculation(EngineRace& race);
// The pace verdict, the style fit and the marks.
void ComputePaceAndMarks(EngineRace& race);
// Recomputes the marks unless they are current; sets UserMarksPresent.
void EnsureMarks(EngineRace& race);
// Writes the race's block of the index cache file (all four goings when computed).
void SaveIndexCache(EngineRace& race);
// Restores the race's stored prediction from the index cache file; true when one was restored.
bool RestorePrediction(EngineRace& race, bool keepGoing);
// A race day was loaded (or the runs to disregard changed): forget every cached race.
void ClearDayCaches();

// The last key pressed on the main window, as the button sees it.
struct LastKey {
  int code = 0;    // key code
  int shift = 0;   // Shift 1, Alt 2, Ctrl 4
};
// The prediction button. Ctrl+Shift+A followed by the button belongs to the whole-year
// back-test, so that click does nothing here; the key is consumed by it, so that the next
// click computes again.
void PredictionButtonClick(LastKey& key);

}  // namespace zk
