#pragma once
// Internals shared by the layer's sources. Not for tests or forms.

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/vcl/qt_access.h"

class QAction;
class QMenu;
class QMenuBar;

namespace zk::detail {

struct ControlData {
  ControlData(QWidget* widget, QWidget* client = nullptr)
      : widget(widget), client(client ? client : widget) {}
  QPointer<QWidget> widget;  // the control's widget (a form: its window)
  QPointer<QWidget> client;  // where children go and mouse coordinates count from
  int busy = 0;              // a form: events of its windows being delivered
};

// Where a canvas draws with Qt: the back end of pictures, windows while they paint and printer
// pages. Subclasses say where the painter comes from; the drawing is the same for all.
class Surface : public TCanvasBackend {
 public:
  // A painter ready to draw, or null when nothing can be drawn now.
  virtual QPainter* Painter() = 0;
  // The device whose metrics count (null: the screen).
  virtual QPaintDevice* Device() { return nullptr; }
  // The readable picture, painter ended (null when the surface cannot be read).
  virtual QImage* Image() { return nullptr; }
  // After drawing into rect.
  virtual void Changed(const QRect& /*rect*/) {}

  bool HasSurface() const override { return true; }
  int PixelsPerInch() const override { return 96; }
  TTextMetrics Measure(const TFont& font, std::string_view cp932) override;
  void Line(const TCanvasPaint& paint, TPoint from, TPoint to) override;
  void Text(const TCanvasPaint& paint, int x, int y, std::string_view text,
            const std::optional<TRect>& fill) override;
  void FillRect(const TCanvasPaint& paint, const TRect& rect) override;
  void FrameRect(const TCanvasPaint& paint, const TRect& rect) override;
  void Shape(const TCanvasPaint& paint, const TShape& shape) override;
  void Polygon(const TCanvasPaint& paint, const std::vector<TPoint>& points) override;
  void Picture(const TCanvasPaint& paint, const TRect& dest, TBitmap& bitmap) override;
  void CopyFrom(const TCanvasPaint& paint, const TRect& dest, TCanvasBackend& source,
                const TRect& sourceRect) override;
  TColor Pixel(int x, int y) override;
  void SetPixel(const TCanvasPaint& paint, int x, int y, TColor color) override;

 private:
  // The painter set up with the paint's pen, brush and clip (null when nothing can be drawn).
  QPainter* Begin(const TCanvasPaint& paint);
  const QFont& QtFont(const TFont& font);

  QFont qfont_;
  TFont qfontOf_;
  int qfontPpi_ = -1;
};

// A picture and its lazily opened painter.
struct BitmapData : Surface {
  QImage image;
  std::unique_ptr<QPainter> painter;
  std::function<void(const QRect&)> changed;

  QPainter* Painter() override {
    if (image.isNull()) return nullptr;
    if (!painter) painter = std::make_unique<QPainter>(&image);
    return painter.get();
  }
  QPaintDevice* Device() override { return image.isNull() ? nullptr : &image; }
  QImage* Image() override {
    painter.reset();
    return &image;
  }
  void Changed(const QRect& rect) override {
    if (changed) changed(rect);
  }
  // Resizes, keeping the top-left part; new area is filled with fill.
  void Resize(int width, int height, const QColor& fill);
};

// A painter lent by a widget while it paints.
struct BorrowedSurface : Surface {
  QPainter* painter = nullptr;
  QPainter* Painter() override { return painter; }
  QPaintDevice* Device() override { return painter ? painter->device() : nullptr; }
};

struct MenuItemData {
  std::unique_ptr<QAction> action;
  std::unique_ptr<QMenu> menu;
  QMenuBar* bar = nullptr;  // the root of a main menu: the form's menu bar
};

// Control registry: widget -> control.
void Register(QWidget* widget, TControl* control);
void Unregister(QWidget* widget);
void RegisterWindow(QWidget* window, TForm* form);
void UnregisterWindow(QWidget* window);

// The hooks.
const qt::ModalHook& ModalHook();
// Opens a file or web address with the desktop (the handler of platform/system's ShellOpen).
bool DesktopOpen(const std::string& target);
// Runs a nested event loop for a modal form until QuitModalLoop(form) or Terminate.
void RunModalLoop(TForm* form);
void QuitModalLoop(TForm* form);
// A form's window came to front (kept when a click's handlers did it).
void NoteBroughtToFront(QWidget* window);
// Moves the nearest control's focus bookkeeping when a control goes.
void ForgetControl(TControl* control);

// Event delivery helpers with access to the controls' internals.
struct Dispatch {
  static bool CanDispatch(const TControl* c) { return c && c->CanDispatch(); }
  static bool ClicksOnMouseUp(const TControl* c) { return c->ClicksOnMouseUp(); }
  static void SetFormWindowState(TForm* form, TWindowState state) { form->windowState_ = state; }
  static TWindowState FormWindowState(const TForm* form) { return form->windowState_; }
  static bool& RadioFromCode(TRadioButton* r) { return r->settingFromCode_; }
  static void LayoutPages(TPageControl* pc) { pc->Layout(); }
  static void GridResized(TStringGrid* g) { g->Resize(); }
};

// Calls a notify handler unless the control is going away.
inline void Raise(const TNotifyEvent& handler, TControl* sender) {
  if (handler && Dispatch::CanDispatch(sender)) handler(sender);
}

// Exceptions of handlers. No exception may pass through Qt's own code: Qt is not written for
// it, and what it holds at the time (copies of the event, guards) is never freed. So wherever
// Qt calls the layer and the layer may raise handlers (an overridden event method, a slot, a
// timer, the application's notify), the call runs in Guarded, which catches what a handler
// throws. When program code made the Qt call that raised the handler (ThroughQt: SetText
// raising OnChange), the exception comes out of that call, as if the handler had been called
// directly (the first one, should several handlers throw). Otherwise it becomes the
// application's error message (Application.HandleException) and the program goes on.

// While it lives, Guarded hands what it catches to *target (null: to the message).
class Carrier {
 public:
  explicit Carrier(std::exception_ptr* target);
  ~Carrier();
  Carrier(const Carrier&) = delete;
  Carrier& operator=(const Carrier&) = delete;

 private:
  std::exception_ptr* outer_;
};
// Gives a caught exception to the carrier, or to Application.HandleException.
void HandOver(std::exception_ptr error) noexcept;

template <class F>
void Guarded(F&& f) noexcept {
  std::exception_ptr error;
  {
    Carrier fresh(nullptr);  // the handlers' own calls through Qt carry their own exceptions
    try {
      f();
    } catch (...) {
      error = std::current_exception();
    }
  }
  if (error) HandOver(std::move(error));
}

// Raise for a call from Qt's code (an event method, a slot): the handler's exception is caught.
inline void RaiseFromQt(const TNotifyEvent& handler, TControl* sender) {
  Guarded([&] { Raise(handler, sender); });
}

// Makes a Qt call for program code; a handler that Qt raises meanwhile throws out of it.
template <class F>
void ThroughQt(F&& f) {
  std::exception_ptr error;
  {
    Carrier carrier(&error);
    f();
  }
  if (error) std::rethrow_exception(error);
}

// Default sizes.
void ApplyFontToWidget(QWidget* widget, const TFont& font);

}  // namespace zk::detail
