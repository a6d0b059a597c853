/*
 * Drives the race-results page: a year box, a grid of race days for that year, a three-column grid
 * of the chosen day's races, and a panel with one race's result. The selection lives in Analysis
 * as a year index, a zero-based day row and a one-based race column and row. Each handler updates
 * that state and redraws from it in the order day list, day races, panel. While the UI is not
 * ready, the box and grid handlers put the controls back on the stored selection instead of
 * acting. The loaded day is kept in ResultsTab.day, whose courses give the key for the panel and
 * for opening a race window.
 */
#include "analysis/forms/results_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/forms/database_page_hooks.h"
#include "analysis/results_tab.h"
#include "card/detail_windows.h"
#include "card/race_day_list.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/system/state_resets.h"

namespace zk {

// Registered with the state resets, so its Reset() runs along with the rest of the program state.
DatabasePageHookTable DatabasePageHooks;
ZK_REGISTER_STATE(DatabasePageHooks, [] { DatabasePageHooks.Reset(); });

namespace {

constexpr int kDayRows = 23;  // heading and 22 days
// Row 0 of the race grid holds each column's heading, which is joined to the race cell for the
// panel; rows 1 to 12 hold races.
constexpr int kRaceRows = 13;

// Only a value of exactly 1 counts as ready here.
bool Ready() { return Core.UiReady == 1; }

// An item of at least five characters yields its characters 1 to 4; a shorter item or an index out
// of range yields an empty string, which callers treat as no year.
std::string ChosenYear(const DatabasePages& f) {
  const int i = Analysis.ResultsYearIndex;
  if (i < 0 || i >= f.SSeirekiBox->Items().Count()) return {};
  const std::string& item = f.SSeirekiBox->Items()[i];
  return item.size() >= 5 ? item.substr(1, 4) : std::string();
}

// Grids mark empty cells with a single space.
bool IsBlank(const std::string& cell) { return cell.empty() || cell == " "; }

// Fills the result panel for the stored race cell. A cell outside rows 1 to 12 or columns 1 to 3,
// or a blank one, leaves the default ResultPanelTexts, which clears the panel.
void ShowPanel(DatabasePages& f) {
  ResultPanelTexts t;
  const int col = Analysis.ResultsRaceCol, row = Analysis.ResultsRaceRow;
  const bool inGrid = col >= 1 && col <= 3 && row >= 1 && row < kRaceRows;
  if (inGrid && !IsBlank(f.SRaceGrid->Cells(col - 1, row))) {
    const ResultsDayCourse& course = ResultsTab.day.courses[static_cast<std::size_t>(col - 1)];
    t = BuildResultPanel(ResultsRaceKey(course, row), f.SRaceGrid->Cells(col - 1, 0) + f.SRaceGrid->Cells(col - 1, row));
  }
  f.SRNameLbl->SetCaption(t.name);
  f.SRCourseLbl->SetCaption(t.course);
  // Panel slots 1 to 5 are filled; index 0 of each array is never used.
  for (std::size_t n = 1; n <= 5; ++n) {
    f.SChakuLbl[n]->SetCaption(t.chaku[n]);
    f.SBanLbl[n]->SetCaption(t.ban[n]);
    // A two-digit horse number sits a little further left.
    f.SBanLbl[n]->SetLeft(t.ban[n].size() == 2 && t.ban[n][0] >= '0' && t.ban[n][0] <= '9' ? 12 : 14);
    f.SFukuLbl[n]->SetCaption(t.fuku[n]);
  }
  f.STanLbl->SetCaption(t.tan);
  f.STanLbl2->SetCaption(t.tan2);
  f.STanLbl3->SetCaption(t.tan3);
  const std::pair<TLabel*, const std::string*> combos[] = {
      {f.SUmarenLbl, &t.umaren}, {f.SWakurenLbl, &t.wakuren}, {f.S3renLbl, &t.sanren},
      {f.SWideLbl[1], &t.wide[1]}, {f.SWideLbl[2], &t.wide[2]}, {f.SWideLbl[3], &t.wide[3]}};
  // Each combination label gets its text both as caption and as hint.
  for (const auto& [label, text] : combos) {
    label->SetCaption(*text);
    label->SetHint(*text);
  }
  f.SSpeedLbl->SetCaption(t.speed);
  f.SSpeedLbl->Repaint();
}

void BlankRaceGrid(DatabasePages& f) {
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < kRaceRows; ++r) f.SRaceGrid->SetCells(c, r, " ");
  }
}

