// The string grid: cells, geometry, selection by the user and by code, scrolling, header
// clicks, hover and owner-drawn cells.
#include <gtest/gtest.h>

#include "platform/vcl/testing/testing.h"
#include "platform/vcl/vcl.h"

namespace zk {
namespace {

// A race-day grid: 6 columns, 32 rows of which row 0 is the heading, whole-row selection.
class GridTest : public ::testing::Test {
 protected:
  // Column widths 34, 16, 34, 178, 178, 178 plus a 1-pixel line after each put the left edges at
  // 0, 35, 52, 87, 266 and 445. Rows are 15 high plus a line, so row r starts at 16 * r. Column 5
  // runs from 445 to 623, past the 560-pixel width, so it is only partly visible.
  void SetUp() override {
    form_.SetClientSize(640, 400);
    grid_ = new TStringGrid(&form_, "ShutsuGrid");
    grid_->SetBounds(0, 0, 560, 300);
    grid_->SetColCount(6);
    grid_->SetRowCount(32);
    grid_->SetFixedCols(0);
    grid_->SetFixedRows(1);
    grid_->SetDefaultRowHeight(15);
    const int widths[] = {34, 16, 34, 178, 178, 178};
    for (int c = 0; c < 6; ++c) grid_->SetColWidths(c, widths[c]);
    grid_->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    grid_->SetScrollBars(ssVertical);
    grid_->SetCells(0, 0, J("日付"));
    for (int r = 1; r < 32; ++r) grid_->SetCells(3, r, J("東京") + std::to_string(r));
    // Every request is logged, whatever the answer. allow_ lets a test refuse the move.
    grid_->OnSelectCell = [this](TObject*, int col, int row, bool& can) {
      log_.push_back("select " + std::to_string(col) + "," + std::to_string(row));
      can = allow_;
    };
    // Logs Row() at the time of the click, so the log shows whether the selection moved before
    // OnClick.
    grid_->OnClick = [this](TObject*) { log_.push_back("click " + std::to_string(grid_->Row())); };
    form_.Show();
  }
  TForm form_;
  TStringGrid* grid_ = nullptr;
  std::vector<std::string> log_;
  bool allow_ = true;
};

TEST_F(GridTest, CellsKeepTheirTextsThroughResizingAndIgnoreOutOfRange) {
  EXPECT_EQ(grid_->Cells(3, 5), J("東京") + "5");
  // Shrinking to 4 columns and 10 rows still covers (3,5), so its text survives both resizes.
  grid_->SetColCount(4);
  grid_->SetRowCount(10);
  EXPECT_EQ(grid_->Cells(3, 5), J("東京") + "5");
  grid_->SetColCount(6);
  EXPECT_EQ(grid_->Cells(5, 5), "");
  // Writes outside the grid are dropped and reads outside it give "", including negative indexes.
  grid_->SetCells(9, 9, "x");
  EXPECT_EQ(grid_->Cells(9, 9), "");
  EXPECT_EQ(grid_->Cells(-1, 0), "");
  // Fills columns 0 to 2 of row 2 only, so column 3 keeps its earlier text.
  grid_->SetRowTexts(2, {"a", "b", "c"});
  EXPECT_EQ(grid_->Cells(2, 2), "c");
  EXPECT_EQ(grid_->Cells(3, 2), J("東京") + "2");
}

TEST(Grid, WithoutFixedColumnsItShowsItsFirstColumnEvenWhenTheLastIsCutOff) {
  TForm form;
  form.SetClientSize(640, 400);
  auto* grid = new TStringGrid(&form, "OddsGrid");
  grid->SetColCount(12);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  // The widths sum to 523, plus 12 one-pixel lines, so the 533-pixel grid cuts off the last two
  // pixels. It must still start at column 0 rather than scroll to fit the last column.
  const int widths[] = {16, 15, 124, 40, 28, 62, 65, 63, 28, 27, 27, 28};  // 535 with the lines
  for (int c = 0; c < 12; ++c) grid->SetColWidths(c, widths[c]);
  grid->SetScrollBars(ssNone);
  grid->SetBounds(0, 0, 533, 300);
  form.Show();
  EXPECT_EQ(grid->LeftCol(), 0);
  EXPECT_EQ(grid->TopRow(), 0);
  int col = -1, row = -1;
  grid->MouseToCell(3, 3, col, row);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 0);
}

TEST_F(GridTest, MouseToCellAndCellRectAgreeOnColumnWidthsAndGridLines) {
  struct Case {
    int x, y, col, row;
  } cases[] = {
      {0, 0, 0, 0},     {33, 14, 0, 0},   {34, 15, 0, 0},  // the line right of / below a cell
      {35, 16, 1, 1},   {51, 16, 1, 1},   {52, 16, 2, 1},  {87, 47, 3, 2},
      {555, 40, -1, -1},  // right of the last column
  };
  // For each case, MouseToCell must name the expected cell, and CellRect of that cell must contain
  // the point.
  for (const Case& c : cases) {
    int col;
    int row;
    grid_->MouseToCell(c.x, c.y, col, row);
    EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    if (c.col >= 0) {
      TRect r = grid_->CellRect(col, row);
      // A point on a grid line, such as (34,15), maps to the cell on its left or above. It lies on
      // that rect's Right or Bottom edge, which Contains alone does not count.
      EXPECT_TRUE(r.Contains(c.x, c.y) || c.x == r.Right || c.y == r.Bottom) << c.x << "," << c.y;
    }
  }
  // Left is 34+1+16+1+34+1 = 87 and Top is two rows of 15+1 = 32.
  EXPECT_EQ(grid_->CellRect(3, 2), Bounds(87, 32, 178, 15));
}

TEST_F(GridTest, TheUsersRowClickAsksOnSelectCellThenRaisesOnClick) {
  // Under goRowSelect a click in column 4 selects row 3. OnSelectCell is asked before OnClick, and
  // OnClick already sees the new row.
  testing::ClickCell(*grid_, 4, 3);
  EXPECT_EQ(grid_->Row(), 3);
  testing::ClickCell(*grid_, 2, 3);  // the selected row again: no question, still a click
  allow_ = false;
  // OnSelectCell is still logged, but the refusal keeps Row at 3 and no click follows.
  testing::ClickCell(*grid_, 4, 5);  // refused
  EXPECT_EQ(grid_->Row(), 3);
  // Row select keeps the current column.
  EXPECT_EQ(log_, (std::vector<std::string>{"select 1,3", "click 3", "click 3", "select 1,5"}));
}

TEST_F(GridTest, RangeSelectionByShiftClickDragAndKeysCollapsesWhenRowIsSet) {
  grid_->SetOptions(grid_->Options() | goRangeSelect);
  testing::ClickCell(*grid_, 3, 4);
  // Shift-click extends from the anchor row 4 to row 7. goRowSelect widens the range to columns 0
  // to 5, and Row follows the extended end.
  testing::ClickCell(*grid_, 3, 7, ssShift);
  EXPECT_EQ(grid_->Selection(), (TGridRect{0, 4, 5, 7}));
  EXPECT_EQ(grid_->Row(), 7);
  grid_->SetFocus();
  // Shift+Up moves only the moving end, from 7 to 6, and keeps the anchor at 4.
  testing::PressKey(*grid_, VK_UP, ssShift);
  EXPECT_EQ(grid_->Selection(), (TGridRect{0, 4, 5, 6}));
  // Dragging from row 10 to row 8.
  TRect from = grid_->CellRect(3, 10);
  TRect to = grid_->CellRect(3, 8);
  testing::MouseDownAt(*grid_, from.Left + 5, from.Top + 5);
  testing::MouseMoveTo(*grid_, to.Left + 5, to.Top + 5, ssLeft);
  testing::MouseUpAt(*grid_, to.Left + 5, to.Top + 5);
  // The press on row 10 and the release on row 8 give a selection with Top 8 and Bottom 10,
  // however the drag ran.
  EXPECT_EQ(grid_->Selection(), (TGridRect{0, 8, 5, 10}));
  // Collapse to the current row, as a window does on a click beside the grid.
  TGridRect sel = grid_->Selection();
  grid_->SetSelection({sel.Left, grid_->Row(), sel.Right, grid_->Row()});
  EXPECT_EQ(grid_->Selection(), (TGridRect{0, 8, 5, 8}));
  // Setting Row from code collapses any range to that single row.
  grid_->SetRow(3);
  EXPECT_EQ(grid_->Selection(), (TGridRect{0, 3, 5, 3}));
  // Without goRangeSelect Shift does not extend.
  grid_->SetOptions(grid_->Options() & ~goRangeSelect);
  testing::ClickCell(*grid_, 3, 6, ssShift);
  EXPECT_EQ(grid_->Selection(), (TGridRect{0, 6, 5, 6}));
}

TEST_F(GridTest, HeaderClicksDoNotSelect) {
  std::vector<std::pair<int, int>> headers;
  // The fixed heading row reports through OnFixedCellClick instead of the selection events.
  grid_->OnFixedCellClick = [&](TObject*, int col, int row) { headers.emplace_back(col, row); };
  int downRow = -1;
  grid_->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    int col;
    // OnMouseDown still fires for a header click, and MouseToCell maps it to row 0.
    grid_->MouseToCell(x, y, col, downRow);
  };
  testing::ClickCell(*grid_, 3, 0);
  EXPECT_EQ(headers, (std::vector<std::pair<int, int>>{{3, 0}}));
  EXPECT_EQ(downRow, 0);
  // Row stays at 1, the first non-fixed row, and neither OnSelectCell nor OnClick is logged.
  EXPECT_EQ(grid_->Row(), 1);
  EXPECT_TRUE(log_.empty());
}

