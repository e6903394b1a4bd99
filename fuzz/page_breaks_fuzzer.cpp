// Reads arbitrary bytes as a page (or, when the first byte is odd, as a plain-text
// file), lays it out, paints it on screen, and then prints a copy of it page by
// page as the printing code does: every page must end below where it starts, so
// that printing always comes to an end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "html/document/section_list.h"
#include "html/reader/html_reader.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

const std::string& PlainTextFile() {
  static const std::string path =
      (std::filesystem::temp_directory_path() /
       ("page_breaks_fuzz_" + std::to_string(static_cast<long>(getpid())) + ".txt"))
          .string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const bool plainText = (data[0] & 1) != 0;
  const int width = 20 + (data[0] >> 1) * 5;
  const int bandHeight = 8 + data[1];
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  auto doc = std::make_unique<TSectionList>();
  doc->SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue, clWhite,
                   false, true, DEFAULT_CHARSET, 5, 10);
  THtmlReader reader;
  if (plainText) {
    std::ofstream(PlainTextFile(), std::ios::binary | std::ios::trunc) << text;
    reader.ParseTextFromFile(doc.get(), PlainTextFile());
  } else {
    reader.ParseHtmlFromBuffer(doc.get(), text.data(), static_cast<int>(text.size()));
  }
  if (reader.Preformatted) std::abort();
  int maxWidth = 0, curs = 0;
  const int height = doc->ComputeLayout(platform::ScreenCanvas(), 0, width, 300, maxWidth, curs);
  TBitmap shot;
  shot.SetSize(120, 90);
  for (int y : {0, height / 2}) {
    doc->SetScrollTop(y);
    doc->PaintContent(shot.Canvas(), TRect{0, 1, 120, 90}, 6000, 0, 0, 0, 0);
  }

  TSectionList copy(doc.get());
  copy.IsPrintCopy = true;
  copy.SetScrollTop(0);
  copy.SetBackgroundColor(clWhite);
  maxWidth = curs = 0;
  const int printed = copy.ComputeLayout(shot.Canvas(), 0, width, bandHeight, maxWidth, curs);
  const TRect band{4, 6, 4 + width, 6 + bandHeight};
  int pageTop = 0;
  for (int page = 0; pageTop <= printed; ++page) {
    const int next = copy.PrintPage(shot.Canvas(), pageTop, band, 4);
    if (next <= pageTop || page > printed + 1) std::abort();
    pageTop = next;
  }
  copy.ClearDocument();
  doc->ClearDocument();
  return 0;
}
