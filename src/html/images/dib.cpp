/*
 * Copies a bitmap into a bottom-up block of rows with a header and colour table, then draws it or
 * turns it into a bitmap for the display. The constructor runs SetupHeader, AllocBits and
 * FetchBits in that order, as each relies on what the one before has set. Sources of 16 and 32
 * bits are stored as 24, so the reading code meets 1, 4, 8 or 24 bits. Row turns a top-down y into
 * a place in the block for the methods that fill, read and draw it.
 */
#include "html/images/dib.h"

#include <cstring>

#include "html/images/bitmap_pixels.h"
#include "html/images/picture_module.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "platform/palette.h"

int64_t DibRowSize(int64_t width, int bitCount) {
  // Rounds up to whole groups of 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 is 8
  // groups, so 32 bytes for 30 bytes of pixels.
  return ((static_cast<int64_t>(bitCount) * width + 31) / 32) * 4;
}

// Padding at the end of dst is not written. TDib and TDIBWriter allocate their blocks zeroed, so
// it stays 0 there.
void PackDibRow(const uint8_t* line, int bitCount, int width, uint8_t* dst) {
  switch (bitCount) {
    case 1:
      std::memcpy(dst, line, static_cast<size_t>((width + 7) / 8));
      break;
    case 4:
      for (int x = 0; x < width; ++x) {
        const uint8_t v = static_cast<uint8_t>(line[x] & 15);
        // The even pixel sets the high half and clears the low one, so the odd pixel can be or-ed
        // in: 3 then 10 give 0x3A. The pixels must therefore go left to right.
        dst[x / 2] = static_cast<uint8_t>(x % 2 == 0 ? (v << 4) : (dst[x / 2] | v));
      }
      break;
    case 8:
      std::memcpy(dst, line, static_cast<size_t>(width));
      break;
    default:
      std::memcpy(dst, line, static_cast<size_t>(3 * width));
      break;
  }
}

namespace {

// The device format and any other not named count as 32 bits, which SetupHeader lowers to 24.
int BitsOfFormat(TPixelFormat format) {
  switch (format) {
    case pf1bit:
      return 1;
    case pf4bit:
      return 4;
    case pf8bit:
      return 8;
    case pf15bit:
    case pf16bit:
      return 16;
    case pf24bit:
      return 24;
    default:
      return 32;
  }
}

}  // namespace

TDib::TDib(const TBitmap& bitmap) {
  SetupHeader(bitmap);
  try {
    // A size of 0 with rows present is worked out again in 64 bits, so that AllocBits judges the
    // true figure: 10000 by 10000 pixels at 24 bits need 300000000 bytes, over the limit of
    // 268435456.
    AllocBits(static_cast<int64_t>(Header.biSizeImage) == 0 && Header.biHeight != 0
                  ? DibRowSize(Header.biWidth, Header.biBitCount) * Header.biHeight
                  : static_cast<int64_t>(Header.biSizeImage));
    FetchBits(bitmap);
  } catch (...) {
    FreeBits();
    throw;
  }
}

TDib::~TDib() {
  FreeBits();
}

void TDib::SetupHeader(const TBitmap& bitmap) {
  const int bits = BitsOfFormat(bitmap.PixelFormat());
  Header = TBitmapInfoHeader{};
  Header.biWidth = bitmap.Width();
  Header.biHeight = bitmap.Height();
  Header.biBitCount = static_cast<uint16_t>(bits == 16 || bits == 32 ? 24 : bits);
  ColorTable.clear();
  HeaderSize = 40;
  if (Header.biBitCount <= 8) {
    ColorTable.assign(size_t{1} << Header.biBitCount, clBlack);
    // Four bytes per table entry: 8 bits give 40 + 4 * 256 = 1064.
    HeaderSize += 4 * static_cast<int32_t>(ColorTable.size());
  }
  rowSize_ = DibRowSize(Header.biWidth, Header.biBitCount);
  // The image size is left 0 when it would not fit the header; AllocBits refuses it then.
  const int64_t image = rowSize_ * static_cast<int64_t>(Header.biHeight);
  Header.biSizeImage = image > 0 && image <= kMaxDibBytes ? static_cast<uint32_t>(image) : 0;
}

