// Fonts, brushes, pens, canvases and bitmaps.
#include "platform/vcl/graphics.h"

#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QPolygon>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/text/cp932.h"
#include "platform/vcl/font_map.h"
#include "platform/vcl/internal.h"
#include "platform/vcl/strings.h"

namespace zk {

// ---------------------------------------------------------------------------------------
// TFont, TBrush, TPen.

TFont::TFont() : name_(J("ＭＳ Ｐゴシック")) {}

TFont::TFont(const TFont& other)
    : name_(other.name_), height_(other.height_), color_(other.color_), style_(other.style_) {}

TFont& TFont::operator=(const TFont& other) {
  if (this != &other) {
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    Changed();
  }
  return *this;
}

void TFont::SetName(std::string_view cp932Name) {
  name_ = std::string(cp932Name);
  Changed();
}

int TFont::Size() const {
  // Height at 96 dpi; a positive height includes the internal leading, counted as is.
  return static_cast<int>(std::lround(std::abs(height_) * 72.0 / 96.0));
}

void TFont::SetSize(int points) {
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
  return static_cast<int>(std::lround(std::abs(height_) * pixelsPerInch / 96.0));
}

std::string TFont::Family() const { return MapFontName(name_); }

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
  width_ = std::max(0, width);
  if (OnChange) OnChange();
}
void TPen::SetStyle(TPenStyle style) {
  style_ = style;
  if (OnChange) OnChange();
}

// ---------------------------------------------------------------------------------------
// Surfaces.

namespace detail {

void BitmapData::Resize(int width, int height, const QColor& fill) {
  painter.reset();
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == image.width() && height == image.height()) return;
  if (width == 0 || height == 0) {
    image = QImage();
    return;
  }
  QImage next(width, height, QImage::Format_RGB32);
  next.fill(fill);
  if (!image.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, image);
  }
  image = std::move(next);
}

