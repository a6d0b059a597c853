/*
 * Handles the function keys that step through races and a going chosen for the open race, acting
 * on the global Core, Card and Predict state. Only one step runs at a time. A going change either
 * works out the verdict and marks again, or saves the going into the index cache.
 */
#include "cardview/race_controls.h"

#include "card/card_state.h"
#include "card/running_styles.h"
#include "cardview/user_prediction.h"
#include "core/race_rules.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "platform/vcl/types.h"
#include "predict/card_connection.h"
#include "predict/predict_engine.h"
#include "predict/predict_state.h"

namespace zk {

bool StepRacesByKey(int key, bool ctrl, const RaceSteps& steps) {
  if (key != VK_F11 && key != VK_F12) return false;
  // A key dropped here still counts as handled.
  if (Core.UiReady == 0) return true;  // a repeat while the last step still runs
  // The destructor sets the flag again even when the step throws.
  struct Busy {
    Busy() { Core.UiReady = 0; }
    ~Busy() { Core.UiReady = 1; }
  } busy;
  const std::function<void()>& step = key == VK_F11 ? (ctrl ? steps.previousCourse : steps.previousRace)
                                                     : (ctrl ? steps.nextCourse : steps.nextRace);
  if (step) step();
  return true;
}

void ApplyGoingChange(int item) {
  // Item 0 is stored as going code 1, so items 0..3 become codes 1..4.
  if (item < 0 || item > 3) return;
  CardState& c = Card;
  if (c.SelectedCourse >= 1 && c.SelectedCourse <= kMaxCourses) {
    c.CourseGoing[static_cast<std::size_t>(c.SelectedCourse)] = static_cast<std::uint8_t>(item + 1);
  }
  c.RaceGoing = GoingName(item + 1);
  EngineRace race;
  // Without an engine race, the going changes only on the card.
  if (!EngineRaceFromCard(race)) return;
  if (Predict.IndicesComputed) {
    c.PaceVerdictText = std::string(LeftBytes(JudgePaceVerdict(), 12));
    RateStyleFit();
    EngineRaceFromCard(race);  // with the new style fit
    // The cached-prediction flag is cleared before the marks are asked for again.
    Predict.PredictionFromCache = false;
    EnsureMarks(race);
    ShowPredictionOnCard();
    return;
  }
  SaveIndexCache(race);
  if (Predict.PredictionFromCache) LoadUserPredictionFile(0, false);
}

}  // namespace zk
