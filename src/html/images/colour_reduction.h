#pragma once
// Reducing pictures to a fixed palette with Floyd-Steinberg error diffusion, for displays of 8
// bits per pixel or fewer. ReduceForScreen is the one entry point: the loaders call it for
// device-independent bitmaps on palette displays, and the GIF decoder for the frames it
// reduces there.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/palette.h"
#include "platform/types.h"

class TBitmap;

// Finds the palette entry nearest to a colour.
class TColorLookup : public TObject {
 public:
  explicit TColorLookup(int Count) : ColorCount(Count) {}
  // The index of the entry chosen for the colour; Red, Green and Blue of that entry come back
  // in R, G and B.
  virtual int NearestIndex(int Red, int Green, int Blue, int& R, int& G, int& B) = 0;

  int ColorCount;
};

// Answers from a table of 32768 cells, one per colour of 5 bits a channel. A palette colour's
// own cell answers the lowest index of that colour's cell; any other cell is searched once, on
// first use, and keeps that answer for every colour of the cell.
class TFastColorLookup final : public TColorLookup {
 public:
  // Null or an empty palette gives a lookup of 0 colours.
  explicit TFastColorLookup(const TLogPalette* Palette);
  // Inline: it runs once for every pixel of a picture.
  int NearestIndex(int Red, int Green, int Blue, int& R, int& G, int& B) override {
    int16_t& cell = InverseTable[CellOf(Red, Green, Blue)];
    if (cell < 0) {
      cell = SearchNearest(Red, Green, Blue);
    }
    const TPaletteEntry& found = PaletteEntries[static_cast<size_t>(cell)];
    R = found.peRed;
    G = found.peGreen;
    B = found.peBlue;
    return cell;
  }

  // The cell of a colour: the top 5 bits of red, green and blue.
  static int CellOf(int Red, int Green, int Blue) {
    return (Red >> 3) | ((Green >> 3) << 5) | ((Blue >> 3) << 10);
  }

 private:
  // The first entry with the least sum of channel differences.
  int16_t SearchNearest(int Red, int Green, int Blue) const;

  std::array<TPaletteEntry, 256> PaletteEntries{};
  std::unique_ptr<int16_t[]> InverseTable;  // a palette index, or -1 while empty
};

// Walks the rows of a picture in serpentine order: the first row left to right, the next
// right to left, and so on.
class TDitherEngine : public TObject {
 public:
  TDitherEngine(int Width, TColorLookup* Lookup);
  // The palette index for the pixel at Column; its colour comes back in R, G and B. Moves
  // Column one pixel in Direction.
  virtual int DitherPixel(int Red, int Green, int Blue, int& R, int& G, int& B);
  // Turns round for the next row.
  virtual void NextRow();

  int Direction = 1;
  int Column = 0;

 protected:
  TColorLookup* Lookup;  // not owned
  int Width;
};

// Spreads each pixel's error: 7/16 to the next pixel of the row, 3/16, 5/16 and 1/16 to the
// pixels behind, below and ahead of it in the next row.
class TFloydSteinbergEngine final : public TDitherEngine {
 public:
  TFloydSteinbergEngine(int Width, TColorLookup* Lookup);
  int DitherPixel(int Red, int Green, int Blue, int& R, int& G, int& B) override;
  void NextRow() override;
  // DitherPixel for each pixel of a row of 24-bit pixels (blue, green, red) from Column in
  // Direction, the indices stored in Dest at the same columns.
  void DitherRow(const uint8_t* Source, uint8_t* Dest);

 private:
  struct Channel;
  struct RowState;
  RowState SaveState() const;
  void RestoreState(const RowState& state);
  template <typename AnyLookup>
  static int Diffuse(RowState& s, AnyLookup& lookup, int d, int Red, int Green, int Blue, int& R,
                     int& G, int& B);
  template <typename AnyLookup>
  void WalkRow(AnyLookup& lookup, const uint8_t* Source, uint8_t* Dest);

  // One row of errors per channel (red, green, blue); the cell of column x is element x + 1,
  // elements 0 and Width + 1 take what falls beyond the edges.
  std::unique_ptr<int32_t[]> ErrorRows[3];
  int32_t* Cursor[3];
  int32_t CurrentError[3] = {};
  int32_t BelowError[3] = {};
  int32_t BelowPrevError[3] = {};
};

// A new 8-bit picture over Palette, dithered from Bitmap; Bitmap is left as it was. With no
// palette colours every pixel is 0. Raises GIFException, EOutOfMemory or
// EInvalidGraphicOperation when the bitmaps cannot be read or written.
std::unique_ptr<TBitmap> ReduceBitmapColors(const TBitmap& Bitmap, const TLogPalette* Palette);

// The picture as the display shows it: null for anything but a non-empty TBitmap, a plain
// copy of a bitmap in the device format, otherwise the bitmap dithered to the display palette
// (the twenty static colours below 8 bits per pixel). The caller owns the result and keeps
// the argument. Failures pass on as ReduceBitmapColors raises them.
std::unique_ptr<TBitmap> ReduceForScreen(const TObject* Picture);
