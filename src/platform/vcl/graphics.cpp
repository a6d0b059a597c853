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
#include "platform/system/file_system.h"
#include "platform/vcl/strings.h"

namespace zk {

// ---------------------------------------------------------------------------------------
// Surfaces.

namespace detail {

// Drops the painter first, since it draws on the image about to be replaced. Sizes clamp at 0, and
// an unchanged size returns before anything is touched. Otherwise the old picture is drawn at the
// top-left of a new picture filled with the given colour. For example, 100×50 resized to 120×40
// keeps the top 40 rows of the old 100 columns, and the right 20 columns come out in the fill
// colour.
void BitmapData::Resize(int width, int height, const QColor& fill) {
  painter.reset();
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == image.width() && height == image.height()) return;
  // A picture with no rows or no columns is held as a null image, which Width and Height report as
  // 0.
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

}  // namespace detail

// ---------------------------------------------------------------------------------------
// The Qt back end.

namespace {

// Qt takes origin and size, so width and height come from TRect's own Width and Height rather than
// from Right and Bottom.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// psClear gives no pen at all. Widths 0 and 1 become Qt's width 0, a one-pixel line; width 3 stays
// 3. Any style not listed, psSolid included, draws solid.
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
  // Flat caps stop a line at its end point instead of running half the pen width past it; miter
  // joins keep polygon corners sharp.
  p.setCapStyle(Qt::FlatCap);
  p.setJoinStyle(Qt::MiterJoin);
  return p;
}

QPolygon PolygonOf(const std::vector<TPoint>& points) {
  QPolygon poly;
  for (const TPoint& p : points) poly << QPoint(p.X, p.Y);
  return poly;
}

// The angle, in sixteenths of a degree counter-clockwise from three o'clock, of the ray from the
// box's centre towards p (the y axis points down).
int AngleTowards(const TRect& box, TPoint p) {
  // The y difference is taken as centre minus point because screen y grows downward. For the box
  // (0,0,100,100) and p = (50,0), atan2(50, 0) is 90°, which gives 1440.
  const double cx = (box.Left + box.Right) / 2.0;
  const double cy = (box.Top + box.Bottom) / 2.0;
  const double degrees = std::atan2(cy - p.Y, p.X - cx) * 180.0 / M_PI;
  return static_cast<int>(std::lround(degrees * 16));
}

}  // namespace

