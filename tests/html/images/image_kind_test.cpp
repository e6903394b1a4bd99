/*
 * Checks how picture kinds are told from leading bytes, given in memory or read from a file, and
 * how a GIF's transparent colour is found. The cases sit in tables whose label is printed on a
 * failure. Both halves end with small file tests, which write into a temporary folder and also ask
 * for a file that is not there.
 */
#include "html/images/image_kind.h"

#include <gtest/gtest.h>

#include "picture_fixtures.h"

namespace {

struct KindCase {
  const char* what;
  std::string bytes;
  TImageKind kind;
};

TEST(SniffImageKind, TellsKindsFromFirstBytes) {
  // A plain literal is copied up to its first zero byte, so the BMP case passes three bytes. Cases
  // that need zeros inside give their length.
  const KindCase cases[] = {
      {"GIF 89a", "GIF89a\x01\x00", ikGif89},
      {"GIF 87a", "GIF87a\x01\x00", ikGif},
      {"GIF8 alone", "GIF8", ikGif},
      {"BMP", "BM\x36\x00", ikBmp},
      {"PNG", std::string("\x89PNG\r\n\x1A\n", 8), ikPng},
      {"JFIF JPEG",
       std::string("\xFF\xD8\xFF\xE0\x00\x10"
                   "JFIF",
                   10),
       ikJpeg},
      {"EXIF JPEG",
       std::string("\xFF\xD8\xFF\xE1\x00\x10"
                   "Exif",
                   10),
       ikUnknown},
      {"JPEG cut short", std::string("\xFF\xD8\xFF", 3), ikUnknown},
      {"empty", "", ikUnknown},
      {"one byte", "B", ikUnknown},
      {"text", "<html>", ikUnknown},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(SniffImageKind(c.bytes), c.kind) << c.what;
  }
  // A null pointer must be refused even when the length claims ten bytes.
  EXPECT_EQ(SniffImageKind(nullptr, 10), ikUnknown);
}

TEST(SniffImageFile, ReadsTheFileHead) {
  fixtures::TempDir dir;
  EXPECT_EQ(SniffImageFile(dir.Write("a.bmp", "BMxxxxxxxxxxxxxxxxxxxxxxxxxxx")), ikBmp);
  // Six bytes are the whole file, so a short read must still be enough to name the kind.
  EXPECT_EQ(SniffImageFile(dir.Write("b.gif", "GIF89a")), ikGif89);
  EXPECT_EQ(SniffImageFile(dir.Path("missing.bmp")), ikUnknown);
  // A folder is never read.
  EXPECT_EQ(SniffImageFile(dir.Path("")), ikUnknown);
}

struct GifCase {
  const char* what;
  std::string bytes;
  bool found;
  TColor color;
};

TEST(GifTransparentColor, FindsTheColourOfAControlExtensionRightAfterTheTable) {
  using fixtures::GifWithTransparency;
  // Table bits of 1 mean 4 entries, so entry 2 is (2, 4, 6) and index 9 lies outside.
  const std::string full = GifWithTransparency(1, 2, true, false);
  std::string gif87 = full;
  // Turns GIF89a into GIF87a and leaves the control extension in place, so the version alone
  // decides the result.
  gif87[4] = '7';
  const GifCase cases[] = {
      // Entry i of the fixture's table is (i, 2i, 3i).
      {"4-entry table", GifWithTransparency(1, 2, true, false), true, RGB(2, 4, 6)},
      {"256-entry table", GifWithTransparency(7, 80, true, false), true, RGB(80, 160, 240)},
      {"flag off", GifWithTransparency(1, 2, false, false), false, 0},
      {"application extension first", GifWithTransparency(1, 2, true, true), false, 0},
      {"index past the table", GifWithTransparency(1, 9, true, false), false, 0},
      {"GIF 87a", gif87, false, 0},
      {"cut after the extension's start", full.substr(0, 13 + 12 + 3), false, 0},
      {"header only", full.substr(0, 11), false, 0},
  };
  // The cut at 13 + 12 + 3 keeps the header, the 12 table bytes and the first three bytes of the
  // extension, but not its flags or index. The cut at 11 ends inside the 13-byte header.
  for (const GifCase& c : cases) {
    TColor color = 0x123456;
    EXPECT_EQ(GifTransparentColorOfBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                         c.bytes.size(), color),
              c.found)
        << c.what;
    // The colour is compared only on success; what a failed call leaves in it is not tested.
    if (c.found) {
      EXPECT_EQ(color, c.color) << c.what;
    }
  }
}

TEST(GifTransparentColor, ReadsFromAFile) {
  fixtures::TempDir dir;
  TColor color = 0;
  EXPECT_TRUE(GifTransparentColor(
      dir.Write("t.gif", fixtures::GifWithTransparency(1, 3, true, false)), color));
  EXPECT_EQ(color, RGB(3, 6, 9));
  EXPECT_FALSE(GifTransparentColor(dir.Path("none.gif"), color));
}

}  // namespace
