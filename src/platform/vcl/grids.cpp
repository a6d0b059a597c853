// The string grid: its own widget paints the cells through the grid's canvas.
#include "platform/vcl/grids.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

#include "platform/vcl/internal.h"

namespace zk {
namespace {

// Out-of-range Cells calls return a reference to this, so callers always get a string that
// outlives the call.
const std::string kEmpty;

// The Qt widget behind a TStringGrid: it turns Qt's paint, mouse, key and wheel events into calls
// on the grid, and the grid reads its size and scroll bars to lay out cells.
class GridWidget : public QWidget {
 public:
  // Both bars start hidden and UpdateScrollBars decides when to show them; StrongFocus lets clicks
  // and Tab give the widget focus so arrow keys reach keyPressEvent.
  GridWidget() {
    vbar = new QScrollBar(Qt::Vertical, this);
    hbar = new QScrollBar(Qt::Horizontal, this);
    vbar->hide();
    hbar->hide();
    setFocusPolicy(Qt::StrongFocus);
  }
  // Set by TStringGrid's constructor and cleared by its destructor; every event method returns
  // early while it is null.
  TStringGrid* grid = nullptr;
  QScrollBar* vbar;
  QScrollBar* hbar;
  // The backend of the grid's canvas; it has a painter only during paintEvent, so Canvas() draws
  // nothing outside painting.
  detail::BorrowedSurface surface;
  // The cell pressed with the left button (for the click on release).
  int pressCol = -1;
  // Cell coordinates of the press, or -1 when the press missed every cell.
  int pressRow = -1;
  // True when the press hit a fixed cell; the release then raises OnFixedCellClick only if it
  // lands on the same cell.
  bool pressFixed = false;
  // True when the press selected a non-fixed cell; dragging extends from it and the release raises
  // OnClick only when it is set.
  bool selecting = false;
  // Kept between events: a partial notch carries over to the next one.
  int wheelRest = 0;  // wheel movement short of a notch

  // Zero while a bar is hidden, so cell-area sums then use the whole width or height.
  int BarWidth() const { return vbar->isVisible() ? vbar->sizeHint().width() : 0; }
  int BarHeight() const { return hbar->isVisible() ? hbar->sizeHint().height() : 0; }

