/*
 * Checks the 256-colour display palette and the pictures loaded for displays of different depths.
 * The fixture sets a screen depth and ends the picture module around each test, and derived
 * fixtures change only the depth. Test pictures are written to a temporary directory, loaded
 * through the public loaders, and then read back pixel by pixel. At 8 bits the colours must come
 * from the display palette, at 4 bits from the static colours, and at 32 bits there is no palette
 * at all.
 */
#include "html/images/display_palette.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "html/images/bitmap_pixels.h"
#include "html/images/image_loaders.h"
#include "html/images/picture_module.h"
#include "picture_fixtures.h"
#include "platform/bitmap.h"
#include "platform/cursors.h"
#include "platform/display_depth.h"
#include "platform/memory_stream.h"

namespace {

// Depths up to 4 count as 4, those from 5 to 8 as 8, and deeper ones as 24; the pairs sit on both
// sides of each boundary.
TEST(DisplayClassOf, RoundsTheDepthToAClass) {
  const std::pair<int, uint8_t> cases[] = {{1, 4},   {4, 4},   {5, 8},   {8, 8},
                                           {15, 24}, {16, 24}, {24, 24}, {32, 24}};
  for (const auto& [depth, display] : cases) {
    EXPECT_EQ(DisplayClassOf(depth), display) << depth;
  }
}

// Red moves on at every entry and green at every sixth, so each channel has six levels. That makes
// 216 colours, and without white the remaining 215 fill entries 10 to 224. Greys follow from 225
// to 245, with system colours at both ends.
TEST(BuildDisplayPalette, HoldsSystemColoursCubeAndGreys) {
  std::unique_ptr<TLogPalette> palette = BuildDisplayPalette();
  ASSERT_EQ(palette->Count(), 256);
  const auto& e = palette->Entries();
  const auto system = platform::GetSystemPaletteEntries(0, 256);
  for (int i : {0, 9, 246, 255}) {
    EXPECT_EQ(e[size_t(i)], system[size_t(i)]) << i;
  }
  EXPECT_EQ(e[10], (TPaletteEntry{55, 55, 55, 0}));
  EXPECT_EQ(e[11], (TPaletteEntry{115, 55, 55, 0}));  // red varies fastest
  EXPECT_EQ(e[16], (TPaletteEntry{55, 115, 55, 0}));
  EXPECT_EQ(e[224], (TPaletteEntry{235, 255, 255, 0}));  // white is left out of the cube
  EXPECT_EQ(e[225], (TPaletteEntry{135, 135, 135, 0}));
  // Greys rise by 5 from 135 at entry 225, so entry 231 would be 165. That grey is skipped as a
  // duplicate, and 170 moves up.
  EXPECT_EQ(e[231], (TPaletteEntry{170, 170, 170, 0}));  // 165 is in the cube
  EXPECT_EQ(e[245], (TPaletteEntry{250, 250, 250, 0}));
  EXPECT_EQ(CopyPaletteHandle(nullptr), nullptr);
  // The copy is compared by its entries; a null source gives a null copy.
  EXPECT_EQ(CopyPaletteHandle(palette.get())->Entries(), palette->Entries());
}

// Runs the picture module as on a display of the given depth.
class PaletteDisplay : public ::testing::Test {
 protected:
  // SetUp calls this on the finished object, so a derived fixture needs to override nothing else.
  virtual int Depth() const { return 8; }
  void SetUp() override {
    platform::SetScreenBitsPerPixel(Depth());
    // Must come after the depth change, so that the module's next use starts from the new depth.
    PictureModuleEnd();
  }
  void TearDown() override {
    platform::SetScreenBitsPerPixel(0);
    PictureModuleEnd();
  }
};

// Relies on DisplayPalette not being null, so it can only be used at a depth of 8. One foreign
// pixel is enough for a false result.
bool AllInDisplayPalette(const TBitmap& bitmap) {
  std::set<TColor> colors;
  for (TColor c : DisplayPalette()->Colors()) {
    colors.insert(c);
  }
  TPixelReader reader(bitmap);
  std::vector<TColor> row;
  for (int y = 0; y < reader.Height(); ++y) {
    reader.ReadRow(y, row);
    for (TColor c : row) {
      if (colors.count(c) == 0) {
        return false;
      }
    }
  }
  return true;
}

// JPEG does not keep exact colours, so the loaded pictures are checked for size, format and
// membership in the palette, not against the pattern.
TEST_F(PaletteDisplay, PicturesComeOutInThePaletteColours) {
  EXPECT_EQ(DisplayBitsPerPixel(), 8);
  ASSERT_NE(DisplayPalette(), nullptr);
  auto pattern = [](int x, int y) { return RGB(uint8_t(7 * x), uint8_t(11 * y), 123); };
  fixtures::TempDir dir;
  for (const char* name : {"a.bmp", "b.jpg", "grey.jpg"}) {
    const std::string n = name;
    const std::string bytes = n == "a.bmp"   ? fixtures::Bmp24(20, 10, pattern)
                              : n == "b.jpg" ? fixtures::Jpeg(20, 10, pattern)
                                             : fixtures::Jpeg(20, 10, pattern, true);
    std::unique_ptr<TBitmap> bitmap = LoadBitmapFile(dir.Write(name, bytes), true);
    ASSERT_NE(bitmap, nullptr) << name;
    EXPECT_EQ(bitmap->Width(), 20) << name;
    EXPECT_EQ(bitmap->PixelFormat(), pf8bit) << name;
    EXPECT_TRUE(AllInDisplayPalette(*bitmap)) << name;
  }
  // A colour of the palette keeps its exact value.
  std::unique_ptr<TBitmap> exact = LoadBitmapFile(
      dir.Write("c.bmp", fixtures::Bmp24(2, 1,
                                         [](int x, int) {
                                           // The first colour belongs to the cube and the second
                                           // to the greys. An exact match leaves no error, so the
                                           // first pixel cannot disturb the second.
                                           return x == 0 ? RGB(165, 205, 55) : RGB(240, 240, 240);
                                         })),
      true);
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(TPixelReader(*exact).Pixel(0, 0), RGB(165, 205, 55));
  EXPECT_EQ(TPixelReader(*exact).Pixel(1, 0), RGB(240, 240, 240));
}

// Every way of loading a picture must dither, not just map each pixel to its nearest colour.
TEST_F(PaletteDisplay, ColoursThePaletteLacksAreDitheredFromItsNeighbours) {
  fixtures::TempDir dir;
  const TColor lacking = RGB(100, 150, 200);
  struct LoadCase {
    const char* what;
    std::function<std::unique_ptr<TBitmap>(const std::string&)> load;
  };
  const LoadCase loaders[] = {
      {"file", [](const std::string& file) { return LoadBitmapFile(file, true); }},
      {"file with mask",
       [](const std::string& file) {
         TransparencyKind kind = LLCorner;
         std::unique_ptr<TBitmap> mask;
         return LoadImageAndMask(file, kind, mask);
       }},
      {"stream",
       [](const std::string& file) {
         TMemoryStream stream;
         stream.LoadFromFile(file, 1 << 20);
         TransparencyKind kind = NotTransp;
         std::unique_ptr<TBitmap> mask;
         return LoadStreamImageAndMask(&stream, kind, mask);
       }},
  };
  const std::string file =
      dir.Write("flat.bmp", fixtures::Bmp24(24, 24, [=](int, int) { return lacking; }));
  for (const LoadCase& c : loaders) {
    std::unique_ptr<TBitmap> bitmap = c.load(file);
    ASSERT_NE(bitmap, nullptr) << c.what;
    EXPECT_EQ(bitmap->PixelFormat(), pf8bit) << c.what;
    EXPECT_TRUE(AllInDisplayPalette(*bitmap)) << c.what;
    std::set<TColor> used;
    int blue = 0;
    TPixelReader reader(*bitmap);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) {
        used.insert(reader.Pixel(x, y));
        blue += GetBValue(reader.Pixel(x, y));
      }
    }
    // The nearest single colour would be (115, 165, 205).
    EXPECT_GE(used.size(), 2u) << c.what;
    // Mapping to the nearest single colour would give a blue average of 205, outside the tolerance
    // of 3 around 200. Only a mix of colours can pass.
    EXPECT_NEAR(blue / (24 * 24), 200, 3) << c.what;
  }
}

