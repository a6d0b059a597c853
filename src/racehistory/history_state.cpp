#include "racehistory/history_state.h"

namespace zk {

RaceHistoryState History;

}  // namespace zk
