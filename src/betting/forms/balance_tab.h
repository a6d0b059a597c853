#pragma once
// The balance page's work: the year's race days and the chosen day's figures, the yearly table
// in its grouping (computed, shown, sorted by a heading click, its rows opening the jockey,
// trainer and sire windows), the output of the table and the page's handlers. What the page
// needs of other parts of the program (the data update, the results page, the sire window)
// comes through BalanceTabHooks, which the main window installs.

#include <functional>
#include <string>

#include "betting/forms/balance_page.h"
#include "predict/outputs.h"

namespace zk {

struct BalanceTabHookTable {
  // Opens the results page on a year entry and a race-day row.
  std::function<void(int yearIndex, int dayRow)> OpenDayInResults;
  // The data update; true when new data were stored.
  std::function<bool()> UpdateRaceData;
  std::function<void()> RefreshMainWindow;
  // Shows the output window with a caption, modally.
  std::function<void(const std::string& caption)> ShowOutputWindow;

  void Reset() { *this = BalanceTabHookTable{}; }
};
extern BalanceTabHookTable BalanceTabHooks;

// Connects the page's handlers.
void ConnectBalancePage(BalancePage& page);
// The page shown: the year box from the year list, the day list and the day's figures.
void InitBalanceTab(BalancePage& page);
void ShowBalanceDayList(BalancePage& page);
void ShowDayBalance(BalancePage& page);
void ClearYearTable(BalancePage& page);
// Computes the selected year's table in the chosen grouping and shows it.
void ComputeYearTableView(BalancePage& page);
void SortYearTableView(BalancePage& page, int column);
void OpenBalanceRowDetail(BalancePage& page);
// The yearly table as the output window writes it (the grid's cells, amounts as they are or
// masked as the output button's answer chose).
BalanceSource BalanceOutputSource(const BalancePage& page);
// "出力": a hint without a table, else the question about the amounts and the output window.
void OpenBalanceOutput(BalancePage& page);

}  // namespace zk
