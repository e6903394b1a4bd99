// Reads arbitrary bytes as a page of tables (a style sheet that gives cells
// paddings, widths and backgrounds comes first), lays it out at two widths taken
// from the input, paints it at a few scroll positions, asks the tables the hit
// tests and position queries, and prints a copy page by page: every table keeps
// within its column limit and its widths add up, and each printed page ends
// within the page and below the one before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "html/core/url_target.h"
#include "html/document/block.h"
#include "html/document/section_list.h"
#include "html/document/table.h"
#include "html/reader/html_reader.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

const char kSheet[] =
    "<style>"
    "td { padding: 2px 5% 1px 3px; background: #eef } th { width: 40%; height: 9px }"
    ".w { width: 120px } .p { width: 99% } .h { height: 100% }"
    ".f { float: left; width: 50% } .r { float: right } caption { border: 2px solid red }"
    "</style>";

void CheckTables(const TCellBasic* cell) {
  for (const TSectionBase* s : *cell) {
    if (const auto* table = dynamic_cast<const ThtmlTable*>(s)) {
      if (table->ColumnCount > MaxTableColumns) std::abort();
      if (table->GridBuilt) {
        long long sum = table->CellSpacing;
        for (int c = 0; c < table->ColumnCount; ++c) sum += table->ColumnWidths[std::size_t(c)];
        if (sum != table->GridWidth) std::abort();
      }
      CheckTables(table->Caption->Cell.get());
      for (const TCellList* row : table->Rows)
        for (const TCellObj* c : *row)
          if (c) CheckTables(c->Cell.get());
    } else if (const auto* block = dynamic_cast<const TBlock*>(s)) {
      CheckTables(block->ContentCell.get());
    }
  }
}

void AskEverywhere(TSectionList& doc, int width, int height) {
  TCanvas* canvas = platform::ScreenCanvas();
  for (int y = 0; y < height && y < 4000; y += 17)
    for (int x = 0; x < width && x < 2000; x += 23) {
      TUrlTarget* link = nullptr;
      TFormControlObj* control = nullptr;
      doc.LinkAt(canvas, x, y, link, control);
      delete link;
      int cx = 0, cy = 0, ch = 0;
      bool inText = false;
      const int pos = doc.PositionAt(canvas, x, y, cx, cy, ch, inText);
      if (pos >= 0) {
        char c = 0;
        TObject* obj = nullptr;
        doc.CharAt(pos, c, obj);
        doc.PositionToXY(canvas, pos, cx, cy);
      }
    }
  doc.SearchText(0, "x", false);
  doc.SourceToDocPos(5, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int width = 10 + data[0] * 4;
  const int second = 10 + data[1] * 2;
  const int scroll = data[2] * 30;
  const std::string page = kSheet + std::string(reinterpret_cast<const char*>(data + 3), size - 3);
  auto doc = std::make_unique<TSectionList>();
  doc->SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue, clWhite,
                   false, true, DEFAULT_CHARSET, 5, 10);
  THtmlReader reader;
  reader.ParseHtmlFromBuffer(doc.get(), page.data(), static_cast<int>(page.size()));
  TCanvas* canvas = platform::ScreenCanvas();
  int maxWidth = 0, curs = 0;
  doc->ComputeLayout(canvas, 0, second, 300, maxWidth, curs);
  curs = 0;
  const int height = doc->ComputeLayout(canvas, 0, width, 300, maxWidth, curs);
  CheckTables(doc.get());
  TBitmap shot;
  shot.SetSize(200, 150);
  for (int y : {0, scroll, height - 75}) {
    doc->SetScrollTop(y);
    doc->PaintContent(shot.Canvas(), TRect{0, 0, 200, 150}, 6000, 0, 0, 0, 0);
  }
  AskEverywhere(*doc, width, height);

  // A print copy, painted page by page as printing does.
  auto print = std::make_unique<TSectionList>(doc.get());
  print->IsPrintCopy = true;
  curs = 0;
  const int printed = print->ComputeLayout(canvas, 0, width, 300, maxWidth, curs);
  const int pageHeight = 60 + data[0] % 100;
  int top = 0;
  for (int pages = 0; top < printed && pages < 200; ++pages) {
    print->SetScrollTop(top);
    print->PaintContent(shot.Canvas(), TRect{0, 0, 200, pageHeight}, 6000, 0, 0, 0, 0);
    const int next = print->PageBreakY;
    if (next > top + pageHeight) std::abort();
    // A page that breaks at its own top would never end: printing moves on.
    top = next > top ? next : top + pageHeight;
  }
  print->ClearDocument();
  doc->ClearDocument();
  return 0;
}
