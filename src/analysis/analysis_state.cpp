#include "analysis/analysis_state.h"

namespace zk {

AnalysisState Analysis;

}  // namespace zk
