#pragma once
// The viewer's printer: a device context of its own on the selected printer, so that printing
// leaves the program's printer object alone; its canvas; the process-wide current printer;
// and the arithmetic that fits the page band between the print margins.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/printer.h"

class TvwPrinter;

// The printer's canvas: it draws on the page of the job that runs, on nothing otherwise.
class TPrinterCanvas : public TCanvas {
 public:
  explicit TPrinterCanvas(TvwPrinter* Printer) : vwPrinter(Printer) {}
  // Brings the printer to at least an information context and takes its context.
  void CreateHandle();

  TvwPrinter* vwPrinter;
};

class TvwPrinter {
 public:
  TvwPrinter();
  ~TvwPrinter();
  TvwPrinter(const TvwPrinter&) = delete;
  TvwPrinter& operator=(const TvwPrinter&) = delete;

  // 0 no context, 1 information context, 2 device context.
  void SetDeviceState(uint8_t State);
  uint8_t DeviceState() const { return device_state_; }
  // Raises unless the printing flag is Expected.
  void CheckJobState(bool Expected) const;

  void BeginJob();
  void StartNextPage();
  void EndJob();
  void CancelJob();

  // Device pixels of the printable area.
  int PrintableWidth();
  int PrintableHeight();
  // The context's capabilities (an information context at least).
  int GetDeviceCaps(int Index);

  TPrinterCanvas* JobCanvas();
  int PageNumber() const { return page_number_; }
  bool Printing() const { return printing_; }
  bool Aborted() const { return aborted_; }
  TPrinterContext* Context() const { return context_.get(); }

  // The job's name; the print queue takes its first 31 characters.
  std::string Title;

 private:
  void MakeContext(bool Information);
  void ReleaseCanvasHandle();

  std::unique_ptr<TPrinterCanvas> canvas_;
  int page_number_ = 0;
  bool printing_ = false;
  bool aborted_ = false;
  uint8_t device_state_ = 0;
  std::unique_ptr<TPrinterContext> context_;
};

// The process-wide current printer, made on first use; the abort procedure reads it.
TvwPrinter* SharedPrinter();
// Makes Printer the current one (null: the one made on first use) and returns the previous.
TvwPrinter* SetSharedPrinter(TvwPrinter* Printer);

// A length of a device of ppi pixels per inch in screen pixels (sppi per inch), to the
// nearest integer.
int ScreenUnits(int Value, int Ppi, int Sppi);

// Where the page band lies on the printable area: device pixels, and logical units (screen
// pixels) for the document.
struct TPrintBand {
  int LeftDevice = 0, RightDevice = 0, TopDevice = 0, BottomDevice = 0;
  int WidthDevice = 0, HeightDevice = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

struct TPrintSheet {
  int Xppi = 0, Yppi = 0, Sppi = 96;
  int PrintableWidth = 0, PrintableHeight = 0;
  int PhysicalWidth = 0, PhysicalHeight = 0;
  int OffsetX = 0, OffsetY = 0;
};

// Margins in centimetres from the sheet's edges; the unprintable edges count against them.
TPrintBand ComputePrintBand(const TPrintSheet& Sheet, double MarginLeft, double MarginRight,
                            double MarginTop, double MarginBottom);
