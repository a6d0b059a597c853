#pragma once
// The race list of an analysis condition set: the races its last run found, one line each.
// Choosing a line (a double click, or a second click on the line clicked last) opens the race
// result window on that race with the runners that met the set's conditions marked.

#include "analysis/analysis_run.h"

namespace zk {

// Keeps a run's races as the set's list (Analysis.Set(set)); the count follows the list, also
// after the run stopped at its race limit.
void KeepAnalysisRaces(int set, const AnalysisResult& result);

// A click on line (0-based, -1 none) of the set's list: opens the race when the line is the one
// clicked last, else remembers the line. True when a race was opened.
bool AnalysisListClicked(int set, int line);

// Opens the race of line (0-based) of the set's list: the result window's history starts
// afresh, the horse window keeps only its current entry, and the window marks the runners that
// met the conditions. False, and nothing happens, for no line or a line beyond the listed races.
bool OpenAnalysisRace(int set, int line);

}  // namespace zk
