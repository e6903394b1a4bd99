#pragma once
// Row access to a bitmap in a chosen device-independent layout, for colour reduction.
// TDIBReader reads the rows of a copy in that layout, so the caller's bitmap is left as it
// was; TDIBWriter gathers rows to be written and hands them to the bitmap in one load.
// (TDib of dib.h is the device-independent copy used for drawing and printing.)

#include <cstdint>
#include <memory>

#include "platform/bitmap.h"
#include "platform/palette.h"
#include "platform/types.h"

// Bytes of one row of width pixels at bits per pixel, the row padded to alignBits bits.
int64_t ScanLineBytes(int64_t Width, int Bits, int AlignBits);

// Turns palette entries (red, green, blue, flags) into colour-table entries (blue, green,
// red, 0) in place.
void SwapRedBlue(TPaletteEntry* Entries, int Count);

class TDIB : public TObject {
 public:
  TDIB(TBitmap* Bitmap, TPixelFormat PixelFormat);
  // The first byte of row Row (0 is the top row) in the layout of the pixel format.
  virtual uint8_t* RowPointer(int Row) = 0;

 protected:
  TBitmap* Bitmap;  // not owned
  TPixelFormat PixelFormat;
};

class TDIBReader : public TDIB {
 public:
  // Accepts pf1bit, pf4bit, pf8bit and pf24bit (24-bit rows are blue, green, red).
  TDIBReader(const TBitmap& Source, TPixelFormat PixelFormat);
  uint8_t* RowPointer(int Row) override;

 private:
  std::unique_ptr<TBitmap> copy_;
};

class TDIBWriter : public TDIB {
 public:
  TDIBWriter(TBitmap* Bitmap, TPixelFormat PixelFormat);
  // Writes back what WriteBack has not; a failure then is lost, so callers that care call
  // WriteBack themselves.
  ~TDIBWriter() override;
  TDIBWriter(const TDIBWriter&) = delete;
  TDIBWriter& operator=(const TDIBWriter&) = delete;

  // Builds the DIB from the bitmap on first use. Rows of a palette format keep the bitmap's
  // palette as their colour table.
  uint8_t* RowPointer(int Row) override;
  // Loads the bitmap from the DIB as a BMP file and frees the DIB; nothing when none was made.
  void WriteBack();

 private:
  void BuildDIB();
  void FreeDIB();

  std::unique_ptr<uint8_t[]> DIBHeader;  // information header and colour table
  std::unique_ptr<uint8_t[]> DIBBits;
  int32_t HeaderSize = 0;
  int32_t BitsSize = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;  // negative for rows stored top-down
  int64_t rowBytes_ = 0;
};
