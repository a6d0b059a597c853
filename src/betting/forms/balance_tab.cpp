/*
 * Drives the balance page. It fills the year box and the day list, computes the chosen day's
 * figures and the yearly table, and connects the handlers. The selections live in the shared
 * Balance state: year index, day row, table row, shown flag and computed table. Handlers compare a
 * click with the remembered row to tell a first click from a repeated one. While Core.UiReady is
 * not 1, most handlers do nothing or put the previous selection back. The data update, the results
 * page, the output window and the main-window refresh come through BalanceTabHooks, and each hook
 * is checked before it is called.
 */
#include "betting/forms/balance_tab.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "betting/balance_days.h"
#include "betting/balance_state.h"
#include "betting/balance_table.h"
#include "card/detail_windows.h"
#include "card/race_day_list.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

BalanceTabHookTable BalanceTabHooks;
// Registered with the state resets, so a reset puts every hook back to an empty function.
ZK_REGISTER_STATE(BalanceTabHooks, [] { BalanceTabHooks.Reset(); });

namespace {

// Passed to the long computations so that the window keeps handling messages while they run.
void PumpMessages() { Application.ProcessMessages(); }

// Takes characters 1 to 4 of the selected item as the year. No selection, an index out of range or
// an item shorter than five characters gives an empty string, which every caller treats as having
// no year.
std::string SelectedYear(const BalancePage& p) {
  const int i = p.ISeirekiBox->ItemIndex();
  if (i < 0 || i >= p.ISeirekiBox->Items().Count()) return {};
  const std::string line = p.ISeirekiBox->Items()[i];
  return line.size() >= 5 ? line.substr(1, 4) : std::string();
}

// Two lines of what happened, then the files named (the first eight).
void TellFiles(const char* what, const char* done, const std::vector<std::string>& files) {
  // An empty list shows nothing, so each kind of note appears only when some file has it.
  if (files.empty()) return;
  std::vector<std::string> lines{J(what), J(done)};
  for (std::size_t i = 0; i < files.size() && i < 8; ++i) lines.push_back(files[i]);
  // Only the first eight names are listed. For example, 11 files show eight names and then one
  // line counting the remaining 3.
  if (files.size() > 8) lines.push_back(J("ほか") + std::to_string(files.size() - 8) + J("件"));
  ShowLines(lines);
}

// Names the bet-list files the balance did not take as they stand, once each kind.
void TellBalanceFileNotes(const BalanceFileNotes& notes) {
  TellFiles("金額が整数でない行のある買い目ファイルがあります。", "その行は先頭の数字の金額として集計しました。",
            notes.oddStake);
  TellFiles("形式を読み取れない買い目ファイルがあります。", "そのファイルの買い目は集計していません。",
            notes.unreadable);
  TellFiles("金額が大きすぎて集計できない買い目のある買い目ファイルがあります。", "その買い目は集計していません。",
            notes.beyondLimit);
}

// The captions go in the panel's order: purchase, payout, return rate, races bought, races hit and
// hit rate.
void SetDayPanel(BalancePage& p, const std::array<std::string, 6>& t) {
  TLabel* labels[] = {p.IKounyuuLbl, p.IHaraimodoshiLbl, p.IKaishuuLbl, p.IRaceNLbl, p.ITekichuuNLbl, p.ITekichuuLbl};
  for (std::size_t i = 0; i < 6; ++i) labels[i]->SetCaption(t[i]);
}

void ShowYearTable(BalancePage& p) {
  TStringGrid* g = p.ShuushiGrid;
  const YearTable& t = Balance.Table;
  const int count = static_cast<int>(t.rows.size());
  // The grid keeps at least its built 37 rows. A longer table needs its rows plus two: one heading
  // row and one totals row. For example, 40 rows make 42.
  g->SetRowCount(std::max(37, count + 2));
  int r = 1;
  for (const BalanceRow& row : t.rows) {
    const auto cells = YearTableCells(row, t.grouping);
    for (int c = 0; c < 7; ++c) g->SetCells(c, r, cells[static_cast<std::size_t>(c)]);
    ++r;
  }
  std::array<std::string, 7> totals;
  const int year = p.ISeirekiBox->ItemIndex();
  // The totals row is written only when YearTableTotals reports one, and it is given the selected
  // year item (empty if there is none).
  if (YearTableTotals(t, year >= 0 ? p.ISeirekiBox->Items()[year] : std::string(), totals)) {
    for (int c = 0; c < 7; ++c) g->SetCells(c, r, totals[static_cast<std::size_t>(c)]);
    ++r;
  }
  // Rows after the data are blanked with single spaces, which removes what a longer earlier table
  // left behind.
  for (; r < g->RowCount(); ++r)
    for (int c = 0; c < 7; ++c) g->SetCells(c, r, " ");
  // Parks the selection on the last row and forgets the table row, so the next click on a data row
  // counts as a first click and opens no detail window.
  g->SetRow(g->RowCount() - 1);
  Balance.BalanceTableRow = 0;
  g->SetTopRow(1);
}

}  // namespace

