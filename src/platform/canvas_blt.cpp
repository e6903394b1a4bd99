// Bit-block transfers between canvases, with the window system's raster operations.

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/canvas_impl.h"
#include "platform/code_page.h"
#include "platform/qt_bridge.h"

using platform::CanvasImpl;
using platform::Lim;
using platform::LimAll;
using platform::QRgbOf;
using platform::ToQColor;

namespace {

// Ternary raster operation on 24-bit colour values.
inline uint32_t Rop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
  // Only bits 16 to 23 of rop select the operation; the low word is ignored.
  uint8_t code = uint8_t((rop >> 16) & 0xFF);
  switch (code) {
    case 0xCC:
      return s;
    case 0x88:
      return s & d;
    case 0xEE:
      return s | d;
    case 0x66:
      return s ^ d;
    case 0xF0:
      return p;
    case 0x00:
      return 0;
    case 0xFF:
      return 0xFFFFFF;
    case 0x55:
      return ~d & 0xFFFFFF;
    case 0x33:
      return ~s & 0xFFFFFF;
    case 0x5A:
      return p ^ d;
    default:
      break;
  }
  // Each set bit i of code names one input combination that yields 1, with i = 4 * p + 2 * s + d.
  // MERGEPAINT, code 0xBB, lacks bits 2 and 6 (s = 1, d = 0), which makes it ~s | d.
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(code & (1 << i))) continue;
    uint32_t pm = (i & 4) ? p : ~p;
    uint32_t sm = (i & 2) ? s : ~s;
    uint32_t dm = (i & 1) ? d : ~d;
    r |= pm & sm & dm;
  }
  // The complements above also set the top byte, so it is cut off here; callers put the opaque
  // alpha back themselves.
  return r & 0xFFFFFF;
}

inline bool RopUsesSource(uint32_t rop) {
  uint8_t c = uint8_t((rop >> 16) & 0xFF);
  // Compares the result bits for s = 1 (2, 3, 6, 7) with those for s = 0 (0, 1, 4, 5); if they
  // agree, the source has no influence. PATINVERT, 0x5A, gives 0x12 on both sides, while SRCCOPY,
  // 0xCC, gives 0x33 against 0.
  return ((c >> 2) & 0x33) != (c & 0x33);
}

// The source pixels of a canvas as RGB32, with a flag for monochrome sources.
struct SourcePixels {
  // Borrowed from the source canvas, never freed here; null means there are no pixels to read.
  const QImage* image = nullptr;
  bool mono = false;
  TColor bkColor = clWhite;
};

SourcePixels SourceOf(TCanvas* source) {
  SourcePixels s;
  if (source == nullptr) return s;
  CanvasImpl* d = source->Impl();
  if (d->external) return s;
  QImage* img = d->Surface();
  // The source's own painter is ended before its pixels are read directly.
  d->Release();
  if (img == nullptr || img->isNull()) return s;
  s.image = img;
  s.mono = d->IsMonochrome();
  s.bkColor = d->st.bkColor;
  return s;
}

}  // namespace

// ---- bit-block transfers

bool TCanvas::BitBlt(int x, int y, int width, int height, TCanvas* source, int sx, int sy,
                     uint32_t rop) {
  // With equal sizes in logical units the transfer is still scaled if the two canvases map
  // differently.
  return StretchBlt(x, y, width, height, source, sx, sy, width, height, rop);
}

