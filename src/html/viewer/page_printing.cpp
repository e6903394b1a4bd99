#include "html/viewer/page_printing.h"

#include <cmath>
#include <cstdint>

#include "html/document/section_list.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/page_viewer_scopes.h"
#include "platform/application.h"
#include "platform/forms.h"
#include "platform/region.h"

namespace {

const char* const kNotPrinting = "Printer is not currently printing";
const char* const kInProgress = "Printing in progress";
const char* const kNotValid = "Printer selected is not valid";
// The print queue's limit on a job's name.
constexpr size_t kMaxTitle = 31;

TvwPrinter*& CurrentPrinter() {
  static TvwPrinter* current = nullptr;
  return current;
}

// The printer made on first use, freed when the program ends.
std::unique_ptr<TvwPrinter>& MadePrinter() {
  static std::unique_ptr<TvwPrinter> made;
  return made;
}

// The printing system asks this between pages: the window stays alive, and a job that was
// cancelled meanwhile ends.
bool AbortProcedure() {
  platform::ProcessMessages();
  return !SharedPrinter()->Aborted();
}

}  // namespace

// ---------------------------------------------------------------- TPrinterCanvas

void TPrinterCanvas::CreateHandle() {
  if (vwPrinter->DeviceState() == 0) vwPrinter->SetDeviceState(1);
  if (vwPrinter->Context()) vwPrinter->Context()->SelectCanvas(this);
}

// ---------------------------------------------------------------- TvwPrinter

TvwPrinter::TvwPrinter() = default;

TvwPrinter::~TvwPrinter() {
  try {
    if (printing_) EndJob();
    SetDeviceState(0);
  } catch (...) {
    // A printer that fails to close has nothing left to tell.
  }
  ReleaseCanvasHandle();
  context_.reset();
  canvas_.reset();
}

void TvwPrinter::CheckJobState(bool Expected) const {
  if (printing_ == Expected) return;
  throw EPrinter(Expected ? kNotPrinting : kInProgress);
}

void TvwPrinter::ReleaseCanvasHandle() {
  if (context_) context_->SelectCanvas(nullptr);
}

void TvwPrinter::MakeContext(bool Information) {
  std::unique_ptr<TPrinterContext> made = Printer()->CreateContext(Information);
  if (!made) throw EPrinter(kNotValid);
  context_ = std::move(made);
  if (canvas_) context_->SelectCanvas(canvas_.get());
}

void TvwPrinter::SetDeviceState(uint8_t State) {
  if (State == device_state_) return;
  switch (State) {
    case 0:
      CheckJobState(false);
      ReleaseCanvasHandle();
      context_.reset();
      break;
    case 1:
      // A device context answers what an information context would.
      if (device_state_ == 2) return;
      MakeContext(true);
      break;
    default:
      ReleaseCanvasHandle();
      context_.reset();
      device_state_ = 0;
      MakeContext(false);
      State = 2;
      break;
  }
  device_state_ = State;
}

void TvwPrinter::BeginJob() {
  CheckJobState(false);
  SetDeviceState(2);
  JobCanvas();
  printing_ = true;
  aborted_ = false;
  page_number_ = 1;
  context_->AbortProc = AbortProcedure;
  if (!context_->StartDoc(Title.substr(0, kMaxTitle)) || !context_->StartPage()) {
    if (context_->InDocument()) context_->AbortDoc();
    printing_ = false;
    page_number_ = 0;
    throw EPrinter(kNotValid);
  }
}

void TvwPrinter::StartNextPage() {
  CheckJobState(true);
  context_->EndPage();
  context_->StartPage();
  ++page_number_;
}

void TvwPrinter::EndJob() {
  CheckJobState(true);
  if (context_->InPage()) context_->EndPage();
  const bool failed = !aborted_ && context_->InDocument() && !context_->EndDoc();
  printing_ = false;
  aborted_ = false;
  page_number_ = 0;
  // A job whose output could not be placed did not print.
  if (failed) throw EPrinter(kNotValid);
}

void TvwPrinter::CancelJob() {
  CheckJobState(true);
  context_->AbortDoc();
  aborted_ = true;
  EndJob();
}

int TvwPrinter::GetDeviceCaps(int Index) {
  if (device_state_ == 0) SetDeviceState(1);
  return context_->GetDeviceCaps(Index);
}

int TvwPrinter::PrintableWidth() {
  return GetDeviceCaps(HORZRES);
}

int TvwPrinter::PrintableHeight() {
  return GetDeviceCaps(VERTRES);
}

