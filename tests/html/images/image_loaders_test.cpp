/*
 * Runs the picture loaders on files and streams made by the fixtures, and compares sizes, pixels
 * and masks with the functions that drew them. Good pictures are mixed with cut, oversized and
 * mislabelled ones, which must give a null bitmap. In the mask tests the kind and the mask are
 * passed in and changed by the call, so the tests set them again before a new case where the old
 * value would matter. The last tests call the mask maker and the display adapter directly.
 */
#include "html/images/image_loaders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "gif_fixtures.h"
#include "html/images/bitmap_pixels.h"
#include "html/images/picture_module.h"
#include "picture_fixtures.h"
#include "platform/bitmap.h"
#include "platform/display_depth.h"
#include "platform/memory_stream.h"

namespace {

// Pixel (x, y) of the test pictures: a colour that differs across the picture.
TColor Pattern(int x, int y) {
  // The casts wrap, so red repeats after 255: x = 7 gives 280 - 256 = 24. Blue stays at 200, so no
  // pixel is white.
  return RGB(uint8_t(40 * x), uint8_t(60 * y), 200);
}

// The lower-left pixel is white, so is one more; the rest is a pattern.
TColor WithWhiteCorner(int x, int y) {
  // Row 2 is the bottom row only in a picture 3 rows high. The blue of 90 elsewhere keeps the
  // other pixels from being white by chance.
  if ((x == 0 && y == 2) || (x == 3 && y == 0)) {
    return clWhite;
  }
  return RGB(uint8_t(10 + 40 * x), uint8_t(60 * y), 90);
}

std::string ExifOf(std::string jfif) {
  // Byte 3 is the second half of the marker after the start of image. E0 marks a JFIF segment and
  // E1 an Exif one; the rest of the file stays valid, so a refusal comes from the marker.
  jfif[3] = '\xE1';
  return jfif;
}

struct FileCase {
  const char* name;
  std::string bytes;
  bool loads;
  int width;
  int height;
};

TEST(LoadBitmapFile, LoadsBmpAndJfifOnlyAndNeverFails) {
  const std::string bmp = fixtures::Bmp24(4, 3, Pattern);
  // Five pixels take 15 bytes, padded to 16, so dropping the file's last byte removes padding and
  // no pixel data.
  const std::string unpadded = fixtures::Bmp24(5, 2, Pattern);
  // Runs of 255 pixels enough for 4097 × 4096 of them.
  std::string rleRows;
  // Each pair is a run of 255 pixels of index 1. 4097 × 4096 is 16,781,312 pixels, so 65,810 runs
  // cover them all and the data cannot be the reason for a refusal.
  for (int i = 0; i < 4097 * 4096 / 255 + 1; ++i) rleRows += std::string("\xFF\x01", 2);
  const std::string jpeg = fixtures::Jpeg(16, 8, Pattern);
  // Keeps the first 20 bytes so the file is still recognised as JFIF, then feeds the decoder
  // filler.
  std::string garbageJpeg = jpeg.substr(0, 20) + std::string(200, '\x5A');
  // The sizes are chosen against the bytes present. A 4 × 3 bitmap has 54 header bytes and three
  // rows of 12, so the cut at 60 leaves half a row. The tall picture claims 12 bytes for each of
  // 5,963,778 rows but brings 52, and the wide one claims two rows of 9000 bytes but brings one.
  // The small run-length picture has a run of 4 for each of its 3 rows, then the end mark.
  const FileCase cases[] = {
      {"a.bmp", bmp, true, 4, 3},
      {"b.bmp", fixtures::Bmp8(5, 2, {clRed, clLime, clBlue}, [](int x, int) { return x % 3; }),
       true, 5, 2},
      {"c.jpg", jpeg, true, 16, 8},
      {"grey.jpg", fixtures::Jpeg(8, 8, Pattern, true), true, 8, 8},
      {"named-wrong.gif", bmp, true, 4, 3},
      {"exif.jpg", ExifOf(jpeg), false, 0, 0},
      {"d.gif", fixtures::GifWithTransparency(1, 0, false, false), true, 2, 2},
      {"e.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + std::string(40, '\0'), false,
       0, 0},
      {"f.png",
       std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + std::string(17, '\0') +
           std::string("\0\0\0\x01tRNS\0", 9) + std::string(4, '\0'),
       false, 0, 0},
      {"header-cut.bmp", bmp.substr(0, 30), false, 0, 0},
      {"top-down.bmp", fixtures::Bmp24(4, 3, Pattern, true), true, 4, 3},
      // Uncompressed rows must be in the file; only the last row's padding may be missing.
      {"pixels-cut.bmp", bmp.substr(0, 60), false, 0, 0},
      {"last-row-unpadded.bmp", unpadded.substr(0, unpadded.size() - 1), true, 5, 2},
      {"tall-and-thin.bmp", fixtures::BmpClaiming(3, 5963778, 24, 0, std::string(52, 'x')), false,
       0, 0},
      {"wide-and-short.bmp", fixtures::BmpClaiming(3000, 2, 24, 0, std::string(9000, 'x')), false,
       0, 0},
      // Two bytes of runs give at most 255 pixels.
      {"rle.bmp", fixtures::BmpClaiming(4, 3, 8, 1, std::string("\4\1\0\0\4\2\0\0\4\3\0\1", 12)),
       true, 4, 3},
      {"rle-ending-at-once.bmp", fixtures::BmpClaiming(4096, 4096, 8, 1, std::string("\0\1", 2)),
       false, 0, 0},
      {"rle-over-the-cap.bmp", fixtures::BmpClaiming(4097, 4096, 8, 1, rleRows), false, 0, 0},
      {"empty.bmp", "", false, 0, 0},
      {"huge.bmp", fixtures::BmpHeaderOnly(100000, 100000), false, 0, 0},
      {"huge-top-down.bmp", fixtures::BmpHeaderOnly(100000, -100000), false, 0, 0},
      {"wide.bmp", fixtures::BmpHeaderOnly(2000000000, 1), false, 0, 0},
      {"no-rows.bmp", fixtures::BmpHeaderOnly(10, 0), false, 0, 0},
      {"garbage.jpg", garbageJpeg, false, 0, 0},
  };
  fixtures::TempDir dir;
  for (const FileCase& c : cases) {
    // The clock also covers writing the file. The limit catches a loader that does work in
    // proportion to a claimed size, such as 100000 × 100000, instead of refusing early.
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TBitmap> bitmap = LoadBitmapFile(dir.Write(c.name, c.bytes), true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
    // A mismatch ends the whole test here, so the later cases are not run.
    ASSERT_EQ(bitmap != nullptr, c.loads) << c.name;
    if (bitmap) {
      EXPECT_EQ(bitmap->Width(), c.width) << c.name;
      EXPECT_EQ(bitmap->Height(), c.height) << c.name;
    }
  }
  EXPECT_EQ(LoadBitmapFile(dir.Path("missing.bmp"), true), nullptr);
  EXPECT_EQ(LoadBitmapFile(dir.Path(""), true), nullptr);
}

TEST(LoadBitmapFile, TruncatedJpegDoesNotCrash) {
  const std::string jpeg = fixtures::Jpeg(64, 64, Pattern);
  fixtures::TempDir dir;
  // The cuts fall right after the first marker bytes, near the start, halfway, and just before the
  // two-byte end marker.
  for (size_t cut : {size_t{4}, size_t{30}, jpeg.size() / 2, jpeg.size() - 2}) {
    std::unique_ptr<TBitmap> bitmap =
        LoadBitmapFile(dir.Write("cut.jpg", jpeg.substr(0, cut)), true);
    // Both outcomes are accepted, since a decoder may fill in missing rows. If there is a picture,
    // it must keep the width stated in its header.
    if (bitmap) {
      EXPECT_EQ(bitmap->Width(), 64);
    }
  }
}

TEST(LoadBitmapFile, KeepsThePixelsOnATrueColourDisplay) {
  // In a 4 × 3 picture this gives 0, 1 and 2 along the diagonal and 0 elsewhere, so rows in the
  // wrong order change the result.
  const auto diagonal = [](int x, int y) { return uint8_t(x == y ? x % 3 : 0); };
  // The colour expected for an index: entry i of the table below is Pattern(i, i).
  const auto paletted = [&](int x, int y) {
    const int i = diagonal(x, y);
    return Pattern(i, i);
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::function<TColor(int, int)> expected;
  };
  const Case cases[] = {
      {"p.bmp", fixtures::Bmp24(4, 3, Pattern), Pattern},
      // Rows stored top-down come out the right way up.
      {"t.bmp", fixtures::Bmp24(4, 3, Pattern, true), Pattern},
      {"q.bmp", fixtures::Bmp8(4, 3, {Pattern(0, 0), Pattern(1, 1), Pattern(2, 2)}, diagonal),
       paletted},
  };
  fixtures::TempDir dir;
  for (const Case& c : cases) {
    std::unique_ptr<TBitmap> bitmap = LoadBitmapFile(dir.Write(c.name, c.bytes), true);
    ASSERT_NE(bitmap, nullptr) << c.name;
    TPixelReader pixels(*bitmap);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        // Exact equality is possible because these files are uncompressed bitmaps; a JPEG would
        // need a tolerance.
        EXPECT_EQ(pixels.Pixel(x, y), c.expected(x, y)) << c.name << " " << x << "," << y;
      }
    }
  }
}

