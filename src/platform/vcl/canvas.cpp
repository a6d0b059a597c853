// Fonts, brushes, pens, the canvas and the font-metrics table.
#include "platform/vcl/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/text/cp932.h"
#include "platform/vcl/font_map.h"

namespace zk {

// ---------------------------------------------------------------------------------------
// TFont, TBrush, TPen.

TFont::TFont() : name_(J("ＭＳ Ｐゴシック")) {}

// Copies only the four values: the new font's OnChange starts empty, so a copy never notifies the
// owner of the original.
TFont::TFont(const TFont& other)
    : name_(other.name_), height_(other.height_), color_(other.color_), style_(other.style_) {}

TFont& TFont::operator=(const TFont& other) {
  if (this != &other) {
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    // Fires OnChange on every assignment from another font, even when all four values are already
    // equal.
    Changed();
  }
  return *this;
}

void TFont::SetName(std::string_view cp932Name) {
  name_ = std::string(cp932Name);
  Changed();
}

// Example: a height of -12 gives 12 * 72 / 96 = 9 points, and -13 gives 9.75, rounded to 10.
int TFont::Size() const {
  // Height at 96 dpi; a positive height includes the internal leading, counted as is.
  return static_cast<int>(std::lround(std::abs(height_) * 72.0 / 96.0));
}

void TFont::SetSize(int points) {
  // Stored negative, as a character height; 9 points gives -12, and 10 points gives 13.33, rounded
  // to -13, which Size reads back as 10.
  height_ = -static_cast<int>(std::lround(points * 96.0 / 72.0));
  Changed();
}

void TFont::SetHeight(int pixels) {
  height_ = pixels;
  Changed();
}

void TFont::SetColor(TColor color) {
  color_ = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  style_ = style;
  Changed();
}

int TFont::PixelHeight(int pixelsPerInch) const {
  // Scales the 96-dpi height to the device: -12 at 600 dpi gives 75 pixels.
  return static_cast<int>(std::lround(std::abs(height_) * pixelsPerInch / 96.0));
}

std::string TFont::Family() const { return MapFontName(name_); }

FontStandIn TFont::StandIn() const { return MapFont(name_); }

// Compares the four values only; OnChange plays no part.
bool TFont::SameAs(const TFont& other) const {
  return name_ == other.name_ && height_ == other.height_ && color_ == other.color_ &&
         style_ == other.style_;
}

void TFont::Changed() {
  if (OnChange) OnChange();
}

void TBrush::SetColor(TColor color) {
  color_ = color;
  if (OnChange) OnChange();
}
void TBrush::SetStyle(TBrushStyle style) {
  style_ = style;
  if (OnChange) OnChange();
}
void TPen::SetColor(TColor color) {
  color_ = color;
  if (OnChange) OnChange();
}
void TPen::SetWidth(int width) {
  // Negative widths are clamped to 0; like the other setters here, OnChange fires even when the
  // value does not change.
  width_ = std::max(0, width);
  if (OnChange) OnChange();
}
void TPen::SetStyle(TPenStyle style) {
  style_ = style;
  if (OnChange) OnChange();
}

// ---------------------------------------------------------------------------------------
// The font-metrics table: advances at 1000 units to the em, read off the installed IPA fonts.

namespace {

// One installed family's metrics in units of 1000 to the em; ascii is indexed by character code
// minus 0x20.
struct FamilyMetrics {
  const char* family;
  int ascent;
  int descent;
  const std::array<short, 95>* ascii;  // 0x20-0x7E; null: fixed pitch (500 each)
  int fullKana;                        // full-width kana
  int fullAlnum;                       // full-width digits and Latin letters
};

constexpr std::array<short, 95> kPGothicAscii = {
    270, 298, 338, 630, 630, 850, 695, 193, 333, 333, 370, 630, 264, 358, 264, 500, 630, 630, 630,
    630, 630, 630, 630, 630, 630, 630, 320, 320, 630, 630, 630, 551, 894, 637, 659, 725, 757, 595,
    572, 753, 750, 289, 380, 646, 526, 902, 760, 797, 621, 797, 648, 585, 599, 747, 637, 928, 686,
    619, 642, 300, 630, 300, 500, 500, 500, 550, 624, 544, 624, 569, 306, 555, 607, 270, 270, 518,
    270, 871, 604, 604, 621, 622, 370, 462, 346, 604, 486, 752, 489, 492, 473, 329, 200, 329, 500};
constexpr std::array<short, 95> kPMinchoAscii = {
    290, 282, 353, 618, 618, 784, 726, 212, 365, 365, 250, 618, 238, 295, 238, 500, 618, 618, 618,
    618, 618, 618, 618, 618, 618, 618, 288, 288, 618, 618, 618, 504, 899, 724, 709, 730, 787, 699,
    640, 782, 819, 379, 472, 721, 607, 954, 816, 801, 642, 801, 695, 614, 624, 792, 718, 960, 720,
    685, 632, 340, 618, 340, 500, 500, 500, 543, 601, 535, 614, 558, 313, 551, 616, 301, 304, 564,
    293, 897, 628, 589, 615, 598, 405, 476, 332, 609, 533, 780, 520, 534, 461, 339, 196, 339, 500};

// Order matters: MetricsOfFamily falls back to the second entry, IPAPGothic, for any family not
// listed.
constexpr FamilyMetrics kFamilies[] = {
    {"IPAGothic", 880, 196, nullptr, 1000, 1000},
    {"IPAPGothic", 880, 196, &kPGothicAscii, 870, 490},
    {"IPAMincho", 880, 222, nullptr, 1000, 1000},
    {"IPAPMincho", 880, 222, &kPMinchoAscii, 890, 530},
};

// Exact, case-sensitive match on the family name from the font map.
const FamilyMetrics& MetricsOfFamily(const std::string& family) {
  for (const FamilyMetrics& m : kFamilies) {
    if (family == m.family) return m;
  }
  return kFamilies[1];
}

// Rounds units * pixels / 1000; 1000 units at 12 pixels give 12.
int Scaled(long units, int pixels) { return static_cast<int>(std::lround(units * pixels / 1000.0)); }

}  // namespace

// Walks the CP932 bytes, summing advances in table units, then scales the sum to the font's pixel
// height. Example, IPAGothic at 12 pixels, stretch 100, "AB": 500 + 500 = 1000 units, width 12,
// height (880 + 196) * 12 / 1000 = 12.912, rounded to 13, ascent 10.56, rounded to 11.
TTextMetrics MeasureWithTable(const TFont& font, int pixelsPerInch, std::string_view cp932) {
  const FontStandIn standIn = font.StandIn();
  const FamilyMetrics& m = MetricsOfFamily(standIn.family);
  // A zero height still measures at one pixel, so widths stay proportional to the text.
  const int px = std::max(1, font.PixelHeight(pixelsPerInch));
  long units = 0;
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const auto c = static_cast<unsigned char>(cp932[i]);
    // A lead byte with nothing after it falls through and counts as a single byte.
    if (IsLeadByte(c) && i + 1 < cp932.size()) {
      const unsigned code = (c << 8) | static_cast<unsigned char>(cp932[++i]);
      // These two code ranges are the ones counted with fullAlnum and fullKana; every other
      // double-byte character takes a full em.
      if (code >= 0x824F && code <= 0x829A) {
        units += m.fullAlnum;
      } else if (code >= 0x829F && code <= 0x8396) {
        units += m.fullKana;
      } else {
        units += 1000;
      }
    } else if (c >= 0x20 && c < 0x7F && m.ascii) {
      units += (*m.ascii)[c - 0x20];
    } else {
      units += 500;  // fixed-pitch ASCII, half-width kana, anything else single-byte
    }
  }
  // Bold widens each character, single- or double-byte, by 60 units, counted once per character
  // through CharCount.
  if (font.Style() & fsBold) units += static_cast<long>(CharCount(cp932)) * 60;
  // stretch is a percentage; integer division truncates before scaling.
  units = units * standIn.stretch / 100;
  return {Scaled(units, px), Scaled(m.ascent + m.descent, px), Scaled(m.ascent, px)};
}

