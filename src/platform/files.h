#pragma once
// Files and paths. Names are 8-bit (windows-1251 bytes inside the program); on disk they are
// UTF-8. Every file that is opened goes through ResolvePath.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

bool FileExists(const std::string& name);
bool DirectoryExists(const std::string& name);
// An existing regular file (not a folder, device or pipe).
bool IsRegularFile(const std::string& name);
// The size in bytes of a regular file, or -1.
int64_t FileSizeOf(const std::string& name);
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

// Replaces a file (resolved folder) by one holding bytes, so that the file is at every moment
// either the old one or the new one, whole: the bytes go to a temporary file beside it, are
// flushed to the disk, and the temporary file is renamed over the old one. No temporary file
// is left behind on any road out, and the leftovers of writers that died part-way are removed
// first. False when the file could not be replaced (the old one is then untouched).
bool ReplaceFileBytes(const std::string& path, const std::string& bytes);

// The steps of ReplaceFileBytes, in order; a test that simulates a crash stops at one.
enum class TReplaceStep : int {
  TemporaryMade = 1,  // the temporary file exists, still empty
  BytesWritten,       // the bytes are in it
  Flushed,            // they are on the disk
  Named,              // the temporary file has its name beside the old one
  Renamed,            // it replaced the old one
  Done,               // the folder's change is on the disk too
};
// Called at each step of every ReplaceFileBytes (null: nothing is called). Test seam: a hook
// that kills the process shows what a crash at that moment leaves.
void SetReplaceStepHook(std::function<void(TReplaceStep Step)> Hook);

struct FolderEntry {
  std::string name;      // windows-1251 bytes
  std::string diskName;  // the name as the disk holds it
  bool isFolder = false;
};
// Files and sub-folders of a folder (resolved), without "." and "..", in the order of the disk
// listing; empty when it is not a folder.
std::vector<FolderEntry> ListFolder(const std::string& path);

// Reads a regular file named exactly as on the disk (no resolving), as ReadFileBytes does.
bool ReadDiskFileBytes(const std::string& diskPath, uint64_t maxBytes, std::string& out);

// Memory that files are read into one after another; it grows as needed and is never cleared
// before a read.
class TFileBuffer {
 public:
  std::string_view View() const { return std::string_view(data_.get(), size_); }

 private:
  friend struct TWalkEntry;
  std::unique_ptr<char[]> data_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

// One entry met by WalkFolder.
struct TWalkEntry {
  std::string Path;      // the full name, windows-1251 bytes, folders joined by "/"
  std::string Name;      // the last part of Path
  std::string DiskPath;  // the full name as the disk holds it
  bool IsFolder = false;

  // Reads the file, when it is a regular file of at most MaxBytes, into Buffer; otherwise
  // false with Buffer empty. While WalkFolder reports the entry the file is opened within its
  // folder, which is open then; a copy kept after that must drop FolderFd (Detach), and is
  // then opened by DiskPath. Safe to call from several threads for different buffers.
  bool Read(uint64_t MaxBytes, TFileBuffer& Buffer) const;
  // For a copy that outlives the walk.
  void Detach() { FolderFd = -1; }

  int FolderFd = -1;     // the open folder that holds the entry, while the walk is in it
  std::string DiskName;  // Name as the disk holds it
  bool Regular = false;  // the folder listing says it is a regular file
};
// Walks a folder (resolved) and, depth first, the sub-folders that EnterFolder accepts. The
// entries of each folder come in alphabetical order without regard to case; names starting
// with "." are passed over. Each folder is entered at most once, so links that lead back into
// a folder being walked never make a loop, and the depth is bounded. OnFile returns false to
// stop the walk. False when Folder is no folder that can be read.
bool WalkFolder(const std::string& Folder,
                const std::function<bool(const TWalkEntry& Entry)>& EnterFolder,
                const std::function<bool(const TWalkEntry& Entry)>& OnFile);

// The executable's folder, ending with "/".
std::string ProgramFolder();

// Conversion of file names between the program's bytes and the disk's UTF-8.
std::string NameToDisk(const std::string& name);
std::string NameFromDisk(const std::string& diskName);

}  // namespace platform
