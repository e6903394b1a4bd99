#include "platform/application.h"

#include <QApplication>

namespace platform {

void InitApplication(int& argc, char** argv) {
  if (QCoreApplication::instance() == nullptr) {
    new QApplication(argc, argv);
  }
}

int RunMessageLoop() { return QApplication::exec(); }

}  // namespace platform
