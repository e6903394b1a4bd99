#include "html/images/colour_reduction.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "html/images/dib_access.h"
#include "html/images/display_palette.h"
#include "html/images/picture_module.h"
#include "platform/bitmap.h"

namespace {

constexpr int kInverseCells = 32768;
// More than any sum of three channel differences.
constexpr int kFarthest = 196608;

int CellOf(int Red, int Green, int Blue) {
  return (Red >> 3) | ((Green >> 3) << 5) | ((Blue >> 3) << 10);
}

}  // namespace

TFastColorLookup::TFastColorLookup(const TLogPalette* Palette)
    : TColorLookup(Palette != nullptr ? std::min(Palette->Count(), 256) : 0),
      InverseTable(new int16_t[kInverseCells]) {
  std::fill_n(InverseTable.get(), kInverseCells, int16_t{-1});
  for (int i = 0; i < ColorCount; ++i) {
    const TPaletteEntry& e = Palette->Entries()[static_cast<size_t>(i)];
    PaletteEntries[static_cast<size_t>(i)] = e;
    int16_t& cell = InverseTable[CellOf(e.peRed, e.peGreen, e.peBlue)];
    if (cell < 0) {
      cell = static_cast<int16_t>(i);
    }
  }
}

int TFastColorLookup::NearestIndex(int Red, int Green, int Blue, int& R, int& G, int& B) {
  int16_t& cell = InverseTable[CellOf(Red, Green, Blue)];
  if (cell < 0) {
    int best = 0;
    int bestDistance = kFarthest;
    for (int i = 0; i < ColorCount; ++i) {
      const TPaletteEntry& e = PaletteEntries[static_cast<size_t>(i)];
      const int distance =
          std::abs(e.peRed - Red) + std::abs(e.peGreen - Green) + std::abs(e.peBlue - Blue);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
      }
    }
    cell = static_cast<int16_t>(best);
  }
  const TPaletteEntry& found = PaletteEntries[static_cast<size_t>(cell)];
  R = found.peRed;
  G = found.peGreen;
  B = found.peBlue;
  return cell;
}

TDitherEngine::TDitherEngine(int Width, TColorLookup* Lookup) : Lookup(Lookup), Width(Width) {}

int TDitherEngine::DitherPixel(int Red, int Green, int Blue, int& R, int& G, int& B) {
  const int index = Lookup->NearestIndex(Red, Green, Blue, R, G, B);
  Column += Direction;
  return index;
}

void TDitherEngine::NextRow() {
  Direction = -Direction;
  Column = Direction > 0 ? 0 : Width - 1;
}

TFloydSteinbergEngine::TFloydSteinbergEngine(int Width, TColorLookup* Lookup)
    : TDitherEngine(Width, Lookup) {
  const size_t cells = static_cast<size_t>(std::max(Width, 0)) + 2;
  for (int c = 0; c < 3; ++c) {
    ErrorRows[c].reset(new int32_t[cells]());
    Cursor[c] = ErrorRows[c].get();
  }
}

int TFloydSteinbergEngine::DitherPixel(int Red, int Green, int Blue, int& R, int& G, int& B) {
  const int pixel[3] = {Red, Green, Blue};
  for (int c = 0; c < 3; ++c) {
    // The error this pixel gets from the row above and from the pixel before it, rounded to
    // the nearest sixteenth.
    const int value = pixel[c] + (Cursor[c][Direction] + CurrentError[c] + 8) / 16;
    CurrentError[c] = std::clamp(value, 0, 255);
  }
  int chosen[3];
  const int index = TDitherEngine::DitherPixel(CurrentError[0], CurrentError[1], CurrentError[2],
                                               chosen[0], chosen[1], chosen[2]);
  for (int c = 0; c < 3; ++c) {
    const int32_t e = CurrentError[c] - chosen[c];
    *Cursor[c] = BelowPrevError[c] + 3 * e;
    BelowPrevError[c] = BelowError[c] + 5 * e;
    BelowError[c] = e;
    CurrentError[c] = 7 * e;
    Cursor[c] += Direction;
  }
  R = chosen[0];
  G = chosen[1];
  B = chosen[2];
  return index;
}

void TFloydSteinbergEngine::NextRow() {
  for (int c = 0; c < 3; ++c) {
    // The last cell of the row just done.
    *Cursor[c] = BelowPrevError[c];
    CurrentError[c] = BelowError[c] = BelowPrevError[c] = 0;
  }
  TDitherEngine::NextRow();
  for (int c = 0; c < 3; ++c) {
    Cursor[c] = ErrorRows[c].get() + (Direction > 0 ? 0 : Width + 1);
  }
}

std::unique_ptr<TBitmap> ReduceBitmapColors(const TBitmap& Bitmap, const TLogPalette* Palette) {
  const int width = Bitmap.Width();
  const int height = Bitmap.Height();
  auto result = std::make_unique<TBitmap>();
  result->SetPixelFormat(pf8bit);
  result->SetSize(width, height);
  TDIBReader reader(Bitmap, pf24bit);
  result->SetPaletteColors(Palette != nullptr ? Palette->Colors() : std::vector<TColor>());
  TFastColorLookup lookup(Palette);
  if (lookup.ColorCount == 0) {
    // Nothing to choose from: every pixel is the first entry, none left as it was made.
    for (int y = 0; y < height; ++y) {
      std::memset(result->ScanLine(y), 0, static_cast<size_t>(result->ScanLineBytes()));
    }
    return result;
  }
  TFloydSteinbergEngine engine(width, &lookup);
  TDIBWriter writer(result.get(), pf8bit);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = reader.RowPointer(y);
    uint8_t* dst = writer.RowPointer(y);
    int r, g, b;
    // The engine moves its column itself, in the direction of this row.
    while (engine.Column >= 0 && engine.Column < width) {
      const int x = engine.Column;
      const uint8_t* pixel = src + 3 * x;
      dst[x] = static_cast<uint8_t>(engine.DitherPixel(pixel[2], pixel[1], pixel[0], r, g, b));
    }
    engine.NextRow();
  }
  writer.WriteBack();
  return result;
}

std::unique_ptr<TBitmap> ReduceForScreen(const TObject* Picture) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(Picture);
  if (bitmap == nullptr || bitmap->Empty()) {
    return nullptr;
  }
  if (bitmap->PixelFormat() == pfDevice) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    return copy;
  }
  if (DisplayBitsPerPixel() < 8) {
    return ReduceBitmapColors(*bitmap, &platform::DefaultPalette());
  }
  const std::unique_ptr<TLogPalette> palette = CopyPaletteHandle(DisplayPalette());
  return ReduceBitmapColors(*bitmap, palette.get());
}
