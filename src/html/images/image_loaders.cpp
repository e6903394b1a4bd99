#include "html/images/image_loaders.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "html/images/bitmap_pixels.h"
#include "html/images/dib.h"
#include "html/images/display_palette.h"
#include "html/images/gif_image.h"
#include "html/images/jpeg_mod.h"
#include "html/images/picture_limits.h"
#include "html/images/picture_module.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/memory_stream.h"

namespace {

uint32_t ReadLe(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    v = (v << 8) | p[i];
  }
  return v;
}

// Decodes JPEG data as the display wants it: onto the display palette on palette displays.
std::unique_ptr<TBitmap> DecodeJpeg(std::string bytes) {
  TJpegMod jpeg;
  if (!jpeg.LoadFromBytes(std::move(bytes))) {
    return nullptr;
  }
  if (DisplayBitsPerPixel() <= 8) {
    jpeg.PixelFormat = jf8Bit;
    if (!jpeg.Grayscale()) {
      jpeg.Palette = CopyPaletteHandle(DisplayPalette());
    }
  } else {
    jpeg.PixelFormat = jf24Bit;
  }
  return jpeg.DecodeBitmap();
}

std::unique_ptr<TBitmap> ReadBmp(const uint8_t* data, size_t size) {
  if (!BmpSizeAcceptable(data, size)) {
    return nullptr;
  }
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromMemory(data, size);
  if (bitmap->Empty()) {
    return nullptr;
  }
  return bitmap;
}

// A GIF shows its first frame over its transparent colour. A single frame was already fitted
// to the display by the decoder; the first frame of an animated GIF is adapted as any bitmap.
// A GIF the decoder refuses counts as unknown.
std::unique_ptr<TBitmap> DecodeGifFirstFrame(std::string bytes, bool& adapt) {
  TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  bytes = std::string();
  bool singleFrame = true;
  std::unique_ptr<TGIFImage> gif = MakeGifFromStream(singleFrame, &stream);
  TBitmap* first = gif ? gif->ComposedFirstFrame() : nullptr;
  if (first == nullptr || first->Empty()) {
    return nullptr;
  }
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Assign(first);
  if (singleFrame) {
    adapt = false;
  }
  return bitmap;
}

// The bitmap of picture data; adapt is cleared for pictures the decoder already fitted to the
// display.
std::unique_ptr<TBitmap> DecodePicture(std::string bytes, bool& adapt) {
  switch (SniffImageKind(bytes)) {
    case ikBmp:
      return ReadBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    case ikJpeg:
      return DecodeJpeg(std::move(bytes));
    case ikGif:
    case ikGif89:
      return DecodeGifFirstFrame(std::move(bytes), adapt);
    default:
      return nullptr;
  }
}

// A device bitmap made through the display palette; the given bitmap is used up.
std::unique_ptr<TBitmap> RebuildThroughDisplayPalette(std::unique_ptr<TBitmap> bitmap) {
  TDib dib(*bitmap);
  bitmap.reset();
  std::unique_ptr<TBitmap> result = dib.CreateDdb();
  if (result->Palette() == 0) {
    if (auto copy = CopyPaletteHandle(DisplayPalette())) {
      result->SetPaletteColors(copy->Colors());
    }
  }
  return result;
}

std::unique_ptr<TBitmap> LoadFile(const std::string& fileName, bool& adapt) {
  std::string bytes;
  if (!platform::ReadFileBytes(fileName, kMaxPictureFileBytes, bytes)) {
    return nullptr;
  }
  return DecodePicture(std::move(bytes), adapt);
}

}  // namespace

bool BmpSizeAcceptable(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 26) {
    return false;
  }
  const uint32_t infoSize = ReadLe(data + 14, 4);
  int64_t width = 0;
  int64_t height = 0;
  uint32_t bitCount = 0;
  uint32_t compression = 0;
  if (infoSize == 12) {
    width = static_cast<int16_t>(ReadLe(data + 18, 2));
    height = static_cast<int16_t>(ReadLe(data + 20, 2));
    bitCount = ReadLe(data + 24, 2);
  } else if (infoSize >= 40 && size >= 34) {
    width = static_cast<int32_t>(ReadLe(data + 18, 4));
    height = static_cast<int32_t>(ReadLe(data + 22, 4));
    bitCount = ReadLe(data + 28, 2);
    compression = ReadLe(data + 30, 4);
  } else {
    return false;
  }
  // A negative height marks rows stored top-down.
  height = height < 0 ? -height : height;
  if (!PictureSizeAllowed(width, height) || bitCount == 0 || bitCount > 32) {
    return false;
  }
  // The pixels must be in the file: a short file claiming millions of them is no picture.
  const uint64_t headers = 14ULL + infoSize;
  const uint64_t stated = ReadLe(data + 10, 4);
  const uint64_t start = stated >= headers ? stated : headers;
  const uint64_t pixelBytes = size > start ? size - start : 0;
  constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
  if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields) {
    // Every row, bar the padding of the last one.
    const uint64_t bits = static_cast<uint64_t>(width) * bitCount;
    const uint64_t rowBytes = (bits + 31) / 32 * 4;
    const uint64_t lastRow = (bits + 7) / 8;
    return (static_cast<uint64_t>(height) - 1) * rowBytes + lastRow <= pixelBytes;
  }
  if (compression == kRle8 || compression == kRle4) {
    // Two bytes describe at most 255 pixels. (Runs may also skip pixels and leave them
    // undefined; a picture that is almost all such gaps is not worth a bitmap.)
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    return (pixels + 254) / 255 * 2 <= pixelBytes;
  }
  return true;
}

