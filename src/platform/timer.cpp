#include "platform/timer.h"

#include <QObject>
#include <QTimer>

#include "platform/handler_guard.h"

namespace platform {
struct TimerImpl {
  QTimer timer;
};
}  // namespace platform

TTimer::TTimer() : d_(std::make_unique<platform::TimerImpl>()) {
  d_->timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&d_->timer, &QTimer::timeout, [this] {
    if (OnTimer) {
      auto handler = OnTimer;  // the handler may free its sender
      platform::CallGuarded([&] { handler(this); });
    }
  });
  Restart();
}

TTimer::~TTimer() {
  d_->timer.stop();
}

void TTimer::SetInterval(unsigned ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Restart();
}

void TTimer::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Restart();
}

void TTimer::Restart() {
  d_->timer.stop();
  // Without a handler the timer stays quiet, as the class library's does.
  if (enabled_ && interval_ > 0) d_->timer.start(int(std::min<unsigned>(interval_, 0x7FFFFFFF)));
}