void TDib::AllocBits(int64_t size) {
  // An empty bitmap is refused here too, since its size comes to 0.
  if (size <= 0 || size > kMaxDibBytes) {
    throw EOutOfMemory();
  }
  Bits.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]());
  if (!Bits) {
    throw EOutOfMemory();
  }
  BitsSize = static_cast<int32_t>(size);
}

void TDib::FreeBits() {
  Bits.reset();
  BitsSize = 0;
  HeaderSize = 0;
  // The drawing copy goes with the rows, or StretchPart would still show the old ones after a new
  // fill. Header and ColorTable keep their values.
  drawable_.reset();
}

// Does no range check, so y must be from 0 to biHeight - 1. With 5 rows, row 0 starts at 4 *
// rowSize_.
const uint8_t* TDib::Row(int y) const {
  // Rows are stored bottom-up.
  return Bits.get() + rowSize_ * (Header.biHeight - 1 - y);
}

void TDib::FetchBits(const TBitmap& bitmap) {
  const int width = Header.biWidth;
  const int height = Header.biHeight;
  // The steps are public, so the block may be absent or sized for another header; filling it then
  // would write past its end.
  if (!Bits || width <= 0 || height <= 0 || rowSize_ * height > BitsSize) {
    throw EOutOfMemory();
  }
  const int bitCount = Header.biBitCount;
  if (bitCount <= 8) {
    std::vector<TColor> colors = bitmap.PaletteColors();
    if (bitCount == 1 && colors.size() < 2) {
      colors = {clBlack, clWhite};
    }
    // Surplus palette colours are ignored, and entries the palette lacks stay black from
    // SetupHeader. The mask keeps the three colour bytes only.
    for (size_t i = 0; i < ColorTable.size() && i < colors.size(); ++i) {
      ColorTable[i] = colors[i] & 0xFFFFFF;
    }
    for (int y = 0; y < height; ++y) {
      const uint8_t* src = bitmap.ScanLine(y);
      uint8_t* dst = const_cast<uint8_t*>(Row(y));
      if (src == nullptr) {
        throw EOutOfMemory();
      }
      PackDibRow(src, bitCount, width, dst);
    }
    return;
  }
  // The reader hides the source format, so 16-, 24- and 32-bit bitmaps share this loop. Pixels are
  // stored blue first.
  TPixelReader reader(bitmap);
  std::vector<TColor> row;
  for (int y = 0; y < height; ++y) {
    reader.ReadRow(y, row);
    uint8_t* dst = const_cast<uint8_t*>(Row(y));
    for (int x = 0; x < width; ++x) {
      const TColor c = row[static_cast<size_t>(x)];
      dst[3 * x] = GetBValue(c);
      dst[3 * x + 1] = GetGValue(c);
      dst[3 * x + 2] = GetRValue(c);
    }
  }
}

// SetupHeader gives ColorTable an entry for each value the bits can hold, so the index needs no
// check: a 4-bit pixel is at most 15 and the table has 16 entries.
TColor TDib::PixelColor(int x, int y) const {
  if (!Bits || x < 0 || y < 0 || x >= Header.biWidth || y >= Header.biHeight) {
    return clBlack;
  }
  const uint8_t* row = Row(y);
  switch (Header.biBitCount) {
    case 1:
      return ColorTable[(row[x / 8] >> (7 - x % 8)) & 1];
    case 4:
      return ColorTable[x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15];
    case 8:
      return ColorTable[row[x]];
    default:
      return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
  }
}

