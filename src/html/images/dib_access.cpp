/*
 * Gives access to a bitmap's rows in a chosen pixel format. The reader serves them from a
 * converted private copy. The writer builds a bottom-up DIB from its target at the first
 * RowPointer call, lets the caller change the rows in memory, and loads them into the target as a
 * BMP stream in WriteBack. The target must outlive the writer, and row pointers end with
 * WriteBack, which frees the block.
 */
#include "html/images/dib_access.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "html/images/dib.h"
#include "html/images/gif_exception.h"
#include "platform/exceptions.h"
#include "platform/memory_stream.h"

int64_t ScanLineBytes(int64_t Width, int Bits, int AlignBits) {
  return BytesPerScanline(Width, Bits, AlignBits);
}

void SwapRedBlue(TPaletteEntry* Entries, int Count) {
  for (int i = 0; i < Count; ++i) {
    TPaletteEntry& e = Entries[i];
    const uint8_t red = e.peRed;
    e.peRed = e.peBlue;  // the byte order of a colour table: blue, green, red, 0
    e.peBlue = red;
    e.peFlags = 0;
  }
}

namespace {

// Bits per pixel of the formats a DIB here may have; 0 for the others.
int DibBitCount(TPixelFormat Format) {
  switch (Format) {
    case pf1bit:
      return 1;
    case pf4bit:
      return 4;
    case pf8bit:
      return 8;
    case pf24bit:
      return 24;
    default:
      return 0;
  }
}

// Writes the low byte first whatever the machine's own order, and moves p on: 40 in 4 bytes
// becomes 28 00 00 00 in hex.
void PutLe(uint8_t*& p, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    *p++ = static_cast<uint8_t>(value >> (8 * i));
  }
}

}  // namespace

TDIB::TDIB(TBitmap* Target, TPixelFormat Format) : Bitmap(Target), PixelFormat(Format) {}

TDIBReader::TDIBReader(const TBitmap& Source, TPixelFormat Format) : TDIB(nullptr, Format) {
  if (DibBitCount(Format) == 0) {
    RaiseGIFError("Invalid pixel format");
  }
  // Reading must not change the caller's picture: the rows come from a converted copy.
  copy_ = std::make_unique<TBitmap>();
  copy_->Assign(&Source);
  copy_->SetPixelFormat(Format);
  // The base was given null because the copy did not exist yet.
  Bitmap = copy_.get();
}

// The pointer leads into the private copy, so it lasts no longer than the reader, and writes
// through it do not reach the source.
uint8_t* TDIBReader::RowPointer(int Row) {
  uint8_t* line = Bitmap->ScanLine(Row);
  if (line == nullptr) {
    throw EInvalidGraphicOperation("Scan line index out of range");
  }
  return line;
}

// Checks nothing yet: a bad target or format is reported by the first RowPointer call.
TDIBWriter::TDIBWriter(TBitmap* Target, TPixelFormat Format) : TDIB(Target, Format) {}

// A destructor must not throw, so a failed write-back is dropped along with the changes. Callers
// that need to know call WriteBack themselves.
TDIBWriter::~TDIBWriter() {
  try {
    WriteBack();
  } catch (...) {
    FreeDIB();
  }
}

void TDIBWriter::FreeDIB() {
  DIBHeader.reset();
  DIBBits.reset();
  HeaderSize = 0;
  BitsSize = 0;
}

