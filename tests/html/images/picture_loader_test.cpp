/*
 * Checks what picture bytes turn into: a GIF animation, a plain bitmap with or without a mask, or
 * nothing. Small 4-pixel-wide pictures are built in memory and loaded once from named files and
 * once from streams, and a shared table-driven check compares kind, mask, transparency and one
 * pixel. Further tests put an animation into the bitmap cache and copy it, and decode GIFs while
 * the display is set to 8 bits per pixel. That depth is global state, so the fixture puts it back
 * after each test.
 */
#include "html/images/picture_loader.h"

#include <gtest/gtest.h>

#include <set>

#include "gif_fixtures.h"
#include "html/images/bitmap_cache.h"
#include "html/images/bitmap_pixels.h"
#include "html/images/gif_image.h"
#include "html/images/picture_module.h"
#include "picture_fixtures.h"
#include "platform/bitmap.h"
#include "platform/display_depth.h"
#include "platform/memory_stream.h"
#include "platform/palette.h"

namespace {

using fixtures::gif::Frame;
using fixtures::gif::Picture;
using fixtures::gif::SolidFrame;

// The frames below hold indexes into this table, so the order decides every expected colour: 0 is
// red, 1 lime, 2 blue and 3 yellow.
const std::vector<TColor> kTable = {clRed, clLime, clBlue, clYellow};

Picture Gif(std::vector<Frame> Frames) {
  Picture gif;
  gif.Width = 4;
  gif.Height = 3;
  gif.GlobalTable = kTable;
  gif.Frames = std::move(Frames);
  return gif;
}

// Frame 1 is all index 1 (lime) and frame 2 all index 2 (blue), so a single pixel tells which
// frame is showing.
std::string Animated() {
  return fixtures::gif::Encode(Gif({SolidFrame(0, 0, 4, 3, 1), SolidFrame(0, 0, 4, 3, 2)}));
}
// Only the bottom left pixel (0, 2) is yellow and the rest is blue. A mask taken from that
// corner's colour therefore leaves the checked pixel (0, 0) opaque.
std::string Still() {
  return fixtures::gif::Encode(Gif(
      {fixtures::gif::FrameOf(0, 0, 4, 3, [](int x, int y) { return x == 0 && y == 2 ? 3 : 2; })}));
}
// Column 1 holds index 3, which the frame declares transparent. The other columns are index 0, so
// pixel (0, 0) is opaque red.
std::string ClearStill() {
  Frame f = fixtures::gif::FrameOf(0, 0, 4, 3, [](int x, int) { return x == 1 ? 3 : 0; });
  f.Transparent = 3;
  return fixtures::gif::Encode(Gif({f}));
}

enum Result { None, Bitmap, Animation };

// One picture and what must come of it. The loader gets asked in a variable and may change it;
// transparency is the value expected there afterwards. For a None result topLeft is not looked at.
struct LoadCase {
  std::string name;
  std::string bytes;
  TransparencyKind asked;
  Result result;
  bool masked;
  TransparencyKind transparency;
  TColor topLeft;
};

// The ASSERT leaves only this function on a wrong kind, so the caller goes on with its next case.
// Width 4 holds for the GIFs and for the 4 × 2 BMP alike.
void Check(const LoadCase& c, const TLoadedPicture& got, TransparencyKind transparency) {
  const Result result = got.Gif() ? Animation : got.Bitmap() ? Bitmap : None;
  ASSERT_EQ(result, c.result) << c.name;
  EXPECT_EQ(got.Mask != nullptr, c.masked) << c.name;
  EXPECT_EQ(transparency, c.transparency) << c.name;
  if (TGIFImage* gif = got.Gif()) {
    EXPECT_TRUE(gif->Animated) << c.name;
    EXPECT_EQ(gif->Width, 4) << c.name;
    EXPECT_EQ(TPixelReader(*gif->FirstFrameBitmap()).Pixel(0, 0), c.topLeft) << c.name;
  } else if (TBitmap* bitmap = got.Bitmap()) {
    EXPECT_EQ(bitmap->Width(), 4) << c.name;
    EXPECT_EQ(TPixelReader(*bitmap).Pixel(0, 0), c.topLeft) << c.name;
  }
}

// What a page's picture becomes: ".gif" names go to the GIF decoder and animate when they have
// several frames; a GIF under another name shows its first frame.
TEST(LoadPictureFile, GifNamesAnimateAndOtherNamesShowTheFirstFrame) {
  // Cutting 8 bytes off the end damages the animation. The case expects no picture at all then,
  // not the frames that came before the cut.
  std::string damaged = Animated();
  damaged.resize(damaged.size() - 8);
  // The same bytes recur under different names to show what the name changes: Animated() is an
  // animation as .gif but a bitmap as .img, and ClearStill() has its mask as .gif but none as
  // .pic. A BMP named .gif still loads as a bitmap.
  const LoadCase cases[] = {
      {"anim.gif", Animated(), NotTransp, Animation, false, NotTransp, clLime},
      {"ANIM.GIF", Animated(), NotTransp, Animation, false, NotTransp, clLime},
      {"anim.img", Animated(), NotTransp, Bitmap, false, NotTransp, clLime},
      {"still.gif", Still(), NotTransp, Bitmap, false, NotTransp, clBlue},
      {"corner.gif", Still(), LLCorner, Bitmap, true, LLCorner, clBlue},
      // Frame 1's own mask; its image is black where transparent.
      {"clear.gif", ClearStill(), NotTransp, Bitmap, true, TrGif, clRed},
      {"clear.pic", ClearStill(), NotTransp, Bitmap, false, NotTransp, clRed},
      {"bmp.gif", fixtures::Bmp24(4, 2, [](int, int) { return clAqua; }), NotTransp, Bitmap, false,
       NotTransp, clAqua},
      {"damaged.gif", damaged, NotTransp, None, false, NotTransp, 0},
      {"text.gif", "GIF89a, but nothing after", NotTransp, None, false, NotTransp, 0},
  };
  fixtures::TempDir dir;
  for (const LoadCase& c : cases) {
    // The loader writes its answer into this variable, so each case starts from a fresh copy of
    // what it asks for.
    TransparencyKind transparency = c.asked;
    const TLoadedPicture got = LoadPictureFile(dir.Write(c.name, c.bytes), transparency);
    Check(c, got, transparency);
  }
  TransparencyKind transparency = NotTransp;
  EXPECT_EQ(LoadPictureFile(dir.Path("missing.gif"), transparency).Picture, nullptr);
}

TEST(LoadPictureStream, TellsGifStreamsFromTheirFirstBytes) {
  std::string damaged = Animated();
  // The first bytes still say GIF, but the data ends early, so the stream is taken for a GIF and
  // then yields nothing.
  damaged.resize(40);
  const LoadCase cases[] = {
      {"animated", Animated(), NotTransp, Animation, false, NotTransp, clLime},
      {"still", Still(), NotTransp, Bitmap, false, NotTransp, clBlue},
      {"transparent", ClearStill(), NotTransp, Bitmap, true, TrGif, clRed},
      {"bmp", fixtures::Bmp24(4, 2, [](int, int) { return clAqua; }), LLCorner, Bitmap, true,
       LLCorner, clAqua},
      {"damaged", damaged, NotTransp, None, false, NotTransp, 0},
  };
  for (const LoadCase& c : cases) {
    TMemoryStream stream;
    // The stream is passed on as the write left it, without being set back to its start.
    stream.Write(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
    TransparencyKind transparency = c.asked;
    const TLoadedPicture got = LoadPictureStream(&stream, transparency);
    Check(c, got, transparency);
  }
  TransparencyKind transparency = NotTransp;
  EXPECT_EQ(LoadPictureStream(PendingImageStream(), transparency).Picture, nullptr);
  EXPECT_EQ(LoadPictureStream(nullptr, transparency).Picture, nullptr);
}

// The cache owns an animated GIF; each image that shows it holds a copy of its own, which it
// frees. Freeing copies leaves the cached picture whole, and ageing frees it at last.
TEST(ImageCacheOfGifs, CopiesComeAndGoWhileTheCachedPictureStays) {
  TMemoryStream stream;
  const std::string bytes = Animated();
  stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  TransparencyKind transparency = NotTransp;
  TLoadedPicture loaded = LoadPictureStream(&stream, transparency);
  ASSERT_NE(loaded.Gif(), nullptr);
  TStringBitmapList cache;
  cache.SetSorted(true);
  // With an age limit of 0 a single ageing pass is enough to drop an entry that is no longer in
  // use.
  cache.SetAgeLimit(0);
  // release() gives the picture up, so loaded no longer frees it; from here on the cache entry
  // does.
  cache.AddObject("ANIM.GIF", new TBitmapItem(loaded.Picture.release(), nullptr, NotTransp));
  int index = -1;
  ASSERT_TRUE(cache.Find("anim.gif", index));
  auto* cached = dynamic_cast<TGIFImage*>(cache.CheckOut(index));
  ASSERT_NE(cached, nullptr);
  // Each copy moves to frame 2 and is freed at the end of its round, so its destructor runs three
  // times while the cached picture is alive.
  for (int round = 0; round < 3; ++round) {
    auto copy = std::make_unique<TGIFImage>(*cached);
    copy->ShowFrame(2);
    EXPECT_EQ(TPixelReader(*copy->WorkImage()).Pixel(0, 0), clBlue);
  }
  // The copies showed blue frame 2, yet the cached picture must still be at frame 1 with lime
  // pixels. Reading frame 2's colour table afterwards shows that freeing the copies did not free
  // it.
  EXPECT_EQ(cached->CurrentFrame, 1);
  EXPECT_EQ(TPixelReader(*cached->WorkImage()).Pixel(3, 2), clLime);
  EXPECT_EQ(ColorOf(cached->Frame(2)->ColorTable()[2]), clBlue);
  cache.ReleaseUse("ANIM.GIF");
  cache.ReleaseUse("ANIM.GIF");
  cache.AgeAndPurge();
  EXPECT_EQ(cache.Count(), 0);
}

// In both directions the depth is set first and PictureModuleEnd called after it. Without TearDown
// the 8-bit depth would stay on for the tests that follow.
class GifOnPaletteDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetScreenBitsPerPixel(8);
    PictureModuleEnd();
  }
  void TearDown() override {
    platform::SetScreenBitsPerPixel(0);
    PictureModuleEnd();
  }
};

