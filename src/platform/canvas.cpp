/*
 * Gives a Windows-style device context on top of QPainter, drawing on a bitmap's image, a plain
 * image or a painter owned by someone else. A drawing method limits its coordinates, asks
 * Painter() for a painter set up from the current state, and draws nothing when there is none.
 * Logical coordinates pass through the window and viewport mapping, while the clip is kept in
 * device coordinates. Code that touches the image directly ends the canvas's own painter first.
 * Mapping, clip, pen position and copy mode live in one state record, which SaveDC stacks together
 * with the font, pen and brush.
 */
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
  // An external painter's size is the one given when it was attached. With no target the size is
  // invalid, which makes the default clip empty.
  if (external) return externalSize;
  if (bitmap) return QSize(bitmap->img.width(), bitmap->img.height());
  if (image) return image->size();
  return QSize();
}

// Device = (logical - window origin) * viewport extent / window extent + viewport origin. With
// window origin 10, viewport origin 5 and extents 100 to 50, logical 30 gives 20 * 0.5 + 5 = 15.
// MM_TEXT only shifts.
QTransform CanvasImpl::Mapping() const {
  if (st.mapMode == MM_TEXT) {
    return QTransform::fromTranslate(st.viewportOrg.x() - st.windowOrg.x(),
                                     st.viewportOrg.y() - st.windowOrg.y());
  }
  // A zero window extent counts as scale 1, which avoids a division by zero.
  double sx =
      st.windowExt.width() == 0 ? 1.0 : double(st.viewportExt.width()) / st.windowExt.width();
  double sy =
      st.windowExt.height() == 0 ? 1.0 : double(st.viewportExt.height()) / st.windowExt.height();
  return QTransform(sx, 0, 0, sy, st.viewportOrg.x() - st.windowOrg.x() * sx,
                    st.viewportOrg.y() - st.windowOrg.y() * sy);
}

QPoint CanvasImpl::ToDevice(int x, int y) const {
  // The plain shift stays in whole numbers and is exact. The scaled path rounds to the nearest
  // pixel, halves away from zero.
  if (st.mapMode == MM_TEXT)
    return QPoint(x - st.windowOrg.x() + st.viewportOrg.x(),
                  y - st.windowOrg.y() + st.viewportOrg.y());
  QPointF p = Mapping().map(QPointF(x, y));
  return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

QRect CanvasImpl::ToDevice(int left, int top, int right, int bottom) const {
  QPoint a = ToDevice(left, top);
  QPoint b = ToDevice(right, bottom);
  // Extents of opposite sign mirror an axis, so the corners are sorted again. With a vertical
  // scale of -1, rows 0 to 10 become -10 to 0, and the result still has height 10.
  int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
  int t = std::min(a.y(), b.y()), btm = std::max(a.y(), b.y());
  return QRect(l, t, r - l, btm - t);
}

QRegion CanvasImpl::EffectiveClip() {
  QRegion all(QRect(QPoint(0, 0), DeviceSize()));
  return st.hasClip ? all.intersected(st.clip) : all;
}

void CanvasImpl::Release() {
  // Only the canvas's own painter is ended; an external one stays active for its owner.
  if (own.isActive()) own.end();
}

QPainter* CanvasImpl::Painter() {
  QPainter* p = nullptr;
  if (external) {
    p = external;
  } else {
    QImage* s = Surface();
    if (s == nullptr || s->isNull()) return nullptr;
    // The surface can change between calls, and a painter begun on the old image must end before
    // it can begin on the new one.
    if (own.isActive() && own.device() != s) own.end();
    if (!own.isActive() && !own.begin(s)) return nullptr;
    p = &own;
  }
  // The order matters: QPainter reads a clip region through the transform in force when it is set.
  // The clip is in device coordinates, so the transform is cleared first and the mapping is put on
  // only after the clip. The other settings undo what an earlier call left, such as a pen's raster
  // operation.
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
  // The painter must end before its target is replaced. Clip, mapping and saved states are kept;
  // ResetCanvasState clears those.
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
  // Zero means no metrics are known, and GetDeviceCaps then asks the painter's device for its
  // resolution.
  d->printerDpiX = d->printerDpiY = 0;
}

void AttachCanvasToPrinter(TCanvas* canvas, QPainter* painter, QSize printableSize,
                           const PrinterMetrics& metrics) {
  AttachCanvasToPainter(canvas, painter, printableSize, true);
  CanvasImpl* d = canvas->Impl();
  // These follow the attach call, which sets the resolution to zero.
  d->printerDpiX = metrics.dpiX;
  d->printerDpiY = metrics.dpiY;
  d->physicalSize = metrics.physicalSize;
  d->physicalOffset = metrics.physicalOffset;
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
  // The default state has its own copy mode and pen position too. Font, pen and brush are not part
  // of it and stay as they are.
  d->st = DCState{};
  d->saved.clear();
}

void ReleaseCanvasPainter(TCanvas* canvas) {
  canvas->Impl()->Release();
}

QPainter* CanvasPainter(TCanvas* canvas) {
  return canvas->Impl()->Painter();
}

// Gives the image for direct access, or null when an external painter is the target. The canvas's
// painter is ended so that none is active on the image while the caller uses it; the next drawing
// call begins it again.
QImage* CanvasImage(TCanvas* canvas) {
  CanvasImpl* d = canvas->Impl();
  if (d->external) return nullptr;
  QImage* s = d->Surface();
  d->Release();
  return s;
}

}  // namespace platform

