/*
 * Runs print jobs through one painter on either a system printer or a PDF file. CreateContext
 * fixes the target; StartDoc begins the painter, StartPage and EndPage connect and disconnect the
 * selected canvas, and EndDoc or AbortDoc ends the painter. The flags inDocument and inPage guard
 * this order, and a call out of turn returns false. A PDF job writes to a part file that takes the
 * final name only on success.
 */
#include "platform/printer.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>
#include <cstdlib>

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/locations.h"
#include "platform/qt_bridge.h"

namespace platform {

namespace {

// PDF pages: A4 at a resolution a printer would have.
constexpr int kPdfResolution = 600;

// Exactly one of the two is set.
struct Selection {
  QPrinterInfo printer;  // null: a PDF file
  std::string pdfFile;   // disk path
};

// Evaluated anew on each call, so a changed default printer affects the next context, while
// existing contexts keep theirs. An empty variable counts as unset.
Selection Selected() {
  Selection s;
  const char* env = std::getenv("READER_PRINT_TO_PDF");
  if (env != nullptr && *env != '\0') {
    s.pdfFile = env;
    return s;
  }
  s.printer = QPrinterInfo::defaultPrinter();
  if (s.printer.isNull()) s.pdfFile = NameToDisk(WindowsDriveRoot() + "print.pdf");
  return s;
}

}  // namespace

struct PrinterContextImpl {
  // Declared before the painter so that it is destroyed after it; the painter must not outlive the
  // device it draws on.
  std::unique_ptr<QPrinter> printer;
  QPainter painter;
  bool information = false;
  std::string pdfFile;  // the file the finished job becomes
  std::string partFile;  // what the job writes until it ends
  bool inDocument = false;
  bool inPage = false;
  int pagesStarted = 0;
  // Not owned; it has to be deselected or outlive the context.
  TCanvas* canvas = nullptr;

  QRect PaperRect() const { return printer->pageLayout().fullRectPixels(printer->resolution()); }
  QRect PaintRect() const { return printer->pageLayout().paintRectPixels(printer->resolution()); }
  // Brings the canvas in line with the current state. It is called after each change of page or
  // canvas, and outside a page it detaches the canvas.
  void Attach() {
    if (!canvas) return;
    if (!inPage || !painter.isActive()) {
      DetachCanvas(canvas);
      return;
    }
    PrinterMetrics m;
    m.dpiX = m.dpiY = printer->resolution();
    const QRect paper = PaperRect();
    const QRect paint = PaintRect();
    m.physicalSize = paper.size();
    // The printable area's corner measured from the sheet's corner.
    m.physicalOffset = paint.topLeft() - paper.topLeft();
    AttachCanvasToPrinter(canvas, &painter, paint.size(), m);
  }
  void DropPart() {
    if (!partFile.empty()) std::remove(partFile.c_str());
  }
};

}  // namespace platform

using platform::PrinterContextImpl;

TPrinterContext::TPrinterContext() : d_(std::make_unique<PrinterContextImpl>()) {}

TPrinterContext::~TPrinterContext() {
  if (d_->canvas) platform::DetachCanvas(d_->canvas);
  // A job left open is cancelled, not finished, so no partial PDF file takes the final name.
  if (d_->inDocument) AbortDoc();
}

bool TPrinterContext::IsInformation() const {
  return d_->information;
}

int TPrinterContext::GetDeviceCaps(int index) const {
  const QRect paper = d_->PaperRect();
  const QRect paint = d_->PaintRect();
  const int dpi = d_->printer->resolution();
  switch (index) {
    case TECHNOLOGY:
      return DT_RASPRINTER;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dpi;
    case HORZRES:
      return paint.width();
    case VERTRES:
      return paint.height();
    case PHYSICALWIDTH:
      return paper.width();
    case PHYSICALHEIGHT:
      return paper.height();
    case PHYSICALOFFSETX:
      return paint.left() - paper.left();
    case PHYSICALOFFSETY:
      return paint.top() - paper.top();
    case HORZSIZE:
      // Pixels to whole millimetres, rounded down: 4800 pixels at 600 dpi give 4800 * 254 / 6000 =
      // 203. The 64-bit product cannot overflow.
      return int(int64_t(paint.width()) * 254 / (10 * dpi));
    case VERTSIZE:
      return int(int64_t(paint.height()) * 254 / (10 * dpi));
    case BITSPIXEL:
      return 24;
    case PLANES:
      return 1;
    default:
      return 0;
  }
}