// Single frames of more than two colours are marked for dithering before they are decoded;
// every frame comes out in the display's colours.
TEST_F(GifOnPaletteDisplay, FramesTakeTheDisplayColours) {
  // The colour loop below dereferences the palette, so the test must stop here if there is none.
  ASSERT_NE(DisplayPalette(), nullptr);
  const std::vector<TColor> odd = {RGB(1, 2, 3), RGB(200, 17, 90), RGB(33, 250, 101),
                                   RGB(128, 128, 7)};
  // Colours may be at most 4, the size of odd. The index (x + y + i) % Colours shifts by one per
  // frame: with 4 colours pixel (0, 0) is entry 0 in the first frame and entry 1 in the second.
  auto picture = [&](int Colours, int Frames) {
    Picture gif = Gif({});
    gif.GlobalTable.assign(odd.begin(), odd.begin() + Colours);
    for (int i = 0; i < Frames; ++i)
      gif.Frames.push_back(
          fixtures::gif::FrameOf(0, 0, 4, 3, [&](int x, int y) { return (x + y + i) % Colours; }));
    return fixtures::gif::Encode(gif);
  };
  struct PaletteCase {
    std::string name;
    std::string bytes;
    bool dither;
  };
  const PaletteCase cases[] = {
      {"a still of four colours", picture(4, 1), true},
      {"a still of two colours", picture(2, 1), false},
      {"an animation", picture(4, 2), false},
  };
  // The set holds the display's colours, so each decoded pixel needs just one lookup, whichever
  // palette entry it was matched to.
  std::set<TColor> palette;
  for (TColor c : DisplayPalette()->Colors()) palette.insert(c);
  for (const PaletteCase& c : cases) {
    TMemoryStream stream;
    stream.Write(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
    bool single = false;
    auto gif = MakeGifFromStream(single, &stream);
    ASSERT_NE(gif, nullptr) << c.name;
    EXPECT_EQ(gif->Dither, c.dither) << c.name;
    TPixelReader pixels(*gif->Frame(1)->Image);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(palette.count(pixels.Pixel(x, y))) << c.name << " " << x << "," << y;
  }
}

}  // namespace
