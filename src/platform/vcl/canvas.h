#pragma once
// Fonts, brushes, pens and the canvas. A TCanvas keeps the drawing state (font, brush, pen, pen
// position, clip) and lays text out; what it draws lands on a back end: a picture or a window
// while it paints, a printer page or PDF (the component layer's Qt back ends), or no surface at
// all, where the canvas measures text with the font-metrics table and only records. One paint
// routine therefore draws a page on the screen, on paper and into a recording that tests read,
// and its layout arithmetic runs without a display. Texts are CP932. No Qt here.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/canvas_recording.h"
#include "platform/vcl/font_map.h"
#include "platform/vcl/types.h"

namespace zk {

// A font: name (mapped to an installed family through the font map), size, colour and style.
// Size is in points, Height in pixels of a 96-dpi screen (negative: the character height
// without internal leading, as the forms store it); either defines the other. On a printer
// canvas the font keeps its size in points.
class TFont {
 public:
  TFont();  // "ＭＳ Ｐゴシック", 9 points (12 pixels), window text colour
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);  // copies the values; keeps this font's OnChange

  const std::string& Name() const { return name_; }
  void SetName(std::string_view cp932Name);
  int Size() const;
  void SetSize(int points);
  int Height() const { return height_; }
  void SetHeight(int pixels);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  void Assign(const TFont& other) { *this = other; }

  // The character height in pixels on a device of the given resolution.
  int PixelHeight(int pixelsPerInch) const;
  // The installed family that draws this font, and how it is drawn (family and stretch).
  std::string Family() const;
  FontStandIn StandIn() const;

  bool SameAs(const TFont& other) const;

  // Called after every change (used by the control or canvas that owns the font).
  std::function<void()> OnChange;

 private:
  void Changed();

  std::string name_;
  int height_ = -12;
  TColor color_ = clWindowText;
  TFontStyles style_ = 0;
};

class TBrush {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle style);
  std::function<void()> OnChange;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

class TPen {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  int Width() const { return width_; }
  void SetWidth(int width);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle style);
  std::function<void()> OnChange;

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
};

// How much room a text line takes: its advance, the line height and the baseline from the top.
struct TTextMetrics {
  int width = 0;
  int height = 0;
  int ascent = 0;
};

// Text widths without a display: the installed families' advances at 1000 units to the em,
// scaled to the font's pixel height (half-width characters by ASCII code, full-width ones by
// class), and their ascent and descent. Layout code measured here lands within a pixel or two of
// the screen for the fixed-pitch faces the card pages use.
TTextMetrics MeasureWithTable(const TFont& font, int pixelsPerInch, std::string_view cp932);

// Flags of TCanvas::TextRect's formatted form. Horizontal: left (default), centre, right;
// vertical: top (default), centre, bottom; tfWordBreak wraps at the rectangle's width (at
// blanks where there are some, else between any two characters); tfNoClip draws outside.
enum TTextFormatFlag : unsigned {
  tfLeft = 0,
  tfCenter = 1,
  tfRight = 2,
  tfTop = 0,
  tfVCenter = 4,
  tfBottom = 8,
  tfWordBreak = 16,
  tfNoClip = 32,
};
using TTextFormat = unsigned;

class TBitmap;
class TCanvasBackend;

// What a drawing call uses of the canvas's state.
struct TCanvasPaint {
  const TFont& font;
  const TBrush& brush;
  const TPen& pen;
  const std::optional<TRect>& clip;  // nothing: the whole surface
};

// Shapes drawn in a bounding box: Arc, Pie and Chord run counter-clockwise from the ray towards
// start to the ray towards end, both taken from the box's centre; RoundRect's corners are
// ellipses of the corner size.
struct TShape {
  enum Kind { Rectangle, RoundRect, Ellipse, Arc, Pie, Chord };
  Kind kind = Rectangle;
  TRect box;
  TSize corner;
  TPoint start;
  TPoint end;
};

// Where a canvas's drawing lands. The base draws nothing and measures with the table.
class TCanvasBackend {
 public:
  virtual ~TCanvasBackend() = default;
  virtual bool HasSurface() const { return false; }
  virtual int PixelsPerInch() const { return 96; }
  virtual TTextMetrics Measure(const TFont& font, std::string_view cp932) {
    return MeasureWithTable(font, PixelsPerInch(), cp932);
  }
  virtual void Line(const TCanvasPaint& /*paint*/, TPoint /*from*/, TPoint /*to*/) {}
  // One line of text whose cell's top-left is (x, y); fill (when given) is first filled with
  // the brush colour.
  virtual void Text(const TCanvasPaint& /*paint*/, int /*x*/, int /*y*/, std::string_view /*text*/,
                    const std::optional<TRect>& /*fill*/) {}
  virtual void FillRect(const TCanvasPaint& /*paint*/, const TRect& /*rect*/) {}
  virtual void FrameRect(const TCanvasPaint& /*paint*/, const TRect& /*rect*/) {}
  virtual void Shape(const TCanvasPaint& /*paint*/, const TShape& /*shape*/) {}
  virtual void Polygon(const TCanvasPaint& /*paint*/, const std::vector<TPoint>& /*points*/) {}
  // A picture scaled into dest: a bitmap, or a part of another canvas's surface.
  virtual void Picture(const TCanvasPaint& /*paint*/, const TRect& /*dest*/, TBitmap& /*bitmap*/) {}
  virtual void CopyFrom(const TCanvasPaint& /*paint*/, const TRect& /*dest*/,
                        TCanvasBackend& /*source*/, const TRect& /*sourceRect*/) {}
  virtual TColor Pixel(int /*x*/, int /*y*/) { return clNone; }
  virtual void SetPixel(const TCanvasPaint& /*paint*/, int /*x*/, int /*y*/, TColor /*color*/) {}
};