 protected:
  // The clip keeps cells out of the scroll bars' strip; the painter is lent only for this call and
  // taken back afterwards, and Guarded keeps an exception thrown by OnDrawCell from passing
  // through Qt.
  void paintEvent(QPaintEvent*) override {
    if (!grid) return;
    QPainter p(this);
    p.setClipRect(0, 0, width() - BarWidth(), height() - BarHeight());
    surface.painter = &p;
    detail::Guarded([this] { grid->PaintCells(); });
    surface.painter = nullptr;
  }
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
};

// Valid only for controls whose widget is a GridWidget, as TStringGrid's constructor creates; the
// QPointer gives null once the widget is gone.
GridWidget* GridOf(const TControl* c) { return static_cast<GridWidget*>(c->Data().widget.data()); }

}  // namespace

namespace {

// The area for cells changed, so Resize re-clamps TopRow and LeftCol and lays out the bars again.
void GridWidget::resizeEvent(QResizeEvent*) {
  if (grid) detail::Dispatch::GridResized(grid);
}

// Any button takes the focus, but only the left button selects; the press state is set even for a
// miss so the release can compare against it.
void GridWidget::mousePressEvent(QMouseEvent* e) {
  e->accept();
  if (!grid) return;
  setFocus(Qt::MouseFocusReason);
  if (e->button() != Qt::LeftButton) return;
  int col;
  int row;
  QPoint pos = e->position().toPoint();
  grid->MouseToCell(pos.x(), pos.y(), col, row);
  pressCol = col;
  pressRow = row;
  // A fixed cell needs valid coordinates, so a press beside the cells is neither fixed nor
  // selecting.
  pressFixed = col >= 0 && row >= 0 && (col < grid->FixedCols() || row < grid->FixedRows());
  selecting = false;
  if (col >= 0 && row >= 0 && !pressFixed) {
    // OnSelectCell may destroy the widget, so this pointer is checked before writing a member
    // afterwards.
    QPointer<GridWidget> alive(this);
    bool extend = (e->modifiers() & Qt::ShiftModifier) != 0;
    // With goRowSelect only the row changes; the current column is kept.
    int target = grid->Options() & goRowSelect ? grid->Col() : col;
    bool selected = false;
    detail::Guarded([&] { selected = grid->UserSelect(target, row, extend); });
    if (!alive) return;
    selecting = selected;
  }
}

// Only a drag that began with a selecting press moves the current cell, and fixed cells are
// skipped.
void GridWidget::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  if (!grid || !selecting || !(e->buttons() & Qt::LeftButton)) return;
  int col;
  int row;
  QPoint pos = e->position().toPoint();
  grid->MouseToCell(pos.x(), pos.y(), col, row);
  // Skipping the current cell keeps OnSelectCell from being asked again for every move inside one
  // cell.
  if (col >= grid->FixedCols() && row >= grid->FixedRows() &&
      (row != grid->Row() || col != grid->Col())) {
    // Passing extend as true only widens the range under goRangeSelect; otherwise UserSelect moves
    // the anchor too, so the drag just moves the current cell.
    detail::Guarded([&] { grid->UserSelect(grid->Options() & goRowSelect ? grid->Col() : col, row, true); });
  }
}

void GridWidget::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (!grid || e->button() != Qt::LeftButton) return;
  int col;
  int row;
  QPoint pos = e->position().toPoint();
  grid->MouseToCell(pos.x(), pos.y(), col, row);
  // A click on a heading needs the same cell at press and release: pressing on (2,0) and releasing
  // on (3,0) raises nothing.
  bool fixedClick = pressFixed && col == pressCol && row == pressRow;
  bool click = selecting;
  // The press state is cleared before any handler runs, so a handler that starts a new press or
  // re-enters this widget sees no leftover state.
  pressCol = pressRow = -1;
  pressFixed = selecting = false;
  detail::Guarded([&] {
    if (fixedClick && grid->OnFixedCellClick && detail::Dispatch::CanDispatch(grid)) {
      grid->OnFixedCellClick(grid, col, row);
    } else if (click) {
      detail::Raise(grid->OnClick, grid);
    }
  });
}

// pressFixed stays as the press set it, so a double click on a heading still raises
// OnFixedCellClick on the release that follows.
void GridWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  // Selects like a press; the release that follows raises no click.
  mousePressEvent(e);
  selecting = false;
}

// Other keys are ignored so they travel to the parent; Shift makes UserMove extend the range.
void GridWidget::keyPressEvent(QKeyEvent* e) {
  if (!grid) return;
  bool page = false;
  int dc = 0;
  int dr = 0;
  switch (e->key()) {
    case Qt::Key_Up: dr = -1; break;
    case Qt::Key_Down: dr = 1; break;
    case Qt::Key_Left: dc = -1; break;
    case Qt::Key_Right: dc = 1; break;
    case Qt::Key_PageUp: dr = -1; page = true; break;
    case Qt::Key_PageDown: dr = 1; page = true; break;
    // ±RowCount is larger than any move, so UserMove's clamp lands on the first non-fixed row or
    // the last row.
    case Qt::Key_Home: dr = -grid->RowCount(); break;
    case Qt::Key_End: dr = grid->RowCount(); break;
    default:
      e->ignore();
      return;
  }
  e->accept();
  detail::Guarded([&] { grid->UserMove(dc, dr, page, (e->modifiers() & Qt::ShiftModifier) != 0); });
}

// One notch is 120 units of Qt's angleDelta and scrolls three rows; turning away from the user
// lowers TopRow.
void GridWidget::wheelEvent(QWheelEvent* e) {
  e->accept();
  if (!grid) return;
  // Fine-grained wheels (touch pads) send parts of a notch: they add up.
  wheelRest += e->angleDelta().y();
  // Division truncates toward zero: deltas of 40, 40 and 50 leave 40, 80, then 130 giving one step
  // and a rest of 10; -130 gives -1 and a rest of -10.
  const int steps = wheelRest / 120;
  wheelRest -= steps * 120;
  if (steps != 0) detail::Guarded([&] { grid->SetTopRow(grid->TopRow() - 3 * steps); });
}

}  // namespace

