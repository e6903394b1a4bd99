#pragma once
// Internal state of controls (src/platform/ only).

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "platform/control.h"

namespace platform {

// Calls an event from a copy: the handler may free its sender, and the event with it.
template <typename Event, typename... Args>
void CallEvent(const Event& event, Args&&... args) {
  if (!event) return;
  Event handler = event;
  handler(std::forward<Args>(args)...);
}

// Forwards the events of a control's widget to the control's handlers.
class ControlEventFilter : public QObject {
 public:
  explicit ControlEventFilter(ControlImpl* d) : d_(d) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ControlImpl* d_;
};

struct ControlImpl {
  TControl* owner = nullptr;  // null while the control is being freed
  QWidget* widget = nullptr;
  bool ownPaint = false;  // the widget is ours and paints through Paint
  bool visible = true;
  bool leftPressed = false;
  QImage buffer;        // paint buffer of a custom control
  int dispatching = 0;  // handlers running for this control's events
  QSize lastSize;       // size last reported to AlignControls and Resize
  // Aligns children and calls Resize when the size changed since the last call.
  void SizeChanged();
  std::unique_ptr<ControlEventFilter> filter;

  // Returns true when the event was consumed.
  bool Dispatch(QEvent* event);
  void PaintCustom(class QPaintEvent* event);
  int ParentBorder() const;
};

// Marks a control as running one of its handlers for the scope's duration, so that freeing it
// there defers the widget's deletion (wrap Qt signal handlers of adopted widgets in one).
struct DispatchScope {
  explicit DispatchScope(ControlImpl* d) : d_(d) { ++d_->dispatching; }
  ~DispatchScope() { --d_->dispatching; }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
  ControlImpl* d_;
};

}  // namespace platform
