/*
 * Turns letter grids into palette bitmaps, monochrome masks and screen cursors. One builder
 * translates letters into palette indices through a legend, and the other packs black and white
 * pixels eight to a byte. The broken picture and its mask are made from the same rows, so the two
 * match pixel for pixel. Cursor grids are split into an image and a mask, filled up to 32 rows and
 * registered with Screen, which has to exist before the cursors are installed.
 */
#include "html/images/standard_pictures.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/cursors.h"

namespace {

// A picture given as rows of letters, one letter per pixel.
struct Legend {
  // Only used to match the row text; the entry's position in the legend, not the letter, becomes
  // the pixel value.
  char letter;
  TColor color;
};

// The first row sets the width, so there must be at least one row and none may be longer than the
// first.
std::unique_ptr<TBitmap> FromRows(const std::vector<std::string_view>& rows,
                                  const std::vector<Legend>& legend, TPixelFormat format) {
  // The palette follows the legend's order, which is what lets a legend position serve as a colour
  // index below.
  std::vector<TColor> colors;
  for (const Legend& l : legend) {
    colors.push_back(l.color);
  }
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(format);
  bitmap->SetPaletteColors(colors);
  bitmap->SetSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y) {
    uint8_t* line = bitmap->ScanLine(static_cast<int>(y));
    for (size_t x = 0; x < rows[y].size(); ++x) {
      // A letter missing from the legend keeps index 0 and so takes the first colour. If a letter
      // were listed twice, the later entry would win, as the search does not stop at a match.
      uint8_t index = 0;
      for (size_t i = 0; i < legend.size(); ++i) {
        if (legend[i].letter == rows[y][x]) {
          index = static_cast<uint8_t>(i);
        }
      }
      line[x] = index;
    }
  }
  return bitmap;
}

// Monochrome pictures: '#' black, anything else white.
std::unique_ptr<TBitmap> MonoFromRows(const std::vector<std::string_view>& rows, char black) {
  // As with the colour builder, rows[0] gives the width, so an empty list is not allowed.
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf1bit);
  bitmap->SetSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y) {
    uint8_t* line = bitmap->ScanLine(static_cast<int>(y));
    for (size_t x = 0; x < rows[y].size(); ++x) {
      // The leftmost pixel is the highest bit of its byte: x = 10 falls in byte 1 with bit 0x80 >>
      // 2 = 0x20.
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      if (rows[y][x] == black) {
        // A cleared bit is black and a set bit is white. Both cases write the bit, so the result
        // does not depend on what the new bitmap held before.
        line[x / 8] &= static_cast<uint8_t>(~bit);
      } else {
        line[x / 8] |= bit;
      }
    }
  }
  return bitmap;
}

// 'W' has two roles: white in the picture and left out in the mask, so changing a corner here
// changes both. Like the other tables at namespace scope, this one is filled during start-up and
// must not be used from another file's static initialisers.
const std::vector<std::string_view> kBrokenRows = {
    "WWggggggggggggWW",  //
    "WgyyyyyyyyyyyygW",  //
    "gyyyyyykkyyyyyyg",  //
    "gyyyyyykkyyyyyyg",  //
    "gyyyyyykkyyyyyyg",  //
    "gyyyyyykkyyyyyyg",  //
    "gyyyyyykkyyyyyyg",  //
    "gyyyyyykkyyyyyyg",  //
    "gyyyyyykkyyyyyyg",  //
    "gyyyyyykkyyyyyyg",  //
    "gyyyyyyyyyyyyyyg",  //
    "gyyyyyyyyyyyyyyg",  //
    "gyyyyyykkyyyyyyg",  //
    "gyyyyyykkyyyyyyg",  //
    "WgyyyyyyyyyyyygW",  //
    "WWggggggggggggWW",  //
};