TEST_F(GridTest, KeysMoveTheSelectionAndStopAtTheEnds) {
  grid_->SetFocus();
  // From row 1, Down and Up each select and click. The second Up, at the top non-fixed row, logs
  // nothing because row 0 is fixed.
  testing::PressKey(*grid_, VK_DOWN);
  testing::PressKey(*grid_, VK_UP);
  testing::PressKey(*grid_, VK_UP);  // already on the first row
  // End jumps to row 31 and scrolls so that row 31 is among the visible rows.
  testing::PressKey(*grid_, VK_END);
  EXPECT_EQ(grid_->Row(), 31);
  EXPECT_GE(grid_->Row(), grid_->TopRow());
  EXPECT_LT(grid_->Row(), grid_->TopRow() + grid_->VisibleRowCount());
  EXPECT_EQ(log_, (std::vector<std::string>{"select 1,2", "click 2", "select 1,1", "click 1",
                                            "select 1,31", "click 31"}));
}

TEST_F(GridTest, RowAndTopRowFromCodeScrollWithoutEvents) {
  int visible = grid_->VisibleRowCount();
  // 284 / 16 = 17.75, and only whole rows count, giving 17.
  EXPECT_EQ(visible, 17);  // (300 - heading 16) / 16 whole rows
  grid_->SetRow(25);
  EXPECT_EQ(grid_->Row(), 25);
  EXPECT_LE(grid_->TopRow(), 25);
  EXPECT_GT(grid_->TopRow() + visible, 25);
  // TopRow is clamped so the last page fills the view: 32 - 17 = 15 shows rows 15 to 31.
  grid_->SetTopRow(1000);
  EXPECT_EQ(grid_->TopRow(), 32 - visible);  // the last row at the bottom
  // Negative values clamp to 1, the first row below the fixed heading.
  grid_->SetTopRow(-5);
  EXPECT_EQ(grid_->TopRow(), 1);
  grid_->SetRow(31);  // a parking row out of sight is allowed from code
  EXPECT_TRUE(log_.empty());
  // A row scrolled out of view gets an empty rect rather than coordinates outside the grid.
  EXPECT_EQ(grid_->CellRect(3, 1), TRect{});  // scrolled out of view
}

