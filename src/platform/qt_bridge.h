#pragma once
// The Qt side of the platform types, for code inside src/platform/ only (pictures, printing,
// forms). Nothing outside src/platform/ includes this header.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/font.h"

class QWidget;

namespace platform {

// A built font with its metrics and the advance of every byte per code page.
struct FontEntry {
  QFont font;
  TTextMetric metrics;
  int pixelSize = 0;
  std::string windowsFace;
  // Width of each byte; built per code page on first use and shared by every font of the entry.
  const std::array<int, 256>& Widths(int codePage) const;

 private:
  mutable std::array<int, 256> widths1251_{};
  mutable std::array<int, 256> widthsOther_{};
  mutable int otherCodePage_ = 0;
  mutable bool have1251_ = false;
};
// The cached entry for a font (face, height, style and pitch decide); hold the pointer while
// using the entry, as the cache may drop entries. EntryOf (font.h) gives the entry that the
// font itself keeps.
std::shared_ptr<FontEntry> FontEntryOf(const TFont& font);
QFont QtFont(const TFont& font);
QString ToQString(std::string_view bytes, TFontCharset charset = DEFAULT_CHARSET);
std::string FromQString(const QString& text);
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);
QRect ToQRect(const TRect& r);
TRect FromQRect(const QRect& r);

// Canvas surfaces. A canvas draws on one image, on an outside painter (a printer page), or on
// nothing. The canvas keeps its device-context state across surfaces.
void AttachCanvasToImage(TCanvas* canvas, QImage* image);
// The painter stays owned by the caller; deviceSize is its page size in device pixels.
void AttachCanvasToPainter(TCanvas* canvas, QPainter* painter, QSize deviceSize, bool printer);
// A printer page: the sheet and the resolution the device capabilities report.
struct PrinterMetrics {
  int dpiX = 0;
  int dpiY = 0;
  QSize physicalSize;
  QPoint physicalOffset;
};
void AttachCanvasToPrinter(TCanvas* canvas, QPainter* painter, QSize printableSize,
                           const PrinterMetrics& metrics);
void DetachCanvas(TCanvas* canvas);
// Resets the device-context state (clip, origins, mapping, modes) to that of a new context.
void ResetCanvasState(TCanvas* canvas);
// Ends the canvas's own painter so that its image may be read or changed directly.
void ReleaseCanvasPainter(TCanvas* canvas);
// A painter with the canvas's clip and mapping applied; null without a surface.
QPainter* CanvasPainter(TCanvas* canvas);
// The image the canvas draws on (pixels current), or null.
QImage* CanvasImage(TCanvas* canvas);

// Bitmap storage. Native formats: pf1bit Format_Mono, pf4bit/pf8bit Format_Indexed8, pf24bit
// Format_BGR888, all others Format_RGB32.
// The pixels in their native format (current; a canvas painting on the bitmap is released).
QImage& BitmapImage(TBitmap* bitmap);
const QImage& BitmapImage(const TBitmap* bitmap);
// Replaces the pixels (the pixel format follows the image's format); checks the size cap.
void SetBitmapImage(TBitmap* bitmap, const QImage& image);
// The pixels as Format_RGB32 (a copy or a shared image).
QImage BitmapRgb32(const TBitmap* bitmap);

}  // namespace platform

#include <QCursor>

namespace platform {
// The Qt cursor for a cursor identifier (registered cursors included).
QCursor QtCursor(TCursor cursor);
// A virtual key code for a Qt key (0 when none); the shift state of Qt modifiers and buttons.
uint16_t VirtualKeyOf(int qtKey);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
}  // namespace platform