// Here '.' is a gray pixel like any other, not a see-through one as in the cursor rows.
const std::vector<std::string_view> kPlaceholderRows = {
    "................",  //
    ".....nnnnnn.....",  //
    "...nnooooonn....",  //
    "..nooooooooon...",  //
    "..nobbbbbbbonss.",  //
    ".noobbbbbbboons.",  //
    ".nobbbbbbbbbons.",  //
    ".nobbbbbbbbbons.",  //
    ".nobbbbbbbbbons.",  //
    ".noobbbbbbboons.",  //
    "..nobbbbbbbonss.",  //
    "..nooooooooonss.",  //
    "...nnooooonnss..",  //
    ".....nnnnnnss...",  //
    "W......ssss....W",  //
    "WW............WW",  //
};

}  // namespace

std::unique_ptr<TBitmap> MakePlaceholderBitmap() {
  // The order of the legend fixes the indices, from '.' as 0 to 'W' as 5. A four-bit format has
  // room for 16 colours, so the legend cannot grow past that.
  return FromRows(kPlaceholderRows,
                  {{'.', clGray},
                   {'n', clNavy},
                   {'o', clOlive},
                   {'b', clBlue},
                   {'s', clSilver},
                   {'W', clWhite}},
                  pf4bit);
}

std::unique_ptr<TBitmap> MakeBrokenImageBitmap() {
  // 'W' is 0, 'g' 1, 'y' 2 and 'k' 3, so the top row becomes two 0s, twelve 1s and two 0s.
  return FromRows(kBrokenRows, {{'W', clWhite}, {'g', clGray}, {'y', clYellow}, {'k', clBlack}},
                  pf4bit);
}

std::unique_ptr<TBitmap> MakeBrokenImageMask() {
  // Owns the rewritten rows; the views in rows only point into these strings, so both must live
  // until the bitmap is built.
  std::vector<std::string> inverted;
  std::vector<std::string_view> rows;
  // White ('W') stays white in the mask, the rest becomes black.
  for (std::string_view row : kBrokenRows) {
    std::string r(row);
    for (char& c : r) {
      c = c == 'W' ? '.' : '#';
    }
    inverted.push_back(r);
  }
  // The views are taken in a second pass because growing the vector moves its strings, which could
  // leave earlier views pointing at freed storage.
  for (const std::string& r : inverted) {
    rows.emplace_back(r);
  }
  // The top row, two white, twelve black and two white pixels, is packed as 0xC0 0x03.
  return MonoFromRows(rows, '#');
}

