/*
 * Checks how pictures are reduced to a palette by error diffusion, and how rows of raw pixels are
 * written into a bitmap. A lookup turns a colour into a palette index, the dithering engine asks
 * it pixel by pixel and spreads the error, and ReduceBitmapColors returns the outcome as a new
 * 8-bit bitmap. Small pictures pin down exact indices, while larger ones are held only to an
 * average colour or to the palette's colours. The lookup remembers answers and the engine carries
 * errors from row to row, so the tests build both anew for each case.
 */
#include "html/images/colour_reduction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "html/images/bitmap_pixels.h"
#include "html/images/dib_access.h"
#include "html/images/display_palette.h"
#include "html/images/gif_exception.h"
#include "html/images/picture_module.h"
#include "platform/bitmap.h"
#include "platform/display_depth.h"
#include "platform/exceptions.h"

namespace {

using Rows = std::vector<std::vector<TColor>>;
// Palette indices of a picture, one digit a pixel, a string a row.
using Indices = std::vector<std::string>;

constexpr TColor Grey(int v) {
  // With three equal channels and a palette of greys, the errors stay equal too, so a dithering
  // case can be followed on a single number.
  return RGB(uint8_t(v), uint8_t(v), uint8_t(v));
}

// The width comes from the first row, so there must be at least one row, and no row may be longer
// than the first.
std::unique_ptr<TBitmap> Picture24(const Rows& rows) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(int(rows[0].size()), int(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y) {
    uint8_t* line = bitmap->ScanLine(int(y));
    for (size_t x = 0; x < rows[y].size(); ++x) {
      // A 24-bit row stores blue, green, red, so pixel 2 begins at byte 6.
      line[3 * x] = GetBValue(rows[y][x]);
      line[3 * x + 1] = GetGValue(rows[y][x]);
      line[3 * x + 2] = GetRValue(rows[y][x]);
    }
  }
  return bitmap;
}

std::unique_ptr<TBitmap> Flat24(int width, int height, TColor color) {
  return Picture24(Rows(size_t(height), std::vector<TColor>(size_t(width), color)));
}

// Keeps the order and any duplicates, so index i in an expected result means the i-th colour given
// here.
TLogPalette PaletteOf(const std::vector<TColor>& colors) {
  std::vector<TPaletteEntry> entries;
  for (TColor c : colors) {
    entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
  }
  return TLogPalette(std::move(entries));
}

// Takes one byte of the scan line for each pixel, so it suits 8-bit bitmaps only.
Indices IndicesOf(const TBitmap& bitmap) {
  Indices rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* line = bitmap.ScanLine(y);
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) {
      // Index 7 becomes the digit 7; an index of 10 or more does not fit one digit and becomes a
      // question mark.
      row += line[x] < 10 ? char('0' + line[x]) : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// A lookup of another kind, answering as the table does.
class ForwardingLookup : public TColorLookup {
 public:
  // The palette must not be null, because its count is read at once. The inner table is built from
  // the same palette, so both kinds of lookup must lead the engine to the same indices.
  explicit ForwardingLookup(const TLogPalette* palette)
      : TColorLookup(palette->Count()), table_(palette) {}
  int NearestIndex(int Red, int Green, int Blue, int& R, int& G, int& B) override {
    return table_.NearestIndex(Red, Green, Blue, R, G, B);
  }

 private:
  TFastColorLookup table_;
};

// A cell spans eight values in each channel: red 200 and 203 both lie in the cell from 200 to 207,
// and red 8 and 15 in the one from 8 to 15. One answer serves the whole cell, so the result can
// depend on which colour was asked first.
TEST(TFastColorLookup, AnswersEachCellOnceInPaletteOrder) {
  // Entries 2 and 3 share a cell of 8 × 8 × 8 colours; 0 and 1 are 16 apart in red.
  const TLogPalette palette = PaletteOf({RGB(0, 0, 0), RGB(16, 0, 0), RGB(200, 0, 0),
                                         RGB(203, 2, 1), RGB(0, 100, 0), RGB(0, 0, 100)});
  struct Query {
    TColor color;
    int index;
  };
  struct Sequence {
    const char* what;
    std::vector<Query> queries;  // asked in order of one lookup
  };
  const Sequence sequences[] = {
      {"a shared cell answers its lower entry", {{RGB(203, 2, 1), 2}, {RGB(200, 0, 0), 2}}},
      {"an entry's own cell", {{RGB(16, 0, 0), 1}, {RGB(23, 7, 7), 1}, {RGB(0, 100, 0), 4}}},
      {"a tie goes to the lower index", {{RGB(8, 0, 0), 0}, {RGB(0, 60, 60), 4}}},
      {"searched alone, red 15 is nearer entry 1", {{RGB(15, 0, 0), 1}}},
      {"a cell keeps its first answer, though entry 1 is nearer",
       {{RGB(8, 0, 0), 0}, {RGB(15, 0, 0), 0}}},
  };
  for (const Sequence& s : sequences) {
    // Each sequence needs an untouched lookup. Red 15 gives entry 1 when asked first, but entry 0
    // once red 8 has settled the cell they share.
    TFastColorLookup lookup(&palette);
    EXPECT_EQ(lookup.ColorCount, 6);
    for (const Query& q : s.queries) {
      int r = -1, g = -1, b = -1;
      const int index =
          lookup.NearestIndex(GetRValue(q.color), GetGValue(q.color), GetBValue(q.color), r, g, b);
      ASSERT_EQ(index, q.index) << s.what;
      // The colour handed back must be that of the chosen entry, not the colour asked for. The
      // dithering error is measured against it.
      const TPaletteEntry& e = palette.Entries()[size_t(index)];
      EXPECT_EQ(RGB(uint8_t(r), uint8_t(g), uint8_t(b)), RGB(e.peRed, e.peGreen, e.peBlue))
          << s.what;
    }
  }
  // A null palette is accepted and counts as having no colours.
  EXPECT_EQ(TFastColorLookup(nullptr).ColorCount, 0);
}

TEST(ReduceBitmapColors, SpreadsTheErrorOverTheRowsInSerpentineOrder) {
  const std::vector<TColor> blackWhite = {clBlack, clWhite};
  // The middle grey makes small carried errors visible. In the one-pixel-wide case 200 goes to
  // white, 55 away against 72 for grey; 5/16 of the error of -55 then lowers the 200 below to
  // about 183, which is nearer to grey.
  const std::vector<TColor> withGrey = {clBlack, clWhite, Grey(128)};
  struct DitherCase {
    const char* what;
    std::vector<TColor> palette;
    Rows pixels;
    Indices expected;
  };
  // In the first case 100 becomes black and passes on about 44. The next pixel, now 144, becomes
  // white with an error of -111, which pulls the third down to about 51 and so to black; the
  // fourth reaches about 122 and stays black. In the clamping case the middle pixel falls to -24
  // and is raised to 0, leaving no error. Unclamped, it would pull the last 200 down to about 190,
  // which is nearer to grey than to white.
  const DitherCase cases[] = {
      {"7/16 of each error goes to the next pixel, rounded to sixteenths",
       blackWhite,
       {{Grey(100), Grey(100), Grey(100), Grey(100)}},
       {"0100"}},
      {"errors reach the rows below",
       blackWhite,
       Rows(3, {Grey(128), Grey(128), Grey(128)}),
       {"101", "010", "101"}},
      {"the second row is walked right to left",
       withGrey,
       {{Grey(250), Grey(20)}, {Grey(60), Grey(0)}},
       {"10", "20"}},
      {"one pixel wide: the last pixel's error reaches the row below",
       withGrey,
       {{Grey(200)}, {Grey(200)}},
       {"1", "2"}},
      {"channel values are clamped before the error is taken",
       withGrey,
       {{Grey(200), Grey(0), Grey(200)}},
       {"101"}},
      {"each channel carries its own error",
       {clBlack, clRed, clLime, clBlue, clWhite},
       Rows(2, {RGB(100, 150, 200), RGB(100, 150, 200), RGB(100, 150, 200)}),
       {"343", "424"}},
      {"palette colours that lead their cells come out unchanged",
       withGrey,
       {{clBlack, clWhite, Grey(128)}, {Grey(128), clBlack, clWhite}},
       {"012", "201"}},
  };
  for (const DitherCase& c : cases) {
    const TLogPalette palette = PaletteOf(c.palette);
    std::unique_ptr<TBitmap> source = Picture24(c.pixels);
    std::unique_ptr<TBitmap> reduced = ReduceBitmapColors(*source, &palette);
    ASSERT_NE(reduced, nullptr) << c.what;
    EXPECT_EQ(reduced->PixelFormat(), pf8bit) << c.what;
    EXPECT_EQ(IndicesOf(*reduced), c.expected) << c.what;
    TPixelReader pixels(*reduced);
    // Reading a colour back, rather than an index, shows that the reduced bitmap carries the
    // palette with its entries in the same order.
    EXPECT_EQ(pixels.Pixel(0, 0), c.palette[size_t(c.expected[0][0] - '0')]) << c.what;

    // The engine gives the same pixel by pixel, and a row at a time over any lookup.
    const int width = int(c.pixels[0].size());
    TFastColorLookup lookup(&palette);
    ForwardingLookup forwarding(&palette);
    // The two engines share neither error rows nor lookup, so neither run can influence the other.
    TFloydSteinbergEngine byPixel(width, &lookup);
    TFloydSteinbergEngine byRow(width, &forwarding);
    Indices pixelWise, rowWise;
    for (const std::vector<TColor>& row : c.pixels) {
      std::string indices(size_t(width), '?');
      int r, g, b;
      // DitherPixel moves Column itself, upwards on one row and downwards on the next. A row may
      // therefore end at width or at -1, and both bounds must be tested.
      while (byPixel.Column >= 0 && byPixel.Column < width) {
        // The column has to be saved before the call, since DitherPixel has moved on by the time
        // the index is stored.
        const int x = byPixel.Column;
        const TColor color = row[size_t(x)];
        const int index =
            byPixel.DitherPixel(GetRValue(color), GetGValue(color), GetBValue(color), r, g, b);
        indices[size_t(x)] = char('0' + index);
        EXPECT_EQ(RGB(uint8_t(r), uint8_t(g), uint8_t(b)), c.palette[size_t(index)]) << c.what;
      }
      // Turns the walking direction and brings the stored errors into play, so it must follow
      // every row, including those done by DitherRow.
      byPixel.NextRow();
      pixelWise.push_back(indices);

      std::vector<uint8_t> bgr;
      std::vector<uint8_t> out(static_cast<size_t>(width));
      for (TColor color : row) {
        // DitherRow reads its source in the byte order of a 24-bit scan line: blue, green, red.
        bgr.insert(bgr.end(), {GetBValue(color), GetGValue(color), GetRValue(color)});
      }
      byRow.DitherRow(bgr.data(), out.data());
      byRow.NextRow();
      rowWise.emplace_back();
      for (uint8_t index : out) {
        rowWise.back() += char('0' + index);
      }
    }
    EXPECT_EQ(pixelWise, c.expected) << c.what;
    EXPECT_EQ(rowWise, c.expected) << c.what;
  }
}

// Dithering may pick any neighbouring colours as long as the area keeps its overall tone, so this
// test looks at sums and not at single indices.
TEST(ReduceBitmapColors, KeepsTheAverageColourOfFlatAreas) {
  std::unique_ptr<TLogPalette> palette = BuildDisplayPalette();
  for (TColor color : {RGB(100, 150, 200), Grey(30), RGB(240, 128, 70)}) {
    std::unique_ptr<TBitmap> reduced = ReduceBitmapColors(*Flat24(40, 40, color), palette.get());
    ASSERT_NE(reduced, nullptr);
    TPixelReader pixels(*reduced);
    std::set<TColor> used;
    long sum[3] = {};
    std::vector<TColor> row;
    for (int y = 0; y < 40; ++y) {
      pixels.ReadRow(y, row);
      for (TColor c : row) {
        used.insert(c);
        sum[0] += GetRValue(c);
        sum[1] += GetGValue(c);
        sum[2] += GetBValue(c);
      }
    }
    // None of these colours is in the palette: a mix of neighbours stands for it.
    EXPECT_GE(used.size(), 2u) << std::hex << color;
    const int want[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    for (int c = 0; c < 3; ++c) {
      // The 40 by 40 area has 1600 pixels. For a channel value of 100 the truncated average may
      // lie from 97 to 103, that is, a sum from 155200 to 166399.
      EXPECT_LE(std::abs(int(sum[c] / 1600) - want[c]), 3) << std::hex << color << " channel " << c;
    }
  }
}

// A null palette and one without entries must behave alike: the bitmap has the full size, no
// palette handle, and zero in every byte.
TEST(ReduceBitmapColors, LeavesNoPixelUnwrittenWithoutPaletteColours) {
  const TLogPalette empty(std::vector<TPaletteEntry>{});
  // The cast gives both list elements the same pointer type; a bare nullptr would keep the list's
  // type from being deduced.
  for (const TLogPalette* palette : {static_cast<const TLogPalette*>(nullptr), &empty}) {
    std::unique_ptr<TBitmap> reduced = ReduceBitmapColors(*Flat24(7, 3, clWhite), palette);
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(reduced->Width(), 7);
    EXPECT_EQ(reduced->Height(), 3);
    EXPECT_EQ(reduced->PixelFormat(), pf8bit);
    EXPECT_EQ(reduced->Palette(), 0u);
    for (int y = 0; y < 3; ++y) {
      const uint8_t* line = reduced->ScanLine(y);
      // Runs over the whole scan line and not just the seven pixels, so padding bytes are covered
      // as well.
      for (int x = 0; x < reduced->ScanLineBytes(); ++x) {
        ASSERT_EQ(line[x], 0) << x << "," << y;
      }
    }
  }
}

// The source must keep both its format and its raw bytes, whatever its depth, even though the
// dithering works on 24-bit colours.
TEST(ReduceBitmapColors, NeverChangesTheCallersPicture) {
  std::unique_ptr<TLogPalette> palette = BuildDisplayPalette();
  auto pattern = [](int x, int y) { return RGB(uint8_t(37 * x), uint8_t(90 * y), 160); };
  for (TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
    Rows rows(3, std::vector<TColor>(5));
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        rows[size_t(y)][size_t(x)] = pattern(x, y);
      }
    }
    std::unique_ptr<TBitmap> source = Picture24(rows);
    // Converting to a low depth may already alter the colours. That is why the reference is built
    // from what the source shows afterwards and not from the pattern.
    source->SetPixelFormat(format);
    std::vector<std::string> before;
    // The snapshot must be taken before the reduction, and it holds raw bytes so that a changed
    // index counts even where the colour looks the same.
    for (int y = 0; y < 3; ++y) {
      before.emplace_back(reinterpret_cast<const char*>(source->ScanLine(y)),
                          size_t(source->ScanLineBytes()));
    }
    // The colours the picture shows, as a 24-bit picture, reduce the same way.
    Rows shown(3);
    TPixelReader reader(*source);
    for (int y = 0; y < 3; ++y) {
      reader.ReadRow(y, shown[size_t(y)]);
    }
    std::unique_ptr<TBitmap> reduced = ReduceBitmapColors(*source, palette.get());
    EXPECT_EQ(source->PixelFormat(), format) << int(format);
    for (int y = 0; y < 3; ++y) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(source->ScanLine(y)),
                            size_t(source->ScanLineBytes())),
                before[size_t(y)])
          << int(format) << " row " << y;
    }
    std::unique_ptr<TBitmap> reference = ReduceBitmapColors(*Picture24(shown), palette.get());
    EXPECT_EQ(IndicesOf(*reduced), IndicesOf(*reference)) << int(format);
  }
}

