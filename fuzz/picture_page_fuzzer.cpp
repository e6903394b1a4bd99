// Reads arbitrary bytes as a page whose pictures and panels name a few files of a
// folder (a picture, an animated GIF, a damaged one, a missing one), lays it out at a
// width taken from the input, paints it at a few scroll positions, steps the animated
// pictures, asks for the pictures under some points and paints a print copy. Every
// picture must end up fetched, broken or awaited, and the image cache must hold no
// use once the document is cleared.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "html/document/document_host.h"
#include "html/document/image_obj.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/images/bitmap_cache.h"
#include "html/images/gif_image.h"
#include "html/reader/html_reader.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/files.h"

namespace {

const char kHead[] =
    "<style>.f { float: left; margin: 4px } .m { vertical-align: middle; width: 30% }"
    " img.t { height: 3em }</style><body background=tile.bmp>";

// Image data of 16 pixels of one colour index in 3-bit codes: a clear code before
// every pair keeps the code size from growing.
std::string SolidPixels(int index) {
  std::string bytes;
  unsigned bits = 0, count = 0;
  auto put = [&](unsigned code) {
    bits |= code << count;
    count += 3;
    while (count >= 8) {
      bytes.push_back(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  for (int pair = 0; pair < 8; ++pair) {
    put(4);
    put(static_cast<unsigned>(index));
    put(static_cast<unsigned>(index));
  }
  put(5);
  if (count > 0) bytes.push_back(static_cast<char>(bits & 0xFF));
  std::string block(1, '\x02');
  block.push_back(static_cast<char>(bytes.size()));
  block += bytes;
  block.push_back('\0');
  return block;
}

// A GIF of 4 × 4 pixels with two frames of 20 ms each, repeated for ever.
std::string AnimatedGif() {
  std::string g = "GIF89a";
  g += std::string("\x04\x00\x04\x00\x81\x00\x00", 7);
  g += std::string("\xFF\x00\x00\x00\x00\xFF\x00\xFF\x00\xFF\xFF\xFF", 12);
  g += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (int frame = 0; frame < 2; ++frame) {
    g += std::string("\x21\xF9\x04\x00\x02\x00\x00\x00", 8);
    g += std::string("\x2C\x00\x00\x00\x00\x04\x00\x04\x00\x00", 10);
    g += SolidPixels(frame);
  }
  g += ';';
  return g;
}

class TPictureFolder : public TDocumentHost, public THtmlReaderHost {
 public:
  TPictureFolder() {
    Path = FuzzScratchFolder("picture_fuzz_");
    const std::string bmp = TinyBmp();
    std::ofstream(Path + "/tile.bmp", std::ios::binary) << bmp;
    std::ofstream(Path + "/a.gif", std::ios::binary) << AnimatedGif();
    std::ofstream(Path + "/bad.gif", std::ios::binary) << "GIF89a\x04\x00\x04\x00\xF7";
    std::ofstream(Path + "/bad.bmp", std::ios::binary) << bmp.substr(0, 40);
    Surface.SetBounds(0, 0, 160, 120);
    // The animated picture must stay one, or the animation paths go unfuzzed.
    bool single = true;
    if (!MakeGifFromFile(Path + "/a.gif", single) || single) std::abort();
  }
  ~TPictureFolder() override {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::string ResolveFileName(const std::string& Reference) override {
    return platform::IsDriveOrUncPath(Reference) ? std::string() : Path + "/" + Reference;
  }
  TWinControl* ControlParent() override { return &Surface; }
  std::string Path;
  TWinControl Surface;
};

TPictureFolder& Folder() {
  static TPictureFolder folder;
  return folder;
}

TStringBitmapList& Cache() {
  static TStringBitmapList cache;
  static bool sorted = (cache.SetSorted(true), true);
  (void)sorted;
  return cache;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int width = 10 + data[0] * 3;
  const int scroll = data[1] * 40;
  const bool shown = (data[2] & 1) == 0;
  const std::string page = kHead + std::string(reinterpret_cast<const char*>(data + 3), size - 3);
  TPictureFolder& folder = Folder();
  TStringBitmapList& cache = Cache();
  {
    auto doc = std::make_unique<TSectionList>(&folder);
    doc->ImageCache = &cache;
    doc->ImagesShown = shown;
    doc->SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue, clWhite,
                     false, true, DEFAULT_CHARSET, 5, 10);
    THtmlReader reader(&folder);
    reader.ParseHtmlFromBuffer(doc.get(), page.data(), static_cast<int>(page.size()));
    doc->BackgroundImage();
    int maxWidth = 0, curs = 0;
    const int height = doc->ComputeLayout(platform::ScreenCanvas(), 0, width, 300, maxWidth, curs);
    TBitmap shot;
    shot.SetSize(160, 120);
    for (int y : {0, scroll, height - 60}) {
      doc->SetScrollTop(y);
      doc->PaintContent(shot.Canvas(), TRect{0, 0, 160, 120}, 6000, 0, 0, 0, 0);
      for (TGIFImage* gif : *doc->AnimatedImages) gif->StepAt(gif->LastStepTime + 1000);
    }
    for (int i = 3; i + 1 < static_cast<int>(size) && i < 40; i += 2) {
      TObject* obj = nullptr;
      int x = 0, y = 0;
      doc->ObjectAt(data[i], data[i + 1] + doc->ScrollTop, obj, x, y);
    }
    {
      TSectionList copy(doc.get());
      copy.IsPrintCopy = true;
      copy.ComputeLayout(platform::ScreenCanvas(), 0, width, 300, maxWidth, curs);
      copy.PaintContent(shot.Canvas(), TRect{0, 0, 160, 120}, 6000, 0, 0, 0, 0);
    }
    doc->ClearDocument();
  }
  for (int i = 0; i < cache.Count(); ++i)
    if (cache.Item(i)->UseCount != 0) std::abort();
  cache.AgeAndPurge();
  return 0;
}
