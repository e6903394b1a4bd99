#include "platform/canvas.h"

#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/bitmap.h"
#include "platform/canvas_impl.h"
#include "platform/code_page.h"
#include "platform/qt_bridge.h"
#include "platform/region.h"
#include "platform/region_impl.h"

namespace platform {

// ---------------------------------------------------------------- CanvasImpl

QImage* CanvasImpl::Surface() {
  if (bitmap) return bitmap->PaintSurface();
  return image;
}

QSize CanvasImpl::DeviceSize() {
  if (external) return externalSize;
  if (bitmap) return QSize(bitmap->img.width(), bitmap->img.height());
  if (image) return image->size();
  return QSize();
}

QTransform CanvasImpl::Mapping() const {
  if (st.mapMode == MM_TEXT) {
    return QTransform::fromTranslate(st.viewportOrg.x() - st.windowOrg.x(),
                                     st.viewportOrg.y() - st.windowOrg.y());
  }
  double sx =
      st.windowExt.width() == 0 ? 1.0 : double(st.viewportExt.width()) / st.windowExt.width();
  double sy =
      st.windowExt.height() == 0 ? 1.0 : double(st.viewportExt.height()) / st.windowExt.height();
  return QTransform(sx, 0, 0, sy, st.viewportOrg.x() - st.windowOrg.x() * sx,
                    st.viewportOrg.y() - st.windowOrg.y() * sy);
}

QPoint CanvasImpl::ToDevice(int x, int y) const {
  if (st.mapMode == MM_TEXT)
    return QPoint(x - st.windowOrg.x() + st.viewportOrg.x(),
                  y - st.windowOrg.y() + st.viewportOrg.y());
  QPointF p = Mapping().map(QPointF(x, y));
  return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

QRect CanvasImpl::ToDevice(int left, int top, int right, int bottom) const {
  QPoint a = ToDevice(left, top);
  QPoint b = ToDevice(right, bottom);
  int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
  int t = std::min(a.y(), b.y()), btm = std::max(a.y(), b.y());
  return QRect(l, t, r - l, btm - t);
}

QRegion CanvasImpl::EffectiveClip() {
  QRegion all(QRect(QPoint(0, 0), DeviceSize()));
  return st.hasClip ? all.intersected(st.clip) : all;
}

void CanvasImpl::Release() {
  if (own.isActive()) own.end();
}

QPainter* CanvasImpl::Painter() {
  QPainter* p = nullptr;
  if (external) {
    p = external;
  } else {
    QImage* s = Surface();
    if (s == nullptr || s->isNull()) return nullptr;
    if (own.isActive() && own.device() != s) own.end();
    if (!own.isActive() && !own.begin(s)) return nullptr;
    p = &own;
  }
  p->resetTransform();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setRenderHint(QPainter::TextAntialiasing, true);
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (st.hasClip)
    p->setClipRegion(st.clip);
  else
    p->setClipping(false);
  p->setTransform(Mapping());
  p->setBackgroundMode(Qt::TransparentMode);
  return p;
}

void AttachCanvasToImage(TCanvas* canvas, QImage* image) {
  CanvasImpl* d = canvas->Impl();
  d->Release();
  d->bitmap = nullptr;
  d->external = nullptr;
  d->image = image;
  d->printer = false;
}

void AttachCanvasToPainter(TCanvas* canvas, QPainter* painter, QSize deviceSize, bool printer) {
  CanvasImpl* d = canvas->Impl();
  d->Release();
  d->bitmap = nullptr;
  d->image = nullptr;
  d->external = painter;
  d->externalSize = deviceSize;
  d->printer = printer;
}

void DetachCanvas(TCanvas* canvas) {
  CanvasImpl* d = canvas->Impl();
  d->Release();
  d->image = nullptr;
  d->external = nullptr;
  d->printer = false;
}

void ResetCanvasState(TCanvas* canvas) {
  CanvasImpl* d = canvas->Impl();
  d->st = DCState{};
  d->saved.clear();
}

void ReleaseCanvasPainter(TCanvas* canvas) {
  canvas->Impl()->Release();
}

QPainter* CanvasPainter(TCanvas* canvas) {
  return canvas->Impl()->Painter();
}

QImage* CanvasImage(TCanvas* canvas) {
  CanvasImpl* d = canvas->Impl();
  if (d->external) return nullptr;
  QImage* s = d->Surface();
  d->Release();
  return s;
}

}  // namespace platform

using platform::CanvasImpl;
using platform::ToQColor;

namespace {

TCanvas* gScreen = nullptr;

// Coordinates from pages can be anything: keep them where sums and sizes stay in 32 bits.
constexpr int kCoordLimit = 1 << 28;
inline int Lim(int v) {
  return std::clamp(v, -kCoordLimit, kCoordLimit);
}
inline TRect Lim(const TRect& r) {
  return TRect{Lim(r.Left), Lim(r.Top), Lim(r.Right), Lim(r.Bottom)};
}

QColor PenColor(const TPen& pen) {
  return ToQColor(pen.Color);
}

// Ternary raster operation on 24-bit colour values.
inline uint32_t Rop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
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
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(code & (1 << i))) continue;
    uint32_t pm = (i & 4) ? p : ~p;
    uint32_t sm = (i & 2) ? s : ~s;
    uint32_t dm = (i & 1) ? d : ~d;
    r |= pm & sm & dm;
  }
  return r & 0xFFFFFF;
}

