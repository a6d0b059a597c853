/*
 * Counts the card's runners of a given running style, and starts every closing-speed index at the
 * neutral 500.
 */
#include "predict/engine_card.h"

namespace zk {

int EngineCard::StyleCount(std::string_view style) const {
  int n = 0;
  for (int i = 0; i < runnerCount; ++i) n += runners[i].style == style;
  return n;
}

RunIndices::RunIndices() {
  for (auto& runner : closing) runner.fill(500);
}

}  // namespace zk