// Runs the picture module as on a display of the given depth.
class ScreenOfDepth : public ::testing::TestWithParam<int> {
 protected:
  // The depth is set before the module is ended, so whatever the module sets up next is for this
  // depth.
  void SetUp() override {
    platform::SetScreenBitsPerPixel(GetParam());
    PictureModuleEnd();
  }
  // Runs after a failed assertion too, so the depth of one test does not reach the next.
  void TearDown() override {
    platform::SetScreenBitsPerPixel(0);
    PictureModuleEnd();
  }
};

// Null, an object that is not a bitmap and a bitmap without size all yield null instead of an
// exception.
TEST_P(ScreenOfDepth, ReduceForScreenTakesTheDisplaysColours) {
  EXPECT_EQ(ReduceForScreen(nullptr), nullptr);
  TObject notABitmap;
  EXPECT_EQ(ReduceForScreen(&notABitmap), nullptr);
  TBitmap empty;
  EXPECT_EQ(ReduceForScreen(&empty), nullptr);

  // The device format is the display's own: a plain copy.
  TBitmap device;
  // No pixel format is set here: a new bitmap starts in the device format, as the check on the
  // copy confirms.
  device.SetSize(3, 2);
  device.Canvas()->SetPixels(1, 1, RGB(1, 2, 3));
  std::unique_ptr<TBitmap> copy = ReduceForScreen(&device);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), &device);
  EXPECT_EQ(copy->PixelFormat(), pfDevice);
  EXPECT_EQ(TPixelReader(*copy).Pixel(1, 1), RGB(1, 2, 3));

  // Only the 8-bit display has a palette of its own to ask. At depth 4 DisplayPalette returns
  // null, so the default palette supplies the allowed colours.
  const std::vector<TColor> colors =
      GetParam() == 8 ? DisplayPalette()->Colors() : platform::DefaultPalette().Colors();
  const std::set<TColor> shown(colors.begin(), colors.end());
  std::unique_ptr<TBitmap> source = Flat24(16, 8, RGB(100, 150, 200));
  std::unique_ptr<TBitmap> reduced = ReduceForScreen(source.get());
  ASSERT_NE(reduced, nullptr);
  EXPECT_EQ(reduced->PixelFormat(), pf8bit);
  EXPECT_EQ(source->PixelFormat(), pf24bit);
  TPixelReader pixels(*reduced);
  std::set<TColor> used;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      used.insert(pixels.Pixel(x, y));
      EXPECT_EQ(shown.count(pixels.Pixel(x, y)), 1u) << x << "," << y;
    }
  }
  // The flat colour is in neither palette, so a single output colour would mean that no error was
  // spread.
  EXPECT_GE(used.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(PaletteDisplays, ScreenOfDepth, ::testing::Values(4, 8));

// Fills rows by hand in each packing, writes them back and reads the pixels through the bitmap,
// which shows that the layouts agree.
TEST(TDIBWriter, HandsTheWrittenRowsToTheBitmap) {
  const std::vector<TColor> three = {clRed, clLime, clBlue};
  struct WriterCase {
    TPixelFormat format;
    std::vector<TColor> palette;  // empty: the format's own
  };
  for (const WriterCase& c : {WriterCase{pf1bit, {clBlack, clWhite}}, WriterCase{pf4bit, {}},
                              WriterCase{pf8bit, three}, WriterCase{pf24bit, {}}}) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(c.format);
    if (!c.palette.empty()) {
      bitmap.SetPaletteColors(c.palette);
    }
    bitmap.SetSize(5, 3);
    // Read back from the bitmap because the 4-bit case sets no palette and relies on the colours
    // that come with the format.
    const std::vector<TColor> table = bitmap.PaletteColors();
    // Pixel (x, y) takes palette entry (x + y) % 2, or a colour of its own at 24 bits.
    auto index = [](int x, int y) { return (x + y) % 2; };
    auto color = [&](int x, int y) {
      // The mask drops the top byte of the table colour, leaving the plain RGB value to compare.
      return c.format == pf24bit ? RGB(uint8_t(50 * x), uint8_t(100 * y), 7)
                                 : table[size_t(index(x, y))] & 0xFFFFFF;
    };
    {
      // The inner block ends the writer's life before the bitmap is read.
      TDIBWriter writer(&bitmap, c.format);
      for (int y = 0; y < 3; ++y) {
        uint8_t* row = writer.RowPointer(y);
        for (int x = 0; x < 5; ++x) {
          const int v = index(x, y);
          switch (c.format) {
            case pf1bit:
              // The leftmost pixel is the highest bit. For x = 2 the mask clears 0x20 and v is
              // shifted by 5 into that same place, leaving the other pixels of the byte alone. The
              // shifts count from x itself, which works because the width of 5 stays within one
              // byte.
              row[x / 8] = uint8_t((row[x / 8] & ~(0x80 >> x)) | (v << (7 - x)));
              break;
            case pf4bit:
              // Two pixels share a byte, the even one in the high half: x = 3 goes into the low
              // half of byte 1, and the other half is kept.
              row[x / 2] =
                  uint8_t(x % 2 == 0 ? (row[x / 2] & 0x0F) | (v << 4) : (row[x / 2] & 0xF0) | v);
              break;
            case pf8bit:
              row[x] = uint8_t(v);
              break;
            default:
              row[3 * x] = GetBValue(color(x, y));
              row[3 * x + 1] = GetGValue(color(x, y));
              row[3 * x + 2] = GetRValue(color(x, y));
              break;
          }
        }
      }
      writer.WriteBack();
    }
    ASSERT_EQ(bitmap.Width(), 5);
    ASSERT_EQ(bitmap.Height(), 3);
    TPixelReader pixels(bitmap);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(pixels.Pixel(x, y), color(x, y)) << int(c.format) << " " << x << "," << y;
      }
    }
  }
}