namespace detail {

// One QFont is cached per surface and rebuilt only when the font or the pixel density differs from
// the last call. The returned reference changes when a different font is asked for.
const QFont& Surface::QtFont(const TFont& font) {
  const int ppi = PixelsPerInch();
  if (ppi != qfontPpi_ || !font.SameAs(qfontOf_)) {
    qfont_ = qt::ToQFont(font, ppi);
    qfontOf_ = font;
    qfontPpi_ = ppi;
  }
  return qfont_;
}

// Measures against the surface's device when it has one, so sizes match what gets drawn there;
// without one, Qt's default metrics are used.
TTextMetrics Surface::Measure(const TFont& font, std::string_view cp932) {
  QPaintDevice* device = Device();
  const QFontMetrics fm = device ? QFontMetrics(QtFont(font), device) : QFontMetrics(QtFont(font));
  return {fm.horizontalAdvance(qt::ToQ(cp932)), fm.height(), fm.ascent()};
}

// Pen, brush and clip are set on every call because the painter is shared by all drawing calls.
// Turning clipping off when no clip is given keeps an earlier clip from lingering. A null result
// means the surface has nothing to draw on, and every caller then returns.
QPainter* Surface::Begin(const TCanvasPaint& paint) {
  QPainter* p = Painter();
  if (!p) return nullptr;
  p->setPen(PenOf(paint.pen));
  if (paint.brush.Style() == bsClear) {
    p->setBrush(Qt::NoBrush);
  } else {
    p->setBrush(qt::ToQColor(paint.brush.Color()));
  }
  if (paint.clip) {
    p->setClipRect(ToQRect(*paint.clip));
  } else {
    p->setClipping(false);
  }
  return p;
}

void Surface::Line(const TCanvasPaint& paint, TPoint from, TPoint to) {
  QPainter* p = Begin(paint);
  if (!p) return;
  // With flat caps the end point is not drawn.
  p->drawLine(QPoint(from.X, from.Y), QPoint(to.X, to.Y));
  // The changed area is the line's bounding box grown by the pen width (at least 1), so wide pens
  // are covered.
  const int w = std::max(1, paint.pen.Width());
  Changed(QRect(QPoint(std::min(from.X, to.X), std::min(from.Y, to.Y)),
                QPoint(std::max(from.X, to.X), std::max(from.Y, to.Y)))
              .adjusted(-w, -w, w, w));
}

// Here y is the top of the text; the baseline goes at y plus the font's ascent. The background
// rectangle is filled before the text so it doesn't cover it. The pen is set to the font colour
// because Qt draws text with the pen.
void Surface::Text(const TCanvasPaint& paint, int x, int y, std::string_view text,
                   const std::optional<TRect>& fill) {
  QPainter* p = Begin(paint);
  if (!p) return;
  const QString q = qt::ToQ(text);
  p->setFont(QtFont(paint.font));
  const QFontMetrics fm(p->font(), p->device());
  if (fill) p->fillRect(ToQRect(*fill), qt::ToQColor(paint.brush.Color()));
  p->setPen(qt::ToQColor(paint.font.Color()));
  p->drawText(x, y + fm.ascent(), q);
  Changed(fill ? ToQRect(*fill) : QRect(x, y, fm.horizontalAdvance(q), fm.height()));
}

void Surface::FillRect(const TCanvasPaint& paint, const TRect& rect) {
  QPainter* p = Begin(paint);
  if (!p) return;
  // Fills with the brush colour whatever the brush style is.
  p->fillRect(ToQRect(rect), qt::ToQColor(paint.brush.Color()));
  Changed(ToQRect(rect));
}

// Draws four one-pixel strips in the brush colour. The bottom and right strips sit on Bottom−1 and
// Right−1, so the frame stays inside the rectangle. For (0,0,10,5), that means rows 0 and 4 and
// columns 0 and 9.
void Surface::FrameRect(const TCanvasPaint& paint, const TRect& rect) {
  QPainter* p = Begin(paint);
  if (!p) return;
  const QColor c = qt::ToQColor(paint.brush.Color());
  p->fillRect(QRect(rect.Left, rect.Top, rect.Width(), 1), c);
  p->fillRect(QRect(rect.Left, rect.Bottom - 1, rect.Width(), 1), c);
  p->fillRect(QRect(rect.Left, rect.Top, 1, rect.Height()), c);
  p->fillRect(QRect(rect.Right - 1, rect.Top, 1, rect.Height()), c);
  Changed(ToQRect(rect));
}

void Surface::Shape(const TCanvasPaint& paint, const TShape& shape) {
  QPainter* p = Begin(paint);
  if (!p) return;
  const TRect& r = shape.box;
  // The outline runs on the pixels inside the box, as a one-pixel pen would draw it.
  const QRect inside(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
  switch (shape.kind) {
    case TShape::Rectangle:
      if (paint.brush.Style() != bsClear) p->fillRect(ToQRect(r), qt::ToQColor(paint.brush.Color()));
      if (paint.pen.Style() != psClear) {
        p->setBrush(Qt::NoBrush);
        const int w = std::max(1, paint.pen.Width());
        if (w == 1) {
          p->drawRect(inside);
        } else {
          // A wider pen is centred half its width inside the box, so the stroke ends on the box's
          // edges. For w = 4 and a box from 0 to 20, the rectangle runs from 2 to 18.
          p->drawRect(QRectF(r.Left + w / 2.0, r.Top + w / 2.0, r.Width() - w, r.Height() - w));
        }
      }
      break;
    case TShape::RoundRect:
      p->setRenderHint(QPainter::Antialiasing, true);
      // The corner size is halved to give Qt's radii. Antialiasing is switched back off afterwards
      // so later calls on the shared painter stay crisp.
      p->drawRoundedRect(inside, shape.corner.cx / 2.0, shape.corner.cy / 2.0);
      p->setRenderHint(QPainter::Antialiasing, false);
      break;
    case TShape::Ellipse:
      p->drawEllipse(inside);
      break;
    case TShape::Arc:
    case TShape::Pie:
    case TShape::Chord: {
      const int start = AngleTowards(r, shape.start);
      int span = AngleTowards(r, shape.end) - start;
      // Angles are in sixteenths of a degree. With a start ray at 1440 (90°) and an end ray at 0,
      // span is −1440, which becomes 4320, a 270° sweep counter-clockwise.
      if (span <= 0) span += 360 * 16;  // counter-clockwise, a full turn when the rays agree
      if (shape.kind == TShape::Arc) p->drawArc(inside, start, span);
      if (shape.kind == TShape::Pie) p->drawPie(inside, start, span);
      if (shape.kind == TShape::Chord) p->drawChord(inside, start, span);
      break;
    }
  }
  Changed(ToQRect(r));
}

void Surface::Polygon(const TCanvasPaint& paint, const std::vector<TPoint>& points) {
  QPainter* p = Begin(paint);
  if (!p) return;
  const QPolygon poly = PolygonOf(points);
  p->drawPolygon(poly);
  // The changed area is padded by a pixel to cover the outline drawn on the polygon's edge.
  Changed(poly.boundingRect().adjusted(-1, -1, 1, 1));
}

void Surface::Picture(const TCanvasPaint& paint, const TRect& dest, TBitmap& bitmap) {
  if (&bitmap.Data() == this) return;  // drawing a picture onto itself does nothing
  QImage* source = bitmap.Data().Image();
  if (!source || source->isNull()) return;
  QPainter* p = Begin(paint);
  if (!p) return;
  // Without smoothing, a stretched picture keeps hard pixel edges.
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  p->drawImage(ToQRect(dest), *source);
  Changed(ToQRect(dest));
}

void Surface::CopyFrom(const TCanvasPaint& paint, const TRect& dest, TCanvasBackend& source,
                       const TRect& sourceRect) {
  // Copies only from Qt surfaces that have an image; any other source draws nothing.
  auto* from = dynamic_cast<Surface*>(&source);
  QImage* image = from ? from->Image() : nullptr;
  if (!image) return;
  // Copying within one picture goes through a snapshot of it.
  const QImage part = image->copy(ToQRect(sourceRect));
  QPainter* p = Begin(paint);
  if (!p) return;
  p->drawImage(ToQRect(dest), part);
  Changed(ToQRect(dest));
}

TColor Surface::Pixel(int x, int y) {
  QImage* image = Image();
  // Points outside the picture, or a surface without one, read as clNone.
  if (!image || !image->valid(x, y)) return clNone;
  return qt::FromQColor(image->pixelColor(x, y));
}

void Surface::SetPixel(const TCanvasPaint& paint, int x, int y, TColor color) {
  // The clip is checked first; the pixel is then written straight into the image, not through the
  // painter.
  if (paint.clip && !paint.clip->Contains(x, y)) return;
  QImage* image = Image();
  if (!image || !image->valid(x, y)) return;
  image->setPixelColor(x, y, qt::ToQColor(color));
  Changed(QRect(x, y, 1, 1));
}

}  // namespace detail

void TCanvas::Draw(int x, int y, TBitmap& bitmap) {
  // Draws at the bitmap's own size by stretching it to an equal-sized rectangle.
  StretchDraw(Bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap);
}

// ---------------------------------------------------------------------------------------
// TBitmap.

TBitmap::TBitmap() : d_(std::make_unique<detail::BitmapData>()) {
  canvas_.SetBackend(d_.get());
  // The callback captures this, which holds because copying is deleted. The changed rectangle is
  // ignored; OnChange only learns that something changed.
  d_->changed = [this](const QRect&) {
    if (OnChange) OnChange();
  };
}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

// Detaches the canvas from the surface before the members are destroyed.
TBitmap::~TBitmap() { canvas_.SetBackend(nullptr); }

int TBitmap::Width() const { return d_->image.width(); }
int TBitmap::Height() const { return d_->image.height(); }

void TBitmap::SetSize(int width, int height) {
  // OnChange is raised below even when the size was unchanged and Resize returned early.
  d_->Resize(width, height, Qt::white);
  if (OnChange) OnChange();
}

TCanvas& TBitmap::Canvas() { return canvas_; }

void TBitmap::Assign(TBitmap& other) {
  if (&other == this) return;
  // The image is deep-copied, so later drawing on either bitmap leaves the other as it is.
  d_->painter.reset();
  d_->image = other.d_->Image()->copy();
  if (OnChange) OnChange();
}

void TBitmap::AssignRgb(int width, int height, const unsigned char* rgb, int bytesPerRow) {
  d_->painter.reset();
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    // Rows may be padded: row y starts y·bytesPerRow bytes in, and the offset is computed in
    // ptrdiff_t so large pictures don't overflow int. Pixel x is the three bytes at 3x.
    const unsigned char* row = rgb + static_cast<std::ptrdiff_t>(y) * bytesPerRow;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) out[x] = qRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
  }
  d_->image = std::move(image);
  if (OnChange) OnChange();
}