TEST(LoadImageAndMask, MasksTheLowerLeftColour) {
  fixtures::TempDir dir;
  const std::string file = dir.Write("m.bmp", fixtures::Bmp24(4, 3, WithWhiteCorner));
  // Goes in as the request and comes back as the kind really used, hence the check after the call.
  TransparencyKind kind = LLCorner;
  std::unique_ptr<TBitmap> mask;
  std::unique_ptr<TBitmap> bitmap = LoadImageAndMask(file, kind, mask);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(kind, LLCorner);
  EXPECT_EQ(mask->PixelFormat(), pf1bit);
  TPixelReader m(*mask);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      // White in the mask means transparent. The second white pixel at (3, 0) shows that the
      // colour is matched across the picture, not just in the corner.
      const bool transparent = WithWhiteCorner(x, y) == clWhite;
      EXPECT_EQ(m.Pixel(x, y), transparent ? clWhite : clBlack) << x << "," << y;
    }
  }
  // Opaque loading makes no mask and leaves the caller's mask alone only for a missing file.
  kind = NotTransp;
  EXPECT_NE(LoadImageAndMask(file, kind, mask), nullptr);
  // The mask from the first load was still held here, so null proves that the call cleared it.
  EXPECT_EQ(mask, nullptr);
  // A fresh object, so that its survival after the failed load can be seen.
  mask = std::make_unique<TBitmap>();
  EXPECT_EQ(LoadImageAndMask(dir.Path("gone.bmp"), kind, mask), nullptr);
  EXPECT_NE(mask, nullptr);
}