inline bool RopUsesSource(uint32_t rop) {
  uint8_t c = uint8_t((rop >> 16) & 0xFF);
  return ((c >> 2) & 0x33) != (c & 0x33);
}

// 0x00RRGGBB of a TColor (QImage RGB32 order).
inline uint32_t QRgbOf(TColor c) {
  TColor v = ColorToRGB(c);
  return (uint32_t(GetRValue(v)) << 16) | (uint32_t(GetGValue(v)) << 8) | GetBValue(v);
}

Qt::PenStyle QtPenStyle(TPenStyle s) {
  switch (s) {
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

void ApplyPenMode(QPainter* p, TPenMode mode) {
  switch (mode) {
    case pmXor:
      p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      break;
    case pmNot:
      p->setCompositionMode(QPainter::RasterOp_NotDestination);
      break;
    case pmMerge:
      p->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
      break;
    case pmMask:
      p->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
      break;
    case pmNotXor:
      p->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
      break;
    case pmNotCopy:
      p->setCompositionMode(QPainter::RasterOp_NotSource);
      break;
    default:
      p->setCompositionMode(QPainter::CompositionMode_SourceOver);
      break;
  }
}

QPen MakePen(const TPen& pen) {
  if (pen.Style == psClear || pen.Mode == pmNop) return QPen(Qt::NoPen);
  QColor c = PenColor(pen);
  if (pen.Mode == pmBlack) c = Qt::black;
  if (pen.Mode == pmWhite) c = Qt::white;
  QPen q(c);
  q.setWidth(std::max(0, pen.Width) <= 1 ? 0 : pen.Width);
  q.setStyle(QtPenStyle(pen.Style));
  q.setCapStyle(Qt::FlatCap);
  q.setJoinStyle(Qt::MiterJoin);
  return q;
}

QBrush MakeBrush(const TBrush& brush) {
  QColor c = ToQColor(brush.Color);
  switch (brush.Style) {
    case bsClear:
      return QBrush(Qt::NoBrush);
    case bsHorizontal:
      return QBrush(c, Qt::HorPattern);
    case bsVertical:
      return QBrush(c, Qt::VerPattern);
    case bsFDiagonal:
      return QBrush(c, Qt::FDiagPattern);
    case bsBDiagonal:
      return QBrush(c, Qt::BDiagPattern);
    case bsCross:
      return QBrush(c, Qt::CrossPattern);
    case bsDiagCross:
      return QBrush(c, Qt::DiagCrossPattern);
    default:
      return QBrush(c);
  }
}

// The source pixels of a canvas as RGB32, with a flag for monochrome sources.
struct SourcePixels {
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
  d->Release();
  if (img == nullptr || img->isNull()) return s;
  s.image = img;
  s.mono = d->IsMonochrome();
  s.bkColor = d->st.bkColor;
  return s;
}

}  // namespace

// ---------------------------------------------------------------- TCanvas

TCanvas::TCanvas() : d_(std::make_unique<CanvasImpl>()) {
  d_->owner = this;
  font_.SetColor(clWindowText);
}

TCanvas::~TCanvas() {
  d_->Release();
}

bool TCanvas::HandleAllocated() const {
  return d_->HasSurface();
}

namespace {

bool SameFont(const TFont& a, const TFont& b) {
  return a.Name() == b.Name() && a.Height() == b.Height() && a.Style() == b.Style() &&
         a.Color() == b.Color() && a.Charset() == b.Charset() && a.Pitch() == b.Pitch();
}

// Any change of Font or Brush reaches the context state, as selecting them anew does: the
// font's colour becomes the text colour, the brush gives background colour and mode.
void FollowObjects(TCanvas& c, CanvasImpl& d) {
  if (!d.st.fontSeen || !SameFont(*c.Font(), d.st.seenFont)) {
    d.st.seenFont = *c.Font();
    d.st.fontSeen = true;
    d.st.textColor = c.Font()->Color();
  }
  if (c.Brush()->Color != d.st.seenBrushColor || int(c.Brush()->Style) != d.st.seenBrushStyle) {
    d.st.seenBrushColor = c.Brush()->Color;
    d.st.seenBrushStyle = int(c.Brush()->Style);
    d.st.bkColor = c.Brush()->Color;
    d.st.bkMode = c.Brush()->Style == bsClear ? TRANSPARENT : OPAQUE;
  }
}

}  // namespace

void TCanvas::TextOut(int x, int y, std::string_view text) {
  x = Lim(x);
  y = Lim(y);
  FollowObjects(*this, *d_);
  ExtTextOut(x, y, 0, nullptr, text);
  MoveTo(int(std::clamp<int64_t>(int64_t(x) + TextWidth(text), -kCoordLimit, kCoordLimit)), y);
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
  FollowObjects(*this, *d_);
  unsigned options = ETO_CLIPPED;
  if (brush_.Style != bsClear) options |= ETO_OPAQUE;
  ExtTextOut(x, y, options, &r, text);
}

int TCanvas::TextWidth(std::string_view text) {
  return TextExtent(text).cx;
}

int TCanvas::TextHeight(std::string_view text) {
  return TextExtent(text).cy;
}

TSize TCanvas::TextExtent(std::string_view text) {
  TSize s;
  GetTextExtentPoint32(text, s);
  return s;
}

void TCanvas::FillRect(const TRect& given) {
  const TRect r = Lim(given);
  if (brush_.Style == bsClear) return;
  QPainter* p = d_->Painter();
  if (!p) return;
  p->fillRect(platform::ToQRect(r), MakeBrush(brush_));
}

void TCanvas::FrameRect(const TRect& given) {
  const TRect r = Lim(given);
  // A hollow brush frames nothing, as with the window system.
  if (r.Right <= r.Left || r.Bottom <= r.Top || brush_.Style == bsClear) return;
  QPainter* p = d_->Painter();
  if (!p) return;
  QColor c = ToQColor(brush_.Color);
  int w = r.Right - r.Left, h = r.Bottom - r.Top;
  p->fillRect(QRect(r.Left, r.Top, w, 1), c);
  p->fillRect(QRect(r.Left, r.Bottom - 1, w, 1), c);
  p->fillRect(QRect(r.Left, r.Top, 1, h), c);
  p->fillRect(QRect(r.Right - 1, r.Top, 1, h), c);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  left = Lim(left);
  top = Lim(top);
  right = Lim(right);
  bottom = Lim(bottom);
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  QPainter* p = d_->Painter();
  if (!p) return;
  if (brush_.Style != bsClear) {
    int inset = pen_.Style == psClear ? 0 : 1;
    // The interior; a clear pen leaves the last row and column unpainted, as GDI does.
    QRect in(left + inset, top + inset, right - left - 2 * inset, bottom - top - 2 * inset);
    if (pen_.Style == psClear) in = QRect(left, top, right - left - 1, bottom - top - 1);
    if (in.width() > 0 && in.height() > 0) p->fillRect(in, MakeBrush(brush_));
  }
  if (pen_.Style != psClear && right - left > 0 && bottom - top > 0) {
    ApplyPenMode(p, pen_.Mode);
    QPen q = MakePen(pen_);
    if (pen_.Width <= 1) {
      p->setPen(q);
      p->setBrush(Qt::NoBrush);
      p->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    } else {
      int w = pen_.Width;
      QColor c = q.color();
      p->fillRect(QRect(left, top, right - left, w), c);
      p->fillRect(QRect(left, bottom - w, right - left, w), c);
      p->fillRect(QRect(left, top, w, bottom - top), c);
      p->fillRect(QRect(right - w, top, w, bottom - top), c);
    }
  }
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int ew, int eh) {
  left = Lim(left);
  top = Lim(top);
  right = Lim(right);
  bottom = Lim(bottom);
  ew = Lim(ew);
  eh = Lim(eh);
  QPainter* p = d_->Painter();
  if (!p) return;
  ApplyPenMode(p, pen_.Mode);
  p->setPen(MakePen(pen_));
  p->setBrush(MakeBrush(brush_));
  p->drawRoundedRect(QRectF(left, top, right - left - 1, bottom - top - 1), ew / 2.0, eh / 2.0);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  left = Lim(left);
  top = Lim(top);
  right = Lim(right);
  bottom = Lim(bottom);
  QPainter* p = d_->Painter();
  if (!p) return;
  ApplyPenMode(p, pen_.Mode);
  p->setPen(MakePen(pen_));
  p->setBrush(MakeBrush(brush_));
  p->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  QPainter* p = d_->Painter();
  if (!p) return;
  QPolygon poly;
  for (const TPoint& pt : points) poly << QPoint(Lim(pt.x), Lim(pt.y));
  ApplyPenMode(p, pen_.Mode);
  p->setPen(MakePen(pen_));
  p->setBrush(MakeBrush(brush_));
  p->drawPolygon(poly, Qt::OddEvenFill);
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0)
      MoveTo(points[0].x, points[0].y);
    else
      LineTo(points[i].x, points[i].y);
  }
}

