#pragma once
// The incremental update of the horse rankings: after new final results are stored, each
// race day after the stamp's date is walked and every runner of a ranked cohort has its line
// brought up to date (its new run first, prize, class earnings, runs and wins advanced), or,
// when the horse is new to the file or changed trainer, rebuilt from its records. Much faster
// than recomputing the cohorts. Offered (a question) when the horse page is initialised.

#include <string>
#include <vector>

namespace zk {

// Runs the update over the single-age cohorts of the cohort box's items (from index 3). Asks
// first; nothing happens without a stamp, a later race day with final results, or a "yes".
// Ends with Analysis.RankingCohort -1 when it ran, so that the page reloads its ranking.
// True when it ran.
bool UpdateRankingsIncrementally(const std::vector<std::string>& cohortItems);

}  // namespace zk