TEST(LoadImageAndMask, MasksAPalettePicture) {
  fixtures::TempDir dir;
  // Entry 2 sits at the lower left and at (2, 0).
  const std::string file =
      dir.Write("p.bmp", fixtures::Bmp8(3, 2, {clRed, clLime, clNavy}, [](int x, int y) {
                  // Gives rows 0 1 2 and 2 1 0, top first. The corner index 2 appears twice, and
                  // the checks below also cover one pixel of each other index.
                  return uint8_t((x == 0 && y == 1) || (x == 2 && y == 0) ? 2 : x % 2);
                }));
  TransparencyKind kind = LLCorner;
  std::unique_ptr<TBitmap> mask;
  ASSERT_NE(LoadImageAndMask(file, kind, mask), nullptr);
  ASSERT_NE(mask, nullptr);
  TPixelReader m(*mask);
  EXPECT_EQ(m.Pixel(0, 1), clWhite);
  EXPECT_EQ(m.Pixel(2, 0), clWhite);
  EXPECT_EQ(m.Pixel(1, 0), clBlack);
  EXPECT_EQ(m.Pixel(0, 0), clBlack);
}

// A GIF shows its first frame with its transparent colour in the transparent pixels; named
// ".gif", that colour is masked.
TEST(LoadImageAndMask, AGifShowsItsFirstFrameWithTheTransparentColourMasked) {
  fixtures::gif::Picture gif;
  gif.Width = 3;
  gif.Height = 2;
  gif.GlobalTable = {clRed, clLime, clBlue, clYellow};
  // The first frame uses entries 0 to 2 and the second is solid entry 3, so a yellow pixel would
  // show that the wrong frame was drawn.
  gif.Frames = {fixtures::gif::FrameOf(0, 0, 3, 2, [](int x, int y) { return (x + y) % 3; }),
                fixtures::gif::SolidFrame(0, 0, 3, 2, 3)};
  // Entry 1 is lime. Its pixels must still come out lime in the bitmap, while the mask marks them
  // white.
  gif.Frames[0].Transparent = 1;
  fixtures::TempDir dir;
  const std::string bytes = fixtures::gif::Encode(gif);
  struct GifFileCase {
    const char* name;
    TransparencyKind kind;
    bool masked;
  };
  // The same bytes are written under two names, so the difference in kind and mask can only come
  // from the extension.
  for (const GifFileCase& c :
       {GifFileCase{"t.gif", TrGif, true}, GifFileCase{"t.img", NotTransp, false}}) {
    // Starts as opaque in both rounds, so a result of TrGif was set by the loader.
    TransparencyKind kind = NotTransp;
    std::unique_ptr<TBitmap> mask;
    std::unique_ptr<TBitmap> bitmap = LoadImageAndMask(dir.Write(c.name, bytes), kind, mask);
    ASSERT_NE(bitmap, nullptr) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    ASSERT_EQ(mask != nullptr, c.masked) << c.name;
    TPixelReader pixels(*bitmap);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(pixels.Pixel(x, y), gif.GlobalTable[size_t((x + y) % 3)]) << c.name;
        if (mask) {
          EXPECT_EQ(TPixelReader(*mask).Pixel(x, y), (x + y) % 3 == 1 ? clWhite : clBlack);
        }
      }
    }
  }
}

