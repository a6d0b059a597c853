#pragma once
// The runs-to-disregard dialog's working state: the five past runs of one runner, which of them
// the user has marked to be left out (DisregardFlags of the runner's entry), where the pointer is
// over the five painted rows, and what 決定 and "全ての馬を解除" do to the card and its indices.
//
// Rows are 44 pixels high, run 5 at the top and run 1 (the most recent) at the bottom; the
// clickable columns are the run cell and the index cell.

#include <string>

#include "card/card_state.h"
#include "card/run_fields.h"

namespace zk {

inline constexpr int kDisregardRowHeight = 44;
inline constexpr int kDisregardRowsTop = 27;
inline constexpr int kDisregardRunCellLeft = 34, kDisregardRunCellWidth = 335;
inline constexpr int kDisregardIndexCellLeft = 369, kDisregardIndexCellWidth = 49;

struct DisregardDialogState {
  int row = 0;    // runner row (horse number)
  int entry = 0;  // its entry index in DisregardFlags
  Slots<bool, kPastRunSlots> edit{};
  int hoverRun = 0;  // 0 none
  int pointerX = -1, pointerY = -1;
};

// The dialog for the selected runner row: false (nothing opened) without a loaded card with
// runners or without a selected row.
bool OpenDisregardRuns(DisregardDialogState& s);
// Past run n (1..5) of the runner has a record.
bool DisregardRunPresent(const DisregardDialogState& s, int n);
// The run whose row lies under (x, y) in the run or index column, or 0.
int DisregardRunAt(int x, int y);
// Pointer movement: remembers the point; on a column the hovered run follows it. True when
// the point is on a column (the hand cursor).
bool DisregardPointerMoved(DisregardDialogState& s, int x, int y);
// Button down at the remembered point: flips the hovered run's edit flag unless the run is
// absent. Returns the run flipped, or 0.
int DisregardButtonDown(DisregardDialogState& s);
// 度外視解除: the five edit flags cleared (the card is untouched).
void ClearDisregardEdits(DisregardDialogState& s);
// 決定: the edit flags become the runner's flags and the race's indices are rebuilt without a
// question. True when the indices were computed.
bool StoreDisregardedRuns(const DisregardDialogState& s);
// 全ての馬を解除 (after the user's yes): every entry's flags (all nominees of a projected
// card) and the edit flags cleared, the indices rebuilt. True when the indices were computed.
bool ClearEveryRunnersDisregard(DisregardDialogState& s);

// The caption "１枠３番" + name (empty prefix while the draw is not fixed).
std::string DisregardRunnerCaption(int row);

// The texts of past run n of a runner row as the dialog draws them (CP932).
using DisregardRunTexts = RunRowTexts;
DisregardRunTexts DisregardRunTextsOf(int row, int n);

// The index cell of a run: grade, closing index "50" "." "0", speed figures "ｾ 5s62".
struct DisregardIndexTexts {
  std::string grade;
  bool gradeRed = false;
  std::string closingWhole, closingTenth, speeds;
};
DisregardIndexTexts DisregardIndexTextsOf(int closing, int early, int speed, const std::string& grade);

}  // namespace zk
