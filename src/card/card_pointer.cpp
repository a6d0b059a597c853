/*
 * Turns pointer moves and clicks on the card page and the index page into row selections, past-run
 * highlights and opened detail windows. Hit tests compare the pointer against column rectangles
 * whose rows are kCardRowHeight high, one row per runner. The chosen area then updates the
 * selection kept in Card: SelectedCardRow is 1-based, and SelectedCardColumn is a past-run slot 1
 * to 5, -1 for a whole row or -2 for the career columns. Installed hooks repaint after each
 * change. Moves store MouseX and MouseY, and the click handlers hit-test those stored coordinates,
 * not their own. A past-run click marks comparable runs across all runners, and
 * ClearSameRaceHighlight restores their colours from each run's finish.
 */
#include "card/card_pointer.h"

#include <string>
#include <utility>

#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/detail_windows.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

// The pointer hooks the windows install. They are emptied on a state reset.
CardPointerHookTable CardPointerHooks;
ZK_REGISTER_STATE(CardPointerHooks, [] { CardPointerHooks.Reset(); });

namespace {

// Runs the hook only when one is installed, so an empty hook is a no-op.
template <class F, class... A>
void Call(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

// Half-open range: from <= v < from + width.
bool Within(int v, int from, int width) { return v >= from && v < from + width; }
// The rows span kCardRowHeight times runners pixels from the column's top, so with no runners
// nothing is inside.
bool InRows(const CardColumn& c, int y, int runners) { return Within(y, c.top, kCardRowHeight * runners); }
bool InColumn(const CardColumn& c, int x, int y, int runners) { return Within(x, c.left, c.width) && InRows(c, y, runners); }
// Inside the five past-run columns that start with firstRun.
bool InPastRuns(const CardColumn& firstRun, int x, int y, int runners) {
  // The five past-run columns share firstRun's width and lie side by side from its left edge.
  return Within(x, firstRun.left, 5 * firstRun.width) && InRows(firstRun, y, runners);
}
// The runner columns every page shows: trainer, jockey, and the horse's name (its fixed width).
ClickArea RunnerClickAreaAt(const CardColumn& name, const CardColumn& jockey, const CardColumn& trainer, int x, int y,
                            int runners) {
  // Trainer is tested first, then jockey, then the name. The name uses the fixed kHorseNameWidth,
  // not its column width.
  if (InColumn(trainer, x, y, runners)) return ClickArea::kTrainer;
  if (InColumn(jockey, x, y, runners)) return ClickArea::kJockey;
  if (Within(x, name.left, kHorseNameWidth) && InRows(name, y, runners)) return ClickArea::kHorse;
  return ClickArea::kElsewhere;
}

// An unchecked conversion to an array index; callers keep the value in range.
std::size_t At(int n) { return static_cast<std::size_t>(n); }

int ClampRow(int row) {
  // Rows below 1 become 1. The upper clamp applies only to a loaded card, so row 0 becomes 1 and
  // row 20 becomes 16 with 16 runners.
  if (row < 1) row = 1;
  if (Card.CardLoaded && row > Card.RunnerCount) row = Card.RunnerCount;
  return row;
}

// Selects row and column; false when they are the selection already.
bool Select(int row, int column) {
  // An unchanged selection returns false, so hovering within the same cell paints nothing again.
  if (row == Card.SelectedCardRow && column == Card.SelectedCardColumn) return false;
  // DeselectRow runs while the old row and column are still stored, and SelectRow runs after the
  // new ones are set.
  Call(CardPointerHooks.DeselectRow);
  Card.SelectedCardColumn = column;
  Card.SelectedCardRow = ClampRow(row);
  Call(CardPointerHooks.SelectRow);
  return true;
}

void Hand() {
  Call(CardPointerHooks.SetCursor, true);
  Call(CardPointerHooks.UpdateMainWindow);
}

// The detail strip cleared and the row deselected (the prize panel's window is updated first).
void ClearSelectionAndStrip() {
  // The main window is updated before the frame is painted only while the prize panel shows.
  if (Card.PrizePanelShown) Call(CardPointerHooks.UpdateMainWindow);
  Call(CardPointerHooks.PaintCardFrame);
  Call(CardPointerHooks.DeselectRow);
  Card.SelectedCardRow = 0;
  Card.SelectedCardColumn = 0;
}

// Selects a past run of a row and shows its panel (with the runner's panel when the row or
// what it showed changes).
void HoverPastRun(int row, int column) {
  if (row == Card.SelectedCardRow && column == Card.SelectedCardColumn) return;
  // Asks for the runner's panel to be redrawn when the row changes or the previous selection was
  // the career columns (-2).
  Card.CareerPanelRedraw = row != Card.SelectedCardRow || Card.SelectedCardColumn == -2 ? 1 : 0;
  // Clamps the slot to 1 to 5, so a pointer at the edge still names a slot.
  column = column < 1 ? 1 : column > 5 ? 5 : column;
  Call(CardPointerHooks.DeselectRow);
  Card.SelectedCardColumn = column;
  Card.SelectedCardRow = ClampRow(row);
  Call(CardPointerHooks.SelectRow);
  Call(CardPointerHooks.DrawPastRunPanel);
  Hand();
}

// Selects a row as a whole and shows the runner's detail (only the frame without a horse record).
void HoverRunnerRow(int row, const std::function<void()>& detail) {
  if (!Select(row, -1)) return;
  // On the prediction page only the cursor changes. Elsewhere a row without a horse record (offset
  // -1) gets the bare frame instead of the detail.
  if (!(CardPointerHooks.PredictionPageShown && CardPointerHooks.PredictionPageShown())) {
    if (Card.RunnerHorseRecordOffsets[At(Card.SelectedCardRow)] == -1) {
      Call(CardPointerHooks.PaintCardFrame);
    } else {
      Call(detail);
    }
  }
  Hand();
}

// The runner of the selected row: through the prediction page's row order when it shows.
int SelectedRunner() {
  const int row = Card.SelectedCardRow;
  // The prediction page lists runners in its own order, so RowOrder maps the row to a runner.
  // Without that hook the row is the runner.
  if (CardPointerHooks.PredictionPageShown && CardPointerHooks.PredictionPageShown() && CardPointerHooks.RowOrder) {
    return CardPointerHooks.RowOrder(row);
  }
  return row;
}

void EndHighlight() {
  // Does nothing unless a same-race highlight is active.
  if (!Card.SameRaceHighlighted) return;
  ClearSameRaceHighlight();
  Call(CardPointerHooks.PaintPastRunColumns);
  Call(CardPointerHooks.UpdateMainWindow);
}

bool SlotPresent(int row, int slot) {
  // The range checks come before the array access. A slot is present only when its course name is
  // not empty.
  return row >= 1 && row <= kMaxRunners && slot >= 1 && slot <= kPastRunSlots &&
         !Card.PastRunCourseNames[At(row)][At(slot)].empty();
}

// Year and month of a past run's date YYYYMMDD as two-digit numbers.
std::pair<int, int> YearMonth(const std::string& date) {
  // "20230528" gives {23, 5}.
  return {NumberOrZero(Cut(date, 2, 2)), NumberOrZero(Cut(date, 4, 2))};
}

bool Comparable(std::pair<int, int> run, std::pair<int, int> clicked) {
  const auto [y2, m2] = run;
  const auto [y, m] = clicked;
  // The same two-digit year matches within two months either way. Across a year end only three
  // pairs count: clicked {24, 1} with run {23, 12} matches, while {23, 10} does not. The % 100
  // carries 00 back to 99.
  if (y2 == y) return m2 >= m - 2 && m2 <= m + 2;
  const std::pair<int, int> pair{m2, m};
  if (y2 == (y + 99) % 100) {
    return pair == std::pair{12, 1} || pair == std::pair{11, 1} || pair == std::pair{12, 2};
  }
  if (y2 == (y + 1) % 100) {
    return pair == std::pair{1, 12} || pair == std::pair{1, 11} || pair == std::pair{2, 12};
  }
  return false;
}

}  // namespace

HoverArea HoverAreaAt(const CardGeometry& g, int x, int y, int runners) {
  // Past runs are tested first, then marks, then the runner span from the name's left edge to the
  // trainer's right edge, then rotation.
  if (InPastRuns(g.pastRuns, x, y, runners)) return HoverArea::kPastRun;
  if (InColumn(g.marks, x, y, runners)) return HoverArea::kMarks;
  if (x >= g.name.left && x < g.trainer.Right() && InRows(g.name, y, runners)) return HoverArea::kRunner;
  if (InColumn(g.rotation, x, y, runners)) return HoverArea::kRotation;
  return HoverArea::kNone;
}

ClickArea ClickAreaAt(const CardGeometry& g, int x, int y, int runners) {
  if (InPastRuns(g.pastRuns, x, y, runners)) return ClickArea::kPastRun;
  return RunnerClickAreaAt(g.name, g.jockey, g.trainer, x, y, runners);
}

HoverArea IndexHoverAreaAt(const IndexGeometry& g, int x, int y, int runners) {
  // Outside the runner rows nothing is hit. The disregard column counts as the runner row when
  // hovered.
  if (!InRows(g.name, y, runners)) return HoverArea::kNone;
  if (Within(x, g.disregard.left, g.disregard.width)) return HoverArea::kRunner;
  if (InPastRuns(g.pastRuns, x, y, runners)) return HoverArea::kPastRun;
  if (x >= g.name.left && x < g.overall.Right()) return HoverArea::kRunner;
  return HoverArea::kNone;
}

ClickArea IndexClickAreaAt(const IndexGeometry& g, int x, int y, int runners) {
  if (InColumn(g.disregard, x, y, runners)) return ClickArea::kDisregard;
  if (InPastRuns(g.pastRuns, x, y, runners)) return ClickArea::kPastRun;
  return RunnerClickAreaAt(g.name, g.jockey, g.trainer, x, y, runners);
}

int PastRunAt(const CardColumn& firstRun, int x) {
  // Slots are numbered from the right of the five columns: with left 400 and width 60, x 470 gives
  // 5 - 1 = 4. A zero width gives 0, which HoverPastRun raises to 1.
  return firstRun.width > 0 ? 5 - (x - firstRun.left) / firstRun.width : 0;
}
int PastRunColumnAt(const CardGeometry& g, int x) { return PastRunAt(g.pastRuns, x); }
// 1-based: y at the column's top gives row 1.
int RowAt(const CardColumn& column, int y) { return (y - column.top) / kCardRowHeight + 1; }

void CardPointerMoved(const CardGeometry& g, int x, int y) {
  // Before the interface is ready, only the normal cursor is restored.
  if (!Core.UiReady) {
    Call(CardPointerHooks.SetCursor, false);
    return;
  }
  Card.MouseX = x;
  Card.MouseY = y;
  switch (HoverAreaAt(g, x, y, Card.RunnerCount)) {
    case HoverArea::kPastRun: HoverPastRunCell(g); return;
    case HoverArea::kMarks:
    case HoverArea::kRotation: HoverCareerColumns(g); return;
    case HoverArea::kRunner: HoverCardRow(g); return;
    case HoverArea::kNone: break;
  }
  // Outside every area, the selection and strip are cleared only when a row is selected or the
  // prize panel shows.
  if (Card.SelectedCardRow != 0 || Card.PrizePanelShown) {
    ClearSelectionAndStrip();
    Call(CardPointerHooks.SetCursor, false);
    Call(CardPointerHooks.UpdateMainWindow);
  }
}

void IndexPointerMoved(const IndexGeometry& g, int x, int y) {
  if (!Core.UiReady) {
    Call(CardPointerHooks.SetCursor, false);
    return;
  }
  Card.MouseX = x;
  Card.MouseY = y;
  switch (IndexHoverAreaAt(g, x, y, Card.RunnerCount)) {
    case HoverArea::kPastRun: HoverIndexPastRun(g); return;
    case HoverArea::kRunner: HoverIndexRow(g); return;
    default: break;
  }
  // Any other area on the index page counts as the pointer leaving.
  CardPointerLeft();
}

void CardPointerLeft() {
  // The cursor reset and window update run even when nothing was selected.
  if (Card.SelectedCardRow != 0 || Card.PrizePanelShown) ClearSelectionAndStrip();
  Call(CardPointerHooks.SetCursor, false);
  Call(CardPointerHooks.UpdateMainWindow);
}

void HoverPastRunCell(const CardGeometry& g) { HoverPastRun(RowAt(g.pastRuns, Card.MouseY), PastRunColumnAt(g, Card.MouseX)); }

void HoverIndexPastRun(const IndexGeometry& g) {
  HoverPastRun(RowAt(g.pastRuns, Card.MouseY), PastRunAt(g.pastRuns, Card.MouseX));
}

void HoverIndexRow(const IndexGeometry& g) {
  // Index rows are taken from the name column and card rows from the jockey column (HoverCardRow).
  HoverRunnerRow(RowAt(g.name, Card.MouseY), CardPointerHooks.DrawIndexHoverDetail);
}

void HoverCareerColumns(const CardGeometry& g) {
  // Selects the row with column -2 and shows the career panel. A repeated hover on the same row
  // returns early.
  if (!Select(RowAt(g.name, Card.MouseY), -2)) return;
  Call(CardPointerHooks.DrawCareerPanel);
  Hand();
}

void HoverCardRow(const CardGeometry& g) { HoverRunnerRow(RowAt(g.jockey, Card.MouseY), CardPointerHooks.DrawProfilePanel); }

void CardClicked(const CardGeometry& g) {
  if (!Core.UiReady) return;
  // Acts at the last stored pointer position, not at where the click arrived.
  switch (ClickAreaAt(g, Card.MouseX, Card.MouseY, Card.RunnerCount)) {
    case ClickArea::kPastRun: HighlightComparableRuns(); return;
    case ClickArea::kTrainer: OpenSelectedRunnerTrainer(); return;
    case ClickArea::kJockey: OpenSelectedRunnerJockey(); return;
    case ClickArea::kHorse: OpenSelectedRunnerHorse(); return;
    // ClickAreaAt never returns kDisregard, so it is grouped with a click elsewhere.
    case ClickArea::kDisregard:  // not on this page
    case ClickArea::kElsewhere: MainWindowClicked(); return;
  }
}

void IndexClicked(const IndexGeometry& g) {
  if (!Core.UiReady) return;
  switch (IndexClickAreaAt(g, Card.MouseX, Card.MouseY, Card.RunnerCount)) {
    case ClickArea::kDisregard: OpenSelectedRunnerDisregard(); return;
    case ClickArea::kPastRun: OpenIndexPastRunResult(); return;
    case ClickArea::kTrainer: OpenSelectedRunnerTrainer(); return;
    case ClickArea::kJockey: OpenSelectedRunnerJockey(); return;
    case ClickArea::kHorse: OpenSelectedRunnerHorse(); return;
    // On the index page a click elsewhere only focuses the page; the highlight stays.
    case ClickArea::kElsewhere: Call(CardPointerHooks.FocusMainPage); return;
  }
}

void CardDoubleClicked(const CardGeometry& g) {
  // Only a double click on the past runs does anything; it opens the selected run's result.
  if (Core.UiReady && ClickAreaAt(g, Card.MouseX, Card.MouseY, Card.RunnerCount) == ClickArea::kPastRun) {
    OpenPastRunResult();
  }
}

void CardRightPressed() {
  if (Core.UiReady && Card.RunnerCount > 0) TogglePastRunDisplay();
}

void MainWindowClicked() {
  Call(CardPointerHooks.FocusMainPage);
  EndHighlight();
}

void TogglePastRunDisplay() {
  // Switches mode 1 and 2. Any other value becomes 1.
  Card.PastRunDisplayMode = Card.PastRunDisplayMode == 1 ? 2 : 1;
  Call(CardPointerHooks.PaintPastRunColumns);
  Call(CardPointerHooks.UpdateMainWindow);
}

void HighlightComparableRuns() {
  Call(CardPointerHooks.FocusMainPage);
  const int row = Card.SelectedCardRow, slot = Card.SelectedCardColumn;
  // Needs runners, a selected row and a past-run slot (a column above 0). Whole-row (-1) and
  // career (-2) selections return here.
  if (Card.RunnerCount == 0 || slot <= 0 || row == 0) return;
  // A second click on a highlighted cell opens that run's result instead.
  if (Card.PastRunColours[At(row)][At(slot)] == kComparableRunColour) {
    OpenPastRunResult();
    return;
  }
  if (!SlotPresent(row, slot)) return;
  Card.PastRunColours[At(row)][At(slot)] = kComparableRunColour;
  Call(CardPointerHooks.SelectRow);
  Call(CardPointerHooks.UpdateMainWindow);
  // Clearing the previous highlight may reset the clicked cell too. The loop below matches the
  // clicked run itself, so it is marked again.
  ClearSameRaceHighlight();
  const auto r = At(row), s = At(slot);
  // Copies are taken because the loop writes colours of the same arrays.
  const std::string course = Card.PastRunCourseNames[r][s], surface = Card.PastRunSurfaces[r][s],
                    going = Card.PastRunGoings[r][s];
  const int distance = Card.PastRunDistances[r][s];
  const std::pair<int, int> when = YearMonth(Card.PastRunDates[r][s]);
  // Bounded by both the runner count and kMaxRunners.
  for (int i = 1; i <= Card.RunnerCount && i <= kMaxRunners; ++i) {
    for (int k = 1; k <= kPastRunSlots; ++k) {
      const auto a = At(i), b = At(k);
      // Course, surface, distance and going must be equal, and the date must fall within
      // Comparable's month window.
      if (Card.PastRunCourseNames[a][b] == course && Card.PastRunSurfaces[a][b] == surface &&
          Card.PastRunDistances[a][b] == distance && Card.PastRunGoings[a][b] == going &&
          Comparable(YearMonth(Card.PastRunDates[a][b]), when)) {
        Card.PastRunColours[a][b] = kComparableRunColour;
      }
    }
  }
  Card.SameRaceHighlighted = 1;
  Call(CardPointerHooks.PaintPastRunColumns);
  Call(CardPointerHooks.UpdateMainWindow);
}

void ClearSameRaceHighlight() {
  if (Card.SameRaceHighlighted != 1) return;
  for (int i = 1; i <= Card.RunnerCount && i <= kMaxRunners; ++i) {
    for (int k = 1; k <= kPastRunSlots; ++k) {
      std::uint32_t& colour = Card.PastRunColours[At(i)][At(k)];
      if (colour != kComparableRunColour) continue;
      const std::string& finish = Card.PastRunFinishes[At(i)][At(k)];
      // Restores each marked cell by its finish: "01" the winner colour, "02" the second colour,
      // any other the plain colour.
      colour = finish == "01" ? kPastRunWinnerColour : finish == "02" ? kPastRunSecondColour : kPastRunPlainColour;
    }
  }
  Card.SameRaceHighlighted = 0;
}

void OpenPastRunResult() {
  const int row = Card.SelectedCardRow, slot = Card.SelectedCardColumn;
  if (!SlotPresent(row, slot)) return;
  // The result window starts a fresh history, and any horse history is reset first.
  WindowFlags.ResultHistoryDepth = 0;
  if (WindowFlags.HorseHistoryDepth > 0) ResetHorseHistory();
  OpenRaceResultWindow(Card.PastRunKeys[At(row)][At(slot)], Card.RunnerNames[At(row)], {}, 0, 0);
}

void OpenIndexPastRunResult() {
  Call(CardPointerHooks.FocusMainPage);
  // Opens only with runners, a selected row and a past-run slot.
  if (Card.RunnerCount != 0 && Card.SelectedCardColumn > 0 && Card.SelectedCardRow != 0) OpenPastRunResult();
}

void OpenSelectedRunnerDisregard() {
  Call(CardPointerHooks.FocusMainPage);
  if (Card.RunnerCount == 0 || Card.SelectedCardRow == 0) return;
  Call(CardPointerHooks.OpenDisregardDialog);
  Call(CardPointerHooks.UpdateMainWindow);
}

void OpenSelectedRunnerJockey() {
  Call(CardPointerHooks.FocusMainPage);
  if (Card.RunnerCount == 0 || Card.SelectedCardRow == 0) return;
  const int n = SelectedRunner();
  if (n < 1 || n > kMaxRunners) return;
  const std::string& code = Card.RunnerJockeyCodes[At(n)];
  // An empty or "00000" jockey code shows the undecided message instead of the window.
  if (code.empty() || code == "00000") {
    ShowLines({J("騎手は、まだ未定です。")});
  } else {
    // Stats mode 3 for a jumps race ("障"), 2 otherwise. The trainer window uses the same rule.
    DetailWindows.JockeyStatsMode = Card.RaceSurface == J("障") ? 3 : 2;
    const auto [first, second] = DetailSubjects(code, DetailWindows.JockeyWindowCode, DetailWindows.JockeyWindowSecondCode);
    ShowJockeyWindow(first, second, Card.RaceDistance, Card.RaceSurface, Card.RaceDate);
  }
  EndHighlight();
}

void OpenSelectedRunnerTrainer() {
  Call(CardPointerHooks.FocusMainPage);
  if (Card.RunnerCount == 0 || Card.SelectedCardRow == 0) return;
  const int n = SelectedRunner();
  if (n < 1 || n > kMaxRunners) return;
  DetailWindows.TrainerStatsMode = Card.RaceSurface == J("障") ? 3 : 2;
  const auto [first, second] =
      DetailSubjects(Card.RunnerTrainerCodes[At(n)], DetailWindows.TrainerWindowCode, DetailWindows.TrainerWindowSecondCode);
  ShowTrainerWindow(first, second, Card.RaceDistance, Card.RaceSurface, Card.RaceDate);
  EndHighlight();
}

void OpenSelectedRunnerHorse() {
  Call(CardPointerHooks.FocusMainPage);
  if (Card.RunnerCount == 0 || Card.SelectedCardRow == 0) return;
  const int n = SelectedRunner();
  // Runners outside 1 to kMaxRunners open nothing, but the highlight still ends.
  if (n >= 1 && n <= kMaxRunners) OpenRunnerHorseWindow(n);
  EndHighlight();
}

void OpenRunnerHorseWindow(int runner) {
  if (runner < 1 || runner > kMaxRunners) return;
  const auto n = At(runner);
  const std::uint8_t depth = WindowFlags.HorseHistoryDepth;
  // The entry at the current history depth; an empty request when there is no history.
  const HorseRequest current = depth > 0 ? DetailWindows.HorseHistory[depth] : HorseRequest{};
  // The same horse on the same race date reuses the window: an open pedigree or explore window is
  // closed and the horse window is brought forward.
  if (depth > 0 && current.left.horseId == Card.RunnerHorseIds[n] && current.date == Card.RaceDate) {
    // The horse is shown already for this race day: the window comes back to the front.
    if (WindowFlags.PedigreeOpen) {
      WindowFlags.HorseExploreOpen = 0;
      Call(DetailWindowHooks.ClosePedigreeWindow);
    } else if (WindowFlags.HorseExploreOpen) {
      CloseHorseExploreWindow();
    }
    if (DetailWindowHooks.Show) DetailWindowHooks.Show(DetailWindow::kHorse);
    return;
  }
  std::string path;
  // A negative result means the horse has no record, and the message shows instead of the window.
  if (FindHorseRecord(Card.RunnerNames[n], Card.RunnerHorseIds[n], path) < 0) {
    ShowLines({J("この競走馬のデータは、登録されていません。")});
    return;
  }
  WindowFlags.HorseHistoryDepth = 0;
  if (WindowFlags.ResultHistoryDepth > 0) ResetResultHistory();
  HorseRequest request;
  request.left = {Card.RunnerHorseIds[n], Card.RunnerNames[n], Card.RunnerTrainerCodes[n], Card.RunnerTrainerNames[n],
                  Card.HorseSymbolCode[n]};
  // When the horse already shown on the left is this horse, its right side is kept. Otherwise the
  // horse shown before moves to the right for comparison.
  request.right = current.left.horseId == Card.RunnerHorseIds[n] ? current.right : current.left;
  request.distance = Card.RaceDistance;
  request.surface = Card.RaceSurface;
  request.date = Card.RaceDate;
  request.weekday = Card.RaceWeekday;
  OpenHorseWindow(request);
}

}  // namespace zk
