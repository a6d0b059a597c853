#pragma once
// The statistics of an analysis run: the counters of the matching runners' finishes and payouts,
// the sub-analyses by running style and by horse number, and the output lines (period, the
// condition summary, the statistics) the page shows in the set's memo. CP932 texts.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_run.h"

namespace zk {

struct AnalysisCounters {
  std::array<int, 6> raceFinish{};             // best finish of a listed race: 1st .. 5th, other
  std::array<int, 6> runnerFinish{};           // each matching runner
  int runners = 0;                             // matching runners
  int starters = 0;                            // starters of the listed races
  long long winSum = 0, placeSum = 0;          // payouts per 100 yen
  std::array<std::array<int, 5>, 3> styles{};  // [all, Ｓ pace, Ｈ pace][逃 先 好 差 追]
  std::array<int, 19> starts{}, placed{};      // by horse number 1..18
};

// The sub-analysis chosen: kind 0 none, 1 by running style, 2 by horse number; the finish limit
// (1, 2, 3 or 5; 0 counts nothing).
struct SubAnalysis {
  int kind = 0;
  int limit = 0;
};
SubAnalysis DecodeSubAnalysis(int subIndex, int subChakuIndex);

// One matching runner: its finish, number, running style and the race's pace class; the payouts
// come from the race's payout record (HR; empty when missing) for a finish of 3 or better.
void CountAnalysisRunner(AnalysisCounters& c, const SubAnalysis& sub, int finish, int number, std::string_view style,
                         std::string_view pace, std::string_view payoutRecord);
// A listed race: its matching runners' best finish (0 none), their count and the race's starters.
void CountAnalysisRace(AnalysisCounters& c, int bestFinish, int matched, int starters);

// A count over a total in tenths of a percent, as "0.5", "5.0", "12.3", "100" (cut to 4).
std::string AnalysisRateText(int count, int total);

// What the period line says.
struct AnalysisPeriod {
  std::string earliest, latest;  // YYYYMMDD; empty when no day was examined
  int days = 0;
  int dayLimit = 9000;  // 2, 8, 9000, 9001
};

// The race-list line of a listed race.
std::string AnalysisListLine(std::string_view raceKey, int matched, int registered);

// The output lines of a run.
std::vector<std::string> AnalysisOutputLines(const AnalysisRequest& r, const AnalysisPeriod& period,
                                             const AnalysisCounters& c);

}  // namespace zk