using platform::CanvasImpl;
using platform::Lim;
using platform::LimAll;
using platform::QRgbOf;
using platform::ToQColor;

namespace {

TCanvas* gScreen = nullptr;

QColor PenColor(const TPen& pen) {
  return ToQColor(pen.Color);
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

// Modes without an entry paint normally. Among them are pmBlack and pmWhite, whose colour MakePen
// sets, and pmNop, for which it returns no pen. The mode applies to brush fills drawn after it as
// well, until Painter() resets it.
void ApplyPenMode(QPainter* p, TPenMode mode) {
  static const std::pair<TPenMode, QPainter::CompositionMode> kModes[] = {
      {pmXor, QPainter::RasterOp_SourceXorDestination},
      {pmNot, QPainter::RasterOp_NotDestination},
      {pmMerge, QPainter::RasterOp_SourceOrDestination},
      {pmMask, QPainter::RasterOp_SourceAndDestination},
      {pmNotXor, QPainter::RasterOp_NotSourceXorDestination},
      {pmNotCopy, QPainter::RasterOp_NotSource},
  };
  for (const auto& [penMode, composition] : kModes)
    if (penMode == mode) return p->setCompositionMode(composition);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QPen MakePen(const TPen& pen) {
  if (pen.Style == psClear || pen.Mode == pmNop) return QPen(Qt::NoPen);
  QColor c = PenColor(pen);
  if (pen.Mode == pmBlack) c = Qt::black;
  if (pen.Mode == pmWhite) c = Qt::white;
  QPen q(c);
  // Width 0 is Qt's cosmetic pen, one device pixel wide at any scale. Widths of 1 or less become
  // that, while larger ones are logical units and grow with the mapping.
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
  // Four strips make the frame, one logical unit thick. They take the brush's colour but not its
  // pattern.
  p->fillRect(QRect(r.Left, r.Top, w, 1), c);
  p->fillRect(QRect(r.Left, r.Bottom - 1, w, 1), c);
  p->fillRect(QRect(r.Left, r.Top, 1, h), c);
  p->fillRect(QRect(r.Right - 1, r.Top, 1, h), c);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  LimAll(left, top, right, bottom);
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  QPainter* p = d_->Painter();
  if (!p) return;
  if (brush_.Style != bsClear) {
    // The fill keeps off the outline, so a one-pixel pen in a mode such as pmXor combines with the
    // old background and not with the brush. For 0 to 10 the outline covers 0 and 9 and the fill 1
    // to 8; with a clear pen the fill covers 0 to 8.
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
      // drawRect with a one-pixel pen covers one pixel more than the width it is given, hence the
      // - 1 below.
      p->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    } else {
      int w = pen_.Width;
      QColor c = q.color();
      // A wide Qt pen would be centred on the edge. These bands lie inward from it: width 3 on 0
      // to 10 covers 0 to 2 and 7 to 9.
      p->fillRect(QRect(left, top, right - left, w), c);
      p->fillRect(QRect(left, bottom - w, right - left, w), c);
      p->fillRect(QRect(left, top, w, bottom - top), c);
      p->fillRect(QRect(right - w, top, w, bottom - top), c);
    }
  }
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int ew, int eh) {
  LimAll(left, top, right, bottom, ew, eh);
  QPainter* p = d_->Painter();
  if (!p) return;
  ApplyPenMode(p, pen_.Mode);
  p->setPen(MakePen(pen_));
  p->setBrush(MakeBrush(brush_));
  // ew and eh are the full axes of the corner ellipse, while Qt takes radii, so they are halved.
  p->drawRoundedRect(QRectF(left, top, right - left - 1, bottom - top - 1), ew / 2.0, eh / 2.0);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  LimAll(left, top, right, bottom);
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
  // Odd-even filling leaves areas the outline encloses twice unfilled.
  p->drawPolygon(poly, Qt::OddEvenFill);
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  // Too few points leave the pen position alone. Otherwise it ends at the last point, so a later
  // LineTo goes on from there.
  if (points.size() < 2) return;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0)
      MoveTo(points[0].x, points[0].y);
    else
      LineTo(points[i].x, points[i].y);
  }
}

