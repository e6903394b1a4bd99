// Picture data from pages: kind sniffing, the GIF transparency probe, the BMP size check and
// BMP reading with the dithering of palette displays, and JPEG decoding in both pixel formats.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "html/images/colour_reduction.h"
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
      // Palette displays dither what they load: onto the display palette and onto a palette
      // of up to 16 colours (none at all included) taken from the data's last bytes.
      if (int64_t{bitmap.Width()} * bitmap.Height() <= 1000000) {
        static const std::unique_ptr<TLogPalette> display = BuildDisplayPalette();
        ReduceBitmapColors(bitmap, display.get());
        std::vector<TPaletteEntry> entries;
        for (size_t i = 3; i <= size && entries.size() < data[size - 1] % 17; i += 3) {
          entries.push_back({data[size - i], data[size - i + 1], data[size - i + 2], 0});
        }
        const TLogPalette small(std::move(entries));
        ReduceBitmapColors(bitmap, &small);
      }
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
