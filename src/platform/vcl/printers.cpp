// The printer: QPrinter to the system's printer or a PDF file.
#include "platform/vcl/printers.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <stdexcept>

#include "platform/vcl/internal.h"
#include "platform/system/file_system.h"
#include "platform/vcl/strings.h"

namespace zk {

// The printer's pages as a canvas surface (drawable between BeginDoc and EndDoc).
struct TPrinter::Impl : detail::Surface {
  // HighResolution mode makes the painter work in the printer's device pixels, matching PageWidth,
  // PageHeight and PixelsPerInch.
  QPrinter printer{QPrinter::HighResolution};
  std::unique_ptr<QPainter> painter;
  TCanvas canvas;

  // The painter exists only between BeginDoc and EndDoc (or Abort); outside that the canvas has no
  // painter to draw with.
  QPainter* Painter() override { return painter.get(); }
  QPaintDevice* Device() override { return &printer; }
  int PixelsPerInch() const override { return printer.resolution(); }
};

namespace detail {
// Goes through Printer(), so it creates the shared printer if none exists yet.
QPrinter& QtPrinter() { return Printer().Data().printer; }
}  // namespace detail

TPrinter::TPrinter() : impl_(std::make_unique<Impl>()) {
  impl_->canvas.SetBackend(impl_.get());
  // With full-page off, coordinates start at the printable area, the same rectangle PageWidth and
  // PageHeight report.
  impl_->printer.setFullPage(false);
}

TPrinter::~TPrinter() {
  // The painter is ended first, then the canvas is unhooked from the backend before Impl goes away
  // with impl_.
  impl_->painter.reset();
  impl_->canvas.SetBackend(nullptr);
}

void TPrinter::BeginDoc() {
  // A document already open is an error rather than being silently restarted.
  if (Printing()) throw std::logic_error("Printing in progress");
  QPrinter& p = impl_->printer;
  p.setDocName(qt::ToQ(title_));
  // A non-empty output file selects PDF at a fixed 600 dpi; otherwise the printer's native format
  // and resolution are used.
  if (!outputFile_.empty()) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(ToFsPath(outputFile_).native()));
    p.setResolution(600);
  } else {
    p.setOutputFormat(QPrinter::NativeFormat);
  }
  impl_->painter = std::make_unique<QPainter>();
  // If begin fails the painter is dropped, so Printing() stays false before the exception leaves.
  if (!impl_->painter->begin(&p)) {
    impl_->painter.reset();
    throw std::runtime_error("Printer selected is not valid");
  }
  pageNumber_ = 1;
}

void TPrinter::NewPage() {
  if (!Printing()) return;
  impl_->printer.newPage();
  ++pageNumber_;
}

void TPrinter::EndDoc() {
  if (!Printing()) return;
  impl_->painter->end();
  impl_->painter.reset();
}

void TPrinter::Abort() {
  if (!Printing()) return;
  impl_->printer.abort();
  impl_->painter->end();
  impl_->painter.reset();
}

// Being in a print job is exactly having a painter; no separate flag can disagree with it.
bool TPrinter::Printing() const { return impl_->painter != nullptr; }
TCanvas& TPrinter::Canvas() { return impl_->canvas; }

int TPrinter::PageWidth() const {
  const QPrinter& p = impl_->printer;
  // For example, at 600 dpi a printable area 8 inches wide gives 4800.
  return p.pageLayout().paintRectPixels(p.resolution()).width();
}

int TPrinter::PageHeight() const {
  const QPrinter& p = impl_->printer;
  return p.pageLayout().paintRectPixels(p.resolution()).height();
}

int TPrinter::PixelsPerInch() const { return impl_->printer.resolution(); }

TPrinterOrientation TPrinter::Orientation() const {
  return impl_->printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape
                                                                             : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation orientation) {
  impl_->printer.setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
}

// An empty path leaves the format as it is; BeginDoc then switches back to the native format.
void TPrinter::SetOutputFile(std::string_view path) {
  outputFile_ = std::string(path);
  if (!outputFile_.empty()) {
    impl_->printer.setOutputFormat(QPrinter::PdfFormat);
    impl_->printer.setResolution(600);
  }
}

namespace {
std::unique_ptr<TPrinter>& PrinterSlot() {
  // Created lazily by Printer(); after ShutdownPrinter resets it, the next Printer() call builds a
  // fresh one.
  static std::unique_ptr<TPrinter> printer;
  return printer;
}
}  // namespace

TPrinter& Printer() {
  if (!PrinterSlot()) PrinterSlot() = std::make_unique<TPrinter>();
  return *PrinterSlot();
}

namespace detail {
void ShutdownPrinter() { PrinterSlot().reset(); }
}  // namespace detail

void TPrinterText::Open() {
  printer_.BeginDoc();
  y_ = 0;
}

void TPrinterText::WriteLine(std::string_view cp932) {
  TCanvas& c = printer_.Canvas();
  // The height of "Ag" serves as the line step, covering both ascenders and descenders.
  int h = c.TextHeight("Ag");
  // The y_ > 0 test always lets the first line on a page be printed, even when it is taller than
  // the page, so a tall line cannot start new pages without end.
  if (y_ > 0 && y_ + h > printer_.PageHeight()) {
    printer_.NewPage();
    y_ = 0;
  }
  // A clear brush keeps TextOut from filling a background box behind each line.
  c.Brush().SetStyle(bsClear);
  c.TextOut(0, y_, cp932);
  y_ += h;
}

void TPrinterText::Close() { printer_.EndDoc(); }

}  // namespace zk
