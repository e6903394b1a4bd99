/*
 * Shows a message box, or passes the text to the installed handler, which then takes the place of
 * the box.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/qt_bridge.h"

namespace {

// A function-local static is built on first use, so a handler can be set even during static
// initialisation.
std::function<void(const std::string&)>& Handler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

}  // namespace

void ShowMessage(const std::string& Text) {
  if (Handler()) {
    Handler()(Text);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), platform::ToQString(Text),
                  QMessageBox::Ok);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

namespace platform {
void SetMessageHandler(std::function<void(const std::string& Text)> H) {
  Handler() = std::move(H);
}
}  // namespace platform