bool TPrinterContext::StartDoc(const std::string& Title) {
  if (d_->information || d_->inDocument) return false;
  d_->printer->setDocName(platform::ToQString(Title));
  if (!d_->pdfFile.empty()) {
    // Beside the final file, so that the rename in EndDoc stays within one folder.
    d_->partFile = d_->pdfFile + ".part";
    d_->printer->setOutputFileName(QString::fromStdString(d_->partFile));
  }
  // The painter starts the document with its first page open.
  if (!d_->painter.begin(d_->printer.get())) {
    d_->DropPart();
    return false;
  }
  d_->inDocument = true;
  d_->pagesStarted = 0;
  return true;
}

bool TPrinterContext::StartPage() {
  if (!d_->inDocument || d_->inPage) return false;
  // The first page is already open from StartDoc; asking for a new one here would leave a blank
  // sheet in front.
  if (d_->pagesStarted > 0 && !d_->printer->newPage()) return false;
  ++d_->pagesStarted;
  d_->inPage = true;
  d_->Attach();
  return true;
}

bool TPrinterContext::EndPage() {
  if (!d_->inPage) return false;
  d_->inPage = false;
  // With inPage cleared this detaches the canvas, so nothing can be drawn between pages, not even
  // by the abort procedure.
  d_->Attach();
  if (AbortProc && !AbortProc()) {
    AbortDoc();
    return false;
  }
  return true;
}

bool TPrinterContext::EndDoc() {
  if (!d_->inDocument) return false;
  // An open page is closed first, which also asks the abort procedure about the last page.
  if (d_->inPage) EndPage();
  if (!d_->inDocument) return false;  // the abort procedure ended the job
  d_->inDocument = false;
  // The painter must end before the rename, since ending it completes the file.
  const bool ended = d_->painter.end();
  if (d_->partFile.empty()) return ended;
  // The finished file replaces the old one at once.
  const bool placed = ended && std::rename(d_->partFile.c_str(), d_->pdfFile.c_str()) == 0;
  // When the painter or the rename fails, the part file is removed and the earlier PDF stays as it
  // was.
  if (!placed) d_->DropPart();
  d_->partFile.clear();
  return placed;
}

bool TPrinterContext::AbortDoc() {
  if (!d_->inDocument) return false;
  // Both flags are cleared before Attach, which then takes the canvas off the painter while the
  // painter is still active.
  d_->inDocument = false;
  d_->inPage = false;
  d_->Attach();
  // A system printer is told to drop the job before the painter ends; for a PDF, removing the part
  // file is enough.
  if (d_->pdfFile.empty()) d_->printer->abort();
  if (d_->painter.isActive()) d_->painter.end();
  d_->DropPart();
  d_->partFile.clear();
  return true;
}

bool TPrinterContext::InDocument() const {
  return d_->inDocument;
}

bool TPrinterContext::InPage() const {
  return d_->inPage;
}

void TPrinterContext::SelectCanvas(TCanvas* Canvas) {
  // The previous canvas is released first, or it would keep pointing at this painter. Passing null
  // just deselects.
  if (d_->canvas && d_->canvas != Canvas) platform::DetachCanvas(d_->canvas);
  d_->canvas = Canvas;
  d_->Attach();
}

std::string TPrinterContext::DocName() const {
  return platform::FromQString(d_->printer->docName());
}

std::string TPrinter::PrinterName() const {
  const platform::Selection s = platform::Selected();
  return s.printer.isNull() ? std::string() : s.printer.printerName().toUtf8().toStdString();
}

std::string TPrinter::FileName() const {
  return platform::Selected().pdfFile;
}

std::unique_ptr<TPrinterContext> TPrinter::CreateContext(bool Information) const {
  const platform::Selection s = platform::Selected();
  // The constructor is private and open to TPrinter as a friend, which std::make_unique could not
  // use.
  std::unique_ptr<TPrinterContext> context(new TPrinterContext());
  PrinterContextImpl& d = *context->d_;
  d.information = Information;
  if (s.printer.isNull()) {
    d.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    d.printer->setOutputFormat(QPrinter::PdfFormat);
    d.printer->setResolution(platform::kPdfResolution);
    // With zero margins the printable area is the whole sheet, so the physical offsets are 0.
    d.printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    d.pdfFile = s.pdfFile;
  } else {
    d.printer = std::make_unique<QPrinter>(s.printer, QPrinter::HighResolution);
    // The unfinished context is freed on return, and callers must check for null.
    if (!d.printer->isValid()) return nullptr;
  }
  return context;
}

TPrinter* Printer() {
  static TPrinter printer;
  return &printer;
}
