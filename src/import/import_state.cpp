/*
 * Defines the one Import instance, registers its reset with the program's state resets, and
 * empties the follow-up queues or counts and clears the skipped records.
 */
#include "import/import_state.h"

#include "platform/system/state_resets.h"

namespace zk {

ImportGlobals Import;
ZK_REGISTER_STATE(Import, [] { Import.Reset(); });

void ImportGlobals::EmptyQueues() {
  CornerJobQueue.clear();
  DeferredIndexQueue.clear();
  FinalOddsKeys.clear();
  WinOddsSeriesKeys.clear();
  QuinellaOddsSeriesKeys.clear();
}

void ImportGlobals::SkipRecord(std::string_view kind, SkipReason why) {
  ++SkippedRecords;
  // Counted by reason and the kind's first two characters; a kind shorter than two is counted
  // under its whole text.
  ++SkippedByKind[{why, std::string(kind.substr(0, 2))}];
}

void ImportGlobals::ClearSkips() {
  SkippedRecords = 0;
  SkippedByKind.clear();
  SkippedIndexEntries = 0;
}

}  // namespace zk
