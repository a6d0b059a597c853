#include "analysis/analysis_state.h"

#include "platform/system/state_resets.h"

namespace zk {

AnalysisState Analysis;
ZK_REGISTER_STATE(Analysis, [] { Analysis.Reset(); });

}  // namespace zk
