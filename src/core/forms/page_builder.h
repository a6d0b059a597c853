#pragma once
// The words every page of the main window is built with: the program's faces and colours,
// labels from data tables, and one maker per kind of component. Captions and hints are UTF-8
// literals of the source, converted once (J); names are the components' names.
//
//   const pages::LabelLayout<CardPages> kHeader[] = {
//       {&CardPages::RaceNameLbl, "RaceNameLbl", 105, 27, 0, 0, pages::Pg(16, fsBold)}};
//   pages::MakeLabels<CardPages>(cards, sheet, kHeader);
//   pages::MakeButton(sheet, "HirakuBtn", "開く", 2, 1, 44, 21, "出馬表を開きます。");

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/vcl.h"

namespace zk::pages {

// ---- Faces and colours -----------------------------------------------------------------------

inline constexpr const char* kGothic = "ＭＳ ゴシック";  // fixed pitch: padded texts line up
inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
inline constexpr const char* kUIGothic = "MS UI Gothic";
inline constexpr const char* kPMincho = "ＭＳ Ｐ明朝";

// #RRGGBB as a colour value.
constexpr TColor Hex(int rrggbb) { return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF); }

inline constexpr TColor kTitleColour = clNavy;
inline constexpr TColor kNoteColour = RGB(64, 64, 64);
inline constexpr TColor kLinkColour = clBlue;
inline constexpr TColor kPanelColour = RGB(248, 248, 244);

inline constexpr int kGridRowHeight = 15;  // rows of the pages' grids
inline constexpr int kGridBarWidth = 17;   // room for a grid's vertical scroll bar
inline constexpr int kBoxHeight = 21;
inline constexpr int kButtonHeight = 23;

// A font: face, character height in pixels (or points when `points`), style and colour.
struct FontLayout {
  const char* face;
  int size;
  TFontStyles style = 0;
  TColor colour = clBlack;
  bool points = false;
};
constexpr FontLayout Go(int px, TFontStyles style = 0, TColor colour = clBlack) { return {kGothic, px, style, colour}; }
constexpr FontLayout Pg(int px, TFontStyles style = 0, TColor colour = clBlack) {
  return {kPGothic, px, style, colour};
}
constexpr FontLayout Ui(int px, TFontStyles style = 0, TColor colour = clBlack) {
  return {kUIGothic, px, style, colour};
}
constexpr FontLayout Mn(int px, TFontStyles style = 0, TColor colour = clBlack) {
  return {kPMincho, px, style, colour};
}
constexpr FontLayout White(int px, TFontStyles style = 0) { return Pg(px, style, clWhite); }

void ApplyFont(TFont& font, const FontLayout& layout);
// Height, style and colour in the control's own face.
void SetFont(TControl* c, int height, TFontStyles style = 0, TColor colour = clWindowText);
// The fixed-pitch face.
void SetFixedPitch(TControl* c, int height = 12, TFontStyles style = 0);
template <class Control>
Control* Bold(Control* c) {
  c->Font().SetStyle(c->Font().Style() | fsBold);
  return c;
}

// ---- Labels ----------------------------------------------------------------------------------

// A label of a design table: the page member it fills (null for a fixed caption of the
// design), its name, place, box and font. A width of 0 lets the label take its text's size.
template <class Page>
struct LabelLayout {
  TLabel* Page::*member;
  const char* name;
  int x, y, w, h;
  FontLayout font;
  const char* caption = "";
  TColor back = clNone;  // an opaque background, or clNone: transparent
};

TLabel* MakeLabel(TWinControl* parent, std::string_view name, const FontLayout& font, int x, int y, int w,
                  int h, std::string_view utf8 = {}, TColor back = clNone);
template <class Page>
TLabel* MakeLabel(Page& page, TWinControl* parent, const LabelLayout<Page>& l) {
  TLabel* label = MakeLabel(parent, l.name, l.font, l.x, l.y, l.w, l.h, l.caption, l.back);
  if (l.member) page.*l.member = label;
  return label;
}
template <class Page>
void MakeLabels(Page& page, TWinControl* parent, std::span<const LabelLayout<Page>> layouts) {
  for (const LabelLayout<Page>& l : layouts) MakeLabel(page, parent, l);
}