// ---------------------------------------------------------------------------------------
// TCanvas.

namespace {

// An empty overlap is clamped to zero width or height at its left or top edge, never inverted.
TRect Intersect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

// Right and bottom are exclusive, so each point adds one pixel: (2,3) and (5,1) give {2,1,6,4}. An
// empty list gives a default rectangle.
TRect BoxOf(const std::vector<TPoint>& points) {
  if (points.empty()) return {};
  TRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const TPoint& p : points) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X + 1);
    r.Bottom = std::max(r.Bottom, p.Y + 1);
  }
  return r;
}

// Length in bytes of the character starting at i.
std::size_t CharLength(std::string_view s, std::size_t i) {
  // A lead byte at the very end counts as one byte, matching MeasureWithTable.
  return IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

}  // namespace

// A snapshot by value; TFont's copy constructor leaves the saved font's OnChange empty.
struct TCanvas::Saved {
  TFont font;
  TBrush brush;
  TPen pen;
  TPoint penPos;
  std::optional<TRect> clip;
};

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

// Null selects the built-in no-surface back end, so backend_ is never null.
void TCanvas::SetBackend(TCanvasBackend* backend) { backend_ = backend ? backend : &noSurface_; }

// Snapshots the state the op was drawn with; the recorded clip is rect cut to the current clip, or
// rect itself when there is none.
TCanvasOp TCanvas::Op(TCanvasOp::Kind kind, const TRect& rect) const {
  TCanvasOp op;
  op.kind = kind;
  op.rect = rect;
  op.clip = clip_ ? Intersect(rect, *clip_) : rect;
  op.fontName = font_.Name();
  op.fontSize = font_.Size();
  op.fontStyle = font_.Style();
  op.fontColor = font_.Color();
  op.brushColor = brush_.Color();
  op.brushClear = brush_.Style() == bsClear;
  op.penColor = pen_.Color();
  return op;
}