const QFont& CanvasData::QtFont() {
  int ppi = surface ? surface->PixelsPerInch() : 96;
  if (fontDirty || ppi != qfontPpi) {
    qfont = qt::ToQFont(font, ppi);
    qfontPpi = ppi;
    fontDirty = false;
  }
  return qfont;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------
// TCanvas.

namespace {

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

QFontMetrics MetricsOf(detail::CanvasData& d) {
  QPaintDevice* device = d.surface ? d.surface->Device() : nullptr;
  return device ? QFontMetrics(d.QtFont(), device) : QFontMetrics(d.QtFont());
}

QPen PenOf(const TPen& pen) {
  if (pen.Style() == psClear) return QPen(Qt::NoPen);
  QPen p(qt::ToQColor(pen.Color()));
  p.setWidth(pen.Width() <= 1 ? 0 : pen.Width());  // 0: one pixel wide
  switch (pen.Style()) {
    case psDash: p.setStyle(Qt::DashLine); break;
    case psDot: p.setStyle(Qt::DotLine); break;
    case psDashDot: p.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: p.setStyle(Qt::DashDotDotLine); break;
    default: p.setStyle(Qt::SolidLine); break;
  }
  p.setCapStyle(Qt::FlatCap);
  p.setJoinStyle(Qt::MiterJoin);
  return p;
}

// Prepares a painter with the canvas's pen and brush (null when there is no surface).
QPainter* Begin(detail::CanvasData& d) {
  QPainter* p = d.surface ? d.surface->Painter() : nullptr;
  if (!p) return nullptr;
  p->setPen(PenOf(d.pen));
  if (d.brush.Style() == bsClear) {
    p->setBrush(Qt::NoBrush);
  } else {
    p->setBrush(qt::ToQColor(d.brush.Color()));
  }
  return p;
}

void Changed(detail::CanvasData& d, const QRect& rect) {
  if (d.surface) d.surface->Changed(rect);
}

TCanvasOp BaseOp(detail::CanvasData& d, TCanvasOp::Kind kind, const TRect& rect) {
  TCanvasOp op;
  op.kind = kind;
  op.rect = rect;
  op.clip = rect;
  op.fontName = d.font.Name();
  op.fontSize = d.font.Size();
  op.fontStyle = d.font.Style();
  op.fontColor = d.font.Color();
  op.brushColor = d.brush.Color();
  op.brushClear = d.brush.Style() == bsClear;
  op.penColor = d.pen.Color();
  return op;
}

void Record(detail::CanvasData& d, TCanvasOp op) {
  if (d.recording) d.recording->ops.push_back(std::move(op));
}

}  // namespace

TCanvas::TCanvas() : d_(std::make_unique<detail::CanvasData>()) {
  d_->font.OnChange = [d = d_.get()] { d->fontDirty = true; };
}

TCanvas::~TCanvas() = default;

TFont& TCanvas::Font() { return d_->font; }
TBrush& TCanvas::Brush() { return d_->brush; }
TPen& TCanvas::Pen() { return d_->pen; }
TPoint TCanvas::PenPos() const { return d_->penPos; }
void TCanvas::SetPenPos(TPoint p) { d_->penPos = p; }
void TCanvas::MoveTo(int x, int y) { d_->penPos = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  TPoint from = d_->penPos;
  d_->penPos = {x, y};
  TCanvasOp op = BaseOp(*d_, TCanvasOp::Line, Rect(from.X, from.Y, x, y));
  Record(*d_, op);
  QPainter* p = Begin(*d_);
  if (!p) return;
  if (from.X == x && from.Y == y) return;
  // With flat caps the end point is not drawn.
  p->drawLine(QPoint(from.X, from.Y), QPoint(x, y));
  int w = std::max(1, d_->pen.Width());
  Changed(*d_, QRect(QPoint(std::min(from.X, x), std::min(from.Y, y)),
                     QPoint(std::max(from.X, x), std::max(from.Y, y)))
                   .adjusted(-w, -w, w, w));
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  QString q = qt::ToQ(text);
  QFontMetrics fm = MetricsOf(*d_);
  int w = fm.horizontalAdvance(q);
  int h = fm.height();
  TRect cell = Bounds(x, y, w, h);
  Record(*d_, [&] {
    TCanvasOp op = BaseOp(*d_, TCanvasOp::Text, cell);
    op.text = std::string(text);
    return op;
  }());
  d_->penPos = {x + w, y};
  QPainter* p = Begin(*d_);
  if (!p) return;
  if (d_->brush.Style() != bsClear) p->fillRect(ToQRect(cell), qt::ToQColor(d_->brush.Color()));
  p->setFont(d_->QtFont());
  p->setPen(qt::ToQColor(d_->font.Color()));
  p->drawText(x, y + fm.ascent(), q);
  Changed(*d_, ToQRect(cell));
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
  QString q = qt::ToQ(text);
  QFontMetrics fm = MetricsOf(*d_);
  int w = fm.horizontalAdvance(q);
  TCanvasOp op = BaseOp(*d_, TCanvasOp::Text, Bounds(x, y, w, fm.height()));
  op.clip = rect;
  op.text = std::string(text);
  Record(*d_, std::move(op));
  QPainter* p = Begin(*d_);
  if (!p) return;
  p->save();
  p->setClipRect(ToQRect(rect));
  if (d_->brush.Style() != bsClear) p->fillRect(ToQRect(rect), qt::ToQColor(d_->brush.Color()));
  p->setFont(d_->QtFont());
  p->setPen(qt::ToQColor(d_->font.Color()));
  p->drawText(x, y + fm.ascent(), q);
  p->restore();
  Changed(*d_, ToQRect(rect));
}

int TCanvas::TextWidth(std::string_view text) { return TextExtent(text).cx; }
int TCanvas::TextHeight(std::string_view text) { return TextExtent(text).cy; }

TSize TCanvas::TextExtent(std::string_view text) {
  QFontMetrics fm = MetricsOf(*d_);
  return {fm.horizontalAdvance(qt::ToQ(text)), fm.height()};
}

void TCanvas::FillRect(const TRect& rect) {
  Record(*d_, BaseOp(*d_, TCanvasOp::FillRect, rect));
  if (d_->brush.Style() == bsClear) return;
  QPainter* p = Begin(*d_);
  if (!p) return;
  p->fillRect(ToQRect(rect), qt::ToQColor(d_->brush.Color()));
  Changed(*d_, ToQRect(rect));
}

void TCanvas::FrameRect(const TRect& rect) {
  Record(*d_, BaseOp(*d_, TCanvasOp::FrameRect, rect));
  QPainter* p = Begin(*d_);
  if (!p || rect.Width() <= 0 || rect.Height() <= 0) return;
  QColor c = qt::ToQColor(d_->brush.Color());
  p->fillRect(QRect(rect.Left, rect.Top, rect.Width(), 1), c);
  p->fillRect(QRect(rect.Left, rect.Bottom - 1, rect.Width(), 1), c);
  p->fillRect(QRect(rect.Left, rect.Top, 1, rect.Height()), c);
  p->fillRect(QRect(rect.Right - 1, rect.Top, 1, rect.Height()), c);
  Changed(*d_, ToQRect(rect));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  TRect r = Rect(left, top, right, bottom);
  Record(*d_, BaseOp(*d_, TCanvasOp::Rectangle, r));
  QPainter* p = Begin(*d_);
  if (!p || r.Width() <= 0 || r.Height() <= 0) return;
  if (d_->brush.Style() != bsClear) p->fillRect(ToQRect(r), qt::ToQColor(d_->brush.Color()));
  if (d_->pen.Style() != psClear) {
    p->setBrush(Qt::NoBrush);
    int w = std::max(1, d_->pen.Width());
    if (w == 1) {
      p->drawRect(QRect(left, top, r.Width() - 1, r.Height() - 1));
    } else {
      p->drawRect(QRectF(left + w / 2.0, top + w / 2.0, r.Width() - w, r.Height() - w));
    }
  }
  Changed(*d_, ToQRect(r));
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  TRect r = Rect(left, top, right, bottom);
  Record(*d_, BaseOp(*d_, TCanvasOp::Ellipse, r));
  QPainter* p = Begin(*d_);
  if (!p || r.Width() <= 0 || r.Height() <= 0) return;
  p->drawEllipse(QRect(left, top, r.Width() - 1, r.Height() - 1));
  Changed(*d_, ToQRect(r));
}

namespace {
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
QPolygon PolygonOf(const std::vector<TPoint>& points) {
  QPolygon poly;
  for (const TPoint& p : points) poly << QPoint(p.X, p.Y);
  return poly;
}
}  // namespace

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  TRect box = BoxOf(points);
  Record(*d_, BaseOp(*d_, TCanvasOp::Polygon, box));
  QPainter* p = Begin(*d_);
  if (!p || points.size() < 2) return;
  p->drawPolygon(PolygonOf(points));
  Changed(*d_, ToQRect(box).adjusted(-1, -1, 1, 1));
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0) {
      MoveTo(points[i].X, points[i].Y);
    } else {
      LineTo(points[i].X, points[i].Y);
    }
  }
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap) {
  StretchDraw(Bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap);
}

