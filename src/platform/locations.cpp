/*
 * Works out two base folders, each with an override: one set by the program, one taken from the
 * environment.
 */
#include "platform/locations.h"

#include <QDir>
#include <QString>
#include <cstdlib>

#include "platform/files.h"

namespace platform {

namespace {

// A function-local static exists from its first use, whatever the order of static initialisation.
std::string& AppFolderOverride() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string AppFolder() {
  const std::string& over = AppFolderOverride();
  return over.empty() ? ProgramFolder() : IncludeTrailingPathDelimiter(over);
}

void SetAppFolder(const std::string& Folder) {
  AppFolderOverride() = Folder;
}

std::string WindowsDriveRoot() {
  const char* env = std::getenv("READER_DRIVE_ROOT");
  const std::string disk =
      env != nullptr && *env != '\0' ? std::string(env) : QDir::homePath().toUtf8().toStdString();
  std::string root = NameFromDisk(disk);
  // "/home/a" gains a slash, "/" stays, and an empty name becomes "/".
  if (root.empty() || (root.back() != '/' && root.back() != '\\')) root += '/';
  return root;
}

}  // namespace platform
