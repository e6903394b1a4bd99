#include "platform/application.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/control.h"
#include "platform/control_impl.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"

namespace {

// An error that leaves an event handler is shown in a message box, as the class library's
// default error handler does, and the program goes on.
class TReaderApplication : public QApplication {
 public:
  TReaderApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      ShowMessage(e.Message);
    } catch (const std::exception& e) {
      ShowMessage(e.what());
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
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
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
        if (guard && impl->owner != nullptr) call();
      },
      Qt::QueuedConnection);
}

void Terminate() {
  QCoreApplication::quit();
}

}  // namespace platform
