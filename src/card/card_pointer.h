#pragma once
// The pointer over the past-five-runs and index pages of the race card: which runner row and
// column it points at, the selection and the detail panel that follow it, the highlight of
// comparable past runs, and the openers of the horse, jockey, trainer and race result windows
// and of the runs-to-disregard dialog for the selected runner (also called by other card pages
// and windows).
//
// A page is a grid of runner rows 27 pixels high below its column panels: name, jockey and
// trainer, then the page's own columns, among them five past-run columns of one width ("５走前"
// at the left, "１走前" at the right; 109 pixels on the past-five-runs page, 93 on the index
// page). Drawing is the card views' (CardPointerHooks).

#include <functional>

namespace zk {

inline constexpr int kCardRowHeight = 27;
inline constexpr int kHorseNameWidth = 174;
// A highlighted past-run cell ($BBGGRR).
inline constexpr unsigned kComparableRunColour = 0xC0FFC0;

// A column panel of the page: its left edge, width and the top of its first row.
struct CardColumn {
  int left = 0;
  int top = 0;
  int width = 0;
  int Right() const { return left + width; }
};
// The past-five-runs page; pastRuns is the first (５走前) of the five past-run columns.
struct CardGeometry {
  CardColumn name, jockey, trainer, marks, pastRuns, rotation;
};
// The index page: its runner columns, the overall (総合) column that ends the runner part,
// the first past-run column and the disregarded-runs column.
struct IndexGeometry {
  CardColumn name, jockey, trainer, overall, pastRuns, disregard;
};

// Where the pointer is as the move handler sees it, and as the click handler sees it.
enum class HoverArea { kPastRun, kMarks, kRunner, kRotation, kNone };
enum class ClickArea { kPastRun, kTrainer, kJockey, kHorse, kDisregard, kElsewhere };
HoverArea HoverAreaAt(const CardGeometry& g, int x, int y, int runners);
ClickArea ClickAreaAt(const CardGeometry& g, int x, int y, int runners);
// On the index page: the disregarded-runs column and the runner part select the row as a
// whole (kRunner), the past runs one run (kPastRun). A right edge belongs to the next column.
HoverArea IndexHoverAreaAt(const IndexGeometry& g, int x, int y, int runners);
ClickArea IndexClickAreaAt(const IndexGeometry& g, int x, int y, int runners);
// The past run (5 at the left … 1 at the right) under x, firstRun being the ５走前 column; the
// row (from 1) of a point.
int PastRunAt(const CardColumn& firstRun, int x);
int PastRunColumnAt(const CardGeometry& g, int x);
int RowAt(const CardColumn& column, int y);

struct CardPointerHookTable {
  std::function<void()> SelectRow, DeselectRow;
  std::function<void()> DrawPastRunPanel, DrawCareerPanel, DrawProfilePanel, PaintCardFrame;
  std::function<void()> DrawIndexHoverDetail;  // the index page's runner detail and graph
  std::function<void()> OpenDisregardDialog;   // modal, for the selected row
  std::function<void()> PaintPastRunColumns;
  std::function<void(bool hand)> SetCursor;  // the hand point, or the default cursor
  std::function<void()> FocusMainPage;
  std::function<void()> UpdateMainWindow;
  // The prediction page is the painted page (its rows are ordered: RowOrder gives each row's
  // runner).
  std::function<bool()> PredictionPageShown;
  std::function<int(int row)> RowOrder;

  void Reset() { *this = CardPointerHookTable{}; }
};
extern CardPointerHookTable CardPointerHooks;

// The page image's handlers (nothing while Core.UiReady is clear; the move handler then only
// resets the cursor).
void CardPointerMoved(const CardGeometry& g, int x, int y);
void CardClicked(const CardGeometry& g);
void CardDoubleClicked(const CardGeometry& g);
void CardRightPressed();  // also the column headings'
void MainWindowClicked();

// The index page image's handlers (as the past-five-runs page's).
void IndexPointerMoved(const IndexGeometry& g, int x, int y);
void IndexClicked(const IndexGeometry& g);
// The pointer has left the card image (it moves over the window or one of its other
// controls): the selection and the detail strip are cleared.
void CardPointerLeft();

void HoverPastRunCell(const CardGeometry& g);
void HoverIndexRow(const IndexGeometry& g);
void HoverIndexPastRun(const IndexGeometry& g);
void HoverCareerColumns(const CardGeometry& g);
void HoverCardRow(const CardGeometry& g);
void TogglePastRunDisplay();
void HighlightComparableRuns();
void ClearSameRaceHighlight();

void OpenPastRunResult();
// The index page's clicks: the result of the hovered past run; the runs-to-disregard dialog of
// the selected row (the main window is updated afterwards).
void OpenIndexPastRunResult();
void OpenSelectedRunnerDisregard();
void OpenSelectedRunnerJockey();
void OpenSelectedRunnerTrainer();
void OpenSelectedRunnerHorse();
void OpenRunnerHorseWindow(int runner);

}  // namespace zk
