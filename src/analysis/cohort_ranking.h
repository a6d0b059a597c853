#pragma once
// Computing a cohort's ranking from the store: every horse record of the birth year, each
// horse's last five JRA runs with final results and their speed indices. Horses without any
// index are dropped; the ranking and period files are rewritten whole, and the stamp of the
// incremental update is created when missing. Long work under the wait window, which cancels it.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/horse_ranking.h"

namespace zk {

// The bucket keys of a year's horse record files in the order the cohort reads them; the order
// decides which horses remain at the limit and the order of equal-scoring horses.
const std::vector<std::string>& CohortBucketOrder();

// The speed index of a runner's run (its RA and SE records, a race with final results): the
// going of the race's surface, the base time of its day, the style from the corners. 0 without
// a last-600 m time ("999" counts as none) or a base time.
int RankingRunIndex(std::string_view ra, std::string_view se);

// Fills entry from the horse's record and its last five JRA runs with final results (the
// newest first) and moves Ranking.RankingPeriodTo / RankingPeriodNext. False when the id is
// not ten digits or the horse record is not found; then only the five indices are cleared.
bool LoadRankingHorse(RankingEntry& entry, std::string_view horseId, std::string_view name18);

// RankingPeriodNext from RankingPeriodTo: the later of the next two days that has a race file,
// else RankingPeriodTo itself; never past today.
void AdvanceRankingDate();

// Computes the cohort of the birth year into the ranking table (unsorted, file order) and
// saves it when it holds a horse. False when the user cancelled (nothing written, the table
// empty). A file that cannot be written throws FileError.
bool ComputeCohortRanking(int birthYear);

// Ranking.RankingPeriodTo = the shown date of the cohort (line 2 of its period file) when the
// file is there; otherwise nothing changes.
void ReadCohortRankingDates(std::string_view year);

}  // namespace zk
