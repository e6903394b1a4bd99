#include "platform/application.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/control.h"

namespace platform {

void InitApplication(int& argc, char** argv) {
  if (QCoreApplication::instance() == nullptr) {
    new QApplication(argc, argv);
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
  QPointer<QWidget> guard(target->Widget());
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [guard, call = std::move(call)] {
        if (guard) call();
      },
      Qt::QueuedConnection);
}

void Terminate() {
  QCoreApplication::quit();
}

}  // namespace platform
