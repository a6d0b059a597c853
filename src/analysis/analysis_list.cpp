/*
 * Holds each condition set's found races and turns clicks on its list into opening the race result
 * window. OpenAnalysisRace checks the line against both the kept count and the kept races, so a
 * line beyond what KeepAnalysisRaces stored opens nothing.
 */
#include "analysis/analysis_list.h"

#include "analysis/analysis_state.h"
#include "card/detail_windows.h"
#include "core/window_flags.h"

namespace zk {

void KeepAnalysisRaces(int set, const AnalysisResult& result) {
  AnalysisSetState& s = Analysis.Set(set);
  s.AnalysisRaces = result.Races;
  s.AnalysisRaceCount = static_cast<std::int32_t>(result.Races.size());
}

bool AnalysisListClicked(int set, int line) {
  AnalysisSetState& s = Analysis.Set(set);
  // A repeated click on the same line opens its race; the remembered line stays, so each later
  // click on it opens the race again.
  if (line >= 0 && line == s.AnalysisListLastIndex) return OpenAnalysisRace(set, line);
  s.AnalysisListLastIndex = line;
  return false;
}

bool OpenAnalysisRace(int set, int line) {
  const AnalysisSetState& s = Analysis.Set(set);
  if (line < 0 || line >= s.AnalysisRaceCount || static_cast<std::size_t>(line) >= s.AnalysisRaces.size()) return false;
  const AnalysisListedRace& race = s.AnalysisRaces[static_cast<std::size_t>(line)];
  WindowFlags.ResultHistoryDepth = 0;
  ResetHorseHistory();
  DetailWindows.ResultWindowState.assign(race.MatchFlags.begin(), race.MatchFlags.end());
  OpenRaceResultWindow(race.RaceKey, {}, {}, 0, 1);
  return true;
}

}  // namespace zk