void InitBalanceTab(BalancePage& p) {
  p.ISeirekiBox->Items().Clear();
  for (const std::string& year : RaceDayYears()) p.ISeirekiBox->Items().Add(year);
  // An index of -1 becomes 0 when there are years. An index past the end, after the year list has
  // shrunk, becomes -1, which means no selection.
  if (Balance.BalanceYearIndex == -1 && p.ISeirekiBox->Items().Count() > 0) Balance.BalanceYearIndex = 0;
  if (Balance.BalanceYearIndex >= p.ISeirekiBox->Items().Count()) Balance.BalanceYearIndex = -1;
  p.ISeirekiBox->SetItemIndex(Balance.BalanceYearIndex);
  ShowBalanceDayList(p);
  p.IShutsuGrid->SetFocus();
}

void ShowBalanceDayList(BalancePage& p) {
  TStringGrid* g = p.IShutsuGrid;
  // Starts from 32 blank rows (the heading plus 31 days), so a year with no days, or no year at
  // all, shows an empty list.
  g->SetRowCount(32);
  for (int r = 1; r < 32; ++r)
    for (int c = 0; c < 3; ++c) g->SetCells(c, r, " ");
  g->SetTopRow(1);
  const std::string year = SelectedYear(p);
  if (year.empty()) return;
  std::vector<std::string> lines;  // the page's own buffer
  {
    // The hourglass lasts only while the lines are read, not while the grid is filled.
    HourglassScope hourglass;
    lines = BalanceDayLines(year);
  }
  // A year with more than 31 days grows the grid. For example, 40 lines give 41 rows.
  if (lines.size() > 31) g->SetRowCount(static_cast<int>(lines.size()) + 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto cells = BalanceDayCells(lines[i]);
    for (int c = 0; c < 3; ++c) g->SetCells(c, static_cast<int>(i) + 1, cells[static_cast<std::size_t>(c)]);
  }
  const int rows = g->RowCount();
  // The remembered day is clamped to the data rows; grid row = day row + 1. The top row puts it
  // near the middle of the 29 visible rows. For example, day 30 of 61 rows gives a top of max(1,
  // min(17, 32)) = 17, and grid row 31 is then the 15th visible row. Near the end, rows - 29 caps
  // the top row.
  Balance.BalanceDayRow = std::clamp(Balance.BalanceDayRow, 0, rows - 2);
  g->SetRow(Balance.BalanceDayRow + 1);
  g->SetTopRow(std::max(1, std::min(Balance.BalanceDayRow - 13, rows - 29)));
  ShowDayBalance(p);
}

void ShowDayBalance(BalancePage& p) {
  TStringGrid* g = p.IShutsuGrid;
  const int row = g->Row();
  std::array<std::string, 3> cells{g->Cells(0, row), g->Cells(1, row), g->Cells(2, row)};
  const std::string year = SelectedYear(p);
  // A blank row, a first cell shorter than five characters or no year shows the zero figures. The
  // date label is left as it was.
  if (cells[0] == " " || cells[0].size() < 5 || year.empty()) {
    SetDayPanel(p, ZeroDayPanelTexts());
    return;
  }
  p.IHidukeLbl->SetCaption(BalanceDayLabel(year, cells));
  // The date joins the year with characters 0–1 and 3–4 of the first cell and skips the separator
  // at position 2. Four '?' are appended before it goes to ComputeDayBalance.
  const std::string date = year + cells[0].substr(0, 2) + cells[0].substr(3, 2);
  DayBalance day;
  {
    ReadyClearedScope busy;
    // BalanceMarkOption 1 is the checked state of ShuukeiMarkChk, so the third argument says
    // whether bets without the voted mark are counted.
    day = ComputeDayBalance(date + "????", true, gSettings.BalanceMarkOption == 1, PumpMessages);
  }
  SetDayPanel(p, DayPanelTexts(day));
  // The file notes are shown only after the busy scope has ended and the panel is filled.
  TellBalanceFileNotes(day.notes);
}

