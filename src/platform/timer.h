#pragma once
// TTimer: calls OnTimer every Interval milliseconds while Enabled, on the interface thread.

#include <memory>

#include "platform/types.h"

namespace platform {
struct TimerImpl;
}

class TTimer : public TObject {
 public:
  TTimer();
  ~TTimer() override;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  // Milliseconds (1000 at creation); 0 stops the timer.
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);
  // True at creation, as in the class library.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  TNotifyEvent OnTimer;

 private:
  friend struct platform::TimerImpl;
  void Restart();
  unsigned interval_ = 1000;
  bool enabled_ = true;
  std::unique_ptr<platform::TimerImpl> d_;
};
