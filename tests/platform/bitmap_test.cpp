/*
 * Exercises TBitmap through its public calls: size limits, row layout, resizing, copying,
 * palettes, transparency and loading from memory, files and streams. Several tests write on one
 * side and read on the other, painting through Canvas() and then looking at the bytes from
 * ScanLine(), or the reverse, so the two views of the same pixels must agree. BmpHeader supplies
 * the first 54 bytes of hand-made BMP data, and a test that needs pixels appends the rows itself.
 * The tests share no state, so their order does not matter.
 */
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/memory_stream.h"
#include "scratch_folder.h"

namespace {

// A minimal BMP file header and info header for a 24-bit picture of w x h (bottom-up).
std::string BmpHeader(int32_t w, int32_t h, uint16_t bits = 24) {
  std::string b(54, '\0');
  // Copies bytes in the host's order, so the header comes out right on a little-endian machine
  // only; memcpy also allows for fields at unaligned offsets.
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  b[0] = 'B';
  b[1] = 'M';
  // Rounds the row up to whole 32-bit units: 2 pixels of 24 bits are 48 bits, which gives 2 units
  // or 8 bytes. The 64-bit product keeps a huge width from overflowing.
  uint32_t row = uint32_t(((int64_t(w) * bits + 31) / 32) * 4);
  uint32_t image = uint32_t(row * uint64_t(h < 0 ? -h : h));
  put32(2, 54 + image);
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  put16(26, 1);
  put16(28, bits);
  put32(34, image);
  return b;
}

}  // namespace

// The limit is on the product of the sides, not on either one: 65536 x 1025 is a single row more
// than the 67108864 pixels that 8192 x 8192 reaches. A refused size leaves the bitmap empty, and a
// negative side empties it without throwing.
TEST(Bitmap, SizesAreCappedWithoutAllocating) {
  TBitmap b;
  EXPECT_THROW(b.SetSize(100000, 100000), EOutOfResources);
  EXPECT_THROW(b.SetSize(65536, 1025), EOutOfResources);
  EXPECT_THROW(b.SetSize(1 << 30, 1), EOutOfResources);
  EXPECT_TRUE(b.Empty());
  b.SetSize(-5, 10);
  EXPECT_TRUE(b.Empty());
  b.SetSize(8192, 8192);  // exactly 64 million pixels
  EXPECT_EQ(b.Width(), 8192);
  b.SetSize(0, 0);
  // A BMP whose header claims a huge picture is refused before its pixels are read.
  std::string huge = BmpHeader(200000, 200000);
  EXPECT_THROW(b.LoadFromMemory(reinterpret_cast<const uint8_t*>(huge.data()), huge.size()),
               Exception);
  EXPECT_EQ(BytesPerScanline(100000, 24, 32), 300000);
  // 3 bits still take a full 32-bit unit, so 4 bytes. The next case, 2^32 pixels of 4 bytes, gives
  // 2^34 and needs 64-bit arithmetic throughout.
  EXPECT_EQ(BytesPerScanline(3, 1, 32), 4);
  EXPECT_EQ(BytesPerScanline(int64_t(1) << 32, 32, 32), int64_t(1) << 34);
}