// The bitmap is two rows high, so rows 0 and 1 exist, and -1 and 2 are the nearest ones outside.
TEST(TDIBWriter, RefusesWhatItCannotWrite) {
  struct RefusalCase {
    const char* what;
    TPixelFormat bitmapFormat;
    int width;
    TPixelFormat dibFormat;
    int row;
    std::string message;
    bool gifError;  // else an invalid graphic operation
  };
  const RefusalCase cases[] = {
      {"empty bitmap", pf8bit, 0, pf8bit, 0, "Bitmap image is not valid", true},
      {"32-bit rows", pf32bit, 2, pf32bit, 0, "Invalid pixel format", true},
      {"row above the picture", pf8bit, 2, pf8bit, -1, "Scan line index out of range", false},
      {"row below the picture", pf8bit, 2, pf8bit, 2, "Scan line index out of range", false},
  };
  for (const RefusalCase& c : cases) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(c.bitmapFormat);
    bitmap.SetSize(c.width, 2);
    // Construction stands outside the try block: the writer must accept these arguments and refuse
    // only when a row is asked for.
    TDIBWriter writer(&bitmap, c.dibFormat);
    try {
      writer.RowPointer(c.row);
      // Reached only if RowPointer returned without throwing.
      ADD_FAILURE() << c.what;
    } catch (const GIFException& e) {
      EXPECT_TRUE(c.gifError) << c.what;
      EXPECT_EQ(e.Message, c.message) << c.what;
    } catch (const EInvalidGraphicOperation& e) {
      EXPECT_FALSE(c.gifError) << c.what;
      EXPECT_EQ(e.Message, c.message) << c.what;
    }
  }
}

}  // namespace