// Undoes ComputeYearTableView: blank rows, parked selection, the "表示" caption, no date, an empty
// table and the shown flag cleared.
void ClearYearTable(BalancePage& p) {
  TStringGrid* g = p.ShuushiGrid;
  g->SetRowCount(37);
  for (int r = 1; r < 37; ++r)
    for (int c = 0; c < 7; ++c) g->SetCells(c, r, " ");
  g->SetRow(36);
  Balance.BalanceTableRow = 0;
  g->SetTopRow(1);
  p.ShuushiKoushinBtn->SetCaption(J("表示"));
  p.IKoushinHidukeLbl->SetCaption({});
  Balance.Table = YearTable{};
  Balance.BalanceTableShown = false;
}

void ComputeYearTableView(BalancePage& p) {
  // The grouping is validated before use. The heading follows it even when there is no year to
  // compute.
  const int grouping = ValidBalanceGrouping(gSettings.BalanceGrouping);
  p.ShuushiGrid->SetCells(0, 0, " " + BalanceGroupingName(grouping));
  const std::string year = SelectedYear(p);
  if (Balance.BalanceYearIndex == -1 || year.empty()) return;
  BalanceFileNotes notes;
  {
    ReadyClearedScope busy;
    // An already shown table is cleared first, so rows from an earlier grouping or year never stay
    // in the grid.
    if (Balance.BalanceTableShown) ClearYearTable(p);
    Balance.Table = ComputeYearTable(year, grouping, gSettings.BalanceMarkOption == 1, PumpMessages);
    ShowYearTable(p);
    p.ShuushiKoushinBtn->SetCaption(J("更新"));
    p.IKoushinHidukeLbl->SetCaption(SettledUpToText(Balance.Table.settledUpTo));
    Balance.BalanceTableShown = true;
    // The notes are copied out so that they are shown after the busy scope has ended.
    notes = Balance.Table.notes;
  }
  TellBalanceFileNotes(notes);
}

void SortYearTableView(BalancePage& p, int column) {
  // Sorting needs a computed table; without one, a heading click does nothing.
  if (!Balance.BalanceTableShown) return;
  SortYearTable(Balance.Table, column);
  ShowYearTable(p);
}

void OpenBalanceRowDetail(BalancePage& p) {
  const YearTable& t = Balance.Table;
  const int row = Balance.BalanceTableRow;
  // BalanceTableRow is a grid row, so row 1 is the first data row. Row 0 (none) and the totals row
  // (rows.size() + 1) open nothing.
  if (row < 1 || row > static_cast<int>(t.rows.size())) return;
  const BalanceRow& r = t.rows[static_cast<std::size_t>(row) - 1];
  // A name starting with '(' counts as an entry with no registered data. It gets a message instead
  // of a detail window.
  const bool unknown = !r.name.empty() && r.name[0] == '(';
  (void)p;
  switch (t.grouping) {
    case kGroupJockey:
    case kGroupTrainer: {
      const bool jockey = t.grouping == kGroupJockey;
      if (unknown) {
        ShowLines(
            {jockey ? J("この騎手のデータは登録されていません。") : J("この調教師のデータは登録されていません。")});
        return;
      }
      const auto [first, second] =
          jockey ? DetailSubjects(r.key, DetailWindows.JockeyWindowCode, DetailWindows.JockeyWindowSecondCode)
                 : DetailSubjects(r.key, DetailWindows.TrainerWindowCode, DetailWindows.TrainerWindowSecondCode);
      if (jockey)
        ShowJockeyWindow(first, second, 1800, J("芝"), Core.TodayDate);
      else
        ShowTrainerWindow(first, second, 1800, J("芝"), Core.TodayDate);
      return;
    }
    case kGroupSire:
    case kGroupDamSire:
    case kGroupSireSire:
      if (unknown) {
        ShowLines({J("この種牡馬のデータは登録されていません。")});
        return;
      }
      {
        ReadyClearedScope busy;
        OpenSireWindow(1, r.name, r.key);
      }
      return;
    default:
      return;
  }
}

