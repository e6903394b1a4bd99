#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/code_page.h"

namespace fs = std::filesystem;

namespace {

bool IsDelimiter(char c) {
  return c == '/' || c == '\\';
}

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

bool StatDisk(const std::string& diskPath, struct stat& st) {
  return ::stat(diskPath.c_str(), &st) == 0;
}

// Folder listings, kept briefly so that resolving the names of one page lists a folder once.
struct CachedListing {
  std::chrono::steady_clock::time_point taken;
  std::vector<std::string> diskNames;
  std::vector<std::string> folded;  // upper-cased windows-1251 form of each name
};
constexpr auto kListingLifetime = std::chrono::seconds(2);
constexpr size_t kMaxCachedFolders = 256;
std::mutex gCacheMutex;
std::map<std::string, CachedListing> gListings;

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
  if (gListings.size() >= kMaxCachedFolders) gListings.clear();
  CachedListing listing;
  listing.taken = now;
  std::error_code ec;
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

std::string ExpandFileName(const std::string& name) {
  std::string s = Slashes(name);
  if (s.empty()) return platform::NameFromDisk(fs::current_path().string());
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(platform::NameToDisk(s)), ec);
  if (ec) return s;
  std::string r = p.lexically_normal().string();
  return platform::NameFromDisk(r);
}

std::string ExtractFilePath(const std::string& name) {
  size_t i = LastDelimiter(name);
  return i == std::string::npos ? std::string() : name.substr(0, i + 1);
}

std::string ExtractFileDir(const std::string& name) {
  size_t i = LastDelimiter(name);
  if (i == std::string::npos) return std::string();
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
  if (dot == std::string::npos || dot < start) return std::string();
  return name.substr(dot);
}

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
  platform::ClearPathCache();
  return ok;
}

namespace platform {

std::string NameToDisk(const std::string& name) {
  return BytesToUtf8(name, CP_WINDOWS_1251);
}

namespace {
bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    uint8_t c = uint8_t(s[i]);
    int extra = c < 0x80             ? 0
                : (c & 0xE0) == 0xC0 ? 1
                : (c & 0xF0) == 0xE0 ? 2
                : (c & 0xF8) == 0xF0 ? 3
                                     : -1;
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
      if (matching && part != "." && part != ".." && !StatDisk(candidate, st)) {
        const CachedListing& listing = ListingOf(disk);
        std::string folded = UpperCase1251(part);
        bool found = false;
        for (size_t k = 0; k < listing.folded.size(); ++k) {
          if (listing.folded[k] == folded) {
            candidate = disk + listing.diskNames[k];
            found = true;
            break;
          }
        }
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
  return colon > 0;
}

void ClearPathCache() {
  std::lock_guard<std::mutex> lock(gCacheMutex);
  gListings.clear();
}

bool ReadFileBytes(const std::string& path, uint64_t maxBytes, std::string& out) {
  out.clear();
  std::string disk = ResolveToDisk(path);
  struct stat st;
  // Checking before opening keeps a pipe or device from blocking the open itself.
  if (!StatDisk(disk, st) || !S_ISREG(st.st_mode)) return false;
  int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= maxBytes;
  if (ok) {
    out.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
      ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0) {
        ok = false;
        break;
      }
      if (n == 0) break;
      got += size_t(n);
    }
    out.resize(got);
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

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
  if (::close(fd) != 0) ok = false;
  ClearPathCache();
  return ok;
}

std::vector<FolderEntry> ListFolder(const std::string& path) {
  std::vector<FolderEntry> out;
  if (path.find('\0') != std::string::npos) return out;
  std::string disk = ResolveToDisk(path);
  std::error_code ec;
  for (fs::directory_iterator di(disk.empty() ? "." : disk, ec), end; !ec && di != end;
       di.increment(ec)) {
    std::error_code ec2;
    out.push_back({NameFromDisk(di->path().filename().string()), di->is_directory(ec2)});
  }
  return out;
}

std::string ProgramFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::string folder = ec ? fs::current_path(ec).string() : exe.parent_path().string();
  std::string r = NameFromDisk(folder);
  if (r.empty() || r.back() != '/') r += '/';
  return r;
}

}  // namespace platform