// Resets the day grid to 22 blank rows and clears the race grid, date and panel first, so a
// missing year leaves a blank page. Otherwise each day line fills one row from row 1, and the grid
// grows past 22 rows when needed. The stored day row is then selected, clamped into the grid, and
// scrolled to sit about eight rows below the top; e.g. day row 15 in a 40-row grid gives top row
// 7, never above 1 nor past RowCount-20.
void ShowDayList(DatabasePages& f) {
  TStringGrid* g = f.SShutsuGrid;
  g->SetRowCount(kDayRows);
  for (int r = 1; r < kDayRows; ++r) {
    for (int c = 0; c < 6; ++c) g->SetCells(c, r, " ");
  }
  g->SetRow(kDayRows - 1);
  g->SetTopRow(1);
  BlankRaceGrid(f);
  f.SHidukeLbl->SetCaption({});
  ShowPanel(f);
  const std::string year = ChosenYear(f);
  if (year.empty()) return;
  HourglassScope hourglass;
  const std::vector<std::string> lines = ResultsDayLines(year);
  if (static_cast<int>(lines.size()) > kDayRows - 1) g->SetRowCount(static_cast<int>(lines.size()) + 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto cells = ResultsDayCells(lines[i]);
    g->SetRowTexts(static_cast<int>(i) + 1, std::vector<std::string>(cells.begin(), cells.end()));
  }
  const int row = std::clamp(Analysis.ResultsDayRow + 1, 1, g->RowCount() - 1);
  g->SetRow(row);
  g->SetTopRow(std::max(1, std::min(Analysis.ResultsDayRow - 8, g->RowCount() - 20)));
  g->Repaint();
}

// Loads the stored day's races. The date comes from the day cell in column 0 and the chosen year;
// a blank cell, a row outside the grid or no date clears ResultsTab.day and the grid and resets
// the race selection to column 1, row 1. Otherwise the stored race column and row are clamped into
// 1..3 and 1..12, so the selection carries over between days.
void ShowDayRaces(DatabasePages& f) {
  const int row = Analysis.ResultsDayRow + 1;
  const std::string cell = row >= 1 && row < f.SShutsuGrid->RowCount() ? f.SShutsuGrid->Cells(0, row) : " ";
  const std::string date = IsBlank(cell) ? std::string() : ResultsDayDate(ChosenYear(f), cell);
  if (date.empty()) {
    ResultsTab.day = {};
    BlankRaceGrid(f);
    Analysis.ResultsRaceCol = 1;
    Analysis.ResultsRaceRow = 1;
    f.SRaceGrid->SetCol(0);
    f.SRaceGrid->SetRow(1);
    f.SHidukeLbl->SetCaption({});
    ShowPanel(f);
    return;
  }
  ResultsTab.day = LoadResultsDay(date);
  f.SHidukeLbl->SetCaption(ResultsTab.day.dateLabel);
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < kRaceRows; ++r) {
      f.SRaceGrid->SetCells(c, r, ResultsTab.day.cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]);
    }
  }
  Analysis.ResultsRaceCol = std::clamp(Analysis.ResultsRaceCol, 1, 3);
  Analysis.ResultsRaceRow = std::clamp(Analysis.ResultsRaceRow, 1, kRaceRows - 1);
  f.SRaceGrid->SetCol(Analysis.ResultsRaceCol - 1);
  f.SRaceGrid->SetRow(Analysis.ResultsRaceRow);
  ShowPanel(f);
}

// Opens the result window only for a non-blank race cell with a non-empty key, restarting the
// result history first.
void OpenResultsRace(const DatabasePages& f) {
  const int col = Analysis.ResultsRaceCol, row = Analysis.ResultsRaceRow;
  if (col < 1 || col > 3 || row < 1 || row >= kRaceRows || IsBlank(f.SRaceGrid->Cells(col - 1, row))) return;
  const std::string key = ResultsRaceKey(ResultsTab.day.courses[static_cast<std::size_t>(col - 1)], row);
  if (key.empty()) return;
  RestartResultHistory();
  OpenRaceResultWindow(key, {}, {}, 0, 0);
}

}  // namespace