// The cell, width and height vectors are sized from the default 5 x 5 counts, so every index below
// ColCount and RowCount is valid from the start.
TStringGrid::TStringGrid(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new GridWidget()), parent) {
  GridWidget* w = GridOf(this);
  w->grid = this;
  canvas_.SetBackend(&w->surface);
  SetDefaultColor(clWindow);
  ColorChanged();
  colWidths_.assign(static_cast<std::size_t>(colCount_), defaultColWidth_);
  rowHeights_.assign(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
  cells_.assign(static_cast<std::size_t>(rowCount_),
                std::vector<std::string>(static_cast<std::size_t>(colCount_)));
  // The comparison skips values the grid itself put on the bar; UpdateScrollBars also blocks the
  // signals while it sets them.
  QObject::connect(w->vbar, &QScrollBar::valueChanged, [this](int v) {
    if (v != topRow_) detail::Guarded([&] { SetTopRow(v); });
  });
  QObject::connect(w->hbar, &QScrollBar::valueChanged, [this](int v) {
    if (v != leftCol_) detail::Guarded([&] { SetLeftCol(v); });
  });
  w->setGeometry(0, 0, 320, 120);
}

// The widget may outlive the grid, so it loses its back pointer and its events then do nothing.
TStringGrid::~TStringGrid() {
  canvas_.SetBackend(nullptr);
  if (QWidget* w = Data().widget) static_cast<GridWidget*>(w)->grid = nullptr;
}

// At least one column; new columns get the default width and empty texts, and at least one column
// stays non-fixed. For example, count 3 with 5 fixed columns leaves 2 fixed and Col 2.
void TStringGrid::SetColCount(int count) {
  count = std::max(1, count);
  colCount_ = count;
  colWidths_.resize(static_cast<std::size_t>(count), defaultColWidth_);
  for (auto& row : cells_) row.resize(static_cast<std::size_t>(count));
  fixedCols_ = std::min(fixedCols_, count - 1);
  col_ = std::clamp(col_, fixedCols_, count - 1);
  // Resize then clamps LeftCol further to MaxLeftCol.
  leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, count - 1));
  Resize();
}

void TStringGrid::SetRowCount(int count) {
  count = std::max(1, count);
  rowCount_ = count;
  rowHeights_.resize(static_cast<std::size_t>(count), defaultRowHeight_);
  cells_.resize(static_cast<std::size_t>(count), std::vector<std::string>(static_cast<std::size_t>(colCount_)));
  fixedRows_ = std::min(fixedRows_, count - 1);
  row_ = std::clamp(row_, fixedRows_, count - 1);
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, count - 1));
  Resize();
}

// At most ColCount - 1 fixed columns. Col is only raised, never lowered.
void TStringGrid::SetFixedCols(int count) {
  const int old = fixedCols_;
  fixedCols_ = std::clamp(count, 0, colCount_ - 1);
  col_ = std::max(col_, fixedCols_);
  // A grid showing its first columns keeps showing them from the first non-fixed one.
  leftCol_ = leftCol_ == old ? fixedCols_ : std::max(leftCol_, fixedCols_);
  Resize();
}

void TStringGrid::SetFixedRows(int count) {
  const int old = fixedRows_;
  fixedRows_ = std::clamp(count, 0, rowCount_ - 1);
  row_ = std::max(row_, fixedRows_);
  topRow_ = topRow_ == old ? fixedRows_ : std::max(topRow_, fixedRows_);
  Resize();
}