bool TCanvas::StretchBlt(int x, int y, int width, int height, TCanvas* source, int sx, int sy,
                         int sourceWidth, int sourceHeight, uint32_t rop) {
  // After limiting, sums such as x + width stay within 2^29 and cannot overflow.
  LimAll(x, y, width, height, sx, sy, sourceWidth, sourceHeight);
  if (width == 0 || height == 0) return true;
  bool usesSource = RopUsesSource(rop);
  // A source is demanded only when the operation depends on it, which is why PatBlt can pass null.
  if (usesSource && (source == nullptr || sourceWidth == 0 || sourceHeight == 0)) return false;
  // Device rectangles (a negative size mirrors).
  QPoint d0 = d_->ToDevice(x, y), d1 = d_->ToDevice(x + width, y + height);
  QPoint s0, s1;
  if (usesSource) {
    // The source corners go through the source's own mapping, not the one of this canvas.
    s0 = source->d_->ToDevice(sx, sy);
    s1 = source->d_->ToDevice(sx + sourceWidth, sy + sourceHeight);
  }
  if (d_->external) {
    // A printer page: raster operations other than copies do not exist there.
    QPainter* p = d_->Painter();
    if (!p) return false;
    // The rectangles are already in device pixels, so the painter's mapping would be applied a
    // second time.
    p->resetTransform();
    QRect dr = QRect(d0, d1 - QPoint(1, 1)).normalized();
    if (!usesSource) {
      QColor c = (rop == BLACKNESS)   ? QColor(Qt::black)
                 : (rop == WHITENESS) ? QColor(Qt::white)
                                      : ToQColor(brush_.Color);
      // DSTINVERT draws nothing here and still reports success; the remaining pattern operations
      // end as a plain brush fill.
      if (rop != DSTINVERT) p->fillRect(dr, c);
      return true;
    }
    SourcePixels src = SourceOf(source);
    if (!src.image) return false;
    QRect sr = QRect(s0, s1 - QPoint(1, 1)).normalized();
    p->drawImage(dr, *src.image, sr);
    return true;
  }
  QImage* dst = d_->Surface();
  d_->Release();
  if (!dst || dst->isNull()) return false;
  SourcePixels src;
  QImage srcCopy;
  if (usesSource) {
    src = SourceOf(source);
    if (!src.image) return false;
    if (src.image == dst) {
      // Within one image, writing could overwrite source pixels before they are read: a shift
      // right by one would smear the first column along the row. A deep copy keeps the original
      // values.
      srcCopy = dst->copy();
      src.image = &srcCopy;
    }
  }
  bool dstMono = d_->IsMonochrome();
  uint32_t pattern = QRgbOf(brush_.Color);
  // A monochrome surface takes only black or white, so the brush is reduced by its grey value.
  // Pure green gives 127 and therefore becomes black.
  if (dstMono) pattern = qGray(QRgb(pattern)) >= 128 ? 0xFFFFFF : 0;
  uint32_t srcBk = QRgbOf(src.bkColor);
  uint32_t dstText = QRgbOf(d_->st.textColor), dstBk = QRgbOf(d_->st.bkColor);
  int dw = d1.x() - d0.x(), dh = d1.y() - d0.y();
  int sw = s1.x() - s0.x(), sh = s1.y() - s0.y();
  // A negative size runs from the given corner backwards (x + w + 1 .. x), mirroring.
  int left = dw > 0 ? d0.x() : d1.x() + 1;
  // With d0.y = 10 and dh = -4, d1.y is 6 and the rows are 7 to 10. An extent that maps to 0
  // leaves an empty area, so sourceIndex never divides by zero.
  int top = dh > 0 ? d0.y() : d1.y() + 1;
  QRect dr(left, top, std::abs(dw), std::abs(dh));
  // The scan-line writes below do not check destination bounds; this intersection is what limits
  // them.
  QRegion area = d_->EffectiveClip().intersected(dr);
  auto sourceIndex = [](int p, int d0v, int dv, int s0v, int sv) {
    // Distance from the given corner in the drawing direction, so mirrored transfers count up from
    // 0 too. Stretching 2 source pixels to 4 gives k = 0, 0, 1, 1; shrinking 4 to 2 picks 1 and 3.
    // The products need 64 bits.
    int64_t off = dv > 0 ? p - d0v : d0v - p;
    // Nearest source pixel for the centre of this destination pixel.
    int64_t k = (2 * off + 1) * std::abs(sv) / (2 * int64_t(std::abs(dv)));
    return int(sv > 0 ? s0v + k : s0v - k);
  };
  // Unscaled transfers of the common operations run as plain row loops.
  bool plain = usesSource && dw == sw && dh == sh && dw > 0 && dh > 0 && dstMono == src.mono;
  uint8_t code = uint8_t((rop >> 16) & 0xFF);
  // Fills with one colour (black, white, the brush) run as plain row fills.
  if (!usesSource && (code == 0x00 || code == 0xFF || code == 0xF0)) {
    // These three codes ignore source and destination, so one value serves for the whole area.
    // PATINVERT and DSTINVERT read the destination and go through the general loop.
    const uint32_t value = 0xFF000000u | Rop3(rop, pattern, 0, 0);
    for (const QRect& part : area)
      for (int py = part.top(); py <= part.bottom(); ++py) {
        uint32_t* line = reinterpret_cast<uint32_t*>(dst->scanLine(py)) + part.left();
        std::fill(line, line + part.width(), value);
      }
    return true;
  }
  if (plain && (code == 0xCC || code == 0x88 || code == 0xEE || code == 0x66)) {
    // Added to a destination coordinate, these give the source coordinate. With d0.x = 20 and s0.x
    // = 5 the offset is -15, so a source 10 pixels wide covers destination columns 15 to 24.
    const int sxOff = s0.x() - d0.x(), syOff = s0.y() - d0.y();
    for (const QRect& part : area) {
      // Only the columns whose source pixels exist.
      int l = std::max(part.left(), -sxOff),
          r = std::min(part.right(), src.image->width() - 1 - sxOff);
      if (l > r) continue;
      for (int py = part.top(); py <= part.bottom(); ++py) {
        int syy = py + syOff;
        // Rows without a source row keep their old contents.
        if (syy < 0 || syy >= src.image->height()) continue;
        uint32_t* line = reinterpret_cast<uint32_t*>(dst->scanLine(py)) + l;
        const uint32_t* sl =
            reinterpret_cast<const uint32_t*>(src.image->constScanLine(syy)) + l + sxOff;
        int n = r - l + 1;
        switch (code) {
          case 0xCC:
            for (int i = 0; i < n; ++i) line[i] = sl[i] | 0xFF000000u;
            break;
          case 0x88:
            for (int i = 0; i < n; ++i) line[i] = (line[i] & sl[i]) | 0xFF000000u;
            break;
          case 0xEE:
            for (int i = 0; i < n; ++i) line[i] = line[i] | sl[i] | 0xFF000000u;
            break;
          default:
            // XOR of two opaque alpha bytes gives 0, so the alpha must be set again.
            for (int i = 0; i < n; ++i) line[i] = (line[i] ^ sl[i]) | 0xFF000000u;
            break;
        }
      }
    }
    return true;
  }
  for (const QRect& part : area) {
    for (int py = part.top(); py <= part.bottom(); ++py) {
      uint32_t* line = reinterpret_cast<uint32_t*>(dst->scanLine(py));
      const uint32_t* sline = nullptr;
      if (usesSource) {
        int syy = sourceIndex(py, d0.y(), dh, s0.y(), sh);
        // As in the row loops, destination pixels whose source lies outside the image stay
        // unchanged.
        if (syy < 0 || syy >= src.image->height()) continue;
        sline = reinterpret_cast<const uint32_t*>(src.image->constScanLine(syy));
      }
      for (int px = part.left(); px <= part.right(); ++px) {
        uint32_t s = 0;
        if (usesSource) {
          int sxx = sourceIndex(px, d0.x(), dw, s0.x(), sw);
          if (sxx < 0 || sxx >= src.image->width()) continue;
          // Alpha is removed because the colours compared and substituted below are plain 24-bit
          // values.
          s = sline[sxx] & 0xFFFFFF;
          // Colours are converted before the operation is applied. A monochrome mask drawn with
          // SRCAND, black text colour and white background thus clears the pixels under its black
          // bits and keeps the others.
          if (dstMono && !src.mono)
            s = s == srcBk ? 0xFFFFFF : 0;
          else if (src.mono && !dstMono)
            s = s == 0 ? dstText : dstBk;
        }
        uint32_t dv = line[px] & 0xFFFFFF;
        line[px] = 0xFF000000u | Rop3(rop, pattern, s, dv);
      }
    }
  }
  return true;
}

