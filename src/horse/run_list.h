#pragma once
// The run lists of the horse window (eight rows per pane) and of the deep-dive window (eleven
// rows): which run a row shows, its colours, and the scroll buttons. Row 0 is the lowest row and
// shows run `scroll` (1 = the newest); the rows above show older runs. When the horse record
// counts starts that the race index lacks, a note row follows the oldest run.

#include <cstdint>

#include "horse/horse_state.h"

namespace zk {

inline constexpr int kRunRowHeight = 44;
inline constexpr int kHorseRunRows = 8;
inline constexpr int kExploreRunRows = 11;

// Colours as $00BBGGRR values (the component layer's RowColour).
using RowColour = std::int32_t;
constexpr RowColour Bgr(int r, int g, int b) { return r | (g << 8) | (b << 16); }
inline constexpr RowColour kRunPlainColour = Bgr(0xFF, 0xFF, 0xFF);
inline constexpr RowColour kRunWinColour = Bgr(0xFF, 0xD0, 0xD0);
inline constexpr RowColour kRunSecondColour = Bgr(0xD0, 0xD0, 0xFF);
inline constexpr RowColour kRunPendingColour = Bgr(0xFF, 0xF0, 0xA0);
inline constexpr RowColour kRunHeaderColour = Bgr(0xB0, 0xFF, 0xB0);

// A pane's list as the buttons see it.
struct RunListShape {
  int rows = kHorseRunRows;
  int runs = 0;      // HorseRunCount
  bool note = false;  // missingRuns above 0
  // The scroll value that shows the oldest page (at least 1).
  int Largest() const;
};
RunListShape ShapeOf(const HorsePaneData& pane, int rows);

enum class RunListButton { kTop, kPageUp, kUp, kDown, kPageDown, kEnd };
// The scroll value after a press (unchanged when the button does nothing there). "PU" and "▲"
// go towards older runs, a page being one row less than the list.
int ScrollAfter(const RunListShape& shape, int scroll, RunListButton button);

// Row colours: body and header cell of a row showing run n (null: no run).
RowColour RunRowColour(const HorseRun* run);
RowColour RunHeaderColour(const HorseRun* run);
// The paler tint of a hovered row.
RowColour HoverColour(RowColour colour);

// What a row shows: run n, the note row, or nothing.
enum class RowKind { kNone, kRun, kNote };
RowKind RowKindOf(const HorsePaneData& pane, bool hasHorse, int scroll, int row);

// The header cell of run n: the next start number and "戦目" for the coming race (run 1 shown
// without its result), else the runs back and "走前".
struct RunHeader {
  std::string number, caption;
  int shift = 0;
};
RunHeader RunHeaderOf(const HorsePaneData& pane, int n);
// "（※JRA-VAN成績データが" + count + "戦ぶん不足しています）".
std::string MissingRunsNote(int missing);

}  // namespace zk
