/*
 * Drives a Qt scroll bar while keeping the range, page and position in its own fields, which
 * decide over Qt's values. A user action goes from Qt's signal to Scroll, which asks OnScroll,
 * then through SetPosition to SetParams, which clamps, stores, updates the widget and fires
 * OnChange. Setters called by the program join that path at SetParams or only refresh the widget.
 * A handler may free the scroll bar, so code that goes on after Scroll first checks the owner in
 * the control's impl.
 */
#include "platform/scroll_bar.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/control_impl.h"
#include "platform/handler_guard.h"

namespace platform {
// updating is true while this class itself changes the Qt bar; both signal handlers return at once
// then, so such a change is not taken for a user's scroll.
struct ScrollBarImpl {
  QScrollBar* bar = nullptr;
  bool updating = false;
};
}  // namespace platform

namespace {
QScrollBar* MakeBar(TScrollBarKind kind) {
  auto* bar = new QScrollBar(kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
  bar->setFocusPolicy(Qt::NoFocus);
  return bar;
}
}  // namespace

TScrollBar::TScrollBar(TWinControl* parent, TScrollBarKind kind)
    : TWinControl(parent, MakeBar(kind)),
      kind_(kind),
      s_(std::make_unique<platform::ScrollBarImpl>()) {
  s_->bar = static_cast<QScrollBar*>(Widget());
  int size = SystemSize();
  if (kind == sbVertical)
    SetBounds(0, 0, size, 121);
  else
    SetBounds(0, 0, 121, size);
  // Our handlers run from Qt's signal: their errors stop here.
  QObject::connect(s_->bar, &QAbstractSlider::actionTriggered, [this](int action) {
    platform::CallGuarded([&] {
      if (s_->updating) return;
      // Fetched before Scroll, since this may be gone once the handler has run.
      platform::ControlImpl* impl = Impl();
      switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
          Scroll(scLineDown);
          break;
        case QAbstractSlider::SliderSingleStepSub:
          Scroll(scLineUp);
          break;
        case QAbstractSlider::SliderPageStepAdd:
          Scroll(scPageDown);
          break;
        case QAbstractSlider::SliderPageStepSub:
          Scroll(scPageUp);
          break;
        case QAbstractSlider::SliderToMinimum:
          Scroll(scTop);
          break;
        case QAbstractSlider::SliderToMaximum:
          Scroll(scBottom);
          break;
        case QAbstractSlider::SliderMove:
          Scroll(scTrack, s_->bar->sliderPosition());
          break;
        default:
          return;
      }
      if (impl->owner == nullptr) return;  // freed by its OnScroll handler
      // Qt would move on by its own steps: keep the position chosen here.
      s_->updating = true;
      s_->bar->setSliderPosition(position_);
      s_->updating = false;
    });
  });
  QObject::connect(s_->bar, &QAbstractSlider::sliderReleased, [this] {
    platform::CallGuarded([&] {
      if (s_->updating) return;
      platform::ControlImpl* impl = Impl();
      // The end of a drag reports the final position first and scEndScroll after it, with the
      // position that OnScroll may have altered.
      Scroll(scPosition, s_->bar->sliderPosition());
      if (impl->owner == nullptr) return;
      Scroll(scEndScroll, position_);
    });
  });
  // Replaces Qt's own default range with 0 to 100 from the fields.
  UpdateWidget();
}

TScrollBar::~TScrollBar() = default;

int TScrollBar::SystemSize() {
  int s =
      QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  return s > 0 ? s : 16;
}

// Turning the bar swaps width and height, so 121 by 16 becomes 16 by 121. The early return keeps a
// repeated call from swapping them back.
void TScrollBar::SetKind(TScrollBarKind kind) {
  if (kind == kind_) return;
  kind_ = kind;
  s_->bar->setOrientation(kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
  SetBounds(Left(), Top(), Height(), Width());
}

int TScrollBar::MaxPosition() const {
  if (pageSize_ <= 0) return max_;
  // With Min 0, Max 100 and a page of 10 the last position is 91, where the page covers 91 to 100.
  // The sum is 64-bit because extreme limits would overflow an int.
  int64_t m = int64_t(max_) - pageSize_ + 1;
  return int(std::max<int64_t>(min_, m));
}

void TScrollBar::SetPageSize(int v) {
  int64_t range = int64_t(max_) - min_ + 1;
  pageSize_ = int(std::clamp<int64_t>(v, 0, range));
  // A larger page lowers MaxPosition, so the position is clamped again: 95 becomes 91 for a page
  // of 10 in 0 to 100, and OnChange fires.
  SetParams(position_, min_, max_);
}

void TScrollBar::SetSmallChange(int v) {
  smallChange_ = std::max(0, v);
  UpdateWidget();
}

void TScrollBar::SetLargeChange(int v) {
  largeChange_ = std::max(0, v);
  UpdateWidget();
}

void TScrollBar::SetParams(int position, int min, int max) {
  if (max < min) max = min;
  min_ = min;
  max_ = max;
  int64_t range = int64_t(max_) - min_ + 1;
  // Must precede MaxPosition, which reads the page. The cut lasts: a page of 50 becomes 10 when
  // the range shrinks to 0 to 9, and widening the range later does not restore it.
  if (pageSize_ > range) pageSize_ = int(range);
  int p = std::clamp(position, min_, MaxPosition());
  bool changed = p != position_;
  position_ = p;
  UpdateWidget();
  // Comes last, so the handler sees the new values in both the fields and the widget.
  if (changed) platform::CallEvent(OnChange, this);
}

void TScrollBar::Scroll(TScrollCode code, int pos) {
  int64_t p = position_;
  // Paging moves by LargeChange, even when PageSize sets the widget's page step.
  int page = largeChange_;
  switch (code) {
    case scLineUp:
      p -= smallChange_;
      break;
    case scLineDown:
      p += smallChange_;
      break;
    case scPageUp:
      p -= page;
      break;
    case scPageDown:
      p += page;
      break;
    case scTop:
      p = min_;
      break;
    case scBottom:
      p = MaxPosition();
      break;
    case scTrack:
    case scPosition:
      p = pos;
      break;
    case scEndScroll:
      break;
  }
  int np = int(std::clamp<int64_t>(p, min_, MaxPosition()));
  if (OnScroll) {
    platform::ControlImpl* impl = Impl();
    platform::DispatchScope scope(impl);
    // A copy is called because the handler may replace OnScroll or free the bar, which would
    // destroy the function while it runs.
    auto handler = OnScroll;
    handler(this, code, np);
    if (impl->owner == nullptr) return;  // the handler freed the scroll bar
  }
  // Clamps again, as the handler may have set np to a value out of range.
  SetPosition(np);
}

void TScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // A drag of the thumb ends through sliderReleased, which follows this call.
  platform::ControlImpl* impl = Impl();
  if (button == mbLeft && !s_->bar->isSliderDown()) Scroll(scEndScroll, position_);
  if (impl->owner == nullptr) return;
  TWinControl::MouseUp(button, shift, x, y);
}

void TScrollBar::UpdateWidget() {
  s_->updating = true;
  s_->bar->setRange(min_, MaxPosition());
  // Qt gets a step of at least 1 even for a change of 0; Scroll still uses the 0, so the position
  // stays put.
  s_->bar->setSingleStep(std::max(1, smallChange_));
  s_->bar->setPageStep(std::max(1, pageSize_ > 0 ? pageSize_ : largeChange_));
  s_->bar->setValue(position_);
  s_->updating = false;
}