void TCanvas::Record(TCanvasOp op) {
  // With no recording set, ops are dropped; recording never depends on whether the back end draws.
  if (recording_) recording_->ops.push_back(std::move(op));
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = penPos_;
  // The pen moves and the op is recorded even for a zero-length line; only the back end call is
  // skipped.
  penPos_ = {x, y};
  Record(Op(TCanvasOp::Line, Rect(from.X, from.Y, x, y)));
  if (from.X != x || from.Y != y) backend_->Line(Paint(), from, {x, y});
}

void TCanvas::DrawTextLine(int x, int y, std::string_view text, const std::optional<TRect>& fill,
                           const TRect& cell) {
  TCanvasOp op = Op(TCanvasOp::Text, cell);
  op.text = std::string(text);
  // The recorded clip becomes the filled area (cut to the clip), which is what FillAt reads for
  // text ops.
  if (fill) op.clip = clip_ ? Intersect(*fill, *clip_) : *fill;
  Record(std::move(op));
  // The fill rectangle reaches the back end only when the brush is not clear.
  backend_->Text(Paint(), x, y, text, brush_.Style() == bsClear ? std::nullopt : fill);
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  const TTextMetrics m = backend_->Measure(font_, text);
  const TRect cell = Bounds(x, y, m.width, m.height);
  // The cell is both the area filled and the area recorded.
  DrawTextLine(x, y, text, cell, cell);
  penPos_ = {x + m.width, y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
  const TTextMetrics m = backend_->Measure(font_, text);
  // Measures before Save; the temporary clip narrows any clip already set, and Restore brings the
  // caller's back.
  Save();
  SetClipRect(rect);
  DrawTextLine(x, y, text, rect, Bounds(x, y, m.width, m.height));
  Restore();
}

int TCanvas::TextRect(const TRect& rect, std::string_view text, TTextFormat format) {
  std::vector<std::string> lines;
  if (format & tfWordBreak) {
    lines = WrapText(text, rect.Width());
  } else {
    lines.emplace_back(text);
  }
  // Line height comes from the empty string; the table gives every text the same height at a given
  // font.
  const int lineHeight = backend_->Measure(font_, "").height;
  const int total = lineHeight * static_cast<int>(lines.size());
  int y = rect.Top;
  if (format & tfVCenter) y = rect.Top + (rect.Height() - total) / 2;
  // tfBottom is tested after tfVCenter, so it wins when both are set. Example: a 40-pixel-high
  // rectangle with two 13-pixel lines gives total 26, and tfVCenter starts at Top + 7.
  if (format & tfBottom) y = rect.Bottom - total;
  Save();
  if (!(format & tfNoClip)) SetClipRect(rect);
  if (brush_.Style() != bsClear) {
    Record(Op(TCanvasOp::FillRect, rect));
    // One fill covers the whole rectangle before any line; lines are then drawn with no fill.
    backend_->FillRect(Paint(), rect);
  }
  for (const std::string& line : lines) {
    const TTextMetrics m = backend_->Measure(font_, line);
    int x = rect.Left;
    if (format & tfCenter) x = rect.Left + (rect.Width() - m.width) / 2;
    // tfRight overrides tfCenter; a line wider than the rectangle starts left of it.
    if (format & tfRight) x = rect.Right - m.width;
    const TRect cell = Bounds(x, y, m.width, m.height);
    TCanvasOp op = Op(TCanvasOp::Text, cell);
    op.text = line;
    op.brushClear = true;  // the rectangle was filled once above
    Record(std::move(op));
    backend_->Text(Paint(), x, y, line, std::nullopt);
    y += lineHeight;
  }
  Restore();
  // The laid-out height, which may exceed the rectangle's height.
  return total;
}

TSize TCanvas::TextExtent(std::string_view text) {
  const TTextMetrics m = backend_->Measure(font_, text);
  return {m.width, m.height};
}

std::vector<std::string> TCanvas::WrapText(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Using <= lets a trailing LF add a final empty line; empty text yields one empty line.
  while (start <= text.size()) {
    std::size_t stop = text.find('\n', start);
    std::string_view para = text.substr(start, stop == std::string_view::npos ? std::string_view::npos
                                                                              : stop - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    // Break the paragraph into lines that fit.
    while (true) {
      // Each prefix is measured through the back end, so wrapping follows whichever back end is
      // set.
      if (para.empty() || backend_->Measure(font_, para).width <= width) {
        lines.emplace_back(para);
        break;
      }
      // The longest run of whole characters that fits (at least one character).
      std::size_t fit = 0;
      std::size_t lastBlank = std::string_view::npos;
      for (std::size_t i = 0; i < para.size();) {
        const std::size_t next = i + CharLength(para, i);
        // The first character is always taken, even when too wide, so each pass consumes at least
        // one character.
        if (fit > 0 && backend_->Measure(font_, para.substr(0, next)).width > width) break;
        if (para[i] == ' ') lastBlank = i;
        fit = next;
        i = next;
      }
      // Example with 6-pixel characters and width 30: "ab cd ef" fits five characters; the sixth
      // is a blank, so the line is "ab cd" and "ef" follows.
      std::size_t cut = fit;
      std::size_t resume = fit;
      if (fit < para.size() && para[fit] == ' ') {
        lastBlank = fit;  // the line ends just before a blank: break there
      }
      // A blank at position 0 is not used as a break, which would give an empty line.
      if (lastBlank != std::string_view::npos && lastBlank > 0) {
        cut = lastBlank;
        resume = lastBlank + 1;
      }
      while (cut > 1 && para[cut - 1] == ' ') --cut;
      lines.emplace_back(para.substr(0, cut));
      para.remove_prefix(resume);
      while (!para.empty() && para.front() == ' ') para.remove_prefix(1);
      // Stops once the cut consumed the rest, so no empty line is added after it.
      if (para.empty()) break;
    }
    if (stop == std::string_view::npos) break;
    start = stop + 1;
  }
  return lines;
}

void TCanvas::FillRect(const TRect& rect) {
  Record(Op(TCanvasOp::FillRect, rect));
  // Recorded even with a clear brush; only the back end call is skipped.
  if (brush_.Style() != bsClear) backend_->FillRect(Paint(), rect);
}

void TCanvas::FrameRect(const TRect& rect) {
  Record(Op(TCanvasOp::FrameRect, rect));
  // An empty rectangle is recorded but not drawn; DrawShape applies the same rule to its box.
  if (rect.Width() > 0 && rect.Height() > 0) backend_->FrameRect(Paint(), rect);
}

void TCanvas::DrawShape(const TShape& shape, TCanvasOp::Kind kind) {
  Record(Op(kind, shape.box));
  if (shape.box.Width() > 0 && shape.box.Height() > 0) backend_->Shape(Paint(), shape);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  DrawShape({TShape::Rectangle, Rect(left, top, right, bottom), {}, {}, {}}, TCanvasOp::Rectangle);
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth,
                        int cornerHeight) {
  DrawShape({TShape::RoundRect, Rect(left, top, right, bottom), {cornerWidth, cornerHeight}, {}, {}},
            TCanvasOp::RoundRect);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  DrawShape({TShape::Ellipse, Rect(left, top, right, bottom), {}, {}, {}}, TCanvasOp::Ellipse);
}

void TCanvas::Arc(int left, int top, int right, int bottom, int startX, int startY, int endX,
                  int endY) {
  DrawShape({TShape::Arc, Rect(left, top, right, bottom), {}, {startX, startY}, {endX, endY}},
            TCanvasOp::Arc);
}

void TCanvas::Pie(int left, int top, int right, int bottom, int startX, int startY, int endX,
                  int endY) {
  DrawShape({TShape::Pie, Rect(left, top, right, bottom), {}, {startX, startY}, {endX, endY}},
            TCanvasOp::Pie);
}

void TCanvas::Chord(int left, int top, int right, int bottom, int startX, int startY, int endX,
                    int endY) {
  DrawShape({TShape::Chord, Rect(left, top, right, bottom), {}, {startX, startY}, {endX, endY}},
            TCanvasOp::Chord);
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  Record(Op(TCanvasOp::Polygon, BoxOf(points)));
  // The recorded box comes from BoxOf; the back end needs at least two points.
  if (points.size() >= 2) backend_->Polygon(Paint(), points);
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  // Goes through MoveTo and LineTo, so each segment is recorded as a Line op and the pen ends on
  // the last point; a single point only moves the pen.
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0) {
      MoveTo(points[i].X, points[i].Y);
    } else {
      LineTo(points[i].X, points[i].Y);
    }
  }
}