TEST_F(PaletteDisplay, MasksComeFromThePictureAsDecoded) {
  fixtures::TempDir dir;
  // A lower-left colour the palette lacks: the mask still finds exactly its pixels.
  const TColor odd = RGB(1, 2, 3);
  const std::string file = dir.Write("m.bmp", fixtures::Bmp24(4, 2, [=](int x, int y) {
                                       // The corner colour fills the left column and also appears
                                       // at (3, 0), away from it. The mask must find that pixel as
                                       // well, so matching goes by colour and not by connection to
                                       // the corner.
                                       return x == 0 || (x == 3 && y == 0) ? odd : RGB(3, 2, 1);
                                     }));
  TransparencyKind kind = LLCorner;
  std::unique_ptr<TBitmap> mask;
  std::unique_ptr<TBitmap> bitmap = LoadImageAndMask(file, kind, mask);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(bitmap->PixelFormat(), pf8bit);
  TPixelReader m(*mask);
  // White marks the pixels of the corner colour and black the rest of the picture.
  EXPECT_EQ(m.Pixel(0, 0), clWhite);
  EXPECT_EQ(m.Pixel(3, 0), clWhite);
  EXPECT_EQ(m.Pixel(3, 1), clBlack);
  EXPECT_EQ(m.Pixel(1, 0), clBlack);
}

