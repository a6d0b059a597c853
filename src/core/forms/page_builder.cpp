/*
 * Makes each kind of page component on its parent. Face, size and colour come from FontLayout
 * values or the height helpers, captions and hints are UTF-8 literals converted with J, and
 * SetBounds places each component. Design tables of LabelLayout go through the font-taking
 * MakeLabel. Grids share NewGrid for their column widths, fixed heading row and options. MakeGrid
 * then sizes a grid from its widths and visible rows, while MakeGridIn fits it to a given
 * rectangle.
 */
#include "core/forms/page_builder.h"

namespace zk::pages {

void ApplyFont(TFont& font, const FontLayout& f) {
  font.SetName(J(f.face));
  // With points the size is taken in points; otherwise a negative height asks for that character
  // height in pixels.
  if (f.points) {
    font.SetSize(f.size);
  } else {
    font.SetHeight(-f.size);
  }
  font.SetStyle(f.style);
  font.SetColor(f.colour);
}

void SetFont(TControl* c, int height, TFontStyles style, TColor colour) {
  // The same pixel convention as ApplyFont, but the control keeps whatever face it already has.
  c->Font().SetHeight(-height);
  c->Font().SetStyle(style);
  c->Font().SetColor(colour);
}

void SetFixedPitch(TControl* c, int height, TFontStyles style) {
  c->Font().SetName(J(kGothic));
  SetFont(c, height, style);
}

TLabel* MakeLabel(TWinControl* parent, std::string_view name, const FontLayout& font, int x, int y, int w, int h,
                  std::string_view utf8, TColor back) {
  auto* label = new TLabel(parent, name);
  ApplyFont(label->Font(), font);
  // A width of 0 makes the label size itself to its text; any other width keeps the given box.
  label->SetAutoSize(w == 0);
  // The label stays transparent unless a background colour is given.
  if (back != clNone) {
    label->SetTransparent(false);
    label->SetColor(back);
  }
  label->SetCaption(J(utf8));
  label->SetBounds(x, y, w, h);
  return label;
}

TLabel* MakeLabel(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y) {
  auto* l = new TLabel(parent, name);
  l->SetCaption(J(utf8));
  l->SetBounds(x, y, 0, 0);
  return l;
}

TLabel* MakeTitle(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y) {
  auto* l = new TLabel(parent, name);
  SetFont(l, 14, fsBold, kTitleColour);
  l->SetCaption(J(utf8));
  l->SetBounds(x, y, 0, 0);
  return l;
}

TLabel* MakeNote(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y, int width) {
  auto* l = new TLabel(parent, name);
  l->Font().SetColor(kNoteColour);
  // Wrapping is on and the width is fixed, so the text breaks into lines within that width.
  l->SetWordWrap(true);
  l->SetBounds(x, y, width, 0);
  l->SetCaption(J(utf8));
  return l;
}

void MakeNotes(TWinControl* parent, std::string_view namePrefix, std::initializer_list<std::string_view> utf8,
               int x, int y, int width) {
  int n = 0;
  for (std::string_view text : utf8) {
    // Names are numbered from 1: prefix1, prefix2 and so on.
    TLabel* l = MakeNote(parent, std::string(namePrefix) + std::to_string(++n), text, x, y, width);
    // Each note starts 8 pixels below the one before. Example: from y 100, notes 26 and 13 pixels
    // tall put the next ones at 134 and then 155.
    y += l->Height() + 8;
  }
}

TLabel* MakeValue(TWinControl* parent, std::string_view name, int x, int y, int width, int height) {
  auto* l = new TLabel(parent, name);
  // Turning autosize off keeps the box fixed, so a long value is cut at the width instead of
  // widening the label.
  l->SetAutoSize(false);
  SetFixedPitch(l);
  l->SetBounds(x, y, width, height);
  return l;
}

void ClearCaptions(std::initializer_list<TLabel*> labels) {
  for (TLabel* label : labels) label->SetCaption({});
}

TButton* MakeButton(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y, int width,
                    int height, std::string_view hintUtf8) {
  auto* b = new TButton(parent, name);
  b->SetCaption(J(utf8));
  b->SetBounds(x, y, width, height);
  // An empty hint leaves the button's hint as it is.
  if (!hintUtf8.empty()) b->SetHint(J(hintUtf8));
  return b;
}

TComboBox* MakeBox(TWinControl* parent, std::string_view name, int x, int y, int width,
                   const std::vector<std::string>& items, int index, std::string_view hintUtf8) {
  auto* c = new TComboBox(parent, name);
  c->SetStyle(csDropDownList);
  c->SetBounds(x, y, width, kBoxHeight);
  // Items are stored as given, not passed through J; Texts converts literals into such items.
  c->Items().Assign(items);
  c->SetDropDownCount(16);
  // The default index of −1 leaves no item selected.
  c->SetItemIndex(index);
  if (!hintUtf8.empty()) c->SetHint(J(hintUtf8));
  return c;
}

std::vector<std::string> Texts(std::initializer_list<std::string_view> utf8) {
  std::vector<std::string> v;
  for (std::string_view s : utf8) v.push_back(J(s));
  return v;
}

TEdit* MakeEdit(TWinControl* parent, std::string_view name, int x, int y, int width, bool readOnly) {
  auto* e = new TEdit(parent, name);
  e->SetBounds(x, y, width, kBoxHeight);
  e->SetReadOnly(readOnly);
  return e;
}

TCheckBox* MakeCheck(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y, int width) {
  auto* c = new TCheckBox(parent, name);
  c->SetCaption(J(utf8));
  c->SetBounds(x, y, width, 17);
  return c;
}

TRadioButton* MakeRadio(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y, int width,
                        int height) {
  auto* r = new TRadioButton(parent, name);
  r->SetCaption(J(utf8));
  r->SetBounds(x, y, width, height);
  return r;
}

TListBox* MakeList(TWinControl* parent, std::string_view name, int x, int y, int width, int height) {
  auto* l = new TListBox(parent, name);
  SetFixedPitch(l);
  l->SetBounds(x, y, width, height);
  return l;
}

TGroupBox* MakeGroup(TWinControl* parent, std::string_view name, std::string_view utf8, int x, int y, int width,
                     int height) {
  auto* g = new TGroupBox(parent, name);
  g->SetCaption(J(utf8));
  g->SetBounds(x, y, width, height);
  return g;
}

TPanel* MakePanel(TWinControl* parent, std::string_view name, int x, int y, int width, int height, TBevelCut bevel,
                  TColor colour) {
  auto* p = new TPanel(parent, name);
  p->SetBevelOuter(bevel);
  p->SetColor(colour);
  p->SetBounds(x, y, width, height);
  return p;
}

TPanel* MakeRadioHolder(TWinControl* parent, std::string_view name, int x, int y, int width) {
  auto* p = new TPanel(parent, name);
  p->SetBevelOuter(bvNone);
  p->SetParentColor(true);
  // Taking the parent's colour and having no bevel lets the holder show nothing of itself.
  p->SetBounds(x, y, width, 20);
  return p;
}

TMemo* MakeViewMemo(TWinControl* parent, std::string_view name, int x, int y, int width, int height,
                    std::string_view hintUtf8) {
  auto* memo = new TMemo(parent, name);
  // Go(12): the fixed-pitch face at 12 pixels, so padded columns of text line up.
  ApplyFont(memo->Font(), Go(12));
  memo->SetReadOnly(true);
  memo->SetTabStop(false);
  memo->SetWordWrap(false);
  if (!hintUtf8.empty()) memo->SetHint(J(hintUtf8));
  memo->SetBounds(x, y, width, height);
  return memo;
}

TMemo* MakeInfoMemo(TWinControl* parent, std::string_view name, int x, int y, int width, int height,
                    std::initializer_list<std::string_view> utf8Lines) {
  auto* m = new TMemo(parent, name);
  m->SetReadOnly(true);
  m->SetColor(kPanelColour);
  m->SetBounds(x, y, width, height);
  // Each literal becomes one line of the memo, in list order.
  for (std::string_view line : utf8Lines) m->Lines().Add(J(line));
  return m;
}

TImage* MakeImage(TWinControl* parent, std::string_view name, int width, int height) {
  auto* image = new TImage(parent, name);
  image->SetBounds(0, 0, width, height);
  return image;
}

namespace {

TStringGrid* NewGrid(TWinControl* parent, std::string_view name, std::span<const int> widths, int rowCount,
                     const GridLook& look) {
  auto* g = new TStringGrid(parent, name);
  SetFixedPitch(g);
  // One column per width; row 0 becomes the fixed heading row and no column is fixed.
  g->SetColCount(static_cast<int>(widths.size()));
  g->SetRowCount(rowCount);
  g->SetFixedCols(0);
  g->SetFixedRows(1);
  g->SetDefaultRowHeight(kGridRowHeight);
  for (int c = 0; c < g->ColCount(); ++c) g->SetColWidths(c, widths[static_cast<std::size_t>(c)]);
  g->SetFixedColor(look.fixedColour);
  g->SetColor(look.colour);
  g->SetScrollBars(look.scroll ? ssVertical : ssNone);
  TGridOptions options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
  // Row selection also draws the focused cell as selected, so the whole row stays marked.
  if (look.rowSelect) options |= goRowSelect | goDrawFocusSelected;
  g->SetOptions(options);
  return g;
}

}  // namespace

TStringGrid* MakeGrid(TWinControl* parent, std::string_view name, int x, int y, std::span<const int> widths,
                      int rowCount, int visibleRows, const GridLook& look) {
  TStringGrid* g = NewGrid(parent, name, widths, rowCount, look);
  int width = 0;
  // Each column adds its grid line. Example: widths 40 and 60 with a 1-pixel line and a scroll bar
  // give 41 + 61 + 17 = 119.
  for (int w : widths) width += w + g->GridLineWidth();
  if (look.scroll) width += kGridBarWidth;
  // The heading row is counted as well: 10 visible rows with a 1-pixel line give 11 × 16 = 176.
  g->SetBounds(x, y, width, (visibleRows + 1) * (kGridRowHeight + g->GridLineWidth()));
  return g;
}

TStringGrid* MakeGrid(TWinControl* parent, std::string_view name, int x, int y, std::initializer_list<int> widths,
                      int rowCount, int visibleRows, const GridLook& look) {
  // The span only views the list's storage, which lives until this call returns.
  return MakeGrid(parent, name, x, y, std::span<const int>(widths.begin(), widths.size()), rowCount, visibleRows,
                  look);
}

TStringGrid* MakeGridIn(TWinControl* parent, std::string_view name, TRect box, std::span<const int> widths,
                        int rowCount, const GridLook& look) {
  TStringGrid* g = NewGrid(parent, name, widths, rowCount, look);
  g->SetBounds(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top);
  return g;
}

void SetHeadings(TStringGrid* grid, std::initializer_list<std::string_view> utf8) {
  int col = 0;
  // Headings fill row 0 from column 0 in list order.
  for (std::string_view h : utf8) grid->SetCells(col++, 0, J(h));
}

void ParkSelection(TStringGrid* grid, int row) {
  grid->SetRow(row);
  // Setting TopRow to 1 scrolls back to the first data row whatever row is selected, so a far row
  // can be selected while off screen.
  grid->SetTopRow(1);
}

}  // namespace zk::pages