void TCanvas::StretchDraw(const TRect& rect, TBitmap& bitmap) {
  Record(*d_, BaseOp(*d_, TCanvasOp::Picture, rect));
  QImage* source = bitmap.Data().Image();
  if (!source || source->isNull()) return;
  if (&bitmap.Canvas() == this) return;  // drawing a picture onto itself does nothing
  QPainter* p = Begin(*d_);
  if (!p) return;
  p->save();
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  p->drawImage(ToQRect(rect), *source);
  p->restore();
  Changed(*d_, ToQRect(rect));
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
  Record(*d_, BaseOp(*d_, TCanvasOp::Picture, dest));
  if (&source == this) {
    // Copy through a snapshot of this canvas's picture.
    QImage* image = d_->surface ? d_->surface->Image() : nullptr;
    if (!image) return;
    QImage copy = image->copy(ToQRect(sourceRect));
    QPainter* p = Begin(*d_);
    if (!p) return;
    p->drawImage(ToQRect(dest), copy);
    Changed(*d_, ToQRect(dest));
    return;
  }
  QImage* image = source.d_->surface ? source.d_->surface->Image() : nullptr;
  if (!image) return;
  QPainter* p = Begin(*d_);
  if (!p) return;
  p->drawImage(ToQRect(dest), *image, ToQRect(sourceRect));
  Changed(*d_, ToQRect(dest));
}