TEST_F(GridTest, DoubleClickRaisesOnDblClickButNoSecondClick) {
  int dbl = 0;
  grid_->OnDblClick = [&](TObject*) { ++dbl; };
  // Only the first click of the pair selects and clicks. The second press raises OnDblClick once
  // and adds nothing to the log.
  testing::DoubleClickCell(*grid_, 3, 4);
  EXPECT_EQ(dbl, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"select 1,4", "click 4"}));
}

TEST_F(GridTest, HoverReportsTheCellUnderTheMouse) {
  int hoverRow = -1;
  grid_->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
    int col;
    grid_->MouseToCell(x, y, col, hoverRow);
  };
  // With TopRow 10, row 12 is drawn third below the heading. MouseToCell accounts for the scroll,
  // so the hover handler reports 12 and not the row at that position unscrolled.
  grid_->SetTopRow(10);
  TRect r = grid_->CellRect(3, 12);
  testing::MouseMoveTo(*grid_, r.Left + 3, r.Top + 3);
  EXPECT_EQ(hoverRow, 12);
}

TEST_F(GridTest, OwnerDrawnCellsPaintOnTheGridCanvas) {
  grid_->OnDrawCell = [this](TObject*, int col, int row, TRect rect, TGridDrawState state) {
    // Only the data cell (3,2) is painted here. The gdFixed check keeps headings in the fixed
    // colour.
    if (row == 2 && col == 3 && !(state & gdFixed)) {
      TCanvas& c = grid_->Canvas();
      c.Brush().SetColor(RGB(0xFF, 0xD0, 0xD0));  // a win
      c.FillRect(rect);
    }
  };
  grid_->SetFixedColor(RGB(0xB0, 0xC0, 0xFF));
  // Selects row 5 so that its cells are drawn highlighted.
  grid_->SetRow(5);
  TRect cell = grid_->CellRect(3, 2);
  // The owner-drawn fill covers the whole cell, so a point 100 pixels in shows the handler's
  // colour.
  EXPECT_EQ(testing::PixelAt(*grid_, cell.Left + 100, cell.Top + 7), RGB(0xFF, 0xD0, 0xD0));
  TRect heading = grid_->CellRect(5, 0);
  // Heading cells are filled with the fixed colour set above.
  EXPECT_EQ(testing::PixelAt(*grid_, heading.Left + 100, heading.Top + 7), RGB(0xB0, 0xC0, 0xFF));
  TRect selected = grid_->CellRect(5, 5);  // partly in view: 445..560
  // Left + 100 = 545 falls in the visible part of column 5.
  EXPECT_EQ(testing::PixelAt(*grid_, selected.Left + 100, selected.Top + 7), ColorToRGB(clHighlight));
  TRect plain = grid_->CellRect(5, 6);
  EXPECT_EQ(testing::PixelAt(*grid_, plain.Left + 100, plain.Top + 7), clWhite);
}

