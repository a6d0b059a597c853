#pragma once
// Running styles: "逃" leads, "先" races close to the lead, "好" in touch, "差" comes from
// behind, "追" from far back. A run's style comes from its corner positions and the field
// size; a runner's style on the card is a vote over a few recent runs. Also the race's
// distance band (which past runs compare) and the pace verdict with each runner's style fit.

#include <string>
#include <string_view>

namespace zk {

// The style of one run from its corner text (four positions of two characters, a blank
// position reads 0) and its field size; empty when the field size is 0 or the runner did not
// pass the fourth corner.
const std::string& RunningStyleFromCorners(std::string_view corners, std::string_view fieldSize);

// The vote over the style counts of the counted runs (lead, front, mid, behind, far back).
const std::string& VoteStyle(int lead, int front, int mid, int behind, int farBack);

// The style voted over the first three present past runs of the row (any surface) that have a
// style; "好" when none has.
std::string StyleFromRecentRuns(int row);

// The card's style of every runner (RunnerStyles), the style counts of the running runners,
// each runner's front-running experience and the distance band.
void ComputeRunnerStyles();

// The distance band of Card.RaceDistance and its window (band ± 200).
void SetDistanceBand();

// Builds the pace forecast (through the prediction engine) and returns the verdict "展開不問".
const std::string& JudgePaceVerdict();

// A runner's style fit under the verdict "展開不問": 2 for "逃" and "先", else 1.
int StyleFit(std::string_view style);
// Each runner's style fit (RunnerStyleFit) under the verdict.
void RateStyleFit();

}  // namespace zk
