#include "platform/application.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/control.h"
#include "platform/control_impl.h"
#include "platform/handler_guard.h"

namespace {

// Errors of our handlers stop where the window system calls them (handler_guard.h). One that
// reaches this far came through a call without a guard: it is shown all the same, so that the
// program goes on and keeps its bookmarks.
class TReaderApplication : public QApplication {
 public:
  TReaderApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      platform::ShowHandlerError(std::current_exception());
    }
    return true;
  }
};

}  // namespace

namespace platform {

void InitApplication(int& argc, char** argv) {
  if (QCoreApplication::instance() == nullptr) {
    new TReaderApplication(argc, argv);
  }
}

int RunMessageLoop() {
  return QApplication::exec();
}

void ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PostCall(std::function<void()> call) {
  if (!call) return;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [call = std::move(call)] { CallGuarded(call); },
      Qt::QueuedConnection);
}

void PostCall(TControl* target, std::function<void()> call) {
  if (!call || target == nullptr) return;
  // A control freed by its own handler keeps its widget (and state) until the event is over,
  // so the widget alone does not prove the control alive.
  QPointer<QWidget> guard(target->Widget());
  ControlImpl* impl = target->Impl();
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [guard, impl, call = std::move(call)] {
        if (guard && impl->owner != nullptr) CallGuarded(call);
      },
      Qt::QueuedConnection);
}

void Terminate() {
  QCoreApplication::quit();
}

}  // namespace platform