TEST_F(GridTest, ColumnsAlignTheirTextsAndCellsKeepTheirOwnColoursUnlessSelected) {
  grid_->SetColAlignment(3, taRightJustify);
  grid_->SetColAlignment(4, taCenter);
  grid_->SetCells(4, 3, "1.0");
  // The first colour is the font and the second the background. With clNone the font keeps the
  // grid's own colour, while the background still applies.
  grid_->SetCellColors(3, 2, clRed, RGB(0xD0, 0xFF, 0xD0));
  grid_->SetCellColors(3, 5, clNone, RGB(0xD0, 0xFF, 0xD0));
  grid_->SetRow(5);
  TCanvasRecording painted;
  // The PixelAt calls below paint the grid while the recording is attached, so the texts drawn can
  // be looked up afterwards.
  grid_->Canvas().SetRecording(&painted);
  const TRect own = grid_->CellRect(3, 2);
  EXPECT_EQ(testing::PixelAt(*grid_, own.Left + 5, own.Top + 7), RGB(0xD0, 0xFF, 0xD0));
  const TRect selected = grid_->CellRect(3, 5);  // the highlight wins over the cell's colour
  EXPECT_EQ(testing::PixelAt(*grid_, selected.Left + 5, selected.Top + 7), ColorToRGB(clHighlight));
  grid_->Canvas().SetRecording(nullptr);

  const TCanvasOp* right = painted.FindText(J("東京2"));
  ASSERT_NE(right, nullptr);
  // Right-justified text ends 2 pixels inside the cell's right edge.
  EXPECT_EQ(right->rect.Right, own.Right - 2);
  EXPECT_EQ(right->fontColor, clRed);
  const TCanvasOp* centred = painted.FindText("1.0");
  ASSERT_NE(centred, nullptr);
  const TRect middle = grid_->CellRect(4, 3);
  // Centred text's midpoint is within a pixel of the cell's midpoint.
  EXPECT_NEAR((centred->rect.Left + centred->rect.Right) / 2.0, (middle.Left + middle.Right) / 2.0, 1);
  const TCanvasOp* plain = painted.FindText(J("東京7"));
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(plain->fontColor, clRed);  // a cell's colour stays in its cell

  // After clearing, every cell reports clNone again.
  grid_->ClearCellColors();
  EXPECT_EQ(grid_->CellColorsAt(3, 2).background, clNone);
}

}  // namespace
}  // namespace zk
