#pragma once
// The string grid: a table of CP932 texts with fixed (heading) rows and columns, column widths,
// row heights, a current cell or whole-row selection, scrolling by TopRow, owner-drawn cells and
// the mouse events for header clicks and hover.
//
// The user's selection (mouse or keys) asks OnSelectCell, which may refuse, and then raises
// OnClick; setting Row or Col from code raises neither. A press on a fixed cell raises
// OnFixedCellClick on release. OnDrawCell, when set, paints every cell on Canvas() (after the
// default painting when DefaultDrawing is on). The default painting aligns each column's texts
// as ColAlignment says and takes a cell's own colours where SetCellColors gave some. The
// mouse wheel scrolls by rows.

#include <map>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/vcl/controls.h"

namespace zk {

class TStringGrid : public TWinControl {
 public:
  explicit TStringGrid(TWinControl* parent, std::string_view name = {});
  ~TStringGrid() override;

  int ColCount() const { return colCount_; }
  void SetColCount(int count);
  int RowCount() const { return rowCount_; }
  void SetRowCount(int count);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int count);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int count);

  const std::string& Cells(int col, int row) const;
  void SetCells(int col, int row, std::string_view cp932);
  // All texts of a row (shorter input leaves the remaining cells as they are).
  void SetRowTexts(int row, const std::vector<std::string>& cells);

  // How the default painting places the texts of a column (left by default).
  TAlignment ColAlignment(int col) const;
  void SetColAlignment(int col, TAlignment alignment);
  // A cell's own text and background colours for the default painting (clNone: the grid's).
  // A selected cell keeps the highlight colours.
  struct CellColors {
    TColor text = clNone;
    TColor background = clNone;
  };
  CellColors CellColorsAt(int col, int row) const;
  void SetCellColors(int col, int row, TColor text, TColor background);
  void ClearCellColors();

  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int pixels);
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int pixels);
  int ColWidths(int col) const;
  void SetColWidths(int col, int pixels);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int pixels);
  int GridLineWidth() const { return gridLineWidth_; }
  void SetGridLineWidth(int pixels);

  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions options);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle bars);
  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor color);
  bool DefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool on) { defaultDrawing_ = on; }

  // The current cell. Setting it from code scrolls it into view and raises no event. Row may
  // be a fixed or out-of-sight row only through these setters (the program parks selections so).
  int Row() const { return row_; }
  void SetRow(int row);
  int Col() const { return col_; }
  void SetCol(int col);
  // The selected range: from the anchor (where the selection began) to the current cell. With
  // goRangeSelect the user extends it with Shift or by dragging; with goRowSelect it spans all
  // non-fixed columns. Setting Row or Col collapses it to the current cell; setting it makes
  // its top-left the anchor and its bottom-right the current cell.
  TGridRect Selection() const;
  void SetSelection(const TGridRect& range);
  // The first non-fixed row / column in view.
  int TopRow() const { return topRow_; }
  void SetTopRow(int row);
  int LeftCol() const { return leftCol_; }
  void SetLeftCol(int col);
  // Number of non-fixed rows / columns fully in view.
  int VisibleRowCount() const;
  int VisibleColCount() const;

  // The cell under a point of the client area (-1, -1 when none); the rectangle of a cell in
  // view (empty when out of view).
  void MouseToCell(int x, int y, int& col, int& row) const;
  TRect CellRect(int col, int row) const;

  // Valid while the grid paints (inside OnDrawCell).
  TCanvas& Canvas();

  TSelectCellEvent OnSelectCell;
  TDrawCellEvent OnDrawCell;
  TFixedCellClickEvent OnFixedCellClick;
  TNotifyEvent OnTopLeftChanged;

  // Used by the layer's widget: the user's actions.
  bool UserSelect(int col, int row, bool extend = false);
  void UserMove(int dCol, int dRow, bool page, bool extend = false);
  void PaintCells();

 protected:
  bool ClicksOnMouseUp() const override { return false; }

 private:
  friend struct detail::Dispatch;
  void Resize();
  void ScrollInView(int col, int row);
  int MaxTopRow() const;
  int MaxLeftCol() const;
  void UpdateScrollBars();
  int ColLeft(int col) const;  // x of a column in view (or beyond the client area)
  int RowTop(int row) const;

  int colCount_ = 5;
  int rowCount_ = 5;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  int gridLineWidth_ = 1;
  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  std::vector<std::vector<std::string>> cells_;  // [row][col]
  std::vector<TAlignment> colAlignments_;
  std::map<std::pair<int, int>, CellColors> cellColors_;  // (col, row)
  TGridOptions options_ = goDefaultGridOptions;
  TScrollStyle scrollBars_ = ssBoth;
  TColor fixedColor_ = clBtnFace;
  bool defaultDrawing_ = true;
  int row_ = 1;
  int col_ = 1;
  int anchorRow_ = 1;
  int anchorCol_ = 1;
  int topRow_ = 1;
  int leftCol_ = 1;
  TCanvas canvas_;
};

}  // namespace zk