// The reference points into the cell storage and is valid only until the counts change or the cell
// is set again.
const std::string& TStringGrid::Cells(int col, int row) const {
  if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return kEmpty;
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

// Out-of-range cells are ignored; only the cell's own rectangle is repainted, and nothing is
// repainted when it is out of view (empty CellRect).
void TStringGrid::SetCells(int col, int row, std::string_view cp932) {
  if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return;
  cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::string(cp932);
  TRect r = CellRect(col, row);
  if (r.Width() > 0) Data().widget->update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

// Entries beyond ColCount are dropped; an out-of-range row is dropped cell by cell in SetCells.
void TStringGrid::SetRowTexts(int row, const std::vector<std::string>& cells) {
  for (std::size_t c = 0; c < cells.size() && static_cast<int>(c) < colCount_; ++c) {
    SetCells(static_cast<int>(c), row, cells[c]);
  }
}

// This overwrites widths set by SetColWidths as well; columns added later also start at this
// width.
void TStringGrid::SetDefaultColWidth(int pixels) {
  defaultColWidth_ = pixels;
  std::fill(colWidths_.begin(), colWidths_.end(), pixels);
  Resize();
}

void TStringGrid::SetDefaultRowHeight(int pixels) {
  defaultRowHeight_ = pixels;
  std::fill(rowHeights_.begin(), rowHeights_.end(), pixels);
  Resize();
}

// Out-of-range columns measure 0, so layout loops may ask for any index.
int TStringGrid::ColWidths(int col) const {
  return col >= 0 && col < colCount_ ? colWidths_[static_cast<std::size_t>(col)] : 0;
}

// Negative widths become 0; a zero-width column still takes its grid line's width in every sum.
void TStringGrid::SetColWidths(int col, int pixels) {
  if (col < 0 || col >= colCount_) return;
  colWidths_[static_cast<std::size_t>(col)] = std::max(0, pixels);
  Resize();
}

int TStringGrid::RowHeights(int row) const {
  return row >= 0 && row < rowCount_ ? rowHeights_[static_cast<std::size_t>(row)] : 0;
}

void TStringGrid::SetRowHeights(int row, int pixels) {
  if (row < 0 || row >= rowCount_) return;
  rowHeights_[static_cast<std::size_t>(row)] = std::max(0, pixels);
  Resize();
}

// At 0, cells touch and PaintCells draws no lines.
void TStringGrid::SetGridLineWidth(int pixels) {
  gridLineWidth_ = std::max(0, pixels);
  Resize();
}

// Only repaints: switching goRowSelect does not scroll or move the current cell.
void TStringGrid::SetOptions(TGridOptions options) {
  options_ = options;
  Invalidate();
}

void TStringGrid::SetScrollBars(TScrollStyle bars) {
  scrollBars_ = bars;
  Resize();
}

void TStringGrid::SetFixedColor(TColor color) {
  fixedColor_ = color;
  Invalidate();
}

// The clamp allows fixed rows; ScrollInView ignores those, and the anchor collapses onto the
// current cell.
void TStringGrid::SetRow(int row) {
  row_ = anchorRow_ = std::clamp(row, 0, rowCount_ - 1);
  anchorCol_ = col_;
  ScrollInView(col_, row_);
  Invalidate();
}

void TStringGrid::SetCol(int col) {
  col_ = anchorCol_ = std::clamp(col, 0, colCount_ - 1);
  anchorRow_ = row_;
  ScrollInView(col_, row_);
  Invalidate();
}

// Anchor and current cell are put in order: anchor (3,5) with current (1,2) gives Left 1, Top 2,
// Right 3, Bottom 5.
TGridRect TStringGrid::Selection() const {
  TGridRect r{std::min(anchorCol_, col_), std::min(anchorRow_, row_), std::max(anchorCol_, col_),
              std::max(anchorRow_, row_)};
  if (options_ & goRowSelect) {
    r.Left = fixedCols_;
    r.Right = colCount_ - 1;
  }
  return r;
}

// Left/Top become the anchor and Right/Bottom the current cell as given, unordered; OnSelectCell
// is not asked.
void TStringGrid::SetSelection(const TGridRect& range) {
  anchorCol_ = std::clamp(range.Left, 0, colCount_ - 1);
  anchorRow_ = std::clamp(range.Top, 0, rowCount_ - 1);
  col_ = std::clamp(range.Right, 0, colCount_ - 1);
  row_ = std::clamp(range.Bottom, 0, rowCount_ - 1);
  ScrollInView(col_, row_);
  Invalidate();
}

// The smallest TopRow that still fills the area below the fixed rows: walks up from the last row
// while the heights fit. With 100 pixels free and rows of 24 plus a 1-pixel line, rows 9 to 6 use
// 100 and row 5 would need 125, so it returns 6.
int TStringGrid::MaxTopRow() const {
  GridWidget* w = GridOf(this);
  int avail = w->height() - w->BarHeight();
  for (int r = 0; r < fixedRows_; ++r) avail -= RowHeights(r) + gridLineWidth_;
  int top = rowCount_;
  int used = 0;
  while (top > fixedRows_) {
    int h = RowHeights(top - 1) + gridLineWidth_;
    // The last row always counts, so a too-small area gives RowCount - 1 rather than scrolling
    // past the end.
    if (used + h > avail && top < rowCount_) break;
    used += h;
    --top;
  }
  return std::max(fixedRows_, std::min(top, rowCount_ - 1));
}

// The same walk as MaxTopRow, over column widths and the width left beside the fixed columns.
int TStringGrid::MaxLeftCol() const {
  GridWidget* w = GridOf(this);
  int avail = w->width() - w->BarWidth();
  for (int c = 0; c < fixedCols_; ++c) avail -= ColWidths(c) + gridLineWidth_;
  int left = colCount_;
  int used = 0;
  while (left > fixedCols_) {
    int cw = ColWidths(left - 1) + gridLineWidth_;
    if (used + cw > avail && left < colCount_) break;
    used += cw;
    --left;
  }
  return std::max(fixedCols_, std::min(left, colCount_ - 1));
}

// The range matches the vertical bar's; an unchanged value raises no OnTopLeftChanged.
void TStringGrid::SetTopRow(int row) {
  int next = std::clamp(row, fixedRows_, MaxTopRow());
  if (next == topRow_) return;
  topRow_ = next;
  UpdateScrollBars();
  Invalidate();
  detail::Raise(OnTopLeftChanged, this);
}

void TStringGrid::SetLeftCol(int col) {
  int next = std::clamp(col, fixedCols_, MaxLeftCol());
  if (next == leftCol_) return;
  leftCol_ = next;
  UpdateScrollBars();
  Invalidate();
  detail::Raise(OnTopLeftChanged, this);
}

// Counts only rows whose bottom edge fits; the line after a row need not. With bottom 100, one
// fixed row of 24 and a 1-pixel line, rows start at 25 and end at 49, 74 and 99, so 3.
int TStringGrid::VisibleRowCount() const {
  GridWidget* w = GridOf(this);
  int bottom = w->height() - w->BarHeight();
  int y = RowTop(topRow_);
  int n = 0;
  for (int r = topRow_; r < rowCount_; ++r) {
    y += RowHeights(r);
    if (y > bottom) break;
    ++n;
    y += gridLineWidth_;
  }
  return n;
}

int TStringGrid::VisibleColCount() const {
  GridWidget* w = GridOf(this);
  int right = w->width() - w->BarWidth();
  int x = ColLeft(leftCol_);
  int n = 0;
  for (int c = leftCol_; c < colCount_; ++c) {
    x += ColWidths(c);
    if (x > right) break;
    ++n;
    x += gridLineWidth_;
  }
  return n;
}

// Fixed columns are measured from 0; a scrolled-past column gets a far-left x so CellRect treats
// it as out of view, and columns past the right edge get an x beyond the client width.
int TStringGrid::ColLeft(int col) const {
  int x = 0;
  if (col < fixedCols_) {
    for (int c = 0; c < col; ++c) x += ColWidths(c) + gridLineWidth_;
    return x;
  }
  for (int c = 0; c < fixedCols_; ++c) x += ColWidths(c) + gridLineWidth_;
  if (col < leftCol_) return -1000000;
  for (int c = leftCol_; c < col; ++c) x += ColWidths(c) + gridLineWidth_;
  return x;
}

int TStringGrid::RowTop(int row) const {
  int y = 0;
  if (row < fixedRows_) {
    for (int r = 0; r < row; ++r) y += RowHeights(r) + gridLineWidth_;
    return y;
  }
  for (int r = 0; r < fixedRows_; ++r) y += RowHeights(r) + gridLineWidth_;
  if (row < topRow_) return -1000000;
  for (int r = topRow_; r < row; ++r) y += RowHeights(r) + gridLineWidth_;
  return y;
}

// Empty when out of range or when the cell's top-left lies outside the cell area; a cell cut off
// at the right or bottom keeps its full size.
TRect TStringGrid::CellRect(int col, int row) const {
  if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return {};
  GridWidget* w = GridOf(this);
  int x = ColLeft(col);
  int y = RowTop(row);
  if (x < 0 || y < 0 || x >= w->width() - w->BarWidth() || y >= w->height() - w->BarHeight()) {
    return {};
  }
  return Bounds(x, y, ColWidths(col), RowHeights(row));
}

// Both outputs are -1 unless the point lies on a cell, including over the scroll bars.
void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
  col = -1;
  row = -1;
  GridWidget* w = GridOf(this);
  if (x < 0 || y < 0 || x >= w->width() - w->BarWidth() || y >= w->height() - w->BarHeight()) {
    return;
  }
  auto find = [this](int pos, int fixed, int first, int count, auto sizeOf) {
    int edge = 0;
    for (int i = 0; i < count; ++i) {
      if (i == fixed) i = first;
      if (i >= count) break;
      edge += sizeOf(i) + gridLineWidth_;
      if (pos < edge) return i;
    }
    return -1;
  };
  col = find(x, fixedCols_, leftCol_, colCount_, [this](int c) { return ColWidths(c); });
  row = find(y, fixedRows_, topRow_, rowCount_, [this](int r) { return RowHeights(r); });
  if (col < 0 || row < 0) col = row = -1;
}

TCanvas& TStringGrid::Canvas() { return canvas_; }

// Returns false for fixed or out-of-range cells and when OnSelectCell refuses; otherwise the cell
// becomes current and true tells the caller to count it as a click.
bool TStringGrid::UserSelect(int col, int row, bool extend) {
  if (col < fixedCols_ || row < fixedRows_ || col >= colCount_ || row >= rowCount_) return false;
  // Without goRangeSelect every selection collapses the range to one cell.
  extend = extend && (options_ & goRangeSelect);
  // Selecting the current cell again asks nothing; without extend it only collapses the range.
  if (col == col_ && row == row_) {
    if (!extend) {
      anchorCol_ = col;
      anchorRow_ = row;
      Invalidate();
    }
    return true;
  }
  bool can = true;
  if (OnSelectCell && detail::Dispatch::CanDispatch(this)) OnSelectCell(this, col, row, can);
  if (!can) return false;
  col_ = col;
  row_ = row;
  if (!extend) {
    anchorCol_ = col;
    anchorRow_ = row;
  }
  ScrollInView(col_, row_);
  Invalidate();
  return true;
}

// Paging multiplies the row step by the rows in view (at least 1). OnClick is raised only when the
// cell really changed and was accepted.
void TStringGrid::UserMove(int dCol, int dRow, bool page, bool extend) {
  if (page) dRow *= std::max(1, VisibleRowCount());
  int col = (options_ & goRowSelect) ? col_ : std::clamp(col_ + dCol, fixedCols_, colCount_ - 1);
  int row = std::clamp(row_ + dRow, fixedRows_, rowCount_ - 1);
  // With goRowSelect, Left and Right scroll the columns instead of moving the current cell.
  if (options_ & goRowSelect && dCol != 0 && dRow == 0) {
    SetLeftCol(leftCol_ + dCol);
    return;
  }
  if ((col != col_ || row != row_) && UserSelect(col, row, extend)) detail::Raise(OnClick, this);
}

// Fixed rows and columns never scroll, and under goRowSelect the columns never follow the current
// cell.
void TStringGrid::ScrollInView(int col, int row) {
  if (row >= fixedRows_) {
    if (row < topRow_) {
      SetTopRow(row);
    } else {
      // Tries each TopRow down the grid with topRow_ set temporarily, then restores it so
      // SetTopRow sees a change and raises OnTopLeftChanged; max(1, ...) counts a row taller than
      // the area as visible at the top, which ends the loop.
      int top = topRow_;
      while (top < row) {
        int saved = topRow_;
        topRow_ = top;
        bool visible = row < topRow_ + std::max(1, VisibleRowCount());
        topRow_ = saved;
        if (visible) break;
        ++top;
      }
      SetTopRow(top);
    }
  }
  if (col >= fixedCols_ && !(options_ & goRowSelect)) {
    if (col < leftCol_) {
      SetLeftCol(col);
    } else {
      int left = leftCol_;
      while (left < col) {
        int saved = leftCol_;
        leftCol_ = left;
        bool visible = col < leftCol_ + std::max(1, VisibleColCount());
        leftCol_ = saved;
        if (visible) break;
        ++left;
      }
      SetLeftCol(left);
    }
  }
}

// Bars first, because their visibility sets the area MaxTopRow measures; then the clamp, then bars
// again for the new values. Assigning directly raises no OnTopLeftChanged.
void TStringGrid::Resize() {
  UpdateScrollBars();
  topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
  leftCol_ = std::clamp(leftCol_, fixedCols_, MaxLeftCol());
  UpdateScrollBars();
  Invalidate();
}

// The bars' range matches SetTopRow's and SetLeftCol's clamps, and the page step is the count of
// rows or columns in view.
void TStringGrid::UpdateScrollBars() {
  GridWidget* w = GridOf(this);
  if (!w) return;
  bool wantV = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  bool wantH = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
  // Decide with the bars hidden, then with the other bar's room taken.
  w->vbar->setVisible(false);
  w->hbar->setVisible(false);
  bool needV = wantV && MaxTopRow() > fixedRows_;
  if (needV) w->vbar->setVisible(true);
  bool needH = wantH && MaxLeftCol() > fixedCols_;
  if (needH) w->hbar->setVisible(true);
  // The horizontal bar took height, so rows that fitted before may no longer fit and the vertical
  // bar is needed after all.
  if (!needV && wantV && MaxTopRow() > fixedRows_) w->vbar->setVisible(true);
  int bw = w->BarWidth();
  int bh = w->BarHeight();
  {
    // Blocking keeps setRange and setValue from calling SetTopRow back through valueChanged.
    QSignalBlocker block(w->vbar);
    // A hidden bar gets zero width or height here.
    w->vbar->setGeometry(w->width() - bw, 0, bw, w->height() - bh);
    w->vbar->setRange(fixedRows_, MaxTopRow());
    w->vbar->setPageStep(std::max(1, VisibleRowCount()));
    w->vbar->setValue(topRow_);
  }
  {
    QSignalBlocker block(w->hbar);
    w->hbar->setGeometry(0, w->height() - bh, w->width() - bw, bh);
    w->hbar->setRange(fixedCols_, MaxLeftCol());
    w->hbar->setPageStep(std::max(1, VisibleColCount()));
    w->hbar->setValue(leftCol_);
  }
}

// Alignments are stored only up to the highest column set; other columns are left-justified.
TAlignment TStringGrid::ColAlignment(int col) const {
  return col >= 0 && col < static_cast<int>(colAlignments_.size()) ? colAlignments_[col]
                                                                     : taLeftJustify;
}

// The vector grows to col + 1 regardless of ColCount.
void TStringGrid::SetColAlignment(int col, TAlignment alignment) {
  if (col < 0) return;
  if (col >= static_cast<int>(colAlignments_.size())) colAlignments_.resize(col + 1, taLeftJustify);
  colAlignments_[col] = alignment;
  Invalidate();
}

TStringGrid::CellColors TStringGrid::CellColorsAt(int col, int row) const {
  auto it = cellColors_.find({col, row});
  return it == cellColors_.end() ? CellColors{} : it->second;
}

// Both clNone removes the entry, so the map holds only coloured cells; keys are not checked
// against the counts and survive count changes.
void TStringGrid::SetCellColors(int col, int row, TColor text, TColor background) {
  if (text == clNone && background == clNone) {
    cellColors_.erase({col, row});
  } else {
    cellColors_[{col, row}] = {text, background};
  }
  Invalidate();
}

void TStringGrid::ClearCellColors() {
  cellColors_.clear();
  Invalidate();
}

// Fills the area, lists the fixed rows and columns plus every scrolled one that starts inside the
// area, then for each cell draws its grid lines, the default text and colours, and last
// OnDrawCell.
void TStringGrid::PaintCells() {
  GridWidget* w = GridOf(this);
  TCanvas& c = canvas_;
  int right = w->width() - w->BarWidth();
  int bottom = w->height() - w->BarHeight();
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(Color());
  c.FillRect(Rect(0, 0, right, bottom));
  TGridRect sel = Selection();

  auto visibleRows = [&] {
    std::vector<int> rows;
    for (int r = 0; r < fixedRows_; ++r) rows.push_back(r);
    int y = RowTop(topRow_);
    for (int r = topRow_; r < rowCount_ && y < bottom; ++r) {
      rows.push_back(r);
      y += RowHeights(r) + gridLineWidth_;
    }
    return rows;
  }();
  auto visibleCols = [&] {
    std::vector<int> cols;
    for (int col = 0; col < fixedCols_; ++col) cols.push_back(col);
    int x = ColLeft(leftCol_);
    for (int col = leftCol_; col < colCount_ && x < right; ++col) {
      cols.push_back(col);
      x += ColWidths(col) + gridLineWidth_;
    }
    return cols;
  }();

  for (int r : visibleRows) {
    int y = RowTop(r);
    int h = RowHeights(r);
    for (int col : visibleCols) {
      int x = ColLeft(col);
      int cw = ColWidths(col);
      TRect rect = Bounds(x, y, cw, h);
      bool fixed = r < fixedRows_ || col < fixedCols_;
      TGridDrawState state = 0;
      if (fixed) state |= gdFixed;
      // Fixed cells are never selected or focused.
      bool selected = !fixed && r >= sel.Top && r <= sel.Bottom && col >= sel.Left && col <= sel.Right;
      bool focused = !fixed && r == row_ && col == col_;
      if (selected) state |= gdSelected;
      // The focus state is given only while the widget has keyboard focus.
      if (focused && w->hasFocus()) state |= gdFocused;
      // Grid lines right of and below the cell.
      bool vline = fixed ? (options_ & goFixedVertLine) : (options_ & goVertLine);
      bool hline = fixed ? (options_ & goFixedHorzLine) : (options_ & goHorzLine);
      if (gridLineWidth_ > 0) {
        c.Brush().SetColor(fixed ? clBtnShadow : clSilver);
        if (vline) c.FillRect(Bounds(x + cw, y, gridLineWidth_, h + gridLineWidth_));
        if (hline) c.FillRect(Bounds(x, y + h, cw + gridLineWidth_, gridLineWidth_));
      }
      // The previous cell's colours or OnDrawCell may have changed the canvas font.
      if (!c.Font().SameAs(Font())) c.Font() = Font();
      if (defaultDrawing_) {
        // The focused cell is highlighted only with goDrawFocusSelected or goRowSelect; the
        // highlight overrides the cell's own colours.
        bool highlight = selected && (!focused || (options_ & (goDrawFocusSelected | goRowSelect)));
        const CellColors own = CellColorsAt(col, r);
        TColor background = fixed ? fixedColor_ : Color();
        if (own.background != clNone) background = own.background;
        if (own.text != clNone) c.Font().SetColor(own.text);
        if (highlight) {
          background = clHighlight;
          c.Font().SetColor(clHighlightText);
        }
        c.Brush().SetColor(background);
        const std::string& text = Cells(col, r);
        int textX = x + 2;
        const TAlignment alignment = ColAlignment(col);
        if (alignment != taLeftJustify) {
          const int width = c.TextWidth(text);
          // Texts sit 2 pixels in from the cell's edge; centred, a width-20 text in a 64-pixel
          // column starts at x + 22.
          textX = alignment == taRightJustify ? x + cw - 2 - width : x + (cw - width) / 2;
        }
        c.TextRect(rect, textX, y + 2, text);
      }
      // Runs even with DefaultDrawing off; the brush is reset to the cell's base colour, not the
      // highlight.
      if (OnDrawCell && detail::Dispatch::CanDispatch(this)) {
        if (!c.Font().SameAs(Font())) c.Font() = Font();
        c.Brush().SetColor(fixed ? fixedColor_ : Color());
        OnDrawCell(this, col, r, rect, state);
      }
    }
  }
}

}  // namespace zk
