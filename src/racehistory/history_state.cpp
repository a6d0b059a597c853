/*
 * Defines the single History instance and registers a lambda that calls its Reset.
 */
#include "racehistory/history_state.h"

#include "platform/system/state_resets.h"

namespace zk {

RaceHistoryState History;
ZK_REGISTER_STATE(History, [] { History.Reset(); });

}  // namespace zk