TColor TCanvas::Pixel(int x, int y) {
  QImage* image = d_->surface ? d_->surface->Image() : nullptr;
  if (!image || !image->valid(x, y)) return clNone;
  return qt::FromQColor(image->pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  QImage* image = d_->surface ? d_->surface->Image() : nullptr;
  if (!image || !image->valid(x, y)) return;
  image->setPixelColor(x, y, qt::ToQColor(color));
  Changed(*d_, QRect(x, y, 1, 1));
}

int TCanvas::PixelsPerInch() const { return d_->surface ? d_->surface->PixelsPerInch() : 96; }
bool TCanvas::HasSurface() const { return d_->surface != nullptr; }
void TCanvas::SetRecording(TCanvasRecording* recording) { d_->recording = recording; }
TCanvasRecording* TCanvas::Recording() const { return d_->recording; }

// ---------------------------------------------------------------------------------------
// TBitmap.

TBitmap::TBitmap() : d_(std::make_unique<detail::BitmapData>()) {
  canvas_.Data().surface = d_.get();
  d_->changed = [this](const QRect&) {
    if (OnChange) OnChange();
  };
}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() { canvas_.Data().surface = nullptr; }

int TBitmap::Width() const { return d_->image.width(); }
int TBitmap::Height() const { return d_->image.height(); }

void TBitmap::SetSize(int width, int height) {
  d_->Resize(width, height, Qt::white);
  if (OnChange) OnChange();
}

TCanvas& TBitmap::Canvas() { return canvas_; }

void TBitmap::Assign(TBitmap& other) {
  if (&other == this) return;
  d_->painter.reset();
  d_->image = other.d_->Image()->copy();
  if (OnChange) OnChange();
}

void TBitmap::AssignRgb(int width, int height, const unsigned char* rgb, int bytesPerRow) {
  d_->painter.reset();
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = rgb + static_cast<std::ptrdiff_t>(y) * bytesPerRow;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) out[x] = qRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
  }
  d_->image = std::move(image);
  if (OnChange) OnChange();
}

void TBitmap::LoadFromFile(const std::string& path) {
  QImageReader reader(QString::fromStdString(NativePath(path)));
  QImage image = reader.read();
  if (image.isNull()) throw EFOpenError("Cannot open picture \"" + Cp932ToUtf8(path) + "\".");
  d_->painter.reset();
  d_->image = image.convertToFormat(QImage::Format_RGB32);
  if (OnChange) OnChange();
}

void TBitmap::SaveToFile(const std::string& path) {
  std::string native = NativePath(path);
  QString qpath = QString::fromStdString(native);
  QString suffix = qpath.section('.', -1).toLower();
  const char* format = "BMP";
  if (suffix == "png") format = "PNG";
  if (suffix == "jpg" || suffix == "jpeg") format = "JPEG";
  QSaveFile file(qpath);
  if (!file.open(QIODevice::WriteOnly) || !d_->Image()->save(&file, format) || !file.commit()) {
    throw EFCreateError("Cannot create picture \"" + Cp932ToUtf8(path) + "\".");
  }
}

namespace qt {
QImage ImageOf(TBitmap& bitmap) { return bitmap.Data().Image()->copy(); }
}  // namespace qt

}  // namespace zk