// The stream is returned without a rewind after the write, so the loader has to find the start
// itself.
std::unique_ptr<TMemoryStream> StreamOf(const std::string& bytes) {
  auto stream = std::make_unique<TMemoryStream>();
  stream->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  return stream;
}

TEST(LoadStreamImageAndMask, TakesBmpAndJpegStreams) {
  std::unique_ptr<TBitmap> mask;
  TransparencyKind kind = LLCorner;
  auto bmp = StreamOf(fixtures::Bmp24(4, 3, WithWhiteCorner));
  // The stream is lent: the test keeps ownership and frees it at the end.
  std::unique_ptr<TBitmap> bitmap = LoadStreamImageAndMask(bmp.get(), kind, mask);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(TPixelReader(*mask).Pixel(0, 2), clWhite);
  EXPECT_EQ(TPixelReader(*mask).Pixel(1, 1), clBlack);

  // A JPEG never gets a lower-left mask.
  auto jpeg = StreamOf(fixtures::Jpeg(8, 8, WithWhiteCorner));
  // A position in the middle of the header must make no difference to the result.
  jpeg->SetPosition(5);
  kind = LLCorner;
  bitmap = LoadStreamImageAndMask(jpeg.get(), kind, mask);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(kind, NotTransp);
  // The mask of the bitmap loaded before was still in this variable, so the call must have dropped
  // it.
  EXPECT_EQ(mask, nullptr);

  // The GIF here is well formed: files of that kind load, but streams of it are refused. The Exif
  // and oversized cases are refused in both.
  const std::string refused[] = {
      "BM0123456789",  // shorter than 20 bytes
      fixtures::GifWithTransparency(1, 1, true, false),
      ExifOf(fixtures::Jpeg(8, 8, Pattern)),
      fixtures::BmpHeaderOnly(100000, 100000),
  };
  for (const std::string& bytes : refused) {
    kind = LLCorner;
    auto stream = StreamOf(bytes);
    EXPECT_EQ(LoadStreamImageAndMask(stream.get(), kind, mask), nullptr);
    EXPECT_EQ(mask, nullptr);
  }
  EXPECT_EQ(LoadStreamImageAndMask(nullptr, kind, mask), nullptr);
  // The pending stream is a stand-alone marker object, and asking for its picture must give null,
  // as a null stream does.
  EXPECT_EQ(LoadStreamImageAndMask(PendingImageStream(), kind, mask), nullptr);
}

