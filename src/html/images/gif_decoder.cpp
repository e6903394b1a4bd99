#include "html/images/gif_decoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "html/images/gif_image.h"
#include "html/images/picture_module.h"
#include "platform/bitmap.h"
#include "platform/palette.h"

void RaiseGIFError(const std::string& Message) {
  throw GIFException(Message);
}

std::unique_ptr<TBitmap> MadeGifBitmap(int Width, int Height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pfDevice);
  bitmap->SetSize(Width, Height);
  return bitmap;
}

// ---------------------------------------------------------------- TGifCursor

uint8_t TGifCursor::Peek(size_t Offset) const {
  if (Offset >= Left()) RaiseGIFError(kCorruptGifMessage);
  return data_[pos_ + Offset];
}

uint8_t TGifCursor::Byte() {
  const uint8_t b = Peek();
  ++pos_;
  return b;
}

uint16_t TGifCursor::Word() {
  const uint8_t* p = Take(2);
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

const uint8_t* TGifCursor::Take(size_t Count) {
  if (Count > Left()) RaiseGIFError(kCorruptGifMessage);
  const uint8_t* p = data_ + pos_;
  pos_ += Count;
  return p;
}

void TGifCursor::SkipSubBlocks() {
  for (uint8_t n = Byte(); n != 0; n = Byte()) Skip(n);
}

// ---------------------------------------------------------------- LZW

namespace {

// Codes come least significant bit first, read straight from the data sub-blocks: the size
// byte before each is stepped over as it comes. Eight bytes are loaded at a time while the
// sub-block holds that many; the bits above the count then already hold the next bytes', so
// loading those again changes nothing.
class TCodeReader {
 public:
  // Codes in data sub-blocks.
  TCodeReader(const uint8_t* Data, size_t Size) : data_(Data), size_(Size) {}
  // Codes packed end to end, as one block without a terminator.
  static TCodeReader Packed(const uint8_t* Codes, size_t Size) {
    TCodeReader reader(Codes, Size);
    reader.blockEnd_ = Size;
    reader.ended_ = true;
    return reader;
  }

  // False at the end of the sub-blocks.
  bool Read(int Bits, int& Code) {
    if (count_ < Bits) {
      if (blockEnd_ - pos_ >= 8) {
        uint64_t word;
        std::memcpy(&word, data_ + pos_, 8);
        bits_ |= word << count_;
        const int bytes = (63 - count_) >> 3;
        pos_ += static_cast<size_t>(bytes);
        count_ += bytes * 8;
      } else {
        while (count_ < Bits) {
          if (pos_ == blockEnd_ && !NextBlock()) return false;
          bits_ |= uint64_t{data_[pos_++]} << count_;
          count_ += 8;
        }
      }
    }
    Code = static_cast<int>(bits_ & ((uint64_t{1} << Bits) - 1));
    bits_ >>= Bits;
    count_ -= Bits;
    return true;
  }

  // Moves past the sub-blocks not read and their terminator; the bytes used in all.
  size_t Finish() {
    if (!ended_) {
      pos_ = blockEnd_;
      while (NextBlock()) pos_ = blockEnd_;
    }
    return pos_;
  }

 private:
  // Steps into the next sub-block; false at the terminator. Data that ends first is damaged.
  bool NextBlock() {
    if (ended_) return false;
    if (pos_ >= size_) RaiseGIFError(kCorruptGifMessage);
    const size_t n = data_[pos_++];
    if (n == 0) {
      ended_ = true;
      return false;
    }
    if (n > size_ - pos_) RaiseGIFError(kCorruptGifMessage);
    blockEnd_ = pos_ + n;
    return true;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  size_t blockEnd_ = 0;
  bool ended_ = false;
  uint64_t bits_ = 0;
  int count_ = 0;
};

// Copies Length bytes that lie wholly before To; short strings, the common case, as one
// eight-byte move while the buffer has room for it.
inline void CopyEarlier(uint8_t* Pixels, size_t To, size_t From, size_t Length, size_t Count) {
  if (Length <= 8 && To + 8 <= Count) {
    uint64_t word;
    std::memcpy(&word, Pixels + From, 8);
    std::memcpy(Pixels + To, &word, 8);
  } else {
    std::memcpy(Pixels + To, Pixels + From, Length);
  }
}

template <class Reader>
size_t DecodeCodes(int MinCodeSize, Reader& reader, uint8_t* Pixels, size_t Count) {
  if (MinCodeSize < 0 || MinCodeSize > 11) RaiseGIFError(kCorruptGifMessage);
  const int clearCode = 1 << MinCodeSize;
  const int endCode = clearCode + 1;
  // Every string of the table is a run of pixels already written, so an entry is where that
  // run starts and how long it is; no string is ever unstacked.
  uint32_t start[kMaxLzwCodes];
  uint16_t length[kMaxLzwCodes];
  int codeSize = MinCodeSize + 1;
  int nextCode = clearCode + 2;
  bool afterClear = true;
  size_t prevStart = 0;
  size_t prevLength = 0;
  size_t out = 0;
  int code = 0;
  while (out < Count && reader.Read(codeSize, code)) {
    if (code == clearCode) {
      codeSize = MinCodeSize + 1;
      nextCode = clearCode + 2;
      afterClear = true;
      continue;
    }
    if (code == endCode) break;
    const size_t here = out;
    const size_t room = Count - out;
    if (afterClear) {
      // Nothing is in the table yet: only a pixel value can come.
      if (code > clearCode) RaiseGIFError(kCorruptGifMessage);
      Pixels[out++] = static_cast<uint8_t>(code);
      afterClear = false;
      prevStart = here;
      prevLength = 1;
      continue;
    }
    size_t n;
    if (code < clearCode) {
      n = 1;
      Pixels[out++] = static_cast<uint8_t>(code);
    } else if (code < nextCode) {
      n = length[code];
      CopyEarlier(Pixels, out, start[code], std::min(n, room), Count);
      out += std::min(n, room);
    } else {
      // A string not in the table yet (or a code past it): the previous string followed by
      // its own first pixel.
      n = prevLength + 1;
      const size_t copied = std::min(prevLength, room);
      CopyEarlier(Pixels, out, prevStart, copied, Count);
      out += copied;
      if (out < Count) Pixels[out++] = Pixels[prevStart];
    }
    // The new entry, the previous string and this one's first pixel, is the run that starts
    // where the previous string does.
    if (nextCode < kMaxLzwCodes) {
      start[nextCode] = static_cast<uint32_t>(prevStart);
      length[nextCode] = static_cast<uint16_t>(prevLength + 1);
      ++nextCode;
      if (nextCode >= (1 << codeSize) && codeSize < 12) ++codeSize;
    }
    prevStart = here;
    prevLength = n;
  }
  return out;
}

}  // namespace

size_t DecodeLzwCodes(int MinCodeSize, const uint8_t* Codes, size_t CodeBytes, uint8_t* Pixels,
                      size_t Count) {
  TCodeReader reader = TCodeReader::Packed(Codes, CodeBytes);
  return DecodeCodes(MinCodeSize, reader, Pixels, Count);
}

int GifFrameRow(int DecodedRow, int Height, bool Interlaced) {
  if (!Interlaced) return DecodedRow;
  // Rows in the passes: (Height + 7) / 8 from row 0, (Height + 3) / 8 from 4, (Height + 1) / 4
  // from 2 and Height / 2 from 1; a pass whose first row is past the frame has none.
  const int pass1 = (Height + 7) / 8;
  const int pass2 = (Height + 3) / 8;
  const int pass3 = (Height + 1) / 4;
  int n = DecodedRow;
  if (n < pass1) return 8 * n;
  n -= pass1;
  if (n < pass2) return 4 + 8 * n;
  n -= pass2;
  if (n < pass3) return 2 + 4 * n;
  n -= pass3;
  return 1 + 2 * n;
}

// ---------------------------------------------------------------- TgfFrame

TgfFrame::TgfFrame(TGIFImage* AOwner) : Image(std::make_unique<TBitmap>()), Owner(AOwner) {}

TgfFrame::TgfFrame(const TgfFrame& Source, TGIFImage* AOwner)
    : Left(Source.Left),
      Top(Source.Top),
      Width(Source.Width),
      Height(Source.Height),
      ColorBits(Source.ColorBits),
      Delay(Source.Delay),
      Disposal(Source.Disposal),
      HasLocalColorTable(Source.HasLocalColorTable),
      Interlaced(Source.Interlaced),
      Transparent(Source.Transparent),
      TransparentIndex(Source.TransparentIndex),
      TransparentColor(Source.TransparentColor),
      Owner(AOwner),
      Dither(Source.Dither),
      localColorTable_(Source.localColorTable_) {
  auto copy = [](const std::unique_ptr<TBitmap>& From) -> std::unique_ptr<TBitmap> {
    if (!From) return nullptr;
    auto b = std::make_unique<TBitmap>();
    b->Assign(From.get());
    return b;
  };
  Image = copy(Source.Image);
  if (!Image) Image = std::make_unique<TBitmap>();
  Mask = copy(Source.Mask);
  SavedImage = copy(Source.SavedImage);
  SavedMask = copy(Source.SavedMask);
}

TgfFrame::~TgfFrame() = default;

const TGifColorTable& TgfFrame::ColorTable() const {
  return HasLocalColorTable || Owner == nullptr ? localColorTable_ : Owner->GlobalColorTable;
}

size_t TgfFrame::BitmapPixels(size_t Width, size_t Height, const TGifControl& Control) {
  size_t bitmaps = 1;
  if (Control.Packed & 1) ++bitmaps;
  if (((Control.Packed >> 2) & 7) == gdRestorePrevious) bitmaps += 2;
  return Width * Height * bitmaps;
}

bool TgfFrame::ReadFrame(TGifCursor& Data, const TGifControl& Control, bool HeaderOnly) {
  if (Data.Byte() != ',') RaiseGIFError(kCorruptGifMessage);
  Left = Data.Word();
  Top = Data.Word();
  Width = Data.Word();
  Height = Data.Word();
  const uint8_t packed = Data.Byte();
  if (size_t(Width) * size_t(Height) > kMaxGifPixels) RaiseGIFError(kCorruptGifMessage);
  if (packed & 0x80) {
    HasLocalColorTable = true;
    ColorBits = (packed & 7) + 1;
    const size_t entries = size_t{1} << ColorBits;
    const uint8_t* table = Data.Take(3 * entries);
    if (!HeaderOnly) {
      for (size_t i = 0; i < entries; ++i)
        localColorTable_[i] = TGifRgb{table[3 * i], table[3 * i + 1], table[3 * i + 2]};
    }
  }
  Interlaced = (packed & 0x40) != 0;
  const int disposal = (Control.Packed >> 2) & 7;
  Disposal = disposal <= gdRestorePrevious ? TGifDisposal(disposal) : gdRestoreBackground;
  Delay = Control.Delay * 10;
  Transparent = (Control.Packed & 1) != 0;
  TransparentIndex = Control.TransparentIndex;
  TransparentColor = ColorTable()[TransparentIndex];
  if (HeaderOnly) {
    // The code size is checked in both passes, so that both accept the same files.
    if (Data.Byte() > 11) RaiseGIFError(kCorruptGifMessage);
    Data.SkipSubBlocks();
    return true;
  }
  if (Disposal == gdRestorePrevious) {
    SavedImage = MadeGifBitmap(Width, Height);
    SavedMask = MadeGifBitmap(Width, Height);
  }
  const size_t count = size_t(Width) * size_t(Height);
  // Zeroed: pixels the codes do not reach stay 0, and runs of eight are copied whole.
  std::unique_ptr<uint8_t[]> pixels(new uint8_t[std::max<size_t>(count, 1)]());
  DecodeLZW(Data, pixels.get());
  MakeFrameBitmaps(pixels.get());
  return true;
}

void TgfFrame::DecodeLZW(TGifCursor& Data, uint8_t* Pixels) {
  const int minCodeSize = Data.Byte();
  TCodeReader reader(Data.Here(), Data.Left());
  DecodeCodes(minCodeSize, reader, Pixels, size_t(Width) * size_t(Height));
  Data.Skip(reader.Finish());
}

// The colours the frame's pixel values stand for, as the display shows them: on a palette
// display each is the nearest display colour, so that frames need no conversion when drawn.
// Pixels are 32-bit device values.
static void MapToSharedPalette(const TGifColorTable& Table, uint32_t (&Colors)[256]) {
  const TLogPalette* palette = DisplayPalette();
  std::vector<TColor> shared;
  if (palette != nullptr) shared = palette->Colors();
  for (int i = 0; i < 256; ++i) {
    TColor c = ColorOf(Table[i]);
    if (palette != nullptr) c = shared[size_t(palette->NearestIndex(c))];
    Colors[i] =
        0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
  }
}

void TgfFrame::MakeFrameBitmaps(const uint8_t* Pixels) {
  // The dither flag asks for error diffusion onto the display palette; until pictures are
  // dithered, frames are mapped to the nearest display colours as other pictures are.
  uint32_t colors[256];
  MapToSharedPalette(ColorTable(), colors);
  constexpr uint32_t black = 0xFF000000u;
  constexpr uint32_t white = 0xFFFFFFFFu;
  if (Transparent) colors[TransparentIndex] = black;
  Image = MadeGifBitmap(Width, Height);
  if (Transparent) Mask = MadeGifBitmap(Width, Height);
  const size_t width = size_t(Width);
  for (int row = 0; row < Height; ++row) {
    const int y = GifFrameRow(row, Height, Interlaced);
    const uint8_t* in = Pixels + size_t(row) * width;
    auto* line = reinterpret_cast<uint32_t*>(Image->ScanLine(y));
    for (size_t x = 0; x < width; ++x) line[x] = colors[in[x]];
    if (Transparent) {
      auto* mask = reinterpret_cast<uint32_t*>(Mask->ScanLine(y));
      for (size_t x = 0; x < width; ++x) mask[x] = in[x] == TransparentIndex ? white : black;
    }
  }
}
