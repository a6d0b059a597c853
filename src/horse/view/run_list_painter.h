#pragma once
// The one painter of the horse window's and the deep-dive window's run lists, on any canvas
// (the window's, or a recording for tests). Rows are 44 pixels high; row 0 is the lowest. A
// row is a 28-pixel header cell and a 336-pixel body whose texts stand where the row template's
// labels stand. No Qt here.

#include "horse/horse_state.h"
#include "horse/run_list.h"
#include "platform/vcl/canvas.h"

namespace zk {

// Where a list stands on its window: the header cells' left, the bodies' left, the top of the
// highest row, and the number of rows.
struct RunListGeometry {
  int headerLeft = 0, bodyLeft = 28, top = 0, rows = kHorseRunRows;
  int RowTop(int row) const { return top + kRunRowHeight * (rows - 1 - row); }
  // The row whose body lies under (x, y), or -1.
  int RowAt(int x, int y) const;
};

class RunListPainter {
 public:
  RunListPainter(TCanvas& canvas, const RunListGeometry& geometry, const HorsePaneData& pane, bool hasHorse,
                 int scroll, int hoverRow)
      : c_(canvas), g_(geometry), pane_(pane), hasHorse_(hasHorse), scroll_(scroll), hover_(hoverRow) {}
  // Every row's frame, then the texts of the rows that show a run or the note.
  void PaintList();
  // One row (frame and texts), as a hover change repaints it.
  void PaintRow(int row);

 private:
  void PaintFrame(int row);
  void PaintTexts(int row);
  const HorseRun* RunOf(int row) const;
  TColor BodyColour(int row) const;

  TCanvas& c_;
  const RunListGeometry& g_;
  const HorsePaneData& pane_;
  bool hasHorse_;
  int scroll_, hover_;
};

}  // namespace zk
