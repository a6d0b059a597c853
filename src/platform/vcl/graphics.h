#pragma once
// Bitmaps, and the canvas's Qt back ends (in the layer's sources). A TCanvas (platform/vcl/canvas.h)
// draws on a bitmap (an image control's picture, an off-screen bitmap), on a form or grid while it
// paints, or on a printer page, with the same calls, so one paint routine serves the screen, the
// printer, a PDF and the recording of tests. Texts are CP932.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/canvas.h"
#include "platform/vcl/types.h"

namespace zk {

namespace detail {
struct BitmapData;
}  // namespace detail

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
