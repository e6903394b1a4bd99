#pragma once
// Small pictures made in the tests: BMP files written byte by byte and JPEG files encoded with
// libjpeg.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../../scratch_folder.h"
#include "platform/types.h"

namespace fixtures {

using PixelFn = std::function<TColor(int x, int y)>;

// A 24-bit BMP, rows bottom-up (or top-down, with a negative height), padded to 4 bytes.
std::string Bmp24(int width, int height, const PixelFn& pixel, bool topDown = false);
// An 8-bit BMP with the given colour table; index(x, y) picks the entry.
std::string Bmp8(int width, int height, const std::vector<TColor>& table,
                 const std::function<uint8_t(int x, int y)>& index);
// A BMP whose header claims the size but holds no pixels.
std::string BmpHeaderOnly(int32_t width, int32_t height);
// BMP headers claiming a size, depth and compression (1 is 8-bit run lengths), then Body as
// the pixel data.
std::string BmpClaiming(int32_t width, int32_t height, int bitCount, uint32_t compression,
                        const std::string& body);
// A JFIF file (it starts FF D8 FF E0).
std::string Jpeg(int width, int height, const PixelFn& pixel, bool grayscale = false,
                 int quality = 90);
// A GIF 89a header with a global colour table and a graphic control extension.
std::string GifWithTransparency(int tableBits, uint8_t transparentIndex, bool transparentFlag,
                                bool applicationExtensionFirst);

// A folder of its own under the system's temporary folder, removed at the end.
using TempDir = ScratchFolder;

}  // namespace fixtures
