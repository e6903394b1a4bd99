#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/files.h"

namespace platform {

namespace {

std::function<bool(const std::string&)>& Handler() {
  static std::function<bool(const std::string&)> handler;
  return handler;
}

}  // namespace

bool ShellOpenFile(const std::string& Path) {
  if (Handler()) return Handler()(Path);
  const QString disk = QString::fromStdString(NameToDisk(ResolvePath(Path)));
  const QFileInfo info(disk);
  if (!info.exists()) return false;
  if (info.isFile() && info.isExecutable()) {
    return QProcess::startDetached(info.absoluteFilePath(), QStringList());
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void SetShellHandler(std::function<bool(const std::string& Path)> H) {
  Handler() = std::move(H);
}

}  // namespace platform