void TDIBWriter::BuildDIB() {
  if (Bitmap == nullptr || Bitmap->Empty()) {
    RaiseGIFError("Bitmap image is not valid");
  }
  const int bits = DibBitCount(PixelFormat);
  if (bits == 0) {
    RaiseGIFError("Invalid pixel format");
  }
  width_ = Bitmap->Width();
  height_ = Bitmap->Height();
  rowBytes_ = ScanLineBytes(width_, bits, 32);
  const int64_t imageSize = rowBytes_ * std::abs(int64_t{height_});
  const int tableEntries = bits <= 8 ? 1 << bits : 0;
  if (imageSize <= 0 || imageSize > kMaxDibBytes) {
    throw EOutOfMemory("Failed to allocate memory for GIF DIB");
  }
  DIBBits.reset(new (std::nothrow) uint8_t[static_cast<size_t>(imageSize)]());
  if (!DIBBits) {
    throw EOutOfMemory("Failed to allocate memory for GIF DIB");
  }
  BitsSize = static_cast<int32_t>(imageSize);
  HeaderSize = 40 + 4 * tableEntries;
  // Zeroed because only the first 24 of the 40 header bytes are written below, and a palette
  // shorter than the table leaves its last entries black.
  DIBHeader.reset(new uint8_t[static_cast<size_t>(HeaderSize)]());

  // Rows bottom-up, uncompressed, no resolution and every table entry used.
  uint8_t* p = DIBHeader.get();
  PutLe(p, 40, 4);
  PutLe(p, static_cast<uint32_t>(width_), 4);
  PutLe(p, static_cast<uint32_t>(height_), 4);
  PutLe(p, 1, 2);
  PutLe(p, static_cast<uint32_t>(bits), 2);
  PutLe(p, 0, 4);
  PutLe(p, static_cast<uint32_t>(imageSize), 4);

  // The bitmap's rows in this layout; another format is read through a converted copy, whose
  // palette then is the one the rows stand for.
  const TBitmap* rows = Bitmap;
  std::unique_ptr<TBitmap> converted;
  if (Bitmap->PixelFormat() != PixelFormat) {
    converted = std::make_unique<TBitmap>();
    converted->Assign(Bitmap);
    converted->SetPixelFormat(PixelFormat);
    rows = converted.get();
  }
  if (tableEntries > 0) {
    std::vector<TPaletteEntry> table;
    for (TColor c : rows->PaletteColors()) {
      // Stops at the table's size, or the copy below would run past the header block: 4 bits leave
      // room for 16 entries, 64 bytes.
      if (static_cast<int>(table.size()) == tableEntries) {
        break;
      }
      table.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
    }
    SwapRedBlue(table.data(), static_cast<int>(table.size()));
    std::memcpy(DIBHeader.get() + 40, table.data(), 4 * table.size());
  }
  for (int y = 0; y < height_; ++y) {
    const uint8_t* line = rows->ScanLine(y);
    if (line == nullptr) {
      // Freed before raising, or the next RowPointer call would take the half-filled block for a
      // finished one and the destructor would load it into the target.
      FreeDIB();
      RaiseGIFError("Failed to create DIB from Bitmap");
    }
    PackDibRow(line, bits, width_, DIBBits.get() + (height_ - 1 - y) * rowBytes_);
  }
}

uint8_t* TDIBWriter::RowPointer(int Row) {
  if (!DIBBits) {
    BuildDIB();
  }
  if (!DIBBits) {
    RaiseGIFError("Image has no DIB");
  }
  const int rows = height_ < 0 ? -height_ : height_;
  if (Row < 0 || Row >= rows) {
    throw EInvalidGraphicOperation("Scan line index out of range");
  }
  // Counted from the end for bottom-up rows: of 5 rows, row 0 is stored as number 4.
  const int64_t stored = height_ < 0 ? Row : rows - Row - 1;
  return DIBBits.get() + stored * rowBytes_;
}

void TDIBWriter::WriteBack() {
  // No row was asked for, or the rows are already written back; this makes the destructor's call
  // after an explicit one do nothing.
  if (!DIBBits) {
    return;
  }
  TMemoryStream stream;
  stream.SetSize(14 + int64_t{HeaderSize} + BitsSize);
  uint8_t* p = stream.Memory();
  *p++ = 'B';
  *p++ = 'M';
  PutLe(p, static_cast<uint32_t>(14 + HeaderSize + BitsSize), 4);
  PutLe(p, 0, 4);
  // Where the rows start, after the 14-byte file header, the info header and the table: 14 + 1064
  // = 1078 at 8 bits.
  PutLe(p, static_cast<uint32_t>(14 + HeaderSize), 4);
  std::memcpy(p, DIBHeader.get(), static_cast<size_t>(HeaderSize));
  std::memcpy(p + HeaderSize, DIBBits.get(), static_cast<size_t>(BitsSize));
  // Both blocks are in the stream by now. Freeing them before the load means that a load that
  // raises is not tried again by the destructor.
  FreeDIB();
  stream.SetPosition(0);
  Bitmap->LoadFromStream(&stream);
}
