#pragma once
// The pace forecast of a race: the runners likely to lead, with the paces of the races in
// which they led, and the predicted pace label Ｈ, Ｍ, Ｓ or ？.

#include <string>
#include <vector>

#include "predict/engine_card.h"

namespace zk {

struct PaceForecast {
  std::vector<std::string> lines;  // the text of the pace tab
  std::string label;               // Ｈ Ｍ Ｓ ？
};

PaceForecast ForecastPace(const EngineCard& card);

}  // namespace zk