namespace {

// Cursor pictures: '#' black, 'o' white, '.' screen shows through.
void Register(int index, const std::vector<std::string_view>& rows, TPoint hotSpot) {
  // Each letter is split over two grids: '#' is black in both, 'o' is white in the image and black
  // in the mask, and '.' is white in both.
  std::vector<std::string> image;
  std::vector<std::string> mask;
  for (std::string_view row : rows) {
    // Rows are expected to be 32 letters wide. Columns that a shorter row lacks keep these
    // defaults, which equal 'o' and not '.'; letters past the 32nd are ignored.
    std::string i(32, 'o');
    std::string m(32, '#');
    for (size_t x = 0; x < row.size() && x < 32; ++x) {
      i[x] = row[x] == '#' ? '#' : 'o';
      m[x] = row[x] == '.' ? 'o' : '#';
    }
    image.push_back(i);
    mask.push_back(m);
  }
  // Missing rows at the bottom are added as if they were all '.': the hand has 28 rows and gets
  // four more.
  while (image.size() < 32) {
    image.emplace_back(32, 'o');
    mask.emplace_back(32, 'o');
  }
  // Views are made only after the padding, when neither vector will grow again.
  std::vector<std::string_view> imageRows(image.begin(), image.end());
  std::vector<std::string_view> maskRows(mask.begin(), mask.end());
  auto imageBitmap = MonoFromRows(imageRows, '#');
  auto maskBitmap = MonoFromRows(maskRows, '#');
  // Both bitmaps are freed when this function returns, so nothing may keep a pointer to them past
  // the call.
  Screen->RegisterCursor(static_cast<TCursor>(index), *imageBitmap, maskBitmap.get(), hotSpot);
}

const std::vector<std::string_view> kHandRows = {
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "............###.................",  //
    "...........#ooo#................",  //
    "...........#ooo#................",  //
    "...........#ooo#................",  //
    "...........#ooo#................",  //
    "...........#ooo####.............",  //
    "...........#ooo#ooo###..........",  //
    "...........#ooo#ooo#ooo##.......",  //
    "........####ooo#ooo#ooo#o#......",  //
    ".......#ooo#oooooooooooooo#.....",  //
    ".......#oooooooooooooooooo#.....",  //
    "........#ooooooooooooooooo#.....",  //
    "........#ooooooooooooooooo#.....",  //
    ".........#oooooooooooooooo#.....",  //
    ".........#ooooooooooooooo#......",  //
    "..........#oooooooooooooo#......",  //
    "..........#ooooooooooooo#.......",  //
    "...........#oooooooooooo#.......",  //
    "...........##############.......",  //
};

const std::vector<std::string_view> kIBeamRows = {
    "................................",  //
    "................................",  //
    "................................",  //
    "............###.###.............",  //
    "..............###...............",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "...............#................",  //
    "..............###...............",  //
    "............###.###.............",  //
};

// Rows of the panning cursors, built from three parts.
std::vector<std::string_view> PanRows(bool up, bool down) {
  // The rows are views of string literals, which live as long as the program, so they stay valid
  // after the function returns.
  static const std::vector<std::string_view> kUp = {
      "...............#................",  //
      "..............#o#...............",  //
      ".............#ooo#..............",  //
      "............#ooooo#.............",  //
      "...........#ooooooo#............",  //
      "..........###########...........",  //
  };
  static const std::vector<std::string_view> kDot = {
      "..............###...............",  //
      ".............#ooo#..............",  //
      ".............#o#o#..............",  //
      ".............#ooo#..............",  //
      "..............###...............",  //
  };
  static const std::vector<std::string_view> kDown = {
      "..........###########...........",  //
      "...........#ooooooo#............",  //
      "............#ooooo#.............",  //
      ".............#ooo#..............",  //
      "..............#o#...............",  //
      "...............#................",  //
  };
  static const std::string_view kEmpty = "................................";
  // The dot's centre sits at row 15.
  std::vector<std::string_view> rows(6, kEmpty);
  if (up) {
    rows.insert(rows.end(), kUp.begin(), kUp.end());
  } else {
    // Blank rows stand in for the missing arrow, so the dot stays put: 6 + 6 + 1 rows come before
    // it and its centre is its third row, index 15.
    rows.insert(rows.end(), 6, kEmpty);
  }
  rows.insert(rows.end(), kEmpty);
  rows.insert(rows.end(), kDot.begin(), kDot.end());
  rows.insert(rows.end(), kEmpty);
  // Nothing replaces a missing lower arrow, because no later row depends on it and Register fills
  // the grid up to 32.
  if (down) {
    rows.insert(rows.end(), kDown.begin(), kDown.end());
  }
  return rows;
}

}  // namespace

void InstallPictureCursors() {
  if (Screen == nullptr) {
    return;
  }
  // The hot spots are tied to the drawings: column 13, row 9 is the middle of the fingertip's top
  // edge. Moving a picture within its grid means moving its point too.
  Register(HandCursor, kHandRows, Point(13, 9));
  // Column 15 is the stem, and row 12 lies about halfway between the serifs in rows 3 and 22.
  Register(ThickIBeamCursor, kIBeamRows, Point(15, 12));
  // The three panning cursors share one hot spot, the dot's centre, which PanRows keeps at row 15
  // whichever arrows are drawn.
  Register(UpDownCursor, PanRows(true, true), Point(15, 15));
  Register(UpOnlyCursor, PanRows(true, false), Point(15, 15));
  Register(DownOnlyCursor, PanRows(false, true), Point(15, 15));
}
