/*
 * Reads the start of a regular file. The output is emptied first, so after a false result it holds
 * nothing from an earlier call.
 */
#include "platform/file_head.h"

#include <QFile>

#include "platform/files.h"

namespace platform {

bool ReadFileHead(const std::string& path, size_t count, std::string& out) {
  out.clear();
  const std::string resolved = ResolvePath(path);
  if (!IsRegularFile(resolved)) {
    return false;
  }
  QFile file(QString::fromStdString(NameToDisk(resolved)));
  if (!file.open(QIODevice::ReadOnly)) {
    return false;
  }
  const QByteArray bytes = file.read(static_cast<qint64>(count));
  out.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

}  // namespace platform