void TCanvas::StretchDraw(const TRect& rect, TBitmap& bitmap) {
  Record(Op(TCanvasOp::Picture, rect));
  backend_->Picture(Paint(), rect, bitmap);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
  Record(Op(TCanvasOp::Picture, dest));
  // Uses only the source's back end; its font, clip and recording play no part.
  backend_->CopyFrom(Paint(), dest, *source.backend_, sourceRect);
}

// Unlike the other drawing calls, a pixel is not recorded.
void TCanvas::SetPixel(int x, int y, TColor color) { backend_->SetPixel(Paint(), x, y, color); }

// Can only narrow the clip; only ClearClip or Restore widens it again.
void TCanvas::SetClipRect(const TRect& rect) { clip_ = clip_ ? Intersect(*clip_, rect) : rect; }

void TCanvas::Save() { saved_.push_back({font_, brush_, pen_, penPos_, clip_}); }

void TCanvas::Restore() {
  // A Restore without a matching Save is ignored.
  if (saved_.empty()) return;
  Saved& s = saved_.back();
  // Assignment keeps font_'s OnChange and fires it; brush and pen go through their setters, so
  // each OnChange fires once per value.
  font_ = s.font;
  brush_.SetColor(s.brush.Color());
  brush_.SetStyle(s.brush.Style());
  pen_.SetColor(s.pen.Color());
  pen_.SetWidth(s.pen.Width());
  pen_.SetStyle(s.pen.Style());
  penPos_ = s.penPos;
  clip_ = s.clip;
  saved_.pop_back();
}

}  // namespace zk
