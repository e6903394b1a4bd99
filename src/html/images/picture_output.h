#pragma once
// Drawing pictures: through their masks on the screen, and for printers, where raster
// operations are not available, as plain copies of composed pictures or of opaque runs.

#include <algorithm>
#include <cstdint>
#include <vector>

class TBitmap;
class TCanvas;

// Draws the image stretched to the rectangle, leaving out the pixels where the mask is white.
// Draws nothing on a monochrome target.
void StretchMasked(TCanvas* dc, TBitmap* image, TBitmap* mask, int x, int y, int width, int height);

// Prints an opaque bitmap stretched to the rectangle.
void StretchPaletteDib(TCanvas* canvas, int x, int y, int width, int height, TBitmap* bitmap);

// Prints a tiled background: the picture context with the mask context ORed on top, so that
// the transparent parts are white; sizeBitmap gives the size of both.
void StretchMaskedDib(TCanvas* canvas, int x, int y, int width, int height, TBitmap* sizeBitmap,
                      TCanvas* pictureDC, TCanvas* maskDC);

// One opaque run of a source row and where it is printed.
struct TMaskedRun {
  int sourceRow = 0;
  int sourceColumn = 0;
  int sourceLength = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The runs PrintMaskedRuns prints, for a picture of imageWidth × imageHeight drawn at
// (x, y) in width × height. opaque(col, row) tells whether the mask is black there.
template <typename Opaque>
std::vector<TMaskedRun> MaskedRuns(int imageWidth, int imageHeight, int x, int y, int width,
                                   int height, Opaque opaque);

// Prints the image through the mask, one stretched strip per opaque run of each source row.
void PrintMaskedRuns(TCanvas* canvas, int x, int y, int width, int height, TBitmap* image,
                     TCanvas* maskDC);

// ---- template definition

namespace picture_output_detail {
struct RowScales {
  double vertical = 0;
  double horizontal = 0;
};
bool Scales(int imageWidth, int imageHeight, int width, int height, RowScales& scales);
int Round(double value);
}  // namespace picture_output_detail

template <typename Opaque>
std::vector<TMaskedRun> MaskedRuns(int imageWidth, int imageHeight, int x, int y, int width,
                                   int height, Opaque opaque) {
  using namespace picture_output_detail;
  std::vector<TMaskedRun> runs;
  RowScales s;
  if (!Scales(imageWidth, imageHeight, width, height, s)) {
    return runs;
  }
  const int last = imageWidth - 1;
  for (int r = 0; r < height;) {
    const int row = std::min(Round(r * s.vertical), imageHeight - 1);
    int band = 1;
    while (r + band < height && Round((r + band) * s.vertical) == row) {
      ++band;
    }
    for (int col = 0; col <= last;) {
      while (col < last && !opaque(col, row)) {
        ++col;
      }
      if (!opaque(col, row)) {
        break;
      }
      const int start = col;
      while (col < last && opaque(col + 1, row)) {
        ++col;
      }
      const int length = col - start + 1;
      TMaskedRun run;
      run.sourceRow = row;
      run.sourceColumn = start;
      run.sourceLength = length;
      run.left = x + Round(start * s.horizontal);
      run.top = y + r;
      run.width = Round(length * s.horizontal);
      run.height = band;
      if (run.width > 0) {
        runs.push_back(run);
      }
      // The pixel after the run is transparent (or past the end).
      col += 2;
    }
    r += band;
  }
  return runs;
}
