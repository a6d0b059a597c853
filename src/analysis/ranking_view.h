#pragma once
// Scores, order and loading of the horse rankings, and the texts of the ranking grid. A
// ranking is one birth-year cohort or one of the groups "2～6歳", "2～9歳", "全馬齢", which take the
// best horses of each cohort up to their age. The choices (surface, band, sex, filters) and the
// loaded item are Analysis' (analysis_state.h); the table is Ranking's (horse_ranking.h).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/horse_ranking.h"

namespace zk {

// --- Scores and order -------------------------------------------------------------------------

// A run counts for surface (1 turf, 2 dirt) and band (1 middle and long: 1600 m and more, 2
// short: up to 1600 m) when it is on that surface and has an index.
// The mean of the two best counting indices rounded half up; a single one is paired with
// itself but at most 500. 0 without a counting run.
int RankScoreTwoBest(const RankingEntry& entry, int surface, int band);
// The best counting index, 0 without one.
int RankScoreBest(const RankingEntry& entry, int surface, int band);
// Highest first by score, prize total, class earnings, wins, runs; equal entries keep their
// order.
void SortRankingEntries(std::vector<RankingEntry>& entries, int surface, int band);
// The ranking table sorted for the page's surface and band.
void SortRanking();

// A group's share of one cohort: the best n of each surface and band, taken by rank position
// across the four lists, each horse once, at most n horses.
std::vector<RankingEntry> SelectGroupEntries(const std::vector<RankingEntry>& cohort, std::size_t n);

// --- Cohort box items -------------------------------------------------------------------------

inline constexpr int kFirstCohortItem = 3;  // " ２歳馬 "; the groups come before it

struct CohortGroup {
  int maxAge;
  std::size_t perCohort;
};
// The group an item names (bytes 2-7: "2～6歳", "2～9歳", "全馬齢"), or nothing for a cohort.
std::optional<CohortGroup> GroupOfItem(std::string_view item);
// The age of a single-cohort item (bytes 2-3, full-width or two digits); -1 when it is none.
int AgeOfItem(std::string_view item);
// The age as the item writes it ("２", "10").
std::string AgeTextOfItem(std::string_view item);

// --- Loading ----------------------------------------------------------------------------------

// Loads the selected item of the cohort box into the ranking table, computing (on the user's
// word) what is missing or outdated, sorts it and sets Analysis.RankingCohort. The date label
// text when a date is known, else empty (the label keeps its text).
std::string LoadRanking(const std::vector<std::string>& items, int selected);
// "（２０２３年１２月２４日現在）" for "20231224".
std::string RankingDateLabel(std::string_view date);

// --- The grid ---------------------------------------------------------------------------------

// The heading above the grid for the surface and band.
std::string RankingHeading(int surface, int band);

using RankingGridRow = std::array<std::string, 9>;
// The rows of the horses the page's choices show, in table order; Ranking.ShownRows follows.
std::vector<RankingGridRow> RankingGridRows();

}  // namespace zk
