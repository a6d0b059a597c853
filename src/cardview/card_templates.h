#pragma once
// The layout of the painted card pages as the painters read it: each column or box of a page
// is a template panel (its left, top, width and height give the cell of row 1, or the box of
// the detail strip), and each text field a label inside it (its place, box and font). One
// table, DesignCardTemplates(), holds the design: the main window builds its hidden template
// panels from it (and paints from what it reads back of them), and painting without a window
// (tests, the benchmark) takes it as it is. No Qt here.

#include <map>
#include <string>
#include <string_view>

#include "platform/vcl/types.h"

namespace zk {

// #RRGGBB as a colour value.
constexpr TColor Hex(int rrggbb) { return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF); }

// A text field: its place inside the panel, its box (0 wide: as wide as its text), its font
// (CP932 face, character height in pixels, style, colour) and, unless clNone, its own
// background.
struct TextBox {
  int x = 0, y = 0, w = 0, h = 0;
  std::string face;
  int px = 12;
  TFontStyles style = 0;
  TColor colour = clBlack;
  TColor back = clNone;
  friend bool operator==(const TextBox&, const TextBox&) = default;
};

// A field of the design: its box and the caption its hidden label carries in the window (CP932;
// the painters write their own texts).
struct DesignField {
  TextBox box;
  std::string caption;
};

// A template of the design: the page (tab sheet) whose hidden panel it is, or, named after the
// page itself, the page's own hidden fields; its place; its fields.
struct DesignPanel {
  std::string page;
  int x = 0, y = 0, w = 0, h = 0;
  std::map<std::string, DesignField, std::less<>> fields;
};

struct TemplatePanel {
  int x = 0, y = 0, w = 0, h = 0;
  std::map<std::string, TextBox, std::less<>> labels;
  // The label of that name; throws std::out_of_range naming it when there is none.
  const TextBox& Label(std::string_view name) const;
  friend bool operator==(const TemplatePanel&, const TemplatePanel&) = default;
};

struct CardTemplates {
  std::map<std::string, TemplatePanel, std::less<>> panels;
  // The panel of that name; throws std::out_of_range naming it when there is none.
  const TemplatePanel& Panel(std::string_view name) const;
};

// The design of the templates of the 前５走, 予想 and 指数 pages, of the detail strip and of the
// rows of the 過去１０年 page and the コース list: the one table the window's hidden panels and the
// painters' templates come from.
const std::map<std::string, DesignPanel, std::less<>>& CardTemplateDesign();
// The painters' templates of that design.
const CardTemplates& DesignCardTemplates();

}  // namespace zk