void OpenBalanceOutput(BalancePage& p) {
  (void)p;
  if (!Balance.BalanceTableShown) {
    ShowLines({J("このボタンを押すと、年間収支集計結果を"), J("ファイルに保存したり、印刷することができます。")});
    return;
  }
  SetMessageLines({J("金額欄をそのまま出力しますか？")});
  SetChoiceCaptions({J("そのまま"), J("伏せ字で")});
  // An answer of 0 ends here with nothing output. Answer 1 keeps the amounts as they are and
  // answer 2 masks them, which is recorded in Balance.ShowAmounts for BalanceOutputSource.
  const int answer = AskChoice(1, 2, 1, 1, 2);
  if (answer == 0) return;
  Balance.ShowAmounts = answer == 1 ? 1 : 0;
  if (BalanceTabHooks.ShowOutputWindow) BalanceTabHooks.ShowOutputWindow(J("年間収支集計結果の出力"));
  if (BalanceTabHooks.RefreshMainWindow) BalanceTabHooks.RefreshMainWindow();
}

void ConnectBalancePage(BalancePage& p) {
  BalancePage* page = &p;
  // ready is true only when Core.UiReady is exactly 1.
  const auto ready = [] { return Core.UiReady == 1; };
  p.ISeirekiBox->OnSelect = [page, ready](TObject*) {
    if (!ready()) {
      // While not ready, the box goes back to the remembered year, so the box and Balance stay in
      // step.
      page->ISeirekiBox->SetItemIndex(Balance.BalanceYearIndex);
      return;
    }
    ReadyClearedScope busy;
    Balance.BalanceYearIndex = page->ISeirekiBox->ItemIndex();
    // A new year starts at its first day and drops any table of the old year before the day list
    // is rebuilt.
    Balance.BalanceDayRow = 0;
    if (Balance.BalanceTableShown) ClearYearTable(*page);
    ShowBalanceDayList(*page);
  };
  p.ISeirekiBox->OnCloseUp = [page](TObject*) { page->IShutsuGrid->SetFocus(); };
  p.IShutsuGrid->OnClick = [page, ready](TObject*) {
    TStringGrid* g = page->IShutsuGrid;
    if (!ready()) {
      g->SetRow(Balance.BalanceDayRow + 1);
      return;
    }
    // A click on the row already remembered counts as a second click and opens that day in the
    // results page. Any other row becomes the remembered day, and its figures are shown.
    const int row = g->Row() - 1;
    if (row == Balance.BalanceDayRow) {
      if (row < g->RowCount() - 1 && BalanceTabHooks.OpenDayInResults)
        BalanceTabHooks.OpenDayInResults(Balance.BalanceYearIndex, Balance.BalanceDayRow);
      return;
    }
    Balance.BalanceDayRow = row;
    ShowDayBalance(*page);
  };
  p.IShutsuGrid->OnDblClick = [ready](TObject*) {
    if (ready() && BalanceTabHooks.OpenDayInResults)
      BalanceTabHooks.OpenDayInResults(Balance.BalanceYearIndex, Balance.BalanceDayRow);
  };
  p.ISeisekiTourokuBtn->OnClick = [page, ready](TObject*) {
    page->IShutsuGrid->SetFocus();
    // The list is rebuilt only when the update hook is installed and reports new data. It then
    // starts again from the first day.
    if (!ready() || !BalanceTabHooks.UpdateRaceData || !BalanceTabHooks.UpdateRaceData()) return;
    ReadyClearedScope busy;
    Balance.BalanceDayRow = 0;
    if (Balance.BalanceTableShown) ClearYearTable(*page);
    ShowBalanceDayList(*page);
  };
  // The check box and its label both flip the setting on mouse-down. Changing it recomputes the
  // day figures and clears a shown table instead of recomputing it.
  const auto markDown = [page, ready](TObject*, TMouseButton, TShiftState, int, int) {
    page->IShutsuGrid->SetFocus();
    if (!ready()) return;
    gSettings.BalanceMarkOption = gSettings.BalanceMarkOption == 1 ? 0 : 1;
    page->ShuukeiMarkChk->SetChecked(gSettings.BalanceMarkOption == 1);
    ShowDayBalance(*page);
    if (Balance.BalanceTableShown) ClearYearTable(*page);
  };
  p.ShuukeiMarkChk->OnMouseDown = markDown;
  p.ShuukeiMarkChkLbl->OnMouseDown = markDown;
  // The box's own click toggle is overridden with the setting, so the mouse-down handler is the
  // only thing that decides the checked state.
  p.ShuukeiMarkChk->OnClick = [page](TObject*) { page->ShuukeiMarkChk->SetChecked(gSettings.BalanceMarkOption == 1); };
  p.IKoumokuBox->OnSelect = [page, ready](TObject*) {
    if (!ready()) {
      page->IKoumokuBox->SetItemIndex(gSettings.BalanceGrouping);
      return;
    }
    // The chosen grouping is validated and stored, and the table is recomputed at once.
    gSettings.BalanceGrouping = ValidBalanceGrouping(page->IKoumokuBox->ItemIndex());
    ComputeYearTableView(*page);
  };
  p.ShuushiKoushinBtn->OnClick = [page, ready](TObject*) {
    if (ready()) ComputeYearTableView(*page);
  };
  p.IOutputBtn->OnClick = [page, ready](TObject*) {
    if (ready()) OpenBalanceOutput(*page);
  };
  p.ShuushiGrid->OnMouseDown = [page, ready](TObject*, TMouseButton, TShiftState, int x, int y) {
    if (!ready()) return;
    int col = -1, row = -1;
    page->ShuushiGrid->MouseToCell(x, y, col, row);
    // A press on a heading cell of columns 0 to 6 sorts by that column; presses elsewhere are
    // ignored here.
    if (row == 0 && col >= 0 && col <= 6) SortYearTableView(*page, col);
  };
  p.ShuushiGrid->OnMouseMove = [page, ready](TObject*, TShiftState, int x, int y) {
    if (!ready()) return;
    int col = -1, row = -1;
    page->ShuushiGrid->MouseToCell(x, y, col, row);
    // The hand cursor appears over the heading row, where a press sorts.
    page->ShuushiGrid->SetCursor(row == 0 ? crHandPoint : crDefault);
  };
  p.ShuushiGrid->OnClick = [page, ready](TObject*) {
    TStringGrid* g = page->ShuushiGrid;
    if (!ready()) {
      // While not ready, the remembered row is restored, but only if one is remembered.
      if (Balance.BalanceTableRow > 0) g->SetRow(Balance.BalanceTableRow);
      return;
    }
    const int row = g->Row();
    if (row == Balance.BalanceTableRow && row > 0) {
      OpenBalanceRowDetail(*page);
      return;
    }
    // Totals and blank rows are remembered as 0, so clicking them twice never opens a detail
    // window.
    Balance.BalanceTableRow = row <= static_cast<int>(Balance.Table.rows.size()) ? row : 0;
  };
  p.ShuushiGrid->OnDblClick = [page, ready](TObject*) {
    if (ready()) OpenBalanceRowDetail(*page);
  };
  // A press on the page, the settled-date label or the note parks the table's selection.
  const auto parkDown = [page](TObject*, TMouseButton, TShiftState, int, int) {
    TStringGrid* g = page->ShuushiGrid;
    g->SetRow(g->RowCount() - 1);
    Balance.BalanceTableRow = 0;
    g->SetTopRow(1);
    page->IShutsuGrid->SetFocus();
  };
  // The sheet gets the park handler only when the grid has a parent.
  if (TWinControl* sheet = p.ShuushiGrid->Parent()) sheet->OnMouseDown = parkDown;
  p.IKoushinHidukeLbl->OnMouseDown = parkDown;
  p.Label146->OnMouseDown = parkDown;
}

// Takes a snapshot for the output window: the year and grouping items as text, the settled-date
// caption, every grid row including heading row 0, and the amounts choice from the output button.
BalanceSource BalanceOutputSource(const BalancePage& p) {
  const BalancePage* page = &p;
  BalanceSource src;
  const int y = page->ISeirekiBox->ItemIndex();
  src.yearItem = y >= 0 ? page->ISeirekiBox->Items()[y] : std::string();
  const int g = page->IKoumokuBox->ItemIndex();
  src.groupingItem = g >= 0 ? page->IKoumokuBox->Items()[g] : std::string();
  src.updateLabel = page->IKoushinHidukeLbl->Caption();
  for (int r = 0; r < page->ShuushiGrid->RowCount(); ++r) {
    std::array<std::string, 7> row;
    for (int c = 0; c < 7; ++c) row[static_cast<std::size_t>(c)] = page->ShuushiGrid->Cells(c, r);
    src.grid.push_back(row);
  }
  src.showAmounts = Balance.ShowAmounts == 1;
  return src;
}

}  // namespace zk
