#pragma once
// The printer: the system's default printer when one is set up (CUPS), else a PDF file.
// READER_PRINT_TO_PDF names the PDF file to print to and wins over any printer; without it
// and without a printer, jobs go to "print.pdf" in the per-user folder. A PDF file appears
// whole when its job ends and is left as it was when the job is cancelled or fails.

#include <functional>
#include <memory>
#include <string>

#include "platform/exceptions.h"
#include "platform/types.h"

class TCanvas;

// The class library's printer error.
class EPrinter : public Exception {
 public:
  using Exception::Exception;
};

namespace platform {
struct PrinterContextImpl;
}

// A device context on the selected printer: its measures and the spooling of one document,
// in the window system's order: StartDoc, then StartPage and EndPage per page, then EndDoc or
// AbortDoc. An information context measures only.
class TPrinterContext {
 public:
  ~TPrinterContext();
  TPrinterContext(const TPrinterContext&) = delete;
  TPrinterContext& operator=(const TPrinterContext&) = delete;

  bool IsInformation() const;
  // LOGPIXELSX/Y, HORZRES/VERTRES (the printable area), PHYSICALWIDTH/HEIGHT (the sheet),
  // PHYSICALOFFSETX/Y (the printable area's corner on the sheet), TECHNOLOGY; device pixels.
  int GetDeviceCaps(int index) const;

  // Title: windows-1251 bytes, empty for an unnamed job. Each call is false when it fails.
  bool StartDoc(const std::string& Title);
  bool StartPage();
  // Ends the page; the abort procedure is asked whether to go on (false ends the job).
  bool EndPage();
  bool EndDoc();
  bool AbortDoc();
  bool InDocument() const;
  bool InPage() const;
  // The canvas draws on the page while one is started, on nothing otherwise.
  void SelectCanvas(TCanvas* Canvas);
  // Asked as each page is spooled: true to go on.
  std::function<bool()> AbortProc;

  // The job's name as the print queue shows it.
  std::string DocName() const;

 private:
  friend class TPrinter;
  TPrinterContext();
  std::unique_ptr<platform::PrinterContextImpl> d_;
};

// The class library's printer object: which printer prints.
class TPrinter : public TObject {
 public:
  // The system printer's name, or empty when jobs go to a PDF file.
  std::string PrinterName() const;
  // The PDF file jobs go to (a path on disk), or empty for a system printer.
  std::string FileName() const;
  // A context on the selected printer; null when none can be made.
  std::unique_ptr<TPrinterContext> CreateContext(bool Information) const;
};

// The program's printer object, made on first use.
TPrinter* Printer();
