#pragma once
// Program-wide state of the balance page and the names of its eight groupings of the yearly
// table. One instance, `Balance`; the main window's creation and tests call Balance.Reset().
// The grouping and the mark option themselves are kept in the settings file (gSettings).

#include <cstdint>
#include <string>
#include <vector>

#include "betting/balance_table.h"

namespace zk {

struct BalanceState {
  std::int32_t BalanceYearIndex = -1;  // the year box's entry; -1 none
  std::int32_t BalanceDayRow = 0;      // the chosen race day, 0-based
  std::int32_t BalanceTableRow = 0;    // the yearly table's chosen row; 0 none
  bool BalanceTableShown = false;      // a yearly table has been computed and is shown
  std::uint8_t ShowAmounts = 1;        // the balance's output: 1 amounts as they are, 0 masked ("???")
  YearTable Table;                     // the yearly table computed last

  void Reset() { *this = BalanceState{}; }
};

extern BalanceState Balance;

inline constexpr int kBalanceGroupingCount = 8;

// The groupings of the yearly table by index 0-7 (`BalanceGrouping`), as the grouping box lists
// them: "月別の収支" .. "馬券種類別の年間収支" (CP932).
const std::vector<std::string>& BalanceGroupingItems();

// The name of a grouping in the heading of the yearly table's first column: "月", "騎手名",
// "調教師名", "種牡馬名", "母父名", "父父名", "競馬場", "馬券の種類" (CP932); empty out of range.
const std::string& BalanceGroupingName(int grouping);

// The grouping itself when it is 0-7, else 0 (the default of the settings file).
int ValidBalanceGrouping(int grouping);

}  // namespace zk