void TCanvas::MoveTo(int x, int y) {
  x = Lim(x);
  y = Lim(y);
  d_->st.penPos = {x, y};
}

TPoint TCanvas::PenPos() const {
  return d_->st.penPos;
}

void TCanvas::LineTo(int x, int y) {
  x = Lim(x);
  y = Lim(y);
  TPoint from = d_->st.penPos;
  d_->st.penPos = {x, y};
  if (from == TPoint{x, y}) return;
  QPainter* p = d_->Painter();
  if (!p || pen_.Style == psClear) return;
  ApplyPenMode(p, pen_.Mode);
  p->setPen(MakePen(pen_));
  // A flat-capped cosmetic line leaves out its end point, as the window system's lines do.
  p->drawLine(QPoint(from.x, from.y), QPoint(x, y));
}

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
  if (bitmap == nullptr || bitmap->Empty()) return;
  StretchDraw(Bounds(x, y, bitmap->Width(), bitmap->Height()), bitmap);
}

void TCanvas::StretchDraw(const TRect& given, TBitmap* bitmap) {
  const TRect r = Lim(given);
  if (bitmap == nullptr || bitmap->Empty()) return;
  if (bitmap->Impl()->canvas && bitmap->Impl()->canvas.get() == this) return;
  QImage src = platform::BitmapRgb32(bitmap);
  if (bitmap->Transparent()) {
    QRgb key = QRgbOf(bitmap->TransparentColor()) | 0xFF000000u;
    QImage a = src.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < a.height(); ++row) {
      QRgb* line = reinterpret_cast<QRgb*>(a.scanLine(row));
      for (int col = 0; col < a.width(); ++col)
        if ((line[col] | 0xFF000000u) == key) line[col] = 0;
    }
    src = a;
  }
  QPainter* p = d_->Painter();
  if (!p) return;
  p->drawImage(platform::ToQRect(r), src);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
  StretchBlt(dest.Left, dest.Top, dest.Right - dest.Left, dest.Bottom - dest.Top, source,
             sourceRect.Left, sourceRect.Top, sourceRect.Right - sourceRect.Left,
             sourceRect.Bottom - sourceRect.Top, d_->st.copyMode);
}

