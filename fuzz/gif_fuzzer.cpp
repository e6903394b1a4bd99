// GIF data from pages: both loading passes, every frame composed and disposed of as the
// animation steps through it, drawing stretched over a tiled page, copies, the first-frame
// bitmaps and the picture loader; and the LZW decoder alone on the raw bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "html/images/gif_decoder.h"
#include "html/images/gif_image.h"
#include "html/images/picture_loader.h"
#include "platform/bitmap.h"
#include "platform/memory_stream.h"

namespace {

// Pictures larger than this are only loaded in the header pass, so that each run stays
// quick; the decoder's own caps are tried by the header pass and by the tests.
constexpr size_t kDecodedPixels = size_t{1} << 20;

void DecodeCodesAlone(const uint8_t* data, size_t size) {
  if (size < 1) return;
  uint8_t pixels[4096] = {};
  try {
    DecodeLzwCodes(data[0] % 12, data + 1, size - 1, pixels, sizeof pixels);
  } catch (const GIFException&) {
  }
}

size_t PixelsOfFrames(const TGIFImage& gif) {
  size_t pixels = size_t(gif.Width) * size_t(gif.Height);
  for (int n = 1; n <= gif.FrameCount(); ++n)
    pixels += size_t(gif.Frame(n)->Width) * size_t(gif.Frame(n)->Height);
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeCodesAlone(data, size);
  TMemoryStream stream;
  stream.Write(data, static_cast<int64_t>(size));
  {
    TGIFImage header;
    if (!header.LoadGifHeaderStream(&stream) || PixelsOfFrames(header) > kDecodedPixels) return 0;
  }
  bool single = false;
  std::unique_ptr<TGIFImage> gif = MakeGifFromStream(single, &stream);
  if (!gif) return 0;
  gif->SetShown(true);
  TBitmap target;
  target.SetSize(48, 40);
  TBitmap tile;
  tile.SetSize(3, 2);
  tile.Canvas()->SetPixels(1, 1, clRed);
  TBitmap tileMask;
  tileMask.SetSize(3, 2);
  const TGifBackdrop backdrops[] = {
      {clWhite}, {clAqua, &tile, nullptr, 7}, {clNavy, &tile, &tileMask, -5}};
  gif->EnableAnimation(true, 0);
  const int steps = std::min(2 * gif->FrameCount() + 2, 40);
  for (int step = 0; step < steps; ++step) {
    gif->StepAt(int64_t{step} * 700);
    const int w = 1 + (step * 7) % 60;
    const int h = 1 + (step * 5) % 50;
    gif->DrawGif(target.Canvas(), backdrops[step % 3], step % 5 - 3, step % 7 - 2, w, h);
  }
  gif->ShowFrame(0);
  gif->ShowFrame(gif->FrameCount() + 1);
  {
    TGIFImage copy(*gif);
    copy.ShowFrame(2);
    copy.DrawGif(target.Canvas(), backdrops[1], 0, 0, 20, 20);
  }
  gif->FirstFrameBitmap();
  gif->FirstFrameMask();
  gif->ComposedFirstFrame();
  if (single) {
    TransparencyKind transparency = LLCorner;
    LoadPictureStream(&stream, transparency);
  }
  return 0;
}
