#pragma once
// Internal state of canvases and bitmaps (src/platform/ only).

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace platform {

// Coordinates from pages can be anything: keep them where sums and sizes stay in 32 bits.
inline constexpr int kCoordLimit = 1 << 28;
inline int Lim(int v) {
  return std::clamp(v, -kCoordLimit, kCoordLimit);
}
// Clamps each coordinate in place.
template <typename... Ints>
inline void LimAll(Ints&... v) {
  ((v = Lim(v)), ...);
}
inline TRect Lim(const TRect& r) {
  return TRect{Lim(r.Left), Lim(r.Top), Lim(r.Right), Lim(r.Bottom)};
}

// 0x00RRGGBB of a TColor (QImage RGB32 order).
inline uint32_t QRgbOf(TColor c) {
  TColor v = ColorToRGB(c);
  return (uint32_t(GetRValue(v)) << 16) | (uint32_t(GetGValue(v)) << 8) | GetBValue(v);
}

struct BitmapImpl {
  TBitmap* owner = nullptr;
  QImage img;   // pixels in the native format of `format`
  QImage work;  // Format_RGB32 copy that the canvas paints on when img is not RGB32
  bool workCurrent = false;
  TPixelFormat format = pfDevice;
  TBitmapHandleType handleType = bmDIB;
  bool transparent = false;
  TColor transparentColor = clDefault;
  TTransparentMode transparentMode = tmAuto;
  std::vector<TColor> palette;
  HPALETTE paletteHandle = 0;
  std::unique_ptr<TCanvas> canvas;

  bool NativeIsRgb32() const { return img.format() == QImage::Format_RGB32; }
  // The image to paint on (Format_RGB32), current; later native reads convert back.
  QImage* PaintSurface();
  // Ends painting and brings img up to date.
  void SyncNative();
};

struct DCState {
  bool hasClip = false;
  QRegion clip;  // device pixels
  QPoint windowOrg;
  QPoint viewportOrg;
  QSize windowExt{1, 1};
  QSize viewportExt{1, 1};
  int mapMode = MM_TEXT;
  unsigned textAlign = TA_LEFT | TA_TOP;
  int bkMode = OPAQUE;
  TColor textColor = clBlack;
  TColor bkColor = clWhite;
  int charExtra = 0;
  int stretchMode = BLACKONWHITE;
  uint32_t copyMode = SRCCOPY;
  TPoint penPos;
  // Font and brush last turned into text and background state.
  TFont seenFont;
  bool fontSeen = false;
  TColor seenBrushColor = 0xFFFFFFFF;
  int seenBrushStyle = -1;
};

struct SavedDC {
  DCState state;
  TFont font;
  TPen pen;
  TBrush brush;
};

struct CanvasImpl {
  TCanvas* owner = nullptr;
  BitmapImpl* bitmap = nullptr;  // when the canvas belongs to a bitmap
  QImage* image = nullptr;       // an outside image
  QPainter* external = nullptr;  // an outside painter (printer page)
  QSize externalSize;
  bool printer = false;
  // Set for a printer page: the sheet and resolution (dpiX 0: ask the painter's device).
  int printerDpiX = 0;
  int printerDpiY = 0;
  QSize physicalSize;
  QPoint physicalOffset;
  QPainter own;  // painter on the image, begun on demand
  DCState st;
  std::vector<SavedDC> saved;

  QImage* Surface();
  bool HasSurface() const { return bitmap != nullptr || image != nullptr || external != nullptr; }
  QSize DeviceSize();
  QPainter* Painter();  // with clip and mapping applied; null without a surface
  void Release();       // ends the own painter
  QTransform Mapping() const;
  QRect ToDevice(int left, int top, int right, int bottom) const;  // normalised
  QPoint ToDevice(int x, int y) const;
  QRegion EffectiveClip();  // the device area drawing may touch
  bool IsMonochrome() const { return bitmap != nullptr && bitmap->format == pf1bit; }
};

}  // namespace platform
