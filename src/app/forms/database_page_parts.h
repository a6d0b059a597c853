#pragma once
// Building blocks of the main window's database and settings pages: their look (colours, fonts,
// grid rows) and one maker per kind of component. Captions and hints are given as UTF-8
// literals of the source and converted once (J); names are the components' names. Used only by
// the page builders (database_pages.cpp, analysis_page.cpp).

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/vcl.h"

namespace zk {

class TMainForm;

// The analysis page, built and started by analysis_page.cpp.
void BuildAnalysisPage(TMainForm& form);
void InitAnalysisPage(TMainForm& form);

namespace pages {

inline constexpr TColor kTitleColour = clNavy;
inline constexpr TColor kNoteColour = RGB(64, 64, 64);
inline constexpr TColor kLinkColour = clBlue;
inline constexpr TColor kPanelColour = RGB(248, 248, 244);
// Condition boxes of the analysis: white on their none item, light red while a condition is set.
inline constexpr TColor kConditionOff = clWhite;
inline constexpr TColor kConditionOn = RGB(255, 208, 208);

inline constexpr int kGridRowHeight = 15;  // the database grids' rows
inline constexpr int kGridBarWidth = 17;   // room for a grid's vertical scroll bar
inline constexpr int kBoxHeight = 21;
inline constexpr int kButtonHeight = 23;

void SetFont(TControl* c, int height, TFontStyles style = 0, TColor colour = clWindowText);
// "ＭＳ ゴシック": texts padded with blanks line up only in a fixed-pitch font.
void SetFixedPitch(TControl* c, int height = 12, TFontStyles style = 0);

TLabel* MakeLabel(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y);
// A page's heading over a grid or a block.
TLabel* MakeTitle(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y);
// An explaining text wrapped to a width.
TLabel* MakeNote(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y,
                 int width);
// Explaining texts one below the other, named prefix1, prefix2 ...
void MakeNotes(TWinControl* parent, std::string_view namePrefix, std::initializer_list<std::string_view> utf8,
               int x, int y, int width);
// A label whose text the program sets: fixed-pitch, fixed size (a long text is cut, not spread).
TLabel* MakeValue(TWinControl* parent, std::string_view name, int x, int y, int width, int height = 15);

TButton* MakeButton(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y,
                    int width, int height = kButtonHeight, std::string_view hintUtf8 = {});
// A drop-down list (the user can only pick items) holding CP932 items, on index.
TComboBox* MakeBox(TWinControl* parent, std::string_view name, int x, int y, int width,
                   const std::vector<std::string>& items = {}, int index = -1,
                   std::string_view hintUtf8 = {});
// CP932 texts of UTF-8 literals.
std::vector<std::string> Texts(std::initializer_list<std::string_view> utf8);
TEdit* MakeEdit(TWinControl* parent, std::string_view name, int x, int y, int width, bool readOnly = false);
TCheckBox* MakeCheck(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y,
                     int width);
TRadioButton* MakeRadio(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y,
                        int width);
// A fixed-pitch list box.
TListBox* MakeList(TWinControl* parent, std::string_view name, int x, int y, int width, int height);
TGroupBox* MakeGroup(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y,
                     int width, int height);
TPanel* MakePanel(TWinControl* parent, std::string_view name, int x, int y, int width, int height,
                  TBevelCut bevel = bvLowered, TColor colour = kPanelColour);
// A plain panel that only groups radio buttons (they release each other within a parent).
TPanel* MakeRadioHolder(TWinControl* parent, std::string_view name, int x, int y, int width);

// A check box or radio button without caption and the label that stands for it (a press on
// either acts). Returns the x just right of the label.
template <class Box>
int MakeLabelled(TWinControl* parent, Box*& box, std::string_view boxName, TLabel*& label,
                 std::string_view labelName, std::string_view utf8, int x, int y) {
  box = new Box(parent, boxName);
  box->SetBounds(x, y, 16, 17);
  label = MakeLabel(parent, labelName, utf8, x + 17, y + 2);
  return label->Left() + label->Width();
}

// A grid of the database pages: one fixed heading row, no fixed column, whole-row selection,
// fixed-pitch text in 15-pixel rows. visibleRows rows below the heading are in view; with
// scroll the grid keeps room for its vertical bar.
TStringGrid* MakeGrid(TWinControl* parent, std::string_view name, int x, int y,
                      std::initializer_list<int> widths, int rowCount, int visibleRows, bool scroll = true);
void SetHeadings(TStringGrid* grid, std::initializer_list<std::string_view> utf8);
// Puts a grid's selection on a row and its first data row at the top.
void ParkSelection(TStringGrid* grid, int row);

}  // namespace pages
}  // namespace zk