TPrinterCanvas* TvwPrinter::JobCanvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TPrinterCanvas>(this);
    canvas_->CreateHandle();
  }
  return canvas_.get();
}

TvwPrinter* SharedPrinter() {
  TvwPrinter*& current = CurrentPrinter();
  if (!current) {
    if (!MadePrinter()) MadePrinter() = std::make_unique<TvwPrinter>();
    current = MadePrinter().get();
  }
  return current;
}

TvwPrinter* SetSharedPrinter(TvwPrinter* Printer) {
  TvwPrinter* previous = CurrentPrinter();
  CurrentPrinter() = Printer;
  return previous;
}

// ---------------------------------------------------------------- page band

int ScreenUnits(int Value, int Ppi, int Sppi) {
  if (Ppi <= 0) return 0;
  const int64_t num = int64_t(Value) * Sppi;
  // Halves away from zero, as the window system's MulDiv.
  const int64_t half = Ppi / 2;
  return int(num >= 0 ? (num + half) / Ppi : -((-num + half) / Ppi));
}

TPrintBand ComputePrintBand(const TPrintSheet& S, double MarginLeft, double MarginRight,
                            double MarginTop, double MarginBottom) {
  auto device = [](double cm, int ppi) { return int(std::trunc(cm / 2.54 * ppi)); };
  const int rightGap = std::max(0, S.PhysicalWidth - S.PrintableWidth - S.OffsetX);
  const int bottomGap = std::max(0, S.PhysicalHeight - S.PrintableHeight - S.OffsetY);
  TPrintBand b;
  b.LeftDevice = device(MarginLeft, S.Xppi) - S.OffsetX;
  b.Left = ScreenUnits(b.LeftDevice, S.Xppi, S.Sppi);
  b.RightDevice = device(MarginRight, S.Xppi) - rightGap;
  b.WidthDevice = S.PrintableWidth - b.RightDevice - b.LeftDevice;
  b.Width = ScreenUnits(b.WidthDevice, S.Xppi, S.Sppi);
  b.TopDevice = device(MarginTop, S.Yppi) - S.OffsetY;
  b.Top = ScreenUnits(b.TopDevice, S.Yppi, S.Sppi);
  b.BottomDevice = device(MarginBottom, S.Yppi) - bottomGap;
  b.HeightDevice = S.PrintableHeight - b.TopDevice - b.BottomDevice;
  b.Height = ScreenUnits(b.HeightDevice, S.Yppi, S.Sppi);
  return b;
}

// ---------------------------------------------------------------- PrintRange