std::unique_ptr<TBitmap> LoadBitmapFile(const std::string& fileName, bool adapt) {
  try {
    std::unique_ptr<TBitmap> bitmap = LoadFile(fileName, adapt);
    if (bitmap && adapt) {
      return AdaptBitmapToDisplay(std::move(bitmap));
    }
    return bitmap;
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::unique_ptr<TBitmap> AdaptBitmapToDisplay(std::unique_ptr<TBitmap> bitmap) {
  if (!bitmap) {
    return nullptr;
  }
  try {
    if (bitmap->Empty()) {
      return nullptr;
    }
    if (DisplayBitsPerPixel() <= 8) {
      // Device-independent pictures are mapped to the nearest palette colours, as device
      // bitmaps are.
      return RebuildThroughDisplayPalette(std::move(bitmap));
    }
    switch (bitmap->PixelFormat()) {
      case pf15bit:
      case pf16bit:
      case pf24bit:
      case pf32bit:
      case pfCustom:
      // The device format of a true-colour display: rebuilding would copy it unchanged.
      case pfDevice:
        return bitmap;
      default:
        return RebuildThroughDisplayPalette(std::move(bitmap));
    }
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::unique_ptr<TBitmap> MakeMaskBitmap(const TBitmap* bitmap, bool useGivenColor, TColor color) {
  if (bitmap == nullptr || bitmap->Width() <= 0 || bitmap->Height() <= 0) {
    return nullptr;
  }
  try {
    TPixelReader reader(*bitmap);
    if (!useGivenColor) {
      color = reader.Pixel(0, reader.Height() - 1);
    }
    color &= 0xFFFFFF;
    // Palette-relative: on a palette picture the colour stands for its nearest entry.
    std::vector<TColor> palette;
    const TPixelFormat format = bitmap->PixelFormat();
    if (format == pf1bit || format == pf4bit || format == pf8bit) {
      palette = bitmap->PaletteColors();
      if (!palette.empty()) {
        std::vector<TPaletteEntry> entries;
        for (TColor c : palette) {
          entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
        }
        const TLogPalette logPalette(std::move(entries));
        color = palette[static_cast<size_t>(logPalette.NearestIndex(color))] & 0xFFFFFF;
      }
    }
    auto mask = std::make_unique<TBitmap>();
    mask->SetPixelFormat(pf1bit);
    mask->SetSize(reader.Width(), reader.Height());
    std::vector<TColor> row;
    for (int y = 0; y < reader.Height(); ++y) {
      reader.ReadRow(y, row);
      uint8_t* line = mask->ScanLine(y);
      std::memset(line, 0, static_cast<size_t>(mask->ScanLineBytes()));
      for (size_t x = 0; x < row.size(); ++x) {
        if (row[x] == color) {
          line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
      }
    }
    return mask;
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::unique_ptr<TBitmap> LoadImageAndMask(const std::string& fileName,
                                          TransparencyKind& transparency,
                                          std::unique_ptr<TBitmap>& mask) {
  try {
    if (!FileExists(platform::ResolvePath(fileName))) {
      return nullptr;
    }
    std::string ext = ExtractFileExt(fileName);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    ext = ext.substr(0, 10);
    TColor gifColor = clBlack;
    if (ext == ".gif" && GifTransparentColor(fileName, gifColor)) {
      transparency = TrGif;
    }
    mask.reset();
    if (transparency == NotTransp) {
      return LoadBitmapFile(fileName, true);
    }
    bool adapt = true;
    std::unique_ptr<TBitmap> bitmap = LoadFile(fileName, adapt);
    if (!bitmap) {
      return nullptr;
    }
    if (transparency == LLCorner) {
      mask = MakeMaskBitmap(bitmap.get(), false, 0);
    } else if (transparency == TrGif) {
      mask = MakeMaskBitmap(bitmap.get(), true, gifColor);
    }
    if (!mask) {
      return nullptr;
    }
    // The mask came from the picture as decoded; the picture itself goes to the display.
    return adapt ? AdaptBitmapToDisplay(std::move(bitmap)) : std::move(bitmap);
  } catch (const std::exception&) {
    mask.reset();
    return nullptr;
  }
}

std::unique_ptr<TBitmap> LoadStreamImageAndMask(TMemoryStream* stream,
                                                TransparencyKind& transparency,
                                                std::unique_ptr<TBitmap>& mask) {
  mask.reset();
  if (stream == nullptr || stream->Memory() == nullptr || stream->Size() < 20) {
    return nullptr;
  }
  try {
    stream->SetPosition(0);
    const auto* data = stream->Memory();
    const size_t size = static_cast<size_t>(stream->Size());
    std::unique_ptr<TBitmap> bitmap;
    switch (SniffImageKind(data, size)) {
      case ikJpeg:
        // A JPEG never has a lower-left mask.
        transparency = NotTransp;
        bitmap = DecodeJpeg(std::string(reinterpret_cast<const char*>(data), size));
        break;
      case ikBmp:
        bitmap = ReadBmp(data, size);
        break;
      default:
        return nullptr;
    }
    if (!bitmap) {
      return nullptr;
    }
    if (transparency == LLCorner) {
      mask = MakeMaskBitmap(bitmap.get(), false, 0);
    }
    return AdaptBitmapToDisplay(std::move(bitmap));
  } catch (const std::exception&) {
    mask.reset();
    return nullptr;
  }
}