bool TCanvas::PatBlt(int x, int y, int width, int height, uint32_t rop) {
  // An operation that needs a source fails in StretchBlt, since none is given.
  return StretchBlt(x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

int TCanvas::SetStretchBltMode(int mode) {
  int old = d_->st.stretchMode;
  // The mode is only stored and handed back; StretchBlt does not consult it.
  d_->st.stretchMode = mode;
  return old;
}
int TCanvas::GetStretchBltMode() const {
  return d_->st.stretchMode;
}

void TCanvas::DrawFocusRect(const TRect& given) {
  const TRect r = Lim(given);
  // A painter from outside offers no pixels to invert.
  if (d_->external) return;
  QImage* img = d_->Surface();
  d_->Release();
  if (!img) return;
  QRect dr = d_->ToDevice(r.Left, r.Top, r.Right, r.Bottom);
  if (dr.width() <= 0 || dr.height() <= 0) return;
  QRegion clip = d_->EffectiveClip();
  auto flip = [&](int px, int py) {
    if (!clip.contains(QPoint(px, py))) return;
    uint32_t* line = reinterpret_cast<uint32_t*>(img->scanLine(py));
    // XOR undoes itself: 0xFF112233 becomes 0xFFEEDDCC and then 0xFF112233 again. The alpha byte
    // is left alone.
    line[px] ^= 0x00FFFFFF;
  };
  int l = dr.left(), t = dr.top(), rr = dr.right(), b = dr.bottom();
  // Every other pixel, the pattern anchored at the device origin.
  for (int px = l; px <= rr; ++px) {
    // A pixel is flipped when the sum of its device coordinates is even, so a second call with the
    // same rectangle, mapping and clip hits exactly the same pixels.
    if (((px + t) & 1) == 0) flip(px, t);
    // In a frame one pixel high both edges are the same row; flipping it twice would make it
    // vanish.
    if (b != t && ((px + b) & 1) == 0) flip(px, b);
  }
  // The corners belong to the horizontal edges and are left out here, as a second flip would
  // cancel them.
  for (int py = t + 1; py < b; ++py) {
    if (((l + py) & 1) == 0) flip(l, py);
    if (rr != l && ((rr + py) & 1) == 0) flip(rr, py);
  }
}
