#pragma once
// The explanation behind the prediction's confidence label: the standout values of ◎ and ○
// and the warnings the data raise against them.

#include <string>
#include <string_view>
#include <vector>

#include "predict/engine_card.h"
#include "predict/prediction.h"

namespace zk {

// The message's lines (CP932). current: the prediction's marks and standout values are
// current; without them the lines say how to get them. confidenceMark: the decorated mark of
// four bytes ("*Ａ*", "+Ｗ+" …).
std::vector<std::string> PredictionExplanationLines(const EngineCard& card, const Prediction& p, bool current,
                                                    std::string_view confidenceMark);

}  // namespace zk
