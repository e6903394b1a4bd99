/*
 * Maps the program's file names (windows-1251 bytes, either slash, any letter case) to names on
 * disk, and builds file queries, whole-file reads and writes, replacement and folder walks on that
 * mapping. ResolveToDisk does the matching, using folder listings that are cached briefly under
 * gCacheMutex; deleting, writing or replacing a file clears them. ReplaceFileBytes prepares a
 * temporary file beside the target and renames it into place. WalkFolder passes sorted entries to
 * callbacks while the folder's descriptor is still open, which TWalkEntry::Read relies on.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/code_page.h"

namespace fs = std::filesystem;

namespace {

bool IsDelimiter(char c) {
  return c == '/' || c == '\\';
}

// The index runs one ahead of the character looked at, so the unsigned counter ends at 0 without
// wrapping.
size_t LastDelimiter(const std::string& name) {
  for (size_t i = name.size(); i > 0; --i)
    if (IsDelimiter(name[i - 1])) return i - 1;
  return std::string::npos;
}

std::string Slashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// Follows links: a link counts as what it points to, and a dangling one as missing.
bool StatDisk(const std::string& diskPath, struct stat& st) {
  return ::stat(diskPath.c_str(), &st) == 0;
}

// Folder listings, kept briefly so that resolving the names of one page lists a folder once.
struct CachedListing {
  std::chrono::steady_clock::time_point taken;
  std::vector<std::string> diskNames;
  // Runs parallel to diskNames: a match at index k here is the disk name at index k there.
  std::vector<std::string> folded;  // upper-cased windows-1251 form of each name
};
// Bounds how long a change made by another program can stay unnoticed.
constexpr auto kListingLifetime = std::chrono::seconds(2);
constexpr size_t kMaxCachedFolders = 256;
std::mutex gCacheMutex;
std::map<std::string, CachedListing> gListings;

// The caller must hold gCacheMutex. The reference points into gListings, so it is good only until
// the lock is released or the next call, which may clear or refill the map.
const CachedListing& ListingOf(const std::string& diskFolder) {
  auto now = std::chrono::steady_clock::now();
  // Relative folders are keyed by where they are, since the working folder moves.
  std::string key = diskFolder;
  if (key.empty() || key[0] != '/') {
    std::error_code ec;
    key = fs::current_path(ec).string() + "/" + diskFolder;
  }
  auto it = gListings.find(key);
  if (it != gListings.end() && now - it->second.taken < kListingLifetime) return it->second;
  // Dropping the whole cache at the limit bounds its memory without tracking which folder was used
  // last.
  if (gListings.size() >= kMaxCachedFolders) gListings.clear();
  CachedListing listing;
  listing.taken = now;
  std::error_code ec;
  // A folder that cannot be opened gives an empty listing, which is cached like the others.
  for (fs::directory_iterator di(diskFolder.empty() ? "." : diskFolder, ec), end; !ec && di != end;
       di.increment(ec)) {
    std::string n = di->path().filename().string();
    listing.folded.push_back(platform::UpperCase1251(platform::NameFromDisk(n)));
    listing.diskNames.push_back(std::move(n));
  }
  auto& slot = gListings[key];
  slot = std::move(listing);
  return slot;
}

}  // namespace

// Anything but a folder counts, pipes and devices included; IsRegularFile is the narrower test.
bool FileExists(const std::string& name) {
  struct stat st;
  return StatDisk(platform::ResolveToDisk(name), st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& name) {
  struct stat st;
  return StatDisk(platform::ResolveToDisk(name), st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& name) {
  struct stat st;
  return StatDisk(platform::ResolveToDisk(name), st) && S_ISREG(st.st_mode);
}

int64_t FileSizeOf(const std::string& name) {
  struct stat st;
  if (!StatDisk(platform::ResolveToDisk(name), st) || !S_ISREG(st.st_mode)) return -1;
  return int64_t(st.st_size);
}

// Works on the text of the name and does not match letter case against the disk. In the working
// folder /books, "a\..\b.txt" becomes "/books/b.txt"; ".." is removed without looking whether "a"
// is a link.
std::string ExpandFileName(const std::string& name) {
  std::string s = Slashes(name);
  if (s.empty()) return platform::NameFromDisk(fs::current_path().string());
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(platform::NameToDisk(s)), ec);
  if (ec) return s;
  std::string r = p.lexically_normal().string();
  return platform::NameFromDisk(r);
}

// Keeps the delimiter: "a/b.txt" gives "a/", where ExtractFileDir gives "a".
std::string ExtractFilePath(const std::string& name) {
  size_t i = LastDelimiter(name);
  return i == std::string::npos ? std::string() : name.substr(0, i + 1);
}

std::string ExtractFileDir(const std::string& name) {
  size_t i = LastDelimiter(name);
  if (i == std::string::npos) return std::string();
  // The root keeps its slash: "/a" gives "/", since an empty result would mean no folder at all.
  if (i == 0) return name.substr(0, 1);
  return name.substr(0, i);
}

std::string ExtractFileName(const std::string& name) {
  size_t i = LastDelimiter(name);
  return i == std::string::npos ? name : name.substr(i + 1);
}

std::string ExtractFileExt(const std::string& name) {
  size_t start = LastDelimiter(name);
  start = start == std::string::npos ? 0 : start + 1;
  size_t dot = name.rfind('.');
  // A dot before the last delimiter belongs to a folder: "v1.2/readme" has no extension.
  if (dot == std::string::npos || dot < start) return std::string();
  return name.substr(dot);
}

// "a.txt" with ".bak" gives "a.bak"; a name without an extension just gets ext appended.
std::string ChangeFileExt(const std::string& name, const std::string& ext) {
  std::string old = ExtractFileExt(name);
  return name.substr(0, name.size() - old.size()) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& name) {
  if (!name.empty() && IsDelimiter(name.back())) return name;
  return name + "/";
}

std::string GetCurrentDir() {
  std::error_code ec;
  return platform::NameFromDisk(fs::current_path(ec).string());
}

bool SetCurrentDir(const std::string& dir) {
  std::error_code ec;
  fs::current_path(platform::ResolveToDisk(dir), ec);
  if (!ec) platform::ClearPathCache();
  return !ec;
}

bool DeleteFile(const std::string& name) {
  bool ok = ::unlink(platform::ResolveToDisk(name).c_str()) == 0;
  // A cached listing would otherwise go on offering the deleted name until it expired.
  platform::ClearPathCache();
  return ok;
}

namespace platform {

std::string NameToDisk(const std::string& name) {
  return BytesToUtf8(name, CP_WINDOWS_1251);
}

namespace {
// The lead byte tells how many continuation bytes must follow: 0xD0 0x90 passes as one character,
// while 0xD0 at the end of the text fails.
bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    uint8_t c = uint8_t(s[i]);
    int extra = c < 0x80             ? 0
                : (c & 0xE0) == 0xC0 ? 1
                : (c & 0xF0) == 0xE0 ? 2
                : (c & 0xF8) == 0xF0 ? 3
                                     : -1;
    // 0xC0 and 0xC1 could only start an overlong form of an ASCII character.
    if (extra < 0 || (extra == 1 && c < 0xC2)) return false;
    for (int k = 1; k <= extra; ++k)
      if (i + size_t(k) >= s.size() || (uint8_t(s[i + size_t(k)]) & 0xC0) != 0x80) return false;
    i += size_t(extra) + 1;
  }
  return true;
}
}  // namespace

std::string NameFromDisk(const std::string& diskName) {
  // Names copied from Windows without conversion are windows-1251 bytes already.
  if (!IsValidUtf8(diskName)) return diskName;
  return Utf8ToBytes(diskName, CP_WINDOWS_1251);
}

// Goes through the parts from left to right, keeping in disk the path resolved so far. With
// "/books/A.txt" on disk, "/Books/a.TXT" fails the stat at "Books", finds "books" in the listing
// of "/", and then finds "A.txt" the same way. Once a part has no match, the remaining parts are
// only converted, so the name of a file yet to be made still lands in its resolved folder.
std::string ResolveToDisk(const std::string& name) {
  // A name with a NUL byte would name another file once it reaches the system: none.
  if (name.find('\0') != std::string::npos) return std::string();
  std::string path = Slashes(name);
  if (path.empty()) return path;
  std::lock_guard<std::mutex> lock(gCacheMutex);
  bool absolute = path[0] == '/';
  std::string disk = absolute ? "/" : "";
  size_t i = absolute ? 1 : 0;
  bool matching = true;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    bool last = j >= path.size();
    if (!part.empty()) {
      std::string diskPart = NameToDisk(part);
      std::string candidate = disk + diskPart;
      struct stat st;
      // The exact name is tried first: it wins over names that differ only in case, and it spares
      // a listing.
      if (matching && part != "." && part != ".." && !StatDisk(candidate, st)) {
        const CachedListing& listing = ListingOf(disk);
        std::string folded = UpperCase1251(part);
        bool found = false;
        // Where several disk names differ only in case, the first one in the listing is taken.
        for (size_t k = 0; k < listing.folded.size(); ++k) {
          if (listing.folded[k] == folded) {
            candidate = disk + listing.diskNames[k];
            found = true;
            break;
          }
        }
        // Nothing below a missing folder can exist, so later parts skip the disk.
        if (!found) matching = false;
      }
      disk = candidate;
      if (!last) disk += '/';
    } else if (!last && i != 0) {
      // Doubled slashes collapse.
    }
    if (last) break;
    i = j + 1;
  }
  if (!path.empty() && path.back() == '/' && (disk.empty() || disk.back() != '/')) disk += '/';
  return disk;
}

std::string ResolvePath(const std::string& name) {
  // ResolveToDisk would turn such a name into an empty string; here the caller gets it back
  // unchanged.
  if (name.find('\0') != std::string::npos) return name;
  return NameFromDisk(ResolveToDisk(name));
}

bool IsDriveOrUncPath(const std::string& name) {
  if (name.size() >= 2 && IsDelimiter(name[0]) && IsDelimiter(name[1])) return true;
  size_t colon = name.find(':');
  if (colon == std::string::npos) return false;
  // "c:", "c:\x" and scheme names such as "file:" all stop before the first delimiter.
  for (size_t i = 0; i < colon; ++i)
    if (IsDelimiter(name[i])) return false;
  // A colon in first place has no drive or scheme name before it, so ":x" is not such a path.
  return colon > 0;
}

void ClearPathCache() {
  std::lock_guard<std::mutex> lock(gCacheMutex);
  gListings.clear();
}

bool ReadFileBytes(const std::string& path, uint64_t maxBytes, std::string& out) {
  out.clear();
  return ReadDiskFileBytes(ResolveToDisk(path), maxBytes, out);
}

// A file over maxBytes is refused, not cut to fit, and out is empty after a failure.
bool ReadDiskFileBytes(const std::string& disk, uint64_t maxBytes, std::string& out) {
  out.clear();
  struct stat st;
  // Checking before opening keeps a pipe or device from blocking the open itself.
  if (disk.empty() || !StatDisk(disk, st) || !S_ISREG(st.st_mode)) return false;
  // If the file is swapped for a pipe after the check, O_NONBLOCK keeps the open from waiting for
  // a writer.
  int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  // Type and size are taken again from the open descriptor, because the path may name another file
  // by now.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= maxBytes;
  if (ok) {
    out.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
      ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      // The file shrank since its size was taken; the bytes that were there count as a success.
      if (n == 0) break;
      got += size_t(n);
    }
    out.resize(got);
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

// Truncates and writes in place, so a reader can meet a half-written file; ReplaceFileBytes is the
// way to swap the content in one step.
bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::string disk = ResolveToDisk(path);
  int fd = ::open(disk.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += size_t(n);
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0) ok = false;
  ClearPathCache();
  return ok;
}

std::vector<FolderEntry> ListFolder(const std::string& path) {
  std::vector<FolderEntry> out;
  // Such a name resolves to an empty string, which below would list the working folder.
  if (path.find('\0') != std::string::npos) return out;
  std::string disk = ResolveToDisk(path);
  std::error_code ec;
  for (fs::directory_iterator di(disk.empty() ? "." : disk, ec), end; !ec && di != end;
       di.increment(ec)) {
    std::error_code ec2;
    std::string diskName = di->path().filename().string();
    std::string name = NameFromDisk(diskName);
    // Carries both forms of the name, since the windows-1251 form may not convert back to the same
    // disk bytes.
    out.push_back({std::move(name), std::move(diskName), di->is_directory(ec2)});
  }
  return out;
}

// The folder of the running executable, or the working folder when the link cannot be read, ending
// in a slash.
std::string ProgramFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::string folder = ec ? fs::current_path(ec).string() : exe.parent_path().string();
  std::string r = NameFromDisk(folder);
  if (r.empty() || r.back() != '/') r += '/';
  return r;
}

// ---------------------------------------------------------------- replacing a file whole

namespace {

std::mutex gReplaceHookMutex;
std::function<void(TReplaceStep)> gReplaceHook;

// The hook is copied under the lock and called outside it, so that a hook may call
// SetReplaceStepHook without a deadlock.
void ReplaceStep(TReplaceStep step) {
  std::function<void(TReplaceStep)> hook;
  {
    std::lock_guard<std::mutex> lock(gReplaceHookMutex);
    hook = gReplaceHook;
  }
  if (hook) hook(step);
}

// Temporary files of a file are named after it and the writer's process: base + ".~" + pid.
std::string TemporaryName(const std::string& base, pid_t pid) {
  return base + ".~" + std::to_string(pid);
}

// Removes the temporary files of base whose writer is no longer running (it died between
// naming its file and the rename) or is this process (a road out that could not clean up).
void RemoveDeadTemporaries(int dirFd, const std::string& base) {
  // A second descriptor is opened because closedir closes the one given to fdopendir, while the
  // caller goes on using dirFd.
  const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return;
  }
  const std::string prefix = base + ".~";
  std::vector<std::string> dead;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // Nine digits at most keep the number within pid_t; any other suffix is not a temporary name
    // made here, and that file stays.
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const pid_t pid = pid_t(std::stol(digits));
    // Signal 0 only asks whether the process exists. ESRCH means it is gone; a refusal for lack of
    // permission means it is running, so its file is kept.
    if (pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH)) dead.push_back(name);
  }
  ::closedir(dir);
  // Removal waits until the listing is finished, so the folder does not change while it is being
  // read.
  for (const std::string& name : dead) ::unlinkat(dirFd, name.c_str(), 0);
}

// Carries on after a short write and after a signal; false means that some of the bytes may
// already be written.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// One try at the replacement. An anonymous temporary file (one without a name until it is
// complete) leaves nothing behind when the writer dies early; where the file system has none,
// a named one is used. Unsupported tells the caller to try the named road.
enum class TReplaceResult { Replaced, Failed, Unsupported };

// The order is what protects the old content: write, flush, name, rename, then flush the folder.
// The rename stays within one folder and is atomic, so another program sees either the old file or
// the complete new one. The mode is set again after opening because the process's umask may have
// cut it.
TReplaceResult ReplaceThrough(int dirFd, const std::string& base, const std::string& bytes,
                              mode_t mode, bool anonymous) {
  const std::string temporary = TemporaryName(base, ::getpid());
  int fd;
  if (anonymous) {
    fd = ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // A missing folder or a lack of permission would stop the named road too; other errors may
    // only mean that anonymous files are not supported.
    if (fd < 0)
      return errno == ENOENT || errno == EACCES ? TReplaceResult::Failed
                                                : TReplaceResult::Unsupported;
  } else {
    ::unlinkat(dirFd, temporary.c_str(), 0);
    // O_EXCL insists on a new file, so a link or file that turns up under this name is not written
    // through.
    fd = ::openat(dirFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return TReplaceResult::Failed;
  }
  // Tells fail whether the temporary file has a folder entry to remove; an anonymous one vanishes
  // when it is closed.
  bool named = !anonymous;
  auto fail = [&](TReplaceResult result) {
    ::close(fd);
    if (named) ::unlinkat(dirFd, temporary.c_str(), 0);
    return result;
  };
  ::fchmod(fd, mode);
  ReplaceStep(TReplaceStep::TemporaryMade);
  if (!WriteAll(fd, bytes)) return fail(TReplaceResult::Failed);
  ReplaceStep(TReplaceStep::BytesWritten);
  // The bytes must reach the disk before the rename, or a power loss could leave the target's name
  // on incomplete content.
  if (::fsync(fd) != 0) return fail(TReplaceResult::Failed);
  ReplaceStep(TReplaceStep::Flushed);
  if (anonymous) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    ::unlinkat(dirFd, temporary.c_str(), 0);
    // Gives the anonymous file its name through its /proc link, which AT_SYMLINK_FOLLOW makes
    // linkat follow. linkat does not overwrite, hence the unlink before it. The argument of fail
    // is worked out before fail runs, so errno is still the one linkat set.
    if (::linkat(AT_FDCWD, self.c_str(), dirFd, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0)
      return fail(errno == ENOSPC || errno == EDQUOT || errno == EROFS
                      ? TReplaceResult::Failed
                      : TReplaceResult::Unsupported);
    named = true;
  }
  ReplaceStep(TReplaceStep::Named);
  if (::renameat(dirFd, temporary.c_str(), dirFd, base.c_str()) != 0)
    return fail(TReplaceResult::Failed);
  // The temporary name is now the target itself, so there is nothing left to remove.
  named = false;
  ReplaceStep(TReplaceStep::Renamed);
  ::close(fd);
  ::fsync(dirFd);
  ReplaceStep(TReplaceStep::Done);
  return TReplaceResult::Replaced;
}

}  // namespace

void SetReplaceStepHook(std::function<void(TReplaceStep Step)> Hook) {
  std::lock_guard<std::mutex> lock(gReplaceHookMutex);
  gReplaceHook = std::move(Hook);
}

// An existing file passes its permission bits on to the new one; a new file gets 0644.
bool ReplaceFileBytes(const std::string& path, const std::string& bytes) {
  std::string disk = ResolveToDisk(path);
  if (disk.empty() || disk.back() == '/') return false;
  // A link to the file is kept: the file it names is replaced.
  struct stat st;
  if (::lstat(disk.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    fs::path target = fs::canonical(disk, ec);
    if (!ec) disk = target.string();
  }
  mode_t mode = 0644;
  if (StatDisk(disk, st)) {
    // The rename would put an ordinary file in the place of a device or pipe.
    if (!S_ISREG(st.st_mode)) return false;
    mode = st.st_mode & 07777;
  }
  // "a.txt" splits into "." and "a.txt", "/a.txt" into "/" and "a.txt", "/b/a.txt" into "/b" and
  // "a.txt".
  const size_t slash = disk.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : disk.substr(0, slash);
  const std::string base = slash == std::string::npos ? disk : disk.substr(slash + 1);
  // The later steps name files relative to this descriptor, so they stay in one folder even if it
  // is moved meanwhile.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return false;
  RemoveDeadTemporaries(dirFd, base);
  TReplaceResult result = ReplaceThrough(dirFd, base, bytes, mode, true);
  if (result == TReplaceResult::Unsupported)
    result = ReplaceThrough(dirFd, base, bytes, mode, false);
  ::close(dirFd);
  ClearPathCache();
  return result == TReplaceResult::Replaced;
}

// ---------------------------------------------------------------- walking folders

bool TWalkEntry::Read(uint64_t MaxBytes, TFileBuffer& Buffer) const {
  // Reset first, so that a failed read does not leave the previous file's bytes counted in a
  // reused buffer.
  Buffer.size_ = 0;
  if (IsFolder) return false;
  // With a FolderFd the entry is opened by its bare name. Walk closes that descriptor after its
  // callbacks, so an entry copied out of a callback cannot be read through it later.
  const int folder = FolderFd >= 0 ? FolderFd : AT_FDCWD;
  const char* name = FolderFd >= 0 ? DiskName.c_str() : DiskPath.c_str();
  struct stat st;
  // What the listing did not call a regular file is looked at before it is opened, so that a
  // pipe or a device is never opened at all.
  if (!Regular && (::fstatat(folder, name, &st, 0) != 0 || !S_ISREG(st.st_mode))) return false;
  const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= MaxBytes;
  const size_t size = ok ? size_t(st.st_size) : 0;
  if (ok && size > Buffer.capacity_) {
    // Growing at least twofold keeps reallocations rare over many files: from a capacity of 100, a
    // file of 120 bytes gives 200 and one of 500 gives 500. The old bytes are not copied, as they
    // are about to be overwritten.
    const size_t capacity = std::max(size, Buffer.capacity_ * 2);
    Buffer.data_.reset(new char[capacity]);
    Buffer.capacity_ = capacity;
  }
  size_t got = 0;
  while (ok && got < size) {
    const ssize_t n = ::read(fd, Buffer.data_.get() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    // An early end means the file shrank; what was read is kept and ok stays true.
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  Buffer.size_ = ok ? got : 0;
  return ok;
}

namespace {

// Deeper than any book's folders; it bounds the walk where links or mounts nest without end.
constexpr int kMaxWalkDepth = 64;

// State of one walk, shared by all levels of the recursion. The callbacks are held by reference,
// so it must not outlive the WalkFolder call that made it.
struct TFolderWalk {
  const std::function<bool(const TWalkEntry&)>& EnterFolder;
  const std::function<bool(const TWalkEntry&)>& OnFile;
  // Device and inode identify a folder whatever path leads to it, so a link back to a parent does
  // not start a cycle.
  std::set<std::pair<dev_t, ino_t>> Entered;
  bool Stopped = false;

  // False when the folder was entered before (or cannot be told apart).
  bool FirstVisit(const std::string& disk) {
    struct stat st;
    if (::stat(disk.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return Entered.insert({st.st_dev, st.st_ino}).second;
  }

  // Lists the whole folder before calling back, so entries come in sorted order. The folder stays
  // open while its subfolders are walked, which holds one descriptor per level: at most 65, for
  // depths 0 to 64.
  void Walk(const std::string& path, const std::string& disk, int depth) {
    std::vector<TWalkEntry> entries;
    DIR* dir = ::opendir(disk.c_str());
    if (dir == nullptr) return;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
      // Skips "." and ".." along with hidden names.
      if (e->d_name[0] == '.') continue;
      TWalkEntry entry;
      entry.DiskName = e->d_name;
      entry.Name = NameFromDisk(entry.DiskName);
      entry.Path = path + "/" + entry.Name;
      entry.DiskPath = disk + "/" + entry.DiskName;
      entry.FolderFd = fd;
      if (e->d_type == DT_DIR) {
        entry.IsFolder = true;
      } else if (e->d_type == DT_REG) {
        entry.Regular = true;
      } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
        struct stat st;
        // Following the link lets linked folders be entered. A linked file keeps Regular false,
        // which makes Read check its type before opening it.
        entry.IsFolder = ::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
      }
      entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const TWalkEntry& a, const TWalkEntry& b) {
      const int c = CompareText1251(a.Name, b.Name);
      // Names that differ only in case tie in the first comparison; the exact one settles their
      // order, so it does not depend on the disk's.
      return c != 0 ? c < 0 : CompareStr(a.Name, b.Name) < 0;
    });
    for (const TWalkEntry& entry : entries) {
      if (entry.IsFolder) {
        // EnterFolder is asked before FirstVisit records the folder, so a folder refused under one
        // path can still be entered through another.
        if (depth + 1 <= kMaxWalkDepth && EnterFolder(entry) && FirstVisit(entry.DiskPath))
          Walk(entry.Path, entry.DiskPath, depth + 1);
      } else if (!OnFile(entry)) {
        Stopped = true;
      }
      // Also reached after a nested Walk, so a stop deep down ends each outer level in turn.
      if (Stopped) break;
    }
    ::closedir(dir);
  }
};

}  // namespace

bool WalkFolder(const std::string& Folder,
                const std::function<bool(const TWalkEntry& Entry)>& EnterFolder,
                const std::function<bool(const TWalkEntry& Entry)>& OnFile) {
  // Trailing delimiters are dropped because Walk puts its own slash before each name.
  std::string path = Folder;
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  std::string disk = ResolveToDisk(path);
  while (disk.size() > 1 && disk.back() == '/') disk.pop_back();
  TFolderWalk walk{EnterFolder, OnFile, {}};
  // Records the starting folder as entered, so a link back to it is not walked again.
  if (disk.empty() || !walk.FirstVisit(disk)) return false;
  // Lets an unreadable folder return false here; Walk itself would just visit nothing.
  if (::access(disk.c_str(), R_OK | X_OK) != 0) return false;
  walk.Walk(path, disk, 0);
  // True means that the walk began, also when OnFile ended it early or a subfolder could not be
  // opened.
  return true;
}

}  // namespace platform
