#pragma once
// Program-wide state of the database pages and the data analysis: the remembered selections of
// the results page, the horse ranking's view choices, the leading-jockey and leading-trainer
// pages' choices and the two analysis condition sets. One instance, `Analysis`; the main
// window's creation and tests call Analysis.Reset() for the starting values.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"

namespace zk {

// The from-to pairs of a condition set whose to-box follows its from-box.
enum AnalysisRangePair : std::size_t {
  kDistancePair,        // BKyoriBoxA ～ BKyoriBoxB
  kCarriedWeightPair,   // BKinryouBoxA ～ BKinryouBoxB
  kBodyWeightPair,      // BTaijuuBoxA ～ BTaijuuBoxB
  kHorseNumberPair,     // BUmabanBoxA ～ BUmabanBoxB
  kPopularityPair,      // BNinkiBoxA ～ BNinkiBoxB
  kRotationPair,        // BRotationBoxA ～ BRotationBoxB
  kPrevFinishPair,      // BZChakuBoxA ～ BZChakuBoxB
  kPrevPopularityPair,  // BZNinkiBoxA ～ BZNinkiBoxB
  kPrevDistancePair,    // BZKyoriBoxA ～ BZKyoriBoxB
  kAnalysisRangePairCount
};

// The values that complete one condition set's controls.
struct AnalysisSetState {
  std::string AnalysisJockeyCode;      // 5 characters; empty: no jockey condition
  std::string AnalysisTrainerCode;     // 5 characters
  std::string AnalysisBreedingNo;      // 10 characters
  std::string AnalysisPrevJockeyCode;  // 5 characters
  std::int32_t AnalysisFreeCarriedLow = 0;  // tenths of a kilogram; 0: no bound
  std::int32_t AnalysisFreeCarriedHigh = 0;
  std::int32_t AnalysisFreeBodyLow = 0;  // the entered number × 10
  std::int32_t AnalysisFreeBodyHigh = 0;
  std::int32_t AnalysisFreeOddsLow = 0;  // odds × 10
  std::int32_t AnalysisFreeOddsHigh = 0;
  std::string AnalysisEndDate;  // YYYYMMDD from the date dialog; empty: none
  // The from-box's item index at its last selection, per pair.
  std::array<std::int32_t, kAnalysisRangePairCount> LastFromIndex{};
  // The line of the set's race list clicked last (-1 none) and the races the last run listed.
  std::int32_t AnalysisListLastIndex = -1;
  std::int32_t AnalysisRaceCount = 0;
  // The races of the last run, line i of the list being entry i: key and match flags.
  std::vector<AnalysisListedRace> AnalysisRaces;
};

struct AnalysisState {
  // Results page: the chosen year entry (-1 none yet), race-day row (0-based), racecourse column
  // (1-based) and race number.
  std::int32_t ResultsYearIndex = -1;
  std::int32_t ResultsDayRow = 0;
  std::int32_t ResultsRaceCol = 1;
  std::int32_t ResultsRaceRow = 1;

  // Horse page: the loaded cohort box item (-1 none), surface (1 turf, 2 dirt), distance band
  // (1 middle and long, 2 short), sex (1 all, 2 colts and geldings, 3 fillies and mares), the
  // two filters and the grid row last clicked (0 none).
  std::int32_t RankingCohort = -1;
  std::int32_t RankingSurface = 1;
  std::int32_t RankingDistance = 1;
  std::int32_t RankingSex = 1;
  bool RankingJraOnly = false;
  bool RankingActiveOnly = false;
  std::int32_t RankingSelectedRow = 0;

  // Leading-jockey and leading-trainer pages: region (1 全国, 2 関西, 3 関東), JRA-only filter,
  // whether the year box has been filled once, the grid row picked by a first click (0 none).
  std::uint8_t LeadingJockeyRegion = 1;
  bool LeadingJockeyJraOnly = false;
  bool JockeyYearBoxFilled = false;
  std::int32_t LeadingJockeySelectedRow = 0;
  std::uint8_t LeadingTrainerRegion = 1;
  bool LeadingTrainerJraOnly = false;
  bool TrainerYearBoxFilled = false;
  std::int32_t LeadingTrainerSelectedRow = 0;

  // Data analysis: the two condition sets (set 1 the upper, set 2 the lower) and the flag by
  // which the next selection handler that tests it only clears it.
  std::array<AnalysisSetState, 2> Sets;
  bool AnalysisSkipSelect = false;

  // The values of set 1 or 2.
  AnalysisSetState& Set(int set) { return Sets.at(static_cast<std::size_t>(set - 1)); }

  void Reset() { *this = AnalysisState{}; }
};

extern AnalysisState Analysis;

}  // namespace zk