void TCanvas::MoveTo(int x, int y) {
  LimAll(x, y);
  d_->st.penPos = {x, y};
}

TPoint TCanvas::PenPos() const {
  return d_->st.penPos;
}

void TCanvas::LineTo(int x, int y) {
  LimAll(x, y);
  TPoint from = d_->st.penPos;
  // The position moves even when nothing is drawn, as with a clear pen or no surface, so a chain
  // of calls keeps its shape.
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
  // A bitmap is not drawn onto its own canvas.
  if (bitmap->Impl()->canvas && bitmap->Impl()->canvas.get() == this) return;
  QImage src = platform::BitmapRgb32(bitmap);
  if (bitmap->Transparent()) {
    // Both sides get full alpha, so only red, green and blue decide a match. Matching pixels
    // become fully transparent in a converted copy, and the bitmap's own pixels do not change. As
    // this comes before scaling, and scaling does not smooth, no edge takes on a blend with the
    // left-out colour.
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
  LimAll(x, y);
  if (d_->external) return clNone;
  QImage* img = d_->Surface();
  // The image is read directly, so no painter may be active on it.
  d_->Release();
  if (!img) return clNone;
  // Direct reading bypasses the painter's transform and clip, so both are applied by hand. Points
  // outside the image or the clip give clNone.
  QPoint p = d_->ToDevice(x, y);
  if (!img->valid(p)) return clNone;
  if (d_->st.hasClip && !d_->st.clip.contains(p)) return clNone;
  QRgb c = img->pixel(p);
  return RGB(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  LimAll(x, y);
  QPainter* p = d_->Painter();
  if (!p) return;
  // This is one logical unit, not one device pixel: at scale 3 it paints a 3 by 3 block.
  p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

TRect TCanvas::ClipRect() {
  TRect r;
  GetClipBox(r);
  return r;
}

// ---- clipping

namespace {
int RegionKind(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  // A hole cut from the middle of a rectangle splits it into four, which makes it COMPLEXREGION.
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

int TCanvas::IntersectClipRect(int left, int top, int right, int bottom) {
  LimAll(left, top, right, bottom);
  QRect r = d_->ToDevice(left, top, right, bottom);
  // Without a clip the whole device is the starting area. The rectangle was converted with the
  // mapping of this moment, so later mapping changes do not move the clip.
  QRegion base = d_->st.hasClip ? d_->st.clip : QRegion(QRect(QPoint(0, 0), d_->DeviceSize()));
  d_->st.clip = base.intersected(r);
  d_->st.hasClip = true;
  return RegionKind(d_->st.clip);
}

int TCanvas::ExcludeClipRect(int left, int top, int right, int bottom) {
  LimAll(left, top, right, bottom);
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
  // This rectangle is taken as device coordinates, unlike those of IntersectClipRect and
  // ExcludeClipRect, and it replaces the clip instead of narrowing it.
  d_->st.clip = QRegion(platform::ToQRect(*r).normalized());
  d_->st.hasClip = true;
  return RegionKind(d_->st.clip);
}

int TCanvas::SelectClipRgn(const TRegion* region) {
  if (region == nullptr) return SelectClipRect(nullptr);
  d_->st.clip = region->Impl()->region;
  // An empty region still counts as a clip and hides everything. Only a null pointer removes the
  // clip.
  d_->st.hasClip = true;
  return RegionKind(d_->st.clip);
}

bool TCanvas::GetClipRgn(TRegion& region) {
  // With no clip set, the caller's region is left untouched.
  if (!d_->st.hasClip) return false;
  region.Impl()->region = d_->st.clip;
  return true;
}

void TCanvas::FillRgn(const TRegion& region, TColor color) {
  QPainter* p = d_->Painter();
  if (!p) return;
  QPainterPath path;
  // The region passes through the current mapping here, though the clip methods take a region as
  // device coordinates. The fill uses the given colour, not the brush.
  path.addRegion(region.Impl()->region);
  p->fillPath(path, ToQColor(color));
}

int TCanvas::GetClipBox(TRect& r) {
  QRegion clip = d_->EffectiveClip();
  QRect box = clip.boundingRect();
  if (!d_->HasSurface() && !d_->st.hasClip) box = QRect();
  QTransform inv = d_->Mapping().inverted();
  // The box goes back to logical units and is widened to whole ones, so it never cuts off a
  // visible part.
  QRect lb = inv.mapRect(QRectF(box)).toAlignedRect();
  // In MM_TEXT a whole-number shift is exact: with the viewport origin at 20, device column 0 is
  // logical -20.
  if (d_->st.mapMode == MM_TEXT) lb = box.translated(-d_->ToDevice(0, 0));
  r = platform::FromQRect(lb);
  return RegionKind(clip);
}

bool TCanvas::PtVisible(int x, int y) {
  LimAll(x, y);
  return d_->EffectiveClip().contains(d_->ToDevice(x, y));
}

bool TCanvas::RectVisible(const TRect& given) {
  const TRect r = Lim(given);
  return d_->EffectiveClip().intersects(d_->ToDevice(r.Left, r.Top, r.Right, r.Bottom));
}

int TCanvas::SaveDC() {
  d_->saved.push_back({d_->st, font_, pen_, brush_});
  // The returned depth is the level that RestoreDC takes to come back to this state.
  return int(d_->saved.size());
}

bool TCanvas::RestoreDC(int level) {
  int n = int(d_->saved.size());
  // Negative levels count from the newest. With three saved, -1 means 3 and -2 means 2, which also
  // drops the third. A level out of range changes nothing.
  if (level < 0) level = n + 1 + level;
  if (level < 1 || level > n) return false;
  // The entry is copied out because the resize below destroys it together with the newer ones.
  platform::SavedDC s = d_->saved[size_t(level - 1)];
  d_->saved.resize(size_t(level - 1));
  d_->st = s.state;
  font_.Assign(s.font);
  pen_ = s.pen;
  brush_ = s.brush;
  return true;
}

// ---- mapping

int TCanvas::SetMapMode(int mode) {
  int old = d_->st.mapMode;
  // Modes other than MM_ANISOTROPIC are treated as MM_TEXT. Its extents go back to 1, so a later
  // switch to MM_ANISOTROPIC starts unscaled.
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
  LimAll(x, y);
  if (old) *old = {d_->st.windowOrg.x(), d_->st.windowOrg.y()};
  d_->st.windowOrg = QPoint(x, y);
  return true;
}
bool TCanvas::GetWindowOrgEx(TPoint& p) const {
  p = {d_->st.windowOrg.x(), d_->st.windowOrg.y()};
  return true;
}
bool TCanvas::SetViewportOrgEx(int x, int y, TPoint* old) {
  LimAll(x, y);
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
  LimAll(x, y);
  if (old) *old = {d_->st.windowExt.width(), d_->st.windowExt.height()};
  // Extents can be set only in MM_ANISOTROPIC. Refusing zero keeps the mapping invertible, which
  // DeviceToLogical and GetClipBox need. The old extent is reported even when the call fails.
  if (d_->st.mapMode != MM_ANISOTROPIC || x == 0 || y == 0) return false;
  d_->st.windowExt = QSize(x, y);
  return true;
}
bool TCanvas::SetViewportExtEx(int x, int y, TSize* old) {
  LimAll(x, y);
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
  // Rounding both ways can lose a unit: at half scale, logical 3 maps to 1.5, rounds to device 2
  // and comes back as 4.
  QPointF q = d_->Mapping().inverted().map(QPointF(p.x, p.y));
  return {int(std::lround(q.x())), int(std::lround(q.y()))};
}

int TCanvas::GetDeviceCaps(int index) const {
  QSize size = d_->DeviceSize();
  int dpi = 96;
  if (d_->printer && d_->external && d_->external->device())
    dpi = d_->external->device()->logicalDpiX();
  bool mono = d_->IsMonochrome();
  // Known printer metrics answer first, and indexes they do not cover fall through to the general
  // switch.
  if (d_->printer && d_->external && d_->printerDpiX > 0) {
    switch (index) {
      case LOGPIXELSX:
        return d_->printerDpiX;
      case LOGPIXELSY:
        return d_->printerDpiY;
      case PHYSICALWIDTH:
        return d_->physicalSize.width();
      case PHYSICALHEIGHT:
        return d_->physicalSize.height();
      case PHYSICALOFFSETX:
        return d_->physicalOffset.x();
      case PHYSICALOFFSETY:
        return d_->physicalOffset.y();
      case HORZSIZE:
        // Pixels become millimetres at 25.4 to the inch, cut to a whole number: 4800 dots at 600
        // per inch give 4800 * 254 / 6000 = 203. The 64-bit product cannot overflow.
        return int(int64_t(size.width()) * 254 / (10 * d_->printerDpiX));
      case VERTSIZE:
        return int(int64_t(size.height()) * 254 / (10 * d_->printerDpiY));
      default:
        break;
    }
  }
  switch (index) {
    case TECHNOLOGY:
      return d_->printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES:
    case PHYSICALWIDTH:
      // Without printer metrics the physical page counts as the drawable area, and its offsets are
      // 0.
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
  // The canvas is made on the first call and the same one is returned afterwards. Its device is a
  // single pixel, so its width and height read as 1, not as the size of a display.
  static QImage* image = nullptr;
  if (gScreen == nullptr) {
    image = new QImage(1, 1, QImage::Format_RGB32);
    gScreen = new TCanvas();
    AttachCanvasToImage(gScreen, image);
  }
  return gScreen;
}

}  // namespace platform