TEST(MakeMaskBitmap, MarksTheColourWhite) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(3, 2);
  for (int y = 0; y < 2; ++y) {
    uint8_t* line = bitmap->ScanLine(y);
    for (int x = 0; x < 3; ++x) {
      const TColor c = (x + y) % 2 == 0 ? clRed : clBlue;
      // A 24-bit row holds blue, green, red for each pixel, so pixel x starts at byte 3x.
      line[3 * x] = GetBValue(c);
      line[3 * x + 1] = GetGValue(c);
      line[3 * x + 2] = GetRValue(c);
    }
  }
  // When useGiven is false, color is ignored and the lower-left pixel decides. whiteWhere is the
  // picture colour expected to turn white.
  struct MaskCase {
    bool useGiven;
    TColor color;
    TColor whiteWhere;
  };
  // The lower-left pixel (0, 1) is blue.
  for (const MaskCase& c :
       {MaskCase{false, 0, clBlue}, MaskCase{true, clRed, clRed}, MaskCase{true, clLime, clNone}}) {
    std::unique_ptr<TBitmap> mask = MakeMaskBitmap(bitmap.get(), c.useGiven, c.color);
    ASSERT_NE(mask, nullptr);
    TPixelReader m(*mask);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        const TColor pixel = (x + y) % 2 == 0 ? clRed : clBlue;
        // Lime does not occur in the picture, so its expected colour is clNone, no pixel matches
        // and the mask is black all over.
        EXPECT_EQ(m.Pixel(x, y), pixel == c.whiteWhere ? clWhite : clBlack);
      }
    }
  }
}

TEST(MakeMaskBitmap, AnEmptyPictureHasNoMask) {
  EXPECT_EQ(MakeMaskBitmap(nullptr, false, 0), nullptr);
  TBitmap empty;
  EXPECT_EQ(MakeMaskBitmap(&empty, false, 0), nullptr);
  TBitmap flat;
  // A width without rows: there is no lower-left pixel to read, so this must be caught as empty
  // too.
  flat.SetSize(5, 0);
  EXPECT_EQ(MakeMaskBitmap(&flat, false, 0), nullptr);
}

TEST(AdaptBitmapToDisplay, NullAndEmptyGiveNull) {
  EXPECT_EQ(AdaptBitmapToDisplay(nullptr), nullptr);
  // Ownership moves into the call, so the empty bitmap is gone afterwards and null is all the
  // caller has left.
  EXPECT_EQ(AdaptBitmapToDisplay(std::make_unique<TBitmap>()), nullptr);
}

}  // namespace
