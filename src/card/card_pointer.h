#pragma once
// The pointer over the past-five-runs page of the race card: which runner row and column it
// points at, the selection and the detail panel that follow it, the highlight of comparable
// past runs, and the openers of the horse, jockey, trainer and race result windows for the
// selected runner (also called by other card pages and windows).
//
// The page is a grid of runner rows 27 pixels high below its column panels: name, jockey and
// trainer, the marks and odds, five past-run columns of 109 pixels ("５走前" at the left,
// "１走前" at the right) and the rotation. Drawing is the card views' (CardPointerHooks).

#include <functional>

namespace zk {

inline constexpr int kCardRowHeight = 27;
inline constexpr int kPastRunColumnWidth = 109;
inline constexpr int kPastRunAreaWidth = 5 * kPastRunColumnWidth;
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
struct CardGeometry {
  CardColumn name, jockey, trainer, marks, pastRuns, rotation;
};

// Where the pointer is as the move handler sees it, and as the click handler sees it.
enum class HoverArea { kPastRun, kMarks, kRunner, kRotation, kNone };
enum class ClickArea { kPastRun, kTrainer, kJockey, kHorse, kElsewhere };
HoverArea HoverAreaAt(const CardGeometry& g, int x, int y, int runners);
ClickArea ClickAreaAt(const CardGeometry& g, int x, int y, int runners);
// The past-run column (5 at the left … 1 at the right) and the row (from 1) of a point.
int PastRunColumnAt(const CardGeometry& g, int x);
int RowAt(const CardColumn& column, int y);

struct CardPointerHookTable {
  std::function<void()> SelectRow, DeselectRow;
  std::function<void()> DrawPastRunPanel, DrawCareerPanel, DrawProfilePanel, PaintCardFrame;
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

void HoverPastRunCell(const CardGeometry& g);
void HoverCareerColumns(const CardGeometry& g);
void HoverCardRow(const CardGeometry& g);
void TogglePastRunDisplay();
void HighlightComparableRuns();
void ClearSameRaceHighlight();

void OpenPastRunResult();
void OpenSelectedRunnerJockey();
void OpenSelectedRunnerTrainer();
void OpenSelectedRunnerHorse();
void OpenRunnerHorseWindow(int runner);

}  // namespace zk