void TBitmap::LoadFromFile(const std::string& path) {
  QImageReader reader(QString::fromStdString(ToFsPath(path).native()));
  QImage image = reader.read();
  // A failed read throws before anything changes, so the bitmap keeps its old picture.
  if (image.isNull()) throw EFOpenError("Cannot open picture \"" + Cp932ToUtf8(path) + "\".");
  d_->painter.reset();
  d_->image = image.convertToFormat(QImage::Format_RGB32);
  if (OnChange) OnChange();
}

void TBitmap::SaveToFile(const std::string& path) {
  const std::string native = ToFsPath(path).native();
  QString qpath = QString::fromStdString(native);
  // The text after the last dot, lowercased, picks the format: "a.PNG" gives PNG. A name with no
  // dot yields the whole name, which matches nothing, so it is saved as BMP.
  QString suffix = qpath.section('.', -1).toLower();
  const char* format = "BMP";
  if (suffix == "png") format = "PNG";
  if (suffix == "jpg" || suffix == "jpeg") format = "JPEG";
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at
  // any step throws and leaves an existing file as it was.
  QSaveFile file(qpath);
  if (!file.open(QIODevice::WriteOnly) || !d_->Image()->save(&file, format) || !file.commit()) {
    throw EFCreateError("Cannot create picture \"" + Cp932ToUtf8(path) + "\".");
  }
}

namespace qt {
// Returns a deep copy, independent of later drawing on the bitmap.
QImage ImageOf(TBitmap& bitmap) { return bitmap.Data().Image()->copy(); }
}  // namespace qt

}  // namespace zk