class SixteenColourDisplay : public PaletteDisplay {
 protected:
  int Depth() const override { return 4; }
};

// At this depth DisplayPalette is null, yet loaded pictures are still reduced. Each test colour
// lies close to one static colour: (120, 130, 125) is only a few steps from grey at 128.
TEST_F(SixteenColourDisplay, UsesTheTwentyStaticColours) {
  EXPECT_EQ(DisplayBitsPerPixel(), 4);
  EXPECT_EQ(DisplayPalette(), nullptr);
  fixtures::TempDir dir;
  std::unique_ptr<TBitmap> bitmap =
      LoadBitmapFile(dir.Write("a.bmp", fixtures::Bmp24(3, 1,
                                                        [](int x, int) {
                                                          return x == 0   ? RGB(250, 10, 10)
                                                                 : x == 1 ? RGB(120, 130, 125)
                                                                          : RGB(0, 0, 120);
                                                        })),
                     true);
  ASSERT_NE(bitmap, nullptr);
  TPixelReader pixels(*bitmap);
  EXPECT_EQ(pixels.Pixel(0, 0), clRed);
  EXPECT_EQ(pixels.Pixel(1, 0), clGray);
  EXPECT_EQ(pixels.Pixel(2, 0), clNavy);
}

class TrueColourDisplay : public PaletteDisplay {
 protected:
  int Depth() const override { return 32; }
};

// A depth of 32 is reported as class 24, and no palette is built for it.
TEST_F(TrueColourDisplay, HasNoPalette) {
  EXPECT_EQ(DisplayBitsPerPixel(), 24);
  EXPECT_EQ(DisplayPalette(), nullptr);
}

// The corners are white in both mask and picture, while the centre of the mask is black, so the
// mask separates the sign from its surroundings.
TEST(StandardPictures, AreSixteenSquareWithTheBrokenPicturesMask) {
  for (TBitmap* picture : {PlaceholderBitmap(), BrokenImageBitmap(), BrokenImageMask()}) {
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 16);
    EXPECT_EQ(picture->Height(), 16);
  }
  EXPECT_EQ(BrokenImageMask()->PixelFormat(), pf1bit);
  TPixelReader mask(*BrokenImageMask());
  TPixelReader broken(*BrokenImageBitmap());
  for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) {
    EXPECT_EQ(mask.Pixel(x, y), clWhite);
    EXPECT_EQ(broken.Pixel(x, y), clWhite);
  }
  EXPECT_EQ(mask.Pixel(8, 8), clBlack);
  EXPECT_EQ(broken.Pixel(7, 4), clBlack);   // the exclamation mark
  EXPECT_EQ(broken.Pixel(3, 8), clYellow);  // its ground
  // The stream for a pending image exists but holds no bytes, so callers get an object and not
  // null.
  EXPECT_EQ(PendingImageStream()->Size(), 0);
  for (TCursor index = 1; index <= 5; ++index) {
    EXPECT_TRUE(Screen->HasCursor(index)) << index;
  }
}

}  // namespace