// Drawing calls follow one set of pixel rules: rectangles exclude their right and bottom edge,
// LineTo does not draw its end point, TextOut places the top-left of the text cell at (x, y)
// and fills the cell with the brush unless the brush is clear, and moves the pen to the cell's
// right edge.
class TCanvas {
 public:
  TCanvas();  // no surface: it measures with the table and records
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont& Font() { return font_; }
  TBrush& Brush() { return brush_; }
  TPen& Pen() { return pen_; }

  TPoint PenPos() const { return penPos_; }
  void SetPenPos(TPoint p) { penPos_ = p; }
  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  void LineTo(int x, int y);

  void TextOut(int x, int y, std::string_view text);
  // The text at (x, y), clipped to rect, which is filled first unless the brush is clear.
  void TextRect(const TRect& rect, int x, int y, std::string_view text);
  // The text aligned (and wrapped with tfWordBreak) in rect; rect is filled first unless the
  // brush is clear. Returns the height of the laid-out lines.
  int TextRect(const TRect& rect, std::string_view text, TTextFormat format);
  int TextWidth(std::string_view text) { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) { return TextExtent(text).cy; }
  TSize TextExtent(std::string_view text);
  // The lines of text wrapped to width: at blanks where a line has some, else between any
  // two characters (never inside one); a word wider than width is cut between characters.
  // Line breaks (CR LF or LF) in the text always break.
  std::vector<std::string> WrapText(std::string_view text, int width);

  void FillRect(const TRect& rect);
  void FrameRect(const TRect& rect);
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  void Ellipse(int left, int top, int right, int bottom);
  void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY);
  void Pie(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY);
  void Chord(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY);
  void Polygon(const std::vector<TPoint>& points);
  void Polyline(const std::vector<TPoint>& points);

  void Draw(int x, int y, TBitmap& bitmap);
  // Draws the bitmap scaled to fill rect (nearest pixel, no smoothing, aspect not kept).
  void StretchDraw(const TRect& rect, TBitmap& bitmap);
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

  // The colour at a point (clNone off the surface or on a surface that cannot be read).
  TColor Pixel(int x, int y) { return backend_->Pixel(x, y); }
  void SetPixel(int x, int y, TColor color);

  // Drawing is limited to rect (intersected with a clip already set) until ClearClip or a
  // Restore to a state without it.
  void SetClipRect(const TRect& rect);
  void ClearClip() { clip_.reset(); }
  const std::optional<TRect>& ClipRect() const { return clip_; }
  // Saves and restores font, brush, pen, pen position and clip (nested).
  void Save();
  void Restore();

  int PixelsPerInch() const { return backend_->PixelsPerInch(); }
  // False for a canvas with no surface (it measures and records only).
  bool HasSurface() const { return backend_->HasSurface(); }

  // Appends one entry per drawing call to recording (null stops recording).
  void SetRecording(TCanvasRecording* recording) { recording_ = recording; }
  TCanvasRecording* Recording() const { return recording_; }

  // The back end drawing lands on (not owned; null: no surface).
  void SetBackend(TCanvasBackend* backend);
  TCanvasBackend& Backend() { return *backend_; }

 private:
  struct Saved;
  TCanvasPaint Paint() const { return {font_, brush_, pen_, clip_}; }
  TCanvasOp Op(TCanvasOp::Kind kind, const TRect& rect) const;
  void Record(TCanvasOp op);
  void DrawShape(const TShape& shape, TCanvasOp::Kind kind);
  void DrawTextLine(int x, int y, std::string_view text, const std::optional<TRect>& fill,
                    const TRect& cell);

  TFont font_;
  TBrush brush_;
  TPen pen_;
  TPoint penPos_;
  std::optional<TRect> clip_;
  std::vector<Saved> saved_;
  TCanvasRecording* recording_ = nullptr;
  TCanvasBackend noSurface_;
  TCanvasBackend* backend_ = &noSurface_;
};

// A canvas with no surface that records what it draws: the back end of tests of painted pages.
class TRecordingCanvas : public TCanvas {
 public:
  TRecordingCanvas() { SetRecording(&recording); }
  TCanvasRecording recording;
};

}  // namespace zk