std::unique_ptr<TBitmap> TDib::CreateDdb() const {
  const int width = Header.biWidth;
  const int height = Header.biHeight;
  auto bitmap = std::make_unique<TBitmap>();
  if (!Bits || width <= 0 || height <= 0) {
    // Without rows the caller gets an empty bitmap, not null.
    return bitmap;
  }
  const TLogPalette* palette = DisplayPalette();
  if (DisplayBitsPerPixel() <= 8) {
    // A palette display holds palette indices only.
    const TLogPalette& colors = palette != nullptr ? *palette : platform::DefaultPalette();
    bitmap->SetPixelFormat(pf8bit);
    bitmap->SetPaletteColors(colors.Colors());
    bitmap->SetSize(width, height);
    std::vector<uint8_t> tableIndex;
    if (Header.biBitCount <= 8) {
      for (TColor c : ColorTable) {
        // The nearest colour is searched once per table entry, so each pixel of an 8-bit row costs
        // one table read.
        tableIndex.push_back(static_cast<uint8_t>(colors.NearestIndex(c)));
      }
    }
    for (int y = 0; y < height; ++y) {
      uint8_t* dst = bitmap->ScanLine(y);
      const uint8_t* src = Row(y);
      for (int x = 0; x < width; ++x) {
        if (Header.biBitCount == 8) {
          dst[x] = tableIndex[src[x]];
        } else if (Header.biBitCount == 24) {
          dst[x] = static_cast<uint8_t>(
              colors.NearestIndex(RGB(src[3 * x + 2], src[3 * x + 1], src[3 * x])));
        } else {
          dst[x] = static_cast<uint8_t>(colors.NearestIndex(PixelColor(x, y)));
        }
      }
    }
    return bitmap;
  }
  // A row in the device format takes four bytes per pixel: blue, green, red and a 0.
  bitmap->SetPixelFormat(pfDevice);
  bitmap->SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    uint8_t* dst = bitmap->ScanLine(y);
    const uint8_t* src = Row(y);
    for (int x = 0; x < width; ++x) {
      TColor c;
      if (Header.biBitCount == 24) {
        c = RGB(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
      } else {
        c = PixelColor(x, y);
      }
      dst[4 * x] = GetBValue(c);
      dst[4 * x + 1] = GetGValue(c);
      dst[4 * x + 2] = GetRValue(c);
      dst[4 * x + 3] = 0;
    }
  }
  return bitmap;
}

void TDib::StretchTo(TCanvas* dc, int x, int y, int width, int height, uint32_t rop) {
  StretchPart(dc, x, y, width, height, 0, 0, Header.biWidth, Header.biHeight, rop);
}

void TDib::StretchPart(TCanvas* dc, int x, int y, int width, int height, int sx, int sy, int sw,
                       int sh, uint32_t rop) {
  // Negative sizes draw nothing; they do not mirror the picture.
  if (dc == nullptr || !Bits || width <= 0 || height <= 0 || sw <= 0 || sh <= 0) {
    return;
  }
  // The copy is built at the first draw and kept until FreeBits, so later changes to Bits or
  // ColorTable do not show in it.
  if (!drawable_) {
    // Drawn as the colours it holds, not as the display would show them.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(Header.biWidth, Header.biHeight);
    for (int row = 0; row < Header.biHeight; ++row) {
      uint8_t* dst = bitmap->ScanLine(row);
      if (Header.biBitCount == 24) {
        // Both rows are blue, green, red, so the pixels are copied whole, without the padding.
        std::memcpy(dst, Row(row), static_cast<size_t>(3 * Header.biWidth));
        continue;
      }
      for (int col = 0; col < Header.biWidth; ++col) {
        const TColor c = PixelColor(col, row);
        dst[3 * col] = GetBValue(c);
        dst[3 * col + 1] = GetGValue(c);
        dst[3 * col + 2] = GetRValue(c);
      }
    }
    drawable_ = std::move(bitmap);
  }
  dc->StretchBlt(x, y, width, height, drawable_->Canvas(), sx, sy, sw, sh, rop);
}