uint32_t TCanvas::CopyMode() const {
  return d_->st.copyMode;
}
void TCanvas::SetCopyMode(uint32_t rop) {
  d_->st.copyMode = rop;
}

TColor TCanvas::Pixels(int x, int y) {
  x = Lim(x);
  y = Lim(y);
  if (d_->external) return clNone;
  QImage* img = d_->Surface();
  d_->Release();
  if (!img) return clNone;
  QPoint p = d_->ToDevice(x, y);
  if (!img->valid(p)) return clNone;
  if (d_->st.hasClip && !d_->st.clip.contains(p)) return clNone;
  QRgb c = img->pixel(p);
  return RGB(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  x = Lim(x);
  y = Lim(y);
  QPainter* p = d_->Painter();
  if (!p) return;
  p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

TRect TCanvas::ClipRect() {
  TRect r;
  GetClipBox(r);
  return r;
}

// ---- text

bool TCanvas::GetTextMetrics(TTextMetric& tm) {
  tm = font_.Metrics();
  return true;
}

std::string TCanvas::GetTextFace() {
  return font_.ActualFaceName();
}

bool TCanvas::GetTextExtentPoint32(std::string_view text, TSize& size) {
  auto entry = platform::FontEntryOf(font_);
  platform::FontEntry& e = *entry;
  const auto& w = e.Widths(platform::CodePageOfCharset(font_.Charset()));
  int64_t sum = 0;
  for (char c : text) sum += w[uint8_t(c)] + d_->st.charExtra;
  size.cx = int(std::clamp<int64_t>(sum, 0, INT32_MAX));
  size.cy = e.metrics.tmHeight;
  return true;
}

bool TCanvas::GetTextExtentExPoint(std::string_view text, int maxExtent, int* fit, int* dx,
                                   TSize& size) {
  auto entry = platform::FontEntryOf(font_);
  platform::FontEntry& e = *entry;
  const auto& w = e.Widths(platform::CodePageOfCharset(font_.Charset()));
  int64_t sum = 0;
  int n = 0;
  bool fitting = true;
  for (size_t i = 0; i < text.size(); ++i) {
    sum += w[uint8_t(text[i])] + d_->st.charExtra;
    int v = int(std::min<int64_t>(sum, INT32_MAX));
    if (dx) dx[i] = v;
    if (fitting && sum <= maxExtent)
      ++n;
    else
      fitting = false;
  }
  if (fit) *fit = n;
  size.cx = int(std::min<int64_t>(sum, INT32_MAX));
  size.cy = e.metrics.tmHeight;
  return true;
}

namespace {
// Control characters measure 0 and must not draw (Qt would expand a tab).
QString DrawableText(std::string_view text, TFontCharset charset) {
  const char16_t* table = platform::CodePageTable(platform::CodePageOfCharset(charset));
  QString s;
  s.reserve(qsizetype(text.size()));
  for (char c : text)
    if (uint8_t(c) >= 0x20) s.append(QChar(table[uint8_t(c)]));
  return s;
}
}  // namespace

bool TCanvas::ExtTextOut(int x, int y, unsigned options, const TRect* givenRect,
                         std::string_view text, const int* dx) {
  TRect limited = givenRect ? Lim(*givenRect) : TRect{};
  const TRect* rect = givenRect ? &limited : nullptr;
  x = Lim(x);
  y = Lim(y);
  FollowObjects(*this, *d_);
  QPainter* p = d_->Painter();
  if (!p) return false;
  auto entry = platform::FontEntryOf(font_);
  platform::FontEntry& e = *entry;
  const auto& w = e.Widths(platform::CodePageOfCharset(font_.Charset()));
  const platform::DCState& st = d_->st;
  int64_t total = 0;
  for (size_t i = 0; i < text.size(); ++i) total += dx ? dx[i] : w[uint8_t(text[i])] + st.charExtra;
  int width = int(std::clamp<int64_t>(total, 0, INT32_MAX / 2));
  // With TA_UPDATECP the text starts at the current position, which then moves past it.
  if (st.textAlign & TA_UPDATECP) {
    x = st.penPos.x;
    y = st.penPos.y;
  }
  unsigned h = st.textAlign & 6;
  if (h == TA_CENTER)
    x -= width / 2;
  else if (h == TA_RIGHT)
    x -= width;
  int ascent = e.metrics.tmAscent;
  int baseline;
  if ((st.textAlign & TA_BASELINE) == TA_BASELINE)
    baseline = y;
  else if (st.textAlign & TA_BOTTOM)
    baseline = y - e.metrics.tmDescent;
  else
    baseline = y + ascent;
  if (rect && (options & ETO_OPAQUE)) p->fillRect(platform::ToQRect(*rect), ToQColor(st.bkColor));
  if (rect && (options & ETO_CLIPPED)) p->setClipRect(platform::ToQRect(*rect), Qt::IntersectClip);
  if (st.bkMode == OPAQUE && !text.empty())
    p->fillRect(QRect(x, baseline - ascent, width, e.metrics.tmHeight), ToQColor(st.bkColor));
  if (!text.empty()) {
    p->setFont(e.font);
    p->setPen(ToQColor(st.textColor));
    if (dx == nullptr && st.charExtra == 0) {
      p->drawText(QPointF(x, baseline), DrawableText(text, font_.Charset()));
    } else {
      int64_t cx = x;
      for (size_t i = 0; i < text.size(); ++i) {
        p->drawText(QPointF(double(cx), baseline),
                    DrawableText(text.substr(i, 1), font_.Charset()));
        cx += dx ? dx[i] : w[uint8_t(text[i])] + st.charExtra;
      }
    }
  }
  if (st.textAlign & TA_UPDATECP)
    d_->st.penPos.x = int(std::clamp<int64_t>(int64_t(x) + width, -kCoordLimit, kCoordLimit));
  return true;
}

unsigned TCanvas::SetTextAlign(unsigned align) {
  unsigned old = d_->st.textAlign;
  d_->st.textAlign = align;
  return old;
}
unsigned TCanvas::GetTextAlign() const {
  return d_->st.textAlign;
}

int TCanvas::SetBkMode(int mode) {
  FollowObjects(*this, *d_);
  int old = d_->st.bkMode;
  d_->st.bkMode = mode == TRANSPARENT ? TRANSPARENT : OPAQUE;
  return old;
}
int TCanvas::GetBkMode() const {
  return d_->st.bkMode;
}

TColor TCanvas::SetTextColor(TColor color) {
  FollowObjects(*this, *d_);
  TColor old = d_->st.textColor;
  d_->st.textColor = color;
  return old;
}
TColor TCanvas::GetTextColor() const {
  return d_->st.textColor;
}

TColor TCanvas::SetBkColor(TColor color) {
  FollowObjects(*this, *d_);
  TColor old = d_->st.bkColor;
  d_->st.bkColor = color;
  return old;
}
TColor TCanvas::GetBkColor() const {
  return d_->st.bkColor;
}

int TCanvas::SetTextCharacterExtra(int extra) {
  int old = d_->st.charExtra;
  d_->st.charExtra = std::clamp(extra, -1000, 1000);
  return old;
}

// ---- clipping

namespace {
int RegionKind(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

int TCanvas::IntersectClipRect(int left, int top, int right, int bottom) {
  left = Lim(left);
  top = Lim(top);
  right = Lim(right);
  bottom = Lim(bottom);
  QRect r = d_->ToDevice(left, top, right, bottom);
  QRegion base = d_->st.hasClip ? d_->st.clip : QRegion(QRect(QPoint(0, 0), d_->DeviceSize()));
  d_->st.clip = base.intersected(r);
  d_->st.hasClip = true;
  return RegionKind(d_->st.clip);
}

int TCanvas::ExcludeClipRect(int left, int top, int right, int bottom) {
  left = Lim(left);
  top = Lim(top);
  right = Lim(right);
  bottom = Lim(bottom);
  QRect r = d_->ToDevice(left, top, right, bottom);
  QRegion base = d_->st.hasClip ? d_->st.clip : QRegion(QRect(QPoint(0, 0), d_->DeviceSize()));
  d_->st.clip = base.subtracted(r);
  d_->st.hasClip = true;
  return RegionKind(d_->st.clip);
}

int TCanvas::SelectClipRect(const TRect* r) {
  if (r == nullptr) {
    d_->st.hasClip = false;
    d_->st.clip = QRegion();
    return SIMPLEREGION;
  }
  d_->st.clip = QRegion(platform::ToQRect(*r).normalized());
  d_->st.hasClip = true;
  return RegionKind(d_->st.clip);
}

int TCanvas::SelectClipRgn(const TRegion* region) {
  if (region == nullptr) return SelectClipRect(nullptr);
  d_->st.clip = region->Impl()->region;
  d_->st.hasClip = true;
  return RegionKind(d_->st.clip);
}

bool TCanvas::GetClipRgn(TRegion& region) {
  if (!d_->st.hasClip) return false;
  region.Impl()->region = d_->st.clip;
  return true;
}

void TCanvas::FillRgn(const TRegion& region, TColor color) {
  QPainter* p = d_->Painter();
  if (!p) return;
  QPainterPath path;
  path.addRegion(region.Impl()->region);
  p->fillPath(path, ToQColor(color));
}

int TCanvas::GetClipBox(TRect& r) {
  QRegion clip = d_->EffectiveClip();
  QRect box = clip.boundingRect();
  if (!d_->HasSurface() && !d_->st.hasClip) box = QRect();
  QTransform inv = d_->Mapping().inverted();
  QRect lb = inv.mapRect(QRectF(box)).toAlignedRect();
  if (d_->st.mapMode == MM_TEXT) lb = box.translated(-d_->ToDevice(0, 0));
  r = platform::FromQRect(lb);
  return RegionKind(clip);
}

bool TCanvas::PtVisible(int x, int y) {
  x = Lim(x);
  y = Lim(y);
  return d_->EffectiveClip().contains(d_->ToDevice(x, y));
}

bool TCanvas::RectVisible(const TRect& given) {
  const TRect r = Lim(given);
  return d_->EffectiveClip().intersects(d_->ToDevice(r.Left, r.Top, r.Right, r.Bottom));
}

int TCanvas::SaveDC() {
  d_->saved.push_back({d_->st, font_, pen_, brush_});
  return int(d_->saved.size());
}

bool TCanvas::RestoreDC(int level) {
  int n = int(d_->saved.size());
  if (level < 0) level = n + 1 + level;
  if (level < 1 || level > n) return false;
  platform::SavedDC s = d_->saved[size_t(level - 1)];
  d_->saved.resize(size_t(level - 1));
  d_->st = s.state;
  font_.Assign(s.font);
  pen_ = s.pen;
  brush_ = s.brush;
  return true;
}

// ---- bit-block transfers

bool TCanvas::BitBlt(int x, int y, int width, int height, TCanvas* source, int sx, int sy,
                     uint32_t rop) {
  return StretchBlt(x, y, width, height, source, sx, sy, width, height, rop);
}

bool TCanvas::StretchBlt(int x, int y, int width, int height, TCanvas* source, int sx, int sy,
                         int sourceWidth, int sourceHeight, uint32_t rop) {
  x = Lim(x);
  y = Lim(y);
  width = Lim(width);
  height = Lim(height);
  sx = Lim(sx);
  sy = Lim(sy);
  sourceWidth = Lim(sourceWidth);
  sourceHeight = Lim(sourceHeight);
  if (width == 0 || height == 0) return true;
  bool usesSource = RopUsesSource(rop);
  if (usesSource && (source == nullptr || sourceWidth == 0 || sourceHeight == 0)) return false;
  // Device rectangles (a negative size mirrors).
  QPoint d0 = d_->ToDevice(x, y), d1 = d_->ToDevice(x + width, y + height);
  QPoint s0, s1;
  if (usesSource) {
    s0 = source->d_->ToDevice(sx, sy);
    s1 = source->d_->ToDevice(sx + sourceWidth, sy + sourceHeight);
  }
  if (d_->external) {
    // A printer page: raster operations other than copies do not exist there.
    QPainter* p = d_->Painter();
    if (!p) return false;
    p->resetTransform();
    QRect dr = QRect(d0, d1 - QPoint(1, 1)).normalized();
    if (!usesSource) {
      QColor c = (rop == BLACKNESS)   ? QColor(Qt::black)
                 : (rop == WHITENESS) ? QColor(Qt::white)
                                      : ToQColor(brush_.Color);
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
      srcCopy = dst->copy();
      src.image = &srcCopy;
    }
  }
  bool dstMono = d_->IsMonochrome();
  uint32_t pattern = QRgbOf(brush_.Color);
  if (dstMono) pattern = qGray(QRgb(pattern)) >= 128 ? 0xFFFFFF : 0;
  uint32_t srcBk = QRgbOf(src.bkColor);
  uint32_t dstText = QRgbOf(d_->st.textColor), dstBk = QRgbOf(d_->st.bkColor);
  int dw = d1.x() - d0.x(), dh = d1.y() - d0.y();
  int sw = s1.x() - s0.x(), sh = s1.y() - s0.y();
  // A negative size runs from the given corner backwards (x + w + 1 .. x), mirroring.
  int left = dw > 0 ? d0.x() : d1.x() + 1;
  int top = dh > 0 ? d0.y() : d1.y() + 1;
  QRect dr(left, top, std::abs(dw), std::abs(dh));
  QRegion area = d_->EffectiveClip().intersected(dr);
  auto sourceIndex = [](int p, int d0v, int dv, int s0v, int sv) {
    int64_t off = dv > 0 ? p - d0v : d0v - p;
    // Nearest source pixel for the centre of this destination pixel.
    int64_t k = (2 * off + 1) * std::abs(sv) / (2 * int64_t(std::abs(dv)));
    return int(sv > 0 ? s0v + k : s0v - k);
  };
  // Unscaled transfers of the common operations run as plain row loops.
  bool plain = usesSource && dw == sw && dh == sh && dw > 0 && dh > 0 && dstMono == src.mono;
  uint8_t code = uint8_t((rop >> 16) & 0xFF);
  if (plain && (code == 0xCC || code == 0x88 || code == 0xEE || code == 0x66)) {
    const int sxOff = s0.x() - d0.x(), syOff = s0.y() - d0.y();
    for (const QRect& part : area) {
      // Only the columns whose source pixels exist.
      int l = std::max(part.left(), -sxOff),
          r = std::min(part.right(), src.image->width() - 1 - sxOff);
      if (l > r) continue;
      for (int py = part.top(); py <= part.bottom(); ++py) {
        int syy = py + syOff;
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
        if (syy < 0 || syy >= src.image->height()) continue;
        sline = reinterpret_cast<const uint32_t*>(src.image->constScanLine(syy));
      }
      for (int px = part.left(); px <= part.right(); ++px) {
        uint32_t s = 0;
        if (usesSource) {
          int sxx = sourceIndex(px, d0.x(), dw, s0.x(), sw);
          if (sxx < 0 || sxx >= src.image->width()) continue;
          s = sline[sxx] & 0xFFFFFF;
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
  return StretchBlt(x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

int TCanvas::SetStretchBltMode(int mode) {
  int old = d_->st.stretchMode;
  d_->st.stretchMode = mode;
  return old;
}
int TCanvas::GetStretchBltMode() const {
  return d_->st.stretchMode;
}

void TCanvas::DrawFocusRect(const TRect& given) {
  const TRect r = Lim(given);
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
    line[px] ^= 0x00FFFFFF;
  };
  int l = dr.left(), t = dr.top(), rr = dr.right(), b = dr.bottom();
  // Every other pixel, the pattern anchored at the device origin.
  for (int px = l; px <= rr; ++px) {
    if (((px + t) & 1) == 0) flip(px, t);
    if (b != t && ((px + b) & 1) == 0) flip(px, b);
  }
  for (int py = t + 1; py < b; ++py) {
    if (((l + py) & 1) == 0) flip(l, py);
    if (rr != l && ((rr + py) & 1) == 0) flip(rr, py);
  }
}

// ---- mapping

int TCanvas::SetMapMode(int mode) {
  int old = d_->st.mapMode;
  d_->st.mapMode = mode == MM_ANISOTROPIC ? MM_ANISOTROPIC : MM_TEXT;
  if (d_->st.mapMode == MM_TEXT) {
    d_->st.windowExt = QSize(1, 1);
    d_->st.viewportExt = QSize(1, 1);
  }
  return old;
}
int TCanvas::GetMapMode() const {
  return d_->st.mapMode;
}

bool TCanvas::SetWindowOrgEx(int x, int y, TPoint* old) {
  x = Lim(x);
  y = Lim(y);
  if (old) *old = {d_->st.windowOrg.x(), d_->st.windowOrg.y()};
  d_->st.windowOrg = QPoint(x, y);
  return true;
}
bool TCanvas::GetWindowOrgEx(TPoint& p) const {
  p = {d_->st.windowOrg.x(), d_->st.windowOrg.y()};
  return true;
}
bool TCanvas::SetViewportOrgEx(int x, int y, TPoint* old) {
  x = Lim(x);
  y = Lim(y);
  if (old) *old = {d_->st.viewportOrg.x(), d_->st.viewportOrg.y()};
  d_->st.viewportOrg = QPoint(x, y);
  return true;
}
bool TCanvas::GetViewportOrgEx(TPoint& p) const {
  p = {d_->st.viewportOrg.x(), d_->st.viewportOrg.y()};
  return true;
}
bool TCanvas::OffsetWindowOrgEx(int dx, int dy, TPoint* old) {
  return SetWindowOrgEx(d_->st.windowOrg.x() + dx, d_->st.windowOrg.y() + dy, old);
}
bool TCanvas::SetWindowExtEx(int x, int y, TSize* old) {
  x = Lim(x);
  y = Lim(y);
  if (old) *old = {d_->st.windowExt.width(), d_->st.windowExt.height()};
  if (d_->st.mapMode != MM_ANISOTROPIC || x == 0 || y == 0) return false;
  d_->st.windowExt = QSize(x, y);
  return true;
}
bool TCanvas::SetViewportExtEx(int x, int y, TSize* old) {
  x = Lim(x);
  y = Lim(y);
  if (old) *old = {d_->st.viewportExt.width(), d_->st.viewportExt.height()};
  if (d_->st.mapMode != MM_ANISOTROPIC || x == 0 || y == 0) return false;
  d_->st.viewportExt = QSize(x, y);
  return true;
}

TPoint TCanvas::LogicalToDevice(TPoint p) const {
  QPoint q = d_->ToDevice(p.x, p.y);
  return {q.x(), q.y()};
}

TPoint TCanvas::DeviceToLogical(TPoint p) const {
  QPointF q = d_->Mapping().inverted().map(QPointF(p.x, p.y));
  return {int(std::lround(q.x())), int(std::lround(q.y()))};
}

int TCanvas::GetDeviceCaps(int index) const {
  QSize size = d_->DeviceSize();
  int dpi = 96;
  if (d_->printer && d_->external && d_->external->device())
    dpi = d_->external->device()->logicalDpiX();
  bool mono = d_->IsMonochrome();
  switch (index) {
    case TECHNOLOGY:
      return d_->printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES:
    case PHYSICALWIDTH:
      return size.width();
    case VERTRES:
    case PHYSICALHEIGHT:
      return size.height();
    case HORZSIZE:
      return int(int64_t(size.width()) * 254 / (10 * dpi));
    case VERTSIZE:
      return int(int64_t(size.height()) * 254 / (10 * dpi));
    case BITSPIXEL:
      return mono ? 1 : (d_->printer ? 24 : 32);
    case PLANES:
      return 1;
    case NUMCOLORS:
      return mono ? 2 : -1;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dpi;
    case SIZEPALETTE:
      return 0;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
      return 0;
    default:
      return 0;
  }
}

bool TCanvas::IsPrinter() const {
  return d_->printer;
}
int TCanvas::DeviceWidth() const {
  return d_->DeviceSize().width();
}
int TCanvas::DeviceHeight() const {
  return d_->DeviceSize().height();
}

namespace platform {

TCanvas* ScreenCanvas() {
  static QImage* image = nullptr;
  if (gScreen == nullptr) {
    image = new QImage(1, 1, QImage::Format_RGB32);
    gScreen = new TCanvas();
    AttachCanvasToImage(gScreen, image);
  }
  return gScreen;
}

}  // namespace platform
