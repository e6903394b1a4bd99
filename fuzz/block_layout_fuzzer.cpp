// Reads arbitrary bytes as a page under a style sheet that gives its boxes floats,
// positions, percentages, negative margins, borders and tiled background pictures, lays
// it out at a width taken from the input and paints it at a few scroll positions: every
// block must leave the float bands as it found them and paint its children in order.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "html/document/block.h"
#include "html/document/document_host.h"
#include "html/document/indent_manager.h"
#include "html/document/section_list.h"
#include "html/reader/html_reader.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/files.h"

namespace {

const char kSheet[] =
    "<style>"
    "div { margin: 3px 1% -2px 4px; padding: 2px; border: 2px solid #804020 }"
    ".l { float: left; width: 30% } .r { float: right; width: 7em; margin: -3px }"
    ".c { clear: both } .a { position: absolute; top: 7px; left: 50%; z-index: 3 }"
    ".v { position: relative; top: -4px; left: 9px; visibility: hidden }"
    ".w { width: 200%; margin: 0 auto; height: 30px }"
    ".t { background: #ffe url(tile.bmp) repeat-x 50% 3px }"
    ".u { background: url(tile.bmp) no-repeat right bottom }"
    ".g { background-image: url(none.gif); height: 1000000px }"
    "p { margin: -5px 0 } h2 { border-left: thick double red }"
    "</style>";

// A folder with one small picture for the tiled backgrounds.
class TPictureFolder : public TDocumentHost, public THtmlReaderHost {
 public:
  TPictureFolder() {
    Path = FuzzScratchFolder("block_fuzz_");
    const std::string bmp = TinyBmp();
    std::ofstream(Path + "/tile.bmp", std::ios::binary) << bmp;
  }
  std::string ResolveFileName(const std::string& Reference) override {
    return platform::IsDriveOrUncPath(Reference) ? Reference : Path + "/" + Reference;
  }
  std::string Path;
};

TPictureFolder& Folder() {
  static TPictureFolder folder;
  return folder;
}

void CheckBlocks(const TCellBasic* cell) {
  for (const TSectionBase* s : *cell) {
    const auto* block = dynamic_cast<const TBlock*>(s);
    if (!block) continue;
    if (block->PaintOrder.size() != static_cast<std::size_t>(block->ContentCell->Count()))
      std::abort();
    for (std::size_t i = 1; i < block->PaintOrder.size(); ++i)
      if (block->PaintOrder[i - 1]->ZIndex > block->PaintOrder[i]->ZIndex) std::abort();
    CheckBlocks(block->ContentCell.get());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = 10 + data[0] * 3;
  const int scroll = data[1] * 40;
  const std::string page = kSheet + std::string(reinterpret_cast<const char*>(data + 2), size - 2);
  TPictureFolder& folder = Folder();
  auto doc = std::make_unique<TSectionList>(&folder);
  doc->SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue, clWhite,
                   false, true, DEFAULT_CHARSET, 5, 10);
  THtmlReader reader(&folder);
  reader.ParseHtmlFromBuffer(doc.get(), page.data(), static_cast<int>(page.size()));
  int maxWidth = 0, curs = 0;
  const int height = doc->ComputeLayout(platform::ScreenCanvas(), 0, width, 300, maxWidth, curs);
  // The cell's own bands and owner are all that is left open.
  if (doc->Indents->CurrentOwner != nullptr) std::abort();
  CheckBlocks(doc.get());
  TBitmap shot;
  shot.SetSize(160, 120);
  for (int y : {0, scroll, height - 60}) {
    doc->SetScrollTop(y);
    doc->PaintContent(shot.Canvas(), TRect{0, 0, 160, 120}, 6000, 0, 0, 0, 0);
  }
  doc->ClearDocument();
  return 0;
}
