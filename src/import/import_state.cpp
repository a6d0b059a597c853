#include "import/import_state.h"

namespace zk {

ImportGlobals Import;

void ImportGlobals::EmptyQueues() {
  CornerJobQueue.clear();
  DeferredIndexQueue.clear();
  FinalOddsKeys.clear();
  WinOddsSeriesKeys.clear();
  QuinellaOddsSeriesKeys.clear();
}

}  // namespace zk