TEST(Bitmap, ScanLinesFollowThePixelFormat) {
  struct Case {
    TPixelFormat format;
    // Bits per pixel. A width of 9 makes the 1-bit case spill into a second byte: (9 * 1 + 7) / 8
    // = 2.
    int bytesPerPixelTimes8;
  } cases[] = {{pf1bit, 1}, {pf8bit, 8}, {pf24bit, 24}, {pf32bit, 32}, {pfDevice, 32}};
  for (const Case& c : cases) {
    TBitmap b;
    b.SetPixelFormat(c.format);
    b.SetSize(9, 2);
    EXPECT_EQ(b.PixelFormat(), c.format);
    EXPECT_GE(b.ScanLineBytes(), (9 * c.bytesPerPixelTimes8 + 7) / 8);
    // Rows outside 0..Height-1 give null rather than an exception, so callers have to check.
    EXPECT_EQ(b.ScanLine(2), nullptr);
    EXPECT_EQ(b.ScanLine(-1), nullptr);
    b.Canvas()->Brush()->Color = clBlack;
    b.Canvas()->FillRect(Rect(0, 0, 9, 2));
    b.Canvas()->SetPixels(1, 0, clWhite);
    const uint8_t* row = b.ScanLine(0);
    // Only pixel 1 is white, so its first byte is at offset 3 for 24 bits and 4 for 32 bits, and
    // its bit is 0x40 for 1 bit. The 8-bit case compares two palette indices for difference only,
    // as their values depend on the palette.
    switch (c.format) {
      case pf1bit:
        EXPECT_EQ(row[0], 0x40);
        break;  // 0 black, 1 white, MSB first
      case pf24bit:
        EXPECT_EQ(row[3], 0xFF);
        EXPECT_EQ(row[0], 0);
        break;
      case pf8bit:
        EXPECT_NE(row[0], row[1]);
        break;
      default:
        EXPECT_EQ(row[4], 0xFF);
        EXPECT_EQ(row[0], 0);
    }
  }
  // Writing a row shows on the canvas: blue in B, G, R order.
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(2, 1);
  uint8_t* row = b.ScanLine(0);
  row[0] = 0xFF;
  row[1] = 0;
  row[2] = 0;
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clBlue);
  b.SetPixelFormat(pf32bit);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clBlue);
  // Going to one bit turns blue into black, while pixel 1, never written here, is still the white
  // that SetSize gave it.
  b.SetMonochrome(true);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clBlack);
  EXPECT_EQ(b.Canvas()->Pixels(1, 0), clWhite);
}

TEST(Bitmap, ResizingKeepsPixelsAndAssignCopies) {
  TBitmap b;
  b.SetSize(4, 4);
  b.Canvas()->SetPixels(1, 1, clRed);
  b.Canvas()->SetPixels(3, 3, clGreen);
  // Narrower but taller: (1,1) lies in both sizes and survives, (3,3) is cut off, and row 5 is new
  // and therefore white.
  b.SetSize(2, 6);
  EXPECT_EQ(b.Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(1, 5), clWhite);
  TBitmap c;
  c.Assign(&b);
  b.Canvas()->SetPixels(1, 1, clBlue);
  EXPECT_EQ(c.Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(c.Height(), 6);
  c.Assign(nullptr);
  EXPECT_TRUE(c.Empty());
}

TEST(Bitmap, LoadsBmpFromMemoryAndFiles) {
  // 2 x 2, bottom-up: bottom row red, blue; top row white, black.
  std::string bmp = BmpHeader(2, 2);
  // Each row is 6 bytes of B, G, R plus 2 of padding. The first row in the data is the bottom one,
  // so it is read back at y = 1.
  const unsigned char rows[] = {0, 0, 255, 255, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0};
  bmp.append(reinterpret_cast<const char*>(rows), sizeof rows);
  TBitmap b;
  b.LoadFromMemory(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size());
  ASSERT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Canvas()->Pixels(0, 1), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(1, 1), clBlue);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(b.Canvas()->Pixels(1, 0), clBlack);
  EXPECT_EQ(b.PixelFormat(), pf24bit);

  ScratchFolder tmp;
  b.SaveToFile(tmp.Path() + "/Pic.bmp");
  TBitmap c;
  // Saved as /Pic.bmp and opened as \PIC.BMP: file lookup has to accept either separator and
  // ignore case, even on a case-sensitive file system.
  c.LoadFromFile(tmp.Path() + "\\PIC.BMP");
  EXPECT_EQ(c.Canvas()->Pixels(1, 1), clBlue);
  EXPECT_THROW(c.LoadFromFile(tmp.Path() + "/none.bmp"), EInOutError);
  // A wrong signature, a signature with nothing after it, and a header cut at 30 of its 54 bytes.
  for (std::string bad : {std::string("GIF89a"), std::string("BM"), bmp.substr(0, 30)})
    EXPECT_THROW(c.LoadFromMemory(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()),
                 Exception);
  EXPECT_EQ(c.Canvas()->Pixels(1, 1), clBlue);  // a failed load keeps the picture
}

