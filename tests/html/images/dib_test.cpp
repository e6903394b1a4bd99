/*
 * Checks the size arithmetic of device-independent bitmaps, their headers, and the way colours
 * pass from a bitmap into a TDib and back out through CreateDdb.
 */
#include "html/images/dib.h"

#include <gtest/gtest.h>

#include "html/images/bitmap_pixels.h"
#include "platform/bitmap.h"
#include "platform/exceptions.h"

namespace {

// Rows are padded to whole groups of four bytes: five 24-bit pixels take 15 bytes and become 16.
// The row of 2^30 pixels needs 3 * 2^30 bytes, more than a signed 32-bit number holds.
TEST(DibRowSize, RoundsRowsToFourBytesWithoutOverflow) {
  struct RowCase {
    int64_t width;
    int bits;
    int64_t bytes;
  };
  for (const RowCase& c :
       {RowCase{1, 1, 4}, RowCase{33, 1, 8}, RowCase{1, 8, 4}, RowCase{5, 8, 8}, RowCase{3, 24, 12},
        RowCase{5, 24, 16}, RowCase{1LL << 30, 24, 3LL << 30}, RowCase{0, 24, 0}}) {
    EXPECT_EQ(DibRowSize(c.width, c.bits), c.bytes) << c.width << " " << c.bits;
  }
}

// The header size is 40 bytes plus four for each palette colour, so 4 bits give 40 + 16 * 4 = 104.
// Formats stored at 24 bits have no colour table.
TEST(TDib, HeaderFollowsThePixelFormat) {
  struct HeaderCase {
    TPixelFormat format;
    int bitCount;
    int headerSize;
  };
  for (const HeaderCase& c :
       {HeaderCase{pf1bit, 1, 48}, HeaderCase{pf4bit, 4, 104}, HeaderCase{pf8bit, 8, 1064},
        HeaderCase{pf24bit, 24, 40}, HeaderCase{pf32bit, 24, 40}, HeaderCase{pfDevice, 24, 40}}) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(c.format);
    bitmap.SetSize(5, 3);
    TDib dib(bitmap);
    EXPECT_EQ(dib.Header.biBitCount, c.bitCount) << int(c.format);
    EXPECT_EQ(dib.HeaderSize, c.headerSize) << int(c.format);
    EXPECT_EQ(dib.Header.biWidth, 5);
    EXPECT_EQ(dib.Header.biHeight, 3);
    EXPECT_EQ(dib.BitsSize, DibRowSize(5, c.bitCount) * 3);
  }
}

TEST(TDib, KeepsTheColoursAndRefusesWhatCannotBeHad) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(2, 2);
  bitmap.Canvas()->SetPixels(0, 0, clRed);
  bitmap.Canvas()->SetPixels(1, 1, clBlue);
  TDib dib(bitmap);
  EXPECT_EQ(dib.PixelColor(0, 0), clRed);
  EXPECT_EQ(dib.PixelColor(1, 1), clBlue);
  std::unique_ptr<TBitmap> ddb = dib.CreateDdb();
  EXPECT_EQ(TPixelReader(*ddb).Pixel(0, 0), clRed);
  EXPECT_EQ(TPixelReader(*ddb).Pixel(1, 1), clBlue);

  EXPECT_THROW(dib.AllocBits(kMaxDibBytes + 1), EOutOfMemory);
  EXPECT_THROW(dib.AllocBits(-1), EOutOfMemory);
  TBitmap empty;
  // Braces are needed, since parentheses would declare a variable named empty.
  EXPECT_THROW(TDib{empty}, EOutOfMemory);
}

}  // namespace
