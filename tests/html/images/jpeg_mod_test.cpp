#include "html/images/jpeg_mod.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "html/images/bitmap_pixels.h"
#include "html/images/display_palette.h"
#include "picture_fixtures.h"
#include "platform/bitmap.h"

namespace {

TColor Quarters(int x, int y) {
  if (y < 8) {
    return x < 8 ? clRed : clLime;
  }
  return x < 8 ? clBlue : clWhite;
}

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
  EXPECT_EQ(bitmap->PaletteColors().size(), 256u);
}

// The frame header's size fields, patched to claim a picture of 60000 × 60000.
std::string WithHugeFrame(std::string jpeg) {
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (uint8_t(jpeg[i]) == 0xFF &&
        (uint8_t(jpeg[i + 1]) == 0xC0 || uint8_t(jpeg[i + 1]) == 0xC2)) {
      jpeg[i + 5] = char(0xEA);
      jpeg[i + 6] = char(0x60);
      jpeg[i + 7] = char(0xEA);
      jpeg[i + 8] = char(0x60);
      break;
    }
  }
  return jpeg;
}

TEST(TJpegMod, RefusesAHugeFrameWithoutDecoding) {
  TJpegMod jpeg;
  ASSERT_TRUE(jpeg.LoadFromBytes(WithHugeFrame(fixtures::Jpeg(16, 16, Quarters))));
  EXPECT_EQ(jpeg.Width(), 60000);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(jpeg.DecodeBitmap(), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(TJpegMod, DamagedDataNeverEndsTheProcess) {
  const std::string good = fixtures::Jpeg(24, 16, Quarters);
  std::mt19937 random(1234);
  int decoded = 0;
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    const int changes = 1 + int(random() % 8);
    for (int i = 0; i < changes; ++i) {
      bytes[random() % bytes.size()] = char(random() % 256);
    }
    if (round % 3 == 0) {
      bytes.resize(random() % bytes.size());
    }
    TJpegMod jpeg;
    if (jpeg.LoadFromBytes(bytes)) {
      std::unique_ptr<TBitmap> bitmap = jpeg.DecodeBitmap();
      decoded += bitmap != nullptr;
    }
  }
  EXPECT_GT(decoded, 0);
  TJpegMod empty;
  EXPECT_FALSE(empty.LoadFromBytes(""));
  EXPECT_EQ(empty.DecodeBitmap(), nullptr);
  EXPECT_FALSE(empty.LoadFromBytes("not a picture at all"));
}

}  // namespace