void TPageViewer::PrintRange(int FromPage, int ToPage) {
  print_page_counter_ = 0;
  // Also refuses a print asked for while one runs: the loop below lets messages through.
  if (processing_ || document_->Count() == 0) return;
  // Busy while printing: no page load or history move can free what the copy shares.
  TBusyScope busy(*this);
  std::unique_ptr<TSectionList> copy = std::make_unique<TSectionList>(document_.get());
  copy->SetScrollTop(0);
  copy->IsPrintCopy = true;
  copy->SetBackgroundColor(clWhite);
  TFont savedFont;
  TPen savedPen;
  TBrush savedBrush;

  auto printer = std::make_unique<TvwPrinter>();
  // The previous current printer comes back on every road out, BeginJob's failure included.
  struct TCurrentPrinterScope {
    explicit TCurrentPrinterScope(TvwPrinter* p) : previous(SetSharedPrinter(p)) {}
    ~TCurrentPrinterScope() { SetSharedPrinter(previous); }
    TvwPrinter* previous;
  } current(printer.get());
  print_page_counter_ = 1;
  if (!page_title_.empty()) printer->Title = page_title_;
  printer->BeginJob();

  TCanvas* canvas = printer->JobCanvas();
  auto finish = [&] {
    canvas->SelectClipRgn(nullptr);
    if (print_page_counter_ < FromPage)
      printer->CancelJob();
    else
      printer->EndJob();
    --print_page_counter_;
  };
  try {
    const int yppi = canvas->GetDeviceCaps(LOGPIXELSY);
    const int xppi = canvas->GetDeviceCaps(LOGPIXELSX);
    const int sppi = platform::ScreenCanvas()->GetDeviceCaps(LOGPIXELSY);
    auto screenUnits = [&] {
      canvas->SetMapMode(MM_ANISOTROPIC);
      canvas->SetWindowExtEx(sppi, sppi);
      canvas->SetViewportExtEx(xppi, yppi);
    };
    screenUnits();
    TPrintSheet sheet;
    sheet.Xppi = xppi;
    sheet.Yppi = yppi;
    sheet.Sppi = sppi;
    sheet.PrintableWidth = printer->PrintableWidth();
    sheet.PrintableHeight = printer->PrintableHeight();
    sheet.PhysicalWidth = canvas->GetDeviceCaps(PHYSICALWIDTH);
    sheet.PhysicalHeight = canvas->GetDeviceCaps(PHYSICALHEIGHT);
    sheet.OffsetX = canvas->GetDeviceCaps(PHYSICALOFFSETX);
    sheet.OffsetY = canvas->GetDeviceCaps(PHYSICALOFFSETY);
    const TPrintBand band = ComputePrintBand(sheet, PrintMarginLeft, PrintMarginRight,
                                             PrintMarginTop, PrintMarginBottom);

    int scrollWidth = 0;
    int curs = 0;
    const size_t shownErrors = layout_errors_.size();
    const int docHeight =
        copy->ComputeLayout(canvas, 0, band.Width, band.Height, scrollWidth, curs);
    // The copy's sections were laid out on the screen first, which told of their errors.
    layout_errors_.resize(shownErrors);
    bool stop = false;
    int pageTop = 0;
    const int sheetHeight = ScreenUnits(sheet.PrintableHeight, yppi, sppi);
    const int sheetWidth = ScreenUnits(sheet.PrintableWidth, xppi, sppi);
    const TRegion clip = TRegion::FromRect(
        Rect(0, band.TopDevice - 1, band.LeftDevice + band.WidthDevice + 2,
             band.TopDevice + band.HeightDevice + 2));
    platform::ProcessMessages();
    const TRect bandRect = Rect(band.Left, band.Top, band.Left + band.Width, band.Top + band.Height);
    const int bandBottom = band.Top + band.Height;

    while (print_page_counter_ <= ToPage && !stop) {
      screenUnits();
      canvas->SetWindowOrgEx(0, 0);
      canvas->SelectClipRgn(&clip);
      const bool onPaper = print_page_counter_ >= FromPage;
      // Off the paper the painting only finds where the page ends.
      copy->PrintPage(canvas, pageTop, bandRect, onPaper ? band.Left : band.Left + 3 * band.Width);
      // A break that gains nothing (a line taller than the band) would print this band for
      // ever: the page takes the whole band instead.
      if (copy->PageBreakY <= pageTop) copy->PageBreakY = pageTop + band.Height;
      if (onPaper) {
        savedFont.Assign(*canvas->Font());
        savedPen.Assign(*canvas->Pen());
        savedBrush.Assign(*canvas->Brush());
        canvas->SelectClipRgn(nullptr);
        canvas->Brush()->Color = clWhite;
        canvas->Brush()->Style = bsSolid;
        canvas->Pen()->Color = clWhite;
        canvas->Pen()->Style = psSolid;
        // Above the band, and the part of the band that the next page prints.
        canvas->Rectangle(band.Left, 0, band.Left + band.Width + 1, band.Top - 1);
        canvas->Rectangle(band.Left, copy->PageBreakY - pageTop + band.Top,
                          band.Left + band.Width + 1, bandBottom);
        canvas->Pen()->Assign(savedPen);
        const unsigned savedAlign = canvas->SetTextAlign(TA_LEFT | TA_TOP);
        if (OnPrintHeader) {
          canvas->SetWindowOrgEx(0, 0);
          OnPrintHeader(this, canvas, print_page_counter_, sheetWidth, band.Top, stop);
        }
        if (OnPrintFooter) {
          canvas->SetWindowOrgEx(0, -bandBottom);
          OnPrintFooter(this, canvas, print_page_counter_, sheetWidth, sheetHeight - bandBottom,
                        stop);
        }
        canvas->SetTextAlign(savedAlign);
        canvas->Font()->Assign(savedFont);
        canvas->Pen()->Assign(savedPen);
        canvas->Brush()->Assign(savedBrush);
      }
      pageTop = copy->PageBreakY;
      platform::ProcessMessages();
      // Closing the program ends the job with the pages printed so far.
      if (pageTop >= docHeight || (Application && Application->Terminated())) stop = true;
      if (!stop && FromPage <= print_page_counter_ && print_page_counter_ < ToPage)
        printer->StartNextPage();
      ++print_page_counter_;
    }
  } catch (...) {
    try {
      finish();
    } catch (...) {
      // The first error is the one to report.
    }
    throw;
  }
  finish();
}
