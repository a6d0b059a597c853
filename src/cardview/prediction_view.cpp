/*
 * Copies the prediction engine's results from the global Predict state into a PredictionView for
 * the card pages. The engine's arrays are indexed from 0 by runner and the view's slots from 1 by
 * horse number, so slot h always takes element h-1. Each block is cleared before it is filled, so
 * slots past the runner count read as zero instead of keeping an earlier race's values.
 */
#include "cardview/prediction_view.h"

#include <algorithm>

#include "card/card_state.h"
#include "predict/predict_state.h"

namespace zk {

void FillPredictionView(PredictionView& view) {
  const BestIndices& best = Predict.Best;
  view.indicesComputed = Predict.IndicesComputed;
  view.fromCache = Predict.PredictionFromCache;
  view.userMarksPresent = Predict.UserMarksPresent;
  view.sortKey = Predict.CardSortKey;
  // The runner count is held within 0 and the smaller of the view's and the engine's capacity.
  // With 20 runners and an engine of 18, 18 horses are copied and neither array is read past its
  // end.
  const int n = std::clamp(Card.RunnerCount, 0, std::min(kMaxRunners, kEngineRunners));
  struct Kind {
    Best value;
    PerRunner<int>* values;
    PerRunner<int>* ranks;
    PerRunner<int>* order;
    int* second;
  };
  // One row per index kind. A null order or second pointer skips that part: the early kind has no
  // order array, and power has no second-best value.
  const Kind kinds[] = {
      {Best::Power, &view.power, &view.powerRank, &view.powerOrder, nullptr},
      {Best::CardClosing, &view.closing, &view.closingRank, &view.closingOrder, &view.closingSecond},
      {Best::CardSpeed, &view.speed, &view.speedRank, &view.speedOrder, &view.speedSecond},
      {Best::BestSpeed, &view.bestSpeed, &view.bestSpeedRank, &view.bestSpeedOrder, &view.bestSpeedSecond},
      {Best::CardEarly, &view.early, &view.earlyRank, nullptr, &view.earlySecond},
  };
  for (const Kind& k : kinds) {
    *k.values = {};
    *k.ranks = {};
    if (k.order) *k.order = {};
    for (int h = 1; h <= n; ++h) {
      (*k.values)[h] = best.V(k.value)[h - 1];
      (*k.ranks)[h] = best.Rank(k.value)[h - 1];
      if (k.order) (*k.order)[h] = best.Order(k.value)[h - 1];
    }
    // The second-best value is taken only with at least two runners and an engine order entry at
    // index 1 of at least 1; otherwise it is 0.
    if (k.second) *k.second = n >= 2 && best.Order(k.value)[1] >= 1 ? best.AtPosition(k.value, 2) : 0;
  }
  view.speedFallback = {};
  view.earlyFallback = {};
  view.rankedNumbers = {};
  for (int h = 1; h <= n; ++h) {
    view.speedFallback[h] = best.V(Best::SpeedFallback)[h - 1];
    view.earlyFallback[h] = best.V(Best::EarlyFallback)[h - 1];
  }
  // The index page's per-run values, run k of horse h at [h][k].
  view.headToHead = {};
  view.runClosing = {};
  view.runSpeed = {};
  view.runEarly = {};
  view.runMarks = {};
  for (int h = 1; h <= n; ++h) {
    view.headToHead[h] = best.V(Best::HeadToHead)[h - 1];
    const auto i = static_cast<std::size_t>(h - 1);
    for (int k = 1; k <= kPastRuns; ++k) {
      const auto run = static_cast<std::size_t>(k - 1);
      view.runClosing[h][k] = Predict.Runs.closing[i][run];
      view.runSpeed[h][k] = Predict.Runs.speed[i][run];
      view.runEarly[h][k] = Predict.Runs.early[i][run];
      view.runMarks[h][k] = Predict.Runs.marks[i][run];
    }
  }
  // A negative count copies no ranked numbers, and a count above n copies only n.
  view.markedCount = std::clamp(Predict.Current.markedCount, 0, n);
  for (int pos = 1; pos <= view.markedCount; ++pos) view.rankedNumbers[pos] = Predict.Current.ranked[pos - 1];
  view.confidence = Predict.Current.confidence;
  // The standout values mean something only with current marks.
  if (Predict.IndicesComputed || Predict.PredictionFromCache) {
    std::copy(Predict.Current.standout.begin(), Predict.Current.standout.end(), view.standout.begin());
  } else {
    view.standout.fill(-1);
  }
}

}  // namespace zk
