/*
 * Opens files and web addresses through Qt, with a replaceable handler for each kind. The two
 * differ in order: a file handler gets the path before any check, while a URL handler gets only
 * addresses that passed them all. Both handlers are process-wide and stay until set again.
 */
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

std::function<bool(const std::string&)>& UrlHandler() {
  static std::function<bool(const std::string&)> handler;
  return handler;
}

// Printable ASCII without a blank: the desktop gets it as one argument, which no blank or
// quote can split.
bool IsEncoded(const std::string& url) {
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F || c == '"') return false;
  }
  // An empty string passes here and is refused in ShellOpenUrl, as it is no valid URL.
  return true;
}

}  // namespace

bool ShellOpenFile(const std::string& Path) {
  if (Handler()) return Handler()(Path);
  const QString disk = QString::fromStdString(NameToDisk(ResolvePath(Path)));
  const QFileInfo info(disk);
  if (!info.exists()) return false;
  // The isFile test matters because folders usually carry the execute permission too; they go to
  // the desktop instead. A program's path is passed whole with an empty argument list, so blanks
  // in it split nothing.
  if (info.isFile() && info.isExecutable()) {
    return QProcess::startDetached(info.absoluteFilePath(), QStringList());
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void SetShellHandler(std::function<bool(const std::string& Path)> H) {
  Handler() = std::move(H);
}

bool ShellOpenUrl(const std::string& Url) {
  if (!IsEncoded(Url)) return false;
  const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(Url), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // The host test refuses forms such as "http:page", which have an accepted scheme but name no
  // server.
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty())
    return false;
  if (UrlHandler()) return UrlHandler()(Url);
  return QDesktopServices::openUrl(url);
}

void SetUrlHandler(std::function<bool(const std::string& Url)> H) {
  UrlHandler() = std::move(H);
}

}  // namespace platform
