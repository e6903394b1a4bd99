/*
 * Dithers pictures down to palette indices. ReduceForScreen picks the palette and
 * ReduceBitmapColors runs the rows: each goes from a 24-bit reader through the Floyd-Steinberg
 * engine into an 8-bit writer, while the engine asks the lookup for an entry and passes the
 * leftover error on. Errors are carried from row to row, so rows go top to bottom with NextRow
 * after each, and the lookup must outlive the engine.
 */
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

}  // namespace

TFastColorLookup::TFastColorLookup(const TLogPalette* Palette)
    : TColorLookup(Palette != nullptr ? std::min(Palette->Count(), 256) : 0),
      InverseTable(new int16_t[kInverseCells]) {
  std::fill_n(InverseTable.get(), kInverseCells, int16_t{-1});
  for (int i = 0; i < ColorCount; ++i) {
    const TPaletteEntry& e = Palette->Entries()[static_cast<size_t>(i)];
    PaletteEntries[static_cast<size_t>(i)] = e;
    int16_t& cell = InverseTable[CellOf(e.peRed, e.peGreen, e.peBlue)];
    // The first entry in a cell keeps it: reds 8 and 15 with no green or blue both fall in cell 1,
    // and the lower index answers for both.
    if (cell < 0) {
      cell = static_cast<int16_t>(i);
    }
  }
}

// NearestIndex stores the result for the whole cell, so the first colour looked up there decides
// for its neighbours.
int16_t TFastColorLookup::SearchNearest(int Red, int Green, int Blue) const {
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
  return static_cast<int16_t>(best);
}

TDitherEngine::TDitherEngine(int RowWidth, TColorLookup* Colors) : Lookup(Colors), Width(RowWidth) {}

int TDitherEngine::DitherPixel(int Red, int Green, int Blue, int& R, int& G, int& B) {
  const int index = Lookup->NearestIndex(Red, Green, Blue, R, G, B);
  Column += Direction;
  return index;
}

void TDitherEngine::NextRow() {
  Direction = -Direction;
  // The walk left Column just outside the row, at Width or -1; it restarts on the pixel at that
  // same edge.
  Column = Direction > 0 ? 0 : Width - 1;
}

TFloydSteinbergEngine::TFloydSteinbergEngine(int RowWidth, TColorLookup* Colors)
    : TDitherEngine(RowWidth, Colors) {
  const size_t cells = static_cast<size_t>(std::max(RowWidth, 0)) + 2;
  for (int c = 0; c < 3; ++c) {
    ErrorRows[c].reset(new int32_t[cells]());
    // The cursor starts one cell before the first pixel, because Spread writes to the cell behind
    // the pixel.
    Cursor[c] = ErrorRows[c].get();
  }
}

// The errors in flight while a row is walked, one channel at a time, held in locals: stores
// through the row cursors could otherwise stand for any field, and every field would be read
// again after each.
struct TFloydSteinbergEngine::Channel {
  // The cell behind the current pixel. Cells ahead of it still hold the errors of the row above.
  int32_t* cursor;
  // Sevenfold error of the last pixel, in sixteenths, for the next one in the row.
  int32_t current;
  // The last pixel's error, its single share for the cell below the current pixel.
  int32_t below;
  // The sum so far for the cell under the cursor, which still lacks the current pixel's threefold
  // share.
  int32_t belowPrev;

  // The pixel's value with the error it gets from the row above and from the pixel before it,
  // rounded to the nearest sixteenth.
  int Incoming(int pixel, int d) const {
    // The clamp keeps the value within 8 bits; 256 >> 3 is 32 and would spill into the next
    // channel's bits in CellOf. Pixel 250 with 64 and 112 waiting gives 250 + 184 / 16 = 261, cut
    // to 255.
    return std::clamp(pixel + (cursor[d] + current + 8) / 16, 0, 255);
  }
  // An error of 10 sends 30 behind, 50 below, 10 ahead and 70 along the row: 160 sixteenths, the
  // whole error. A cell is written only after the walk has read it, so one row of cells serves
  // both rows.
  void Spread(int value, int chosen, int d) {
    const int32_t e = value - chosen;
    *cursor = belowPrev + 3 * e;
    belowPrev = below + 5 * e;
    below = e;
    current = 7 * e;
    cursor += d;
  }
};

