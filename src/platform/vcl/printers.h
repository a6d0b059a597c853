#pragma once
// The printer: a document of pages drawn on a canvas in device pixels, sent to the system's
// printer or, when an output file is set, written as a PDF.

#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/graphics.h"

namespace zk {

class TPrinter {
 public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  void BeginDoc();
  void NewPage();
  void EndDoc();
  void Abort();
  bool Printing() const;
  int PageNumber() const { return pageNumber_; }

  // Valid between BeginDoc and EndDoc.
  TCanvas& Canvas();
  // The printable page in device pixels.
  int PageWidth() const;
  int PageHeight() const;
  int PixelsPerInch() const;

  const std::string& Title() const { return title_; }
  void SetTitle(std::string_view cp932) { title_ = std::string(cp932); }
  TPrinterOrientation Orientation() const;
  void SetOrientation(TPrinterOrientation orientation);
  // A CP932 path: pages go to this PDF file; empty: to the system's printer.
  const std::string& OutputFile() const { return outputFile_; }
  void SetOutputFile(std::string_view path);

  struct Impl;
  Impl& Data() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  std::string title_;
  std::string outputFile_;
  int pageNumber_ = 0;
};

TPrinter& Printer();

// The printer used as a text channel: lines written one under the other in the canvas font
// from the top-left of the page, a new page when the next line does not fit. Open begins the
// print job, Close ends it.
class TPrinterText {
 public:
  explicit TPrinterText(TPrinter& printer) : printer_(printer) {}
  void Open();
  void WriteLine(std::string_view cp932);
  void Close();

 private:
  TPrinter& printer_;
  int y_ = 0;
};

}  // namespace zk
