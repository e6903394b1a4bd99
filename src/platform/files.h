#pragma once
// Files and paths. Names are 8-bit (windows-1251 bytes inside the program); on disk they are
// UTF-8. Every file that is opened goes through ResolvePath.

#include <cstdint>
#include <string>
#include <vector>

bool FileExists(const std::string& name);
bool DirectoryExists(const std::string& name);
// An existing regular file (not a folder, device or pipe).
bool IsRegularFile(const std::string& name);
// Absolute name with "." and ".." removed (relative to the working folder).
std::string ExpandFileName(const std::string& name);
// Up to and including the last "/" or "\".
std::string ExtractFilePath(const std::string& name);
// Without the last "/" or "\" (unless the path is the root).
std::string ExtractFileDir(const std::string& name);
std::string ExtractFileName(const std::string& name);
// From the last "." of the name part, dot included; "" when none.
std::string ExtractFileExt(const std::string& name);
std::string ChangeFileExt(const std::string& name, const std::string& ext);
std::string IncludeTrailingPathDelimiter(const std::string& name);
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& dir);
bool DeleteFile(const std::string& name);

namespace platform {

// The one resolver for opened files: backslashes become slashes; each path component that does
// not exist as written is matched without regard to case (windows-1251 folding, names on disk
// read as UTF-8 and compared as windows-1251); when a component has no match the rest is kept
// as given. Returns the path to use (in windows-1251 bytes, as given when nothing matched).
// Folder listings are cached for a short time, so resolving many names in one folder lists it
// once.
std::string ResolvePath(const std::string& name);
// The same resolution, as the name to hand to the system (UTF-8, or the bytes found on disk
// for names stored unconverted); "" for a name with a NUL byte.
std::string ResolveToDisk(const std::string& name);

// True for names that leave the file system of the program: a drive letter ("c:"), a UNC name
// ("\\\\server\\share", "//server") or a URL scheme ("file:"). Callers refuse them.
bool IsDriveOrUncPath(const std::string& name);

// Drops the cached folder listings (after files were made or removed).
void ClearPathCache();

// Reads a regular file (resolved) of at most maxBytes; false (out empty) for anything else:
// missing, a folder, a device, a pipe or too large.
bool ReadFileBytes(const std::string& path, uint64_t maxBytes, std::string& out);
// Writes bytes to a file (resolved folder); false on failure.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

struct FolderEntry {
  std::string name;  // windows-1251 bytes
  bool isFolder = false;
};
// Files and sub-folders of a folder (resolved), without "." and "..", in the order of the disk
// listing; empty when it is not a folder.
std::vector<FolderEntry> ListFolder(const std::string& path);

// The executable's folder, ending with "/".
std::string ProgramFolder();

// Conversion of file names between the program's bytes and the disk's UTF-8.
std::string NameToDisk(const std::string& name);
std::string NameFromDisk(const std::string& diskName);

}  // namespace platform
