/*
 * Builds areas of pixels from rectangles, ellipses and polygons, combines them and reads them back
 * as rectangles. Each TRegion owns one QRegion through its RegionImpl, so a copy can change
 * without touching its source. The shape builders limit their coordinates before Qt sees them,
 * while Offset and Contains pass theirs on unchanged.
 */
#include "platform/region.h"

#include <QPainterPath>
#include <QPolygon>
#include <algorithm>

#include "platform/qt_bridge.h"
#include "platform/region_impl.h"

namespace {
// Regions come from page coordinates; keep them inside what QRegion handles.
constexpr int kLimit = 1 << 28;
int Clamp(int v) {
  return std::clamp(v, -kLimit, kLimit);
}
// Accepts corners in either order: Left 10 and Right 4 give x 4 and width 6. After clamping a side
// is at most 2^29, so the subtraction cannot overflow an int.
QRect Normalised(const TRect& r) {
  int l = Clamp(std::min(r.Left, r.Right)), rr = Clamp(std::max(r.Left, r.Right));
  int t = Clamp(std::min(r.Top, r.Bottom)), b = Clamp(std::max(r.Top, r.Bottom));
  return QRect(l, t, rr - l, b - t);
}
}  // namespace

TRegion::TRegion() : d_(std::make_unique<platform::RegionImpl>()) {}
TRegion::~TRegion() = default;
TRegion::TRegion(const TRegion& other) : d_(std::make_unique<platform::RegionImpl>(*other.d_)) {}
TRegion& TRegion::operator=(const TRegion& other) {
  if (this != &other) *d_ = *other.d_;
  return *this;
}

TRegion TRegion::FromRect(const TRect& r) {
  TRegion g;
  g.d_->region = QRegion(Normalised(r));
  return g;
}

TRegion TRegion::FromEllipse(const TRect& r) {
  TRegion g;
  QRect q = Normalised(r);
  if (q.width() > 0 && q.height() > 0) g.d_->region = QRegion(q, QRegion::Ellipse);
  return g;
}

TRegion TRegion::FromPolygon(const std::vector<TPoint>& points, int fillMode) {
  TRegion g;
  if (points.size() < 3) return g;
  QPolygon poly;
  for (const TPoint& p : points) poly << QPoint(Clamp(p.x), Clamp(p.y));
  g.d_->region = QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  return g;
}

bool TRegion::Empty() const {
  return d_->region.isEmpty();
}
bool TRegion::Contains(const TPoint& p) const {
  return d_->region.contains(QPoint(p.x, p.y));
}
TRect TRegion::Box() const {
  return platform::FromQRect(d_->region.boundingRect());
}
void TRegion::Offset(int dx, int dy) {
  d_->region.translate(dx, dy);
}

// The result is built in a local region, so this may also be a or b.
int TRegion::Combine(const TRegion& a, const TRegion& b, int op) {
  QRegion r;
  switch (op) {
    case RGN_AND:
      r = a.d_->region.intersected(b.d_->region);
      break;
    case RGN_OR:
      r = a.d_->region.united(b.d_->region);
      break;
    case RGN_XOR:
      r = a.d_->region.xored(b.d_->region);
      break;
    case RGN_DIFF:
      r = a.d_->region.subtracted(b.d_->region);
      break;
    // RGN_COPY lands here, as does an unknown op; b is ignored.
    default:
      r = a.d_->region;
      break;
  }
  d_->region = r;
  if (r.isEmpty()) return 1;  // NULLREGION
  // One rectangle gives 2, several give 3: an L-shaped union counts as 3.
  return r.rectCount() == 1 ? 2 : 3;
}

std::vector<TRect> TRegion::Rects() const {
  std::vector<TRect> out;
  for (const QRect& q : d_->region) out.push_back(platform::FromQRect(q));
  return out;
}
