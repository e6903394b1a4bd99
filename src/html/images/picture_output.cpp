/*
 * Draws bitmaps stretched onto a canvas, leaving out the parts a mask marks white. StretchMasked
 * merges picture and target by raster operations on the target itself. StretchMaskedDib whitens
 * the transparent pixels in a copy and passes it to StretchPaletteDib, while PrintMaskedRuns sends
 * just the opaque runs. Missing bitmaps or canvases draw nothing, and standard exceptions end
 * inside these functions.
 */
#include "html/images/picture_output.h"

#include <cmath>
#include <exception>
#include <memory>

#include "html/images/dib.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace picture_output_detail {

// The two factors run in opposite directions. Vertical is source rows per target row, matching
// first to first and last to last: 10 rows onto 19 give 9 / 18 = 0.5, so row 18 takes source row
// 9. Horizontal is target columns per source column: 100 onto 200 gives 2.0.
bool Scales(int imageWidth, int imageHeight, int width, int height, RowScales& scales) {
  if (imageWidth <= 0 || imageHeight <= 0 || width <= 0 || height <= 0) {
    return false;
  }
  // A one-row destination shows the top source row.
  scales.vertical = height > 1 ? double(imageHeight - 1) / double(height - 1) : 0.0;
  scales.horizontal = double(width) / double(imageWidth);
  return true;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double value) {
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace picture_output_detail

namespace {

bool MonochromeTarget(TCanvas* dc) {
  return dc->GetDeviceCaps(BITSPIXEL) == 1 && dc->GetDeviceCaps(PLANES) == 1;
}

}  // namespace

void StretchMasked(TCanvas* dc, TBitmap* image, TBitmap* mask, int x, int y, int width,
                   int height) {
  if (dc == nullptr || image == nullptr || mask == nullptr || image->Empty() || width <= 0 ||
      height <= 0) {
    return;
  }
  try {
    if (MonochromeTarget(dc)) {
      return;
    }
    const int w = image->Width();
    const int h = image->Height();
    // A copy, because its transparent pixels are blackened below and the caller's image must stay
    // unchanged.
    TBitmap work;
    work.Assign(image);
    work.SetPixelFormat(pf32bit);
    // The inverted mask: white where the picture is opaque.
    TBitmap inverted;
    inverted.SetPixelFormat(pf1bit);
    inverted.SetSize(w, h);
    inverted.Canvas()->BitBlt(0, 0, w, h, mask->Canvas(), 0, 0, NOTSRCCOPY);

    // A monochrome source takes the target's colours, white bits the background and black bits the
    // text colour. With white and black set, the AND keeps or clears a pixel exactly; other
    // colours would tint it.
    const TColor oldBk = dc->SetBkColor(clWhite);
    const TColor oldText = dc->SetTextColor(clBlack);
    // When shrinking, this mode merges rows and columns by OR, so white mask pixels survive and
    // the target is kept there.
    const int oldMode = dc->SetStretchBltMode(WHITEONBLACK);
    // Black where the picture is opaque, the target kept where it is transparent.
    dc->StretchBlt(x, y, width, height, mask->Canvas(), 0, 0, w, h, SRCAND);
    // The picture with black in its transparent pixels, ORed in.
    work.Canvas()->SetBkColor(clWhite);
    work.Canvas()->SetTextColor(clBlack);
    work.Canvas()->BitBlt(0, 0, w, h, inverted.Canvas(), 0, 0, SRCAND);
    dc->SetStretchBltMode(COLORONCOLOR);
    // Over a target pixel 0x112233, a transparent spot is ANDed with white and ORed with 0,
    // staying 0x112233; an opaque one is cleared to 0 and then takes the picture's colour.
    dc->StretchBlt(x, y, width, height, work.Canvas(), 0, 0, w, h, SRCPAINT);
    dc->SetStretchBltMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBk);
  } catch (const std::exception&) {
    // A picture that cannot be drawn leaves the target as it was.
  }
}

void StretchPaletteDib(TCanvas* canvas, int x, int y, int width, int height, TBitmap* bitmap) {
  if (canvas == nullptr || bitmap == nullptr || bitmap->Empty()) {
    return;
  }
  try {
    TDib dib(*bitmap);
    dib.StretchTo(canvas, x, y, width, height, SRCCOPY);
  } catch (const std::exception&) {
  }
}

void StretchMaskedDib(TCanvas* canvas, int x, int y, int width, int height, TBitmap* sizeBitmap,
                      TCanvas* pictureDC, TCanvas* maskDC) {
  if (canvas == nullptr || sizeBitmap == nullptr || pictureDC == nullptr || maskDC == nullptr ||
      sizeBitmap->Empty()) {
    return;
  }
  try {
    const int w = sizeBitmap->Width();
    const int h = sizeBitmap->Height();
    // The picture comes as a canvas only, so sizeBitmap supplies the dimensions and the pixels are
    // copied into a bitmap that can become a DIB.
    TBitmap work;
    work.SetPixelFormat(pf32bit);
    work.SetSize(w, h);
    work.Canvas()->BitBlt(0, 0, w, h, pictureDC, 0, 0, SRCCOPY);
    // The mask is white where transparent: ORed on, those parts print white.
    work.Canvas()->SetBkColor(clWhite);
    work.Canvas()->SetTextColor(clBlack);
    work.Canvas()->BitBlt(0, 0, w, h, maskDC, 0, 0, SRCPAINT);
    StretchPaletteDib(canvas, x, y, width, height, &work);
  } catch (const std::exception&) {
  }
}

void PrintMaskedRuns(TCanvas* canvas, int x, int y, int width, int height, TBitmap* image,
                     TCanvas* maskDC) {
  if (canvas == nullptr || image == nullptr || maskDC == nullptr || image->Empty()) {
    return;
  }
  try {
    TDib dib(*image);
    // Black in the mask means opaque. Only the low 24 bits hold the colour, so the top byte is
    // left out of the test.
    auto opaque = [maskDC](int col, int row) { return (maskDC->Pixels(col, row) & 0xFFFFFF) == 0; };
    for (const TMaskedRun& run :
         MaskedRuns(image->Width(), image->Height(), x, y, width, height, opaque)) {
      // Each run is stretched from a single source row, hence the source height of 1.
      dib.StretchPart(canvas, run.left, run.top, run.width, run.height, run.sourceColumn,
                      run.sourceRow, run.sourceLength, 1, SRCCOPY);
    }
  } catch (const std::exception&) {
  }
}
