#pragma once
// The yearly balance table of the balance page in one of its eight groupings: per month, per
// jockey, trainer, sire, dam sire and sire's sire of the horses bet on, per racecourse and per
// bet type. Months and racecourses are sums of day balances; the other groupings walk every
// bet-list file of the year once and credit each counted bet line (per-horse groupings: each of
// its horses with the tickets that hold it) to the row it belongs to. The rows' texts as the
// grid shows them, the totals row and the seven sorts by column.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "betting/balance.h"

namespace zk {

enum BalanceGroupingIndex : int {
  kGroupMonth = 0,
  kGroupJockey = 1,
  kGroupTrainer = 2,
  kGroupSire = 3,
  kGroupDamSire = 4,
  kGroupSireSire = 5,
  kGroupCourse = 6,
  kGroupBetType = 7,
};

inline constexpr std::size_t kBalanceTableMaxRows = 3000;

struct BalanceRow {
  std::string name;           // display name; "(" first when no record was found
  std::string sortKey;        // at most 30 bytes
  std::string key;            // jockey or trainer code, breeding number; empty for the fixed rows
  std::int64_t stake = 0;     // yen
  std::int64_t returned = 0;  // yen
  std::int32_t racesBought = 0;
  std::int32_t racesHit = 0;
  bool boughtInRace = false;
  bool hitInRace = false;
};

struct YearTable {
  int grouping = 0;
  std::string year;  // YYYY
  std::vector<BalanceRow> rows;
  std::string settledUpTo;                 // latest settled race date, empty when none
  BalanceFileNotes notes;                  // bet-list files not taken as they stand
};

// The table of the year's bets in the grouping (0-7); unmarked bets count when countUnmarked.
// perFile runs before each bet-list file read. Sorted by name for bet types, else by return.
YearTable ComputeYearTable(std::string_view year, int grouping, bool countUnmarked,
                           const std::function<void()>& perFile = {});

// The per-horse share of a bet line: the tickets of the line that hold the horse (number).
std::vector<BetTicket> HorseShare(const std::vector<BetTicket>& tickets, BetType type, int horse);

// Sorts by a column of the grid (0 name, 1 stake, 2 return, 3 return rate, 4 races bought,
// 5 races hit, 6 hit rate), each with its tie-breaks; rows equal in every key keep their order.
void SortYearTable(YearTable& table, int column);

// Columns 1-6 of a row as the grid shows them; amounts right-aligned in twelve places.
std::array<std::string, 7> YearTableCells(const BalanceRow& row, int grouping);
// The totals row of months, racecourses and bet types (nothing for the others): the year
// item's first seven characters + "合計"; races blank for bet types.
bool YearTableTotals(const YearTable& table, std::string_view yearItem, std::array<std::string, 7>& cells);

// "（８月３１日の成績まで集計済み）" for a settled-up-to date; empty when none.
std::string SettledUpToText(std::string_view date);

// Right-aligned in width characters with blanks, only the last width kept.
std::string RightAligned(std::int64_t value, std::size_t width);

}  // namespace zk
