#include "platform/window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/forms.h"

namespace platform {

namespace {

// Watches the presses that reach the window (through any of its widgets) and moves the
// window while the left button is held.
class WindowDragFilter : public QObject {
 public:
  static constexpr const char* kName = "platform.WindowDragFilter";

  explicit WindowDragFilter(QWidget* window) : QObject(window), window_(window) {
    setObjectName(kName);
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
      return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr || window_.isNull() || w->window() != window_) return false;
    auto* e = static_cast<QMouseEvent*>(event);
    const QPoint global = e->globalPosition().toPoint();
    switch (type) {
      case QEvent::MouseButtonPress:
        if (e->button() != Qt::LeftButton || !AnswersAsTitleBar(w, e->position().toPoint()))
          return false;
        // A window manager moves the window itself; without one the window follows the mouse.
        if (window_->windowHandle() != nullptr && window_->windowHandle()->startSystemMove())
          return true;
        dragging_ = true;
        pressGlobal_ = global;
        pressWindow_ = window_->pos();
        return true;
      case QEvent::MouseMove:
        if (!dragging_) return false;
        if (!(e->buttons() & Qt::LeftButton)) {
          dragging_ = false;
          return false;
        }
        window_->move(pressWindow_ + (global - pressGlobal_));
        return true;
      default:
        if (!dragging_ || e->button() != Qt::LeftButton) return false;
        dragging_ = false;
        return true;
    }
  }

 private:
  // No enabled control lies at the point (of the widget the press came to): the window
  // itself or a disabled control is there.
  bool AnswersAsTitleBar(QWidget* at, QPoint local) const {
    QWidget* hit = at->childAt(local);
    if (hit == nullptr) hit = at;
    return hit == window_ || !hit->isEnabled();
  }

  QPointer<QWidget> window_;
  bool dragging_ = false;
  QPoint pressGlobal_;
  QPoint pressWindow_;
};

}  // namespace

void DragAnywhere(TForm* Form) {
  QWidget* window = Form->Widget();
  if (window->findChild<QObject*>(WindowDragFilter::kName, Qt::FindDirectChildrenOnly) != nullptr)
    return;
  new WindowDragFilter(window);
}

}  // namespace platform