// The handlers keep a pointer to pages, so pages must outlive its controls' handlers.
void ConnectResultsPage(DatabasePages& pages) {
  DatabasePages* f = &pages;
  f->SSeirekiBox->OnSelect = [f](TObject*) {
    if (!Ready()) {
      f->SSeirekiBox->SetItemIndex(Analysis.ResultsYearIndex);
      return;
    }
    ReadyClearedScope busy;
    Analysis.ResultsYearIndex = f->SSeirekiBox->ItemIndex();
    // A new year starts at its first day.
    Analysis.ResultsDayRow = 0;
    ShowDayList(*f);
    ShowDayRaces(*f);
  };
  f->SSeirekiBox->OnCloseUp = [f](TObject*) { f->SShutsuGrid->SetFocus(); };
  f->SShutsuGrid->OnClick = [f](TObject*) {
    if (!Ready()) {
      f->SShutsuGrid->SetRow(Analysis.ResultsDayRow + 1);
      return;
    }
    ReadyClearedScope busy;
    const int row = f->SShutsuGrid->Row() - 1;
    // Clicking the day already shown reloads it and moves focus to the race grid; clicking another
    // day only loads it.
    if (row == Analysis.ResultsDayRow) {
      ShowDayRaces(*f);
      f->SRaceGrid->SetFocus();
      return;
    }
    Analysis.ResultsDayRow = row;
    ShowDayRaces(*f);
  };
  f->SShutsuGrid->OnDblClick = [f](TObject*) {
    if (!Ready()) return;
    ReadyClearedScope busy;
    ShowDayRaces(*f);
    f->SRaceGrid->SetFocus();
  };
  f->SShutsuGrid->OnKeyDown = [f](TObject*, int& key, TShiftState) {
    if (key != VK_RETURN || !Ready()) return;
    ReadyClearedScope busy;
    Analysis.ResultsDayRow = f->SShutsuGrid->Row() - 1;
    ShowDayRaces(*f);
    f->SRaceGrid->SetFocus();
  };
  f->SRaceGrid->OnClick = [f](TObject*) {
    TStringGrid* g = f->SRaceGrid;
    if (!Ready()) {
      g->SetCol(Analysis.ResultsRaceCol - 1);
      g->SetRow(Analysis.ResultsRaceRow);
      return;
    }
    // A click on the race already selected opens it; a click elsewhere selects it and refreshes
    // the panel.
    if (g->Col() + 1 == Analysis.ResultsRaceCol && g->Row() == Analysis.ResultsRaceRow) {
      OpenResultsRace(*f);
      return;
    }
    ReadyClearedScope busy;
    Analysis.ResultsRaceCol = g->Col() + 1;
    Analysis.ResultsRaceRow = g->Row();
    ShowPanel(*f);
  };
  f->SRaceGrid->OnDblClick = [f](TObject*) {
    if (Ready()) OpenResultsRace(*f);
  };
  f->SRaceGrid->OnKeyDown = [f](TObject*, int& key, TShiftState) {
    if (key != VK_RETURN || !Ready()) return;
    {
      ReadyClearedScope busy;
      Analysis.ResultsRaceCol = f->SRaceGrid->Col() + 1;
      Analysis.ResultsRaceRow = f->SRaceGrid->Row();
      ShowPanel(*f);
    }
    // The scope above has closed before the window opens, as with a repeated click.
    OpenResultsRace(*f);
  };
  // Focus moves to the day grid first; the page reloads from its first day only when an
  // UpdateRaceData hook is set and returns true.
  f->STourokuBtn->OnClick = [f](TObject*) {
    f->SShutsuGrid->SetFocus();
    if (!Ready() || !DatabasePageHooks.UpdateRaceData || !DatabasePageHooks.UpdateRaceData()) return;
    ReadyClearedScope busy;
    Analysis.ResultsDayRow = 0;
    ShowDayList(*f);
    ShowDayRaces(*f);
  };
}

// Refills the year box and keeps the stored index only while it is in range; otherwise, or when
// none was stored, the first year is chosen, or -1 when there are no years. The stored day row is
// kept, and the day list, races and panel are rebuilt from it.
void InitResultsTab(DatabasePages& f) {
  f.SSeirekiBox->Items().Assign(RaceDayYears());
  const int count = f.SSeirekiBox->Items().Count();
  if (Analysis.ResultsYearIndex >= count) Analysis.ResultsYearIndex = count > 0 ? 0 : -1;
  if (Analysis.ResultsYearIndex == -1 && count > 0) Analysis.ResultsYearIndex = 0;
  f.SSeirekiBox->SetItemIndex(Analysis.ResultsYearIndex);
  ShowDayList(f);
  ShowDayRaces(f);
  f.SRaceGrid->SetFocus();
}

}  // namespace zk
