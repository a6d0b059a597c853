#pragma once
// The analyse buttons ("分析") of the data-analysis page and the two race lists: a run of one
// condition set from its boxes, its lines in the set's memo and its races in the set's list,
// and a list line opening the race in the race result window.

#include "analysis/analysis_run.h"
#include "analysis/forms/database_pages.h"

namespace zk {

// The run's request from the boxes, edits and state (Analysis.Set(set)) of condition set 1 or 2.
AnalysisRequest AnalysisRequestOf(DatabasePages& pages, int set);

// The analyse button of the set: runs the set under the wait window (closing it stops the run
// with the output so far) and shows the result; nothing while the program is busy.
void AnalyseSet(DatabasePages& pages, int set);

// Binds the analyse buttons and the clicks of both race lists.
void BindAnalysisRunHandlers(DatabasePages& pages);

}  // namespace zk
