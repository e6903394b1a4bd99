// Picture data from pages: kind sniffing, the GIF transparency probe, the BMP size check and
// BMP reading, and JPEG decoding in both pixel formats.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "html/images/display_palette.h"
#include "html/images/image_kind.h"
#include "html/images/image_loaders.h"
#include "html/images/jpeg_mod.h"
#include "platform/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SniffImageKind(data, size);
  TColor color = 0;
  GifTransparentColorOfBytes(data, size, color);
  if (BmpSizeAcceptable(data, size) && size >= 2 && data[0] == 'B' && data[1] == 'M') {
    try {
      TBitmap bitmap;
      bitmap.LoadFromMemory(data, size);
      MakeMaskBitmap(&bitmap, false, 0);
    } catch (...) {
    }
  }
  TJpegMod jpeg;
  // The decoder refuses sizes beyond the picture cap or the data by itself.
  if (jpeg.LoadFromMemory(data, size)) {
    jpeg.DecodeBitmap();
    jpeg.PixelFormat = jf8Bit;
    jpeg.Palette = BuildDisplayPalette();
    jpeg.DecodeBitmap();
  }
  return 0;
}