TEST(Bitmap, PalettesAndTransparency) {
  TBitmap b;
  EXPECT_EQ(b.Palette(), 0u);
  b.SetPixelFormat(pf8bit);
  b.SetSize(2, 1);
  EXPECT_NE(b.Palette(), 0u);
  b.SetPaletteColors({clRed, clLime, clBlue});
  // In an 8-bit row the bytes are palette indices: 2 selects clBlue and 1 selects clLime.
  b.ScanLine(0)[0] = 2;
  b.ScanLine(0)[1] = 1;
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clBlue);
  EXPECT_EQ(b.Canvas()->Pixels(1, 0), clLime);
  EXPECT_EQ(b.PaletteColors().size(), 3u);
  // Setting a colour also switches the mode to tmFixed; going back to tmAuto drops it in favour of
  // the corner pixel.
  b.SetTransparentColor(clLime);
  EXPECT_EQ(b.TransparentMode(), tmFixed);
  EXPECT_EQ(b.TransparentColor(), clLime);
  b.SetTransparentMode(tmAuto);
  EXPECT_EQ(b.TransparentColor(), clBlue);  // the bottom-left pixel
  // The handle passes to the caller, and the bitmap reports no palette from then on.
  HPALETTE h = b.ReleasePalette();
  EXPECT_NE(h, 0u);
  EXPECT_EQ(b.Palette(), 0u);
}

TEST(Bitmap, LoadsFromAStreamAtItsPosition) {
  std::string bmp = BmpHeader(1, 1);
  // The explicit length is needed because the literal starts with zero bytes, where a plain C
  // string would end.
  bmp.append("\x00\x00\xFF\x00", 4);  // one red pixel, row padded to 4 bytes
  TMemoryStream stream;
  stream.Write("xyz", 3);
  stream.Write(bmp.data(), int64_t(bmp.size()));
  stream.Write("tail", 4);
  stream.SetPosition(3);
  TBitmap b;
  b.LoadFromStream(&stream);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);
  // The load takes just the picture's 58 bytes, from 3 to 61, and leaves "tail" for the next
  // reader.
  EXPECT_EQ(stream.Position(), int64_t(3 + bmp.size()));
  TMemoryStream empty;
  EXPECT_THROW(b.LoadFromStream(&empty), Exception);
  EXPECT_THROW(b.LoadFromStream(nullptr), Exception);
}

TEST(Bitmap, GrowingAMonochromeBitmapAddsWhite) {
  TBitmap b;
  b.SetMonochrome(true);
  b.SetSize(3, 1);
  b.Canvas()->Brush()->Color = clBlack;
  b.Canvas()->FillRect(Rect(0, 0, 3, 1));
  // Pixels 3 to 7 come from unused bits of the byte that already held the black ones, and 8 and 9
  // from a new byte. Both kinds have to turn white.
  b.SetSize(10, 2);
  EXPECT_EQ(b.Canvas()->Pixels(2, 0), clBlack);
  for (int x = 3; x < 10; ++x) EXPECT_EQ(b.Canvas()->Pixels(x, 0), clWhite) << x;
  EXPECT_EQ(b.Canvas()->Pixels(0, 1), clWhite);
}

TEST(Bitmap, MonochromePalettesKeepTheirMeaning) {
  // A 1-bit picture whose palette is white, black: bit 0 is white.
  TBitmap b;
  b.SetMonochrome(true);
  b.SetSize(2, 1);
  b.SetPaletteColors({clWhite, clBlack});
  b.Canvas()->SetPixels(0, 0, clBlack);
  b.Canvas()->SetPixels(1, 0, clWhite);
  // Black is index 1 here, so pixel 0 sets the top bit and pixel 1 clears the next. The mask
  // ignores the six bits beyond the width.
  EXPECT_EQ(b.ScanLine(0)[0] & 0xC0, 0x80);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clBlack);
  EXPECT_EQ(b.Canvas()->Pixels(1, 0), clWhite);
}
