#pragma once
// The card pages' view of the prediction engine's results for the open race.

#include "cardview/card_painter.h"

namespace zk {

// Fills the engine's values (indices, ranks, orders, marks, confidence, best runs, the state
// flags and the sort key) into view, keeping its row order and column mode.
void FillPredictionView(PredictionView& view);

}  // namespace zk