// A label in the window's font, sized to its text.
TLabel* MakeLabel(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y);
// A page's heading over a grid or a block.
TLabel* MakeTitle(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y);
// An explaining text wrapped to a width.
TLabel* MakeNote(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y, int width);
// Explaining texts one below the other, named prefix1, prefix2 ...
void MakeNotes(TWinControl* parent, std::string_view namePrefix, std::initializer_list<std::string_view> utf8,
               int x, int y, int width);
// A label whose text the program sets: fixed-pitch, fixed size (a long text is cut, not spread).
TLabel* MakeValue(TWinControl* parent, std::string_view name, int x, int y, int width, int height = 15);
// Empties the captions of labels.
void ClearCaptions(std::initializer_list<TLabel*> labels);

// ---- Controls --------------------------------------------------------------------------------

TButton* MakeButton(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y, int width,
                    int height = kButtonHeight, std::string_view hintUtf8 = {});
// A drop-down list (the user can only pick items) holding CP932 items, on index.
TComboBox* MakeBox(TWinControl* parent, std::string_view name, int x, int y, int width,
                   const std::vector<std::string>& items = {}, int index = -1, std::string_view hintUtf8 = {});
// CP932 texts of UTF-8 literals.
std::vector<std::string> Texts(std::initializer_list<std::string_view> utf8);
TEdit* MakeEdit(TWinControl* parent, std::string_view name, int x, int y, int width, bool readOnly = false);
TCheckBox* MakeCheck(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y, int width);
TRadioButton* MakeRadio(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y, int width,
                        int height = 17);
// A fixed-pitch list box.
TListBox* MakeList(TWinControl* parent, std::string_view name, int x, int y, int width, int height);
TGroupBox* MakeGroup(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y, int width,
                     int height);
TPanel* MakePanel(TWinControl* parent, std::string_view name, int x, int y, int width, int height,
                  TBevelCut bevel = bvLowered, TColor colour = kPanelColour);
// A plain panel that only groups radio buttons (they release each other within a parent).
TPanel* MakeRadioHolder(TWinControl* parent, std::string_view name, int x, int y, int width);
// A read-only memo in the fixed-pitch face, without wrapping, that the tab key passes by.
TMemo* MakeViewMemo(TWinControl* parent, std::string_view name, int x, int y, int width, int height,
                    std::string_view hintUtf8 = {});
// A read-only memo holding fixed explaining lines.
TMemo* MakeInfoMemo(TWinControl* parent, std::string_view name, int x, int y, int width, int height,
                    std::initializer_list<std::string_view> utf8Lines);
TImage* MakeImage(TWinControl* parent, std::string_view name, int width, int height);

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

// ---- Grids -----------------------------------------------------------------------------------

// One fixed heading row, no fixed column, fixed-pitch text in 15-pixel rows.
struct GridLook {
  bool scroll = true;     // a vertical scroll bar (and room for it)
  bool rowSelect = true;  // whole-row selection
  TColor fixedColour = clBtnFace;
  TColor colour = clWindow;
};
// A grid sized to show its columns and visibleRows rows below the heading.
TStringGrid* MakeGrid(TWinControl* parent, std::string_view name, int x, int y, std::span<const int> widths,
                      int rowCount, int visibleRows, const GridLook& look = {});
TStringGrid* MakeGrid(TWinControl* parent, std::string_view name, int x, int y, std::initializer_list<int> widths,
                      int rowCount, int visibleRows, const GridLook& look = {});
// A grid in a box of its own size.
TStringGrid* MakeGridIn(TWinControl* parent, std::string_view name, TRect box, std::span<const int> widths,
                        int rowCount, const GridLook& look);
void SetHeadings(TStringGrid* grid, std::initializer_list<std::string_view> utf8);
// Puts a grid's selection on a row and its first data row at the top.
void ParkSelection(TStringGrid* grid, int row);

}  // namespace zk::pages
