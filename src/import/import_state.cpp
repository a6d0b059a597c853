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

void ImportGlobals::SkipRecord(std::string_view kind, SkipReason why) {
  ++SkippedRecords;
  ++SkippedByKind[{why, std::string(kind.substr(0, 2))}];
}

void ImportGlobals::ClearSkips() {
  SkippedRecords = 0;
  SkippedByKind.clear();
  SkippedIndexEntries = 0;
}

}  // namespace zk
