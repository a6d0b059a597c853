#include "analysis/analysis_state.h"

#include "analysis/horse_ranking.h"
#include "platform/system/state_resets.h"

namespace zk {

AnalysisState Analysis;
ZK_REGISTER_STATE(Analysis, [] { Analysis.Reset(); });

// Beside the analysis state, so that whatever links the database pages links the ranking's reset
// too (the ranking's own file is linked only once something ranks).
RankingState Ranking;
ZK_REGISTER_STATE(Ranking, [] { Ranking.Reset(); });

}  // namespace zk
