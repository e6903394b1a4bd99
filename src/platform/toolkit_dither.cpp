/*
 * Reduces a picture to a palette with Qt's diffuse dithering and returns it as a new bitmap that
 * the caller owns.
 */
#include "platform/toolkit_dither.h"

#include "platform/palette.h"
#include "platform/qt_bridge.h"

namespace platform {

std::unique_ptr<TBitmap> ToolkitDiffuseDither(const TBitmap& source, const TLogPalette& palette) {
  QList<QRgb> table;
  // Table order follows the palette, so pixel values index its entries.
  for (const TPaletteEntry& e : palette.Entries()) {
    table.push_back(qRgb(e.peRed, e.peGreen, e.peBlue));
  }
  const QImage indexed =
      BitmapRgb32(&source).convertToFormat(QImage::Format_Indexed8, table, Qt::DiffuseDither);
  auto bitmap = std::make_unique<TBitmap>();
  SetBitmapImage(bitmap.get(), indexed);
  return bitmap;
}

}  // namespace platform
