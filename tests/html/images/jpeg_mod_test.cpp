/*
 * Tests the JPEG decoder in two steps: loading bytes, which makes the size known, and decoding,
 * which makes the bitmap or returns null. One object can be decoded again after its pixel format
 * or palette is changed. The rest feeds it false sizes, a damaged ending and random damage, where
 * a null bitmap is the right answer and a crash is not.
 */
#include "html/images/jpeg_mod.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "html/images/bitmap_pixels.h"
#include "html/images/display_palette.h"
#include "picture_fixtures.h"
#include "platform/bitmap.h"

namespace {

// The colour borders at 8 fall on the edges of the 8 × 8 blocks that JPEG compresses.
TColor Quarters(int x, int y) {
  if (y < 8) {
    return x < 8 ? clRed : clLime;
  }
  return x < 8 ? clBlue : clWhite;
}

// JPEG loses detail, so each channel may differ by up to the tolerance.
bool Near(TColor a, TColor b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST(TJpegMod, DecodesToTrueColourOrOntoAPalette) {
  const std::string bytes = fixtures::Jpeg(16, 16, Quarters, false, 95);
  TJpegMod jpeg;
  ASSERT_TRUE(jpeg.LoadFromBytes(bytes));
  EXPECT_EQ(jpeg.Width(), 16);
  EXPECT_FALSE(jpeg.Grayscale());
  std::unique_ptr<TBitmap> bitmap = jpeg.DecodeBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
  TPixelReader pixels(*bitmap);
  // One point in each quarter, at least two pixels from the colour borders, where compression
  // blurs most.
  for (auto [x, y] : {std::pair{2, 2}, {13, 2}, {2, 13}, {13, 13}}) {
    EXPECT_TRUE(Near(pixels.Pixel(x, y), Quarters(x, y), 24)) << x << "," << y;
  }

  jpeg.PixelFormat = jf8Bit;
  jpeg.Palette = BuildDisplayPalette();
  bitmap = jpeg.DecodeBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->PixelFormat(), pf8bit);
  EXPECT_EQ(bitmap->PaletteColors(), jpeg.Palette->Colors());

  TJpegMod grey;
  ASSERT_TRUE(grey.LoadFromBytes(fixtures::Jpeg(8, 8, Quarters, true)));
  EXPECT_TRUE(grey.Grayscale());
  grey.PixelFormat = jf8Bit;
  bitmap = grey.DecodeBitmap();
  ASSERT_NE(bitmap, nullptr);
  // No palette was set for the grey picture, so these 256 entries come from the decoder.
  EXPECT_EQ(bitmap->PaletteColors().size(), 256u);
}

// The frame header's size fields, patched to claim another size.
std::string WithFrame(std::string jpeg, uint16_t width, uint16_t height) {
  // Looks for a baseline (C0) or progressive (C2) frame marker. Height is at offsets 5 and 6 and
  // width at 7 and 8, high byte first: 3000 is written 0B B8. The loop bound keeps offset 8 inside
  // the string, and without a marker the bytes come back unchanged.
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (uint8_t(jpeg[i]) == 0xFF &&
        (uint8_t(jpeg[i + 1]) == 0xC0 || uint8_t(jpeg[i + 1]) == 0xC2)) {
      jpeg[i + 5] = char(height >> 8);
      jpeg[i + 6] = char(height & 0xFF);
      jpeg[i + 7] = char(width >> 8);
      jpeg[i + 8] = char(width & 0xFF);
      break;
    }
  }
  return jpeg;
}

TColor Grey(int, int) {
  return RGB(128, 128, 128);
}

TEST(TJpegMod, RefusesPicturesTooLargeOrLargerThanTheirData) {
  const std::string small = fixtures::Jpeg(16, 16, Quarters);
  struct Case {
    const char* name;
    std::string bytes;
    int width;
    bool decodes;
  };
  // The 4100 × 4100 picture brings all its data, so its refusal can only be due to its size.
  const Case cases[] = {
      {"60000 x 60000 claimed", WithFrame(small, 60000, 60000), 60000, false},
      {"8192 x 8192 claimed by 1 KB", WithFrame(small, 8192, 8192), 8192, false},
      // Within the cap, but 140,625 blocks cannot fit in so few bytes.
      {"3000 x 3000 claimed by 1 KB", WithFrame(small, 3000, 3000), 3000, false},
      // Real pictures pass the data test however well they compress, and the cap stops them
      // only when they are larger than it.
      {"uniform 2048 x 2048", fixtures::Jpeg(2048, 2048, Grey, true, 50), 2048, true},
      {"uniform 4100 x 4100", fixtures::Jpeg(4100, 4100, Grey, true, 50), 4100, false},
  };
  for (const Case& c : cases) {
    TJpegMod jpeg;
    // Loading must succeed even for the false sizes; the refusal belongs to the decoding step.
    ASSERT_TRUE(jpeg.LoadFromBytes(c.bytes)) << c.name;
    EXPECT_EQ(jpeg.Width(), c.width) << c.name;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TBitmap> bitmap = jpeg.DecodeBitmap();
    EXPECT_EQ(bitmap != nullptr, c.decodes) << c.name;
    // Only refusals are timed, because they should come before any rows are decoded.
    if (!c.decodes) {
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
    }
  }
}

// Damage that the library finds only after the last row (a second start-of-image marker where
// the end should be) makes it give up inside its closing call, on both pixel formats.
TEST(TJpegMod, DamageAfterTheRowsGivesNoPicture) {
  std::string bytes = fixtures::Jpeg(24, 16, Quarters);
  // Makes sure that the byte about to be changed is the second half of the end marker.
  ASSERT_EQ(uint8_t(bytes[bytes.size() - 1]), 0xD9);
  bytes[bytes.size() - 1] = char(0xD8);
  TJpegMod jpeg;
  ASSERT_TRUE(jpeg.LoadFromBytes(bytes));
  EXPECT_EQ(jpeg.DecodeBitmap(), nullptr);
  jpeg.PixelFormat = jf8Bit;
  jpeg.Palette = BuildDisplayPalette();
  EXPECT_EQ(jpeg.DecodeBitmap(), nullptr);
  // Covers the 8-bit format with no palette as well.
  jpeg.Palette.reset();
  EXPECT_EQ(jpeg.DecodeBitmap(), nullptr);
}

TEST(TJpegMod, DamagedDataNeverEndsTheProcess) {
  const std::string good = fixtures::Jpeg(24, 16, Quarters);
  // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
  std::mt19937 random(1234);
  int decoded = 0;
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    const int changes = 1 + int(random() % 8);
    for (int i = 0; i < changes; ++i) {
      bytes[random() % bytes.size()] = char(random() % 256);
    }
    if (round % 3 == 0) {
      // The new length runs from 0 to one less than the old, so an empty input can occur.
      bytes.resize(random() % bytes.size());
    }
    TJpegMod jpeg;
    if (jpeg.LoadFromBytes(bytes)) {
      std::unique_ptr<TBitmap> bitmap = jpeg.DecodeBitmap();
      decoded += bitmap != nullptr;
    }
  }
  // Some damaged files must still decode; otherwise the loop might never have got past the header.
  EXPECT_GT(decoded, 0);
  TJpegMod empty;
  EXPECT_FALSE(empty.LoadFromBytes(""));
  EXPECT_EQ(empty.DecodeBitmap(), nullptr);
  EXPECT_FALSE(empty.LoadFromBytes("not a picture at all"));
}

}  // namespace
