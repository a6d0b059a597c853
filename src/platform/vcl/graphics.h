#pragma once
// Fonts, brushes, pens, canvases and bitmaps. A TCanvas draws on a bitmap (an image control's
// picture, an off-screen bitmap), on a form or grid while it paints, or on a printer page, with
// the same calls, so one paint routine serves the screen, the printer and a PDF. Texts are CP932.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/canvas_recording.h"
#include "platform/vcl/types.h"

namespace zk {

namespace detail {
struct CanvasData;
struct BitmapData;
}  // namespace detail

// A font: name (mapped to an installed family through the font map), size, colour and style.
// Size is in points, Height in pixels of a 96-dpi screen (negative: the character height
// without internal leading, as the original's forms store it); either defines the other. On a
// printer canvas the font keeps its size in points.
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
  // The installed family that draws this font.
  std::string Family() const;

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

class TBitmap;

// Drawing calls follow the original platform: rectangles exclude their right and bottom edge,
// LineTo does not draw its end point, TextOut places the top-left of the text cell at (x, y)
// and fills the cell with the brush unless the brush is clear, and moves the pen to the cell's
// right edge.
class TCanvas {
 public:
  TCanvas();  // a canvas with no surface: it only measures and records
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont& Font();
  TBrush& Brush();
  TPen& Pen();

  TPoint PenPos() const;
  void SetPenPos(TPoint p);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);

  void TextOut(int x, int y, std::string_view text);
  void TextRect(const TRect& rect, int x, int y, std::string_view text);
  int TextWidth(std::string_view text);
  int TextHeight(std::string_view text);
  TSize TextExtent(std::string_view text);

  void FillRect(const TRect& rect);
  void FrameRect(const TRect& rect);
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void Ellipse(int left, int top, int right, int bottom);
  void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void Polygon(const std::vector<TPoint>& points);
  void Polyline(const std::vector<TPoint>& points);

  void Draw(int x, int y, TBitmap& bitmap);
  // Draws the bitmap scaled to fill rect (nearest pixel, no smoothing, aspect not kept).
  void StretchDraw(const TRect& rect, TBitmap& bitmap);
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

  // The colour at a point (clNone off the surface or on a surface that cannot be read).
  TColor Pixel(int x, int y);
  void SetPixel(int x, int y, TColor color);

  int PixelsPerInch() const;
  // False for a canvas with no surface (it measures and records only).
  bool HasSurface() const;

  // Appends one entry per drawing call to recording (null stops recording).
  void SetRecording(TCanvasRecording* recording);
  TCanvasRecording* Recording() const;

  detail::CanvasData& Data() { return *d_; }

 private:
  std::unique_ptr<detail::CanvasData> d_;
};

// An off-screen picture with a canvas (also the picture of an image control).
class TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height);  // filled white
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const;
  int Height() const;
  bool Empty() const { return Width() == 0 || Height() == 0; }
  // Keeps the picture's top-left part; new area is white.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, Height()); }
  void SetHeight(int height) { SetSize(Width(), height); }
  TCanvas& Canvas();

  void Assign(TBitmap& other);
  // Pixels given as rows of red, green, blue bytes (for instance a decoded JPEG).
  void AssignRgb(int width, int height, const unsigned char* rgb, int bytesPerRow);
  // Path: CP932. The format follows the extension (bmp, png, jpg); BMP when there is none.
  // Throw EFOpenError / EFCreateError on failure.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path);

  // Called after the picture changed (used by the image control that shows it).
  std::function<void()> OnChange;

  detail::BitmapData& Data() { return *d_; }

 private:
  std::unique_ptr<detail::BitmapData> d_;
  TCanvas canvas_;
};

}  // namespace zk