struct TFloydSteinbergEngine::RowState {
  Channel red, green, blue;
};

TFloydSteinbergEngine::RowState TFloydSteinbergEngine::SaveState() const {
  auto channel = [this](int c) {
    return Channel{Cursor[c], CurrentError[c], BelowError[c], BelowPrevError[c]};
  };
  return RowState{channel(0), channel(1), channel(2)};
}

void TFloydSteinbergEngine::RestoreState(const RowState& state) {
  const Channel* channels[3] = {&state.red, &state.green, &state.blue};
  for (int c = 0; c < 3; ++c) {
    Cursor[c] = channels[c]->cursor;
    CurrentError[c] = channels[c]->current;
    BelowError[c] = channels[c]->below;
    BelowPrevError[c] = channels[c]->belowPrev;
  }
}

// The error is measured from the clamped value, so what the clamp cuts off is not carried on.
template <typename AnyLookup>
inline int TFloydSteinbergEngine::Diffuse(RowState& s, AnyLookup& lookup, int d, int Red, int Green,
                                          int Blue, int& R, int& G, int& B) {
  const int red = s.red.Incoming(Red, d);
  const int green = s.green.Incoming(Green, d);
  const int blue = s.blue.Incoming(Blue, d);
  const int index = lookup.NearestIndex(red, green, blue, R, G, B);
  s.red.Spread(red, R, d);
  s.green.Spread(green, G, d);
  s.blue.Spread(blue, B, d);
  return index;
}

// Loads and stores the state on each call, so a row begun here can be finished by DitherRow.
int TFloydSteinbergEngine::DitherPixel(int Red, int Green, int Blue, int& R, int& G, int& B) {
  RowState state = SaveState();
  const int index = Diffuse(state, *Lookup, Direction, Red, Green, Blue, R, G, B);
  RestoreState(state);
  Column += Direction;
  return index;
}

template <typename AnyLookup>
void TFloydSteinbergEngine::WalkRow(AnyLookup& lookup, const uint8_t* Source, uint8_t* Dest) {
  RowState state = SaveState();
  const int d = Direction;
  const int width = Width;
  int x = Column;
  for (; x >= 0 && x < width; x += d) {
    const uint8_t* p = Source + 3 * x;
    int r, g, b;
    Dest[x] = static_cast<uint8_t>(Diffuse(state, lookup, d, p[2], p[1], p[0], r, g, b));
  }
  RestoreState(state);
  // Column ends outside the row, so another call before NextRow writes nothing.
  Column = x;
}

void TFloydSteinbergEngine::DitherRow(const uint8_t* Source, uint8_t* Dest) {
  // The table lookup is called directly when it is the one in use.
  if (auto* fast = dynamic_cast<TFastColorLookup*>(Lookup)) {
    // The class is final, so NearestIndex can be bound without a virtual call and inlined.
    WalkRow(*fast, Source, Dest);
  } else {
    WalkRow(*Lookup, Source, Dest);
  }
}

void TFloydSteinbergEngine::NextRow() {
  for (int c = 0; c < 3; ++c) {
    // The last cell of the row just done.
    *Cursor[c] = BelowPrevError[c];
    // The share ahead of the last pixel lies beyond the edge and is dropped; the new row starts
    // with nothing carried along it.
    CurrentError[c] = BelowError[c] = BelowPrevError[c] = 0;
  }
  TDitherEngine::NextRow();
  for (int c = 0; c < 3; ++c) {
    // Needs the direction the base call has just turned: element 0 going right, element Width + 1
    // going left.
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
  // Set before the first writer row is asked for, because the writer copies this palette into the
  // colour table it loads back.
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
    engine.DitherRow(reader.RowPointer(y), writer.RowPointer(y));
    engine.NextRow();
  }
  // Called here rather than left to the destructor, which swallows failures.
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
