#include "app/full_text_search.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "app/book_contents.h"
#include "app/string_collection.h"
#include "platform/files.h"

bool IsSearchedFileName(const std::string& Name) {
  for (const char* marker : {"htm", "HTM", "index", "INDEX"})
    if (Name.find(marker) != std::string::npos) return true;
  return false;
}

std::string SearchResultBook(const std::string& PathBelowData) {
  std::string path = PathBelowData;
  for (char& c : path)
    if (c == '/') c = '\\';
  TStringCollection* sc = StringCollection();
  return sc->TextBefore("\\", sc->TextAfter("+", path, 0), 0);
}

std::string SearchResultText(const std::string& Book, int Hit) {
  return "+" + Book + " --> " + std::to_string(Hit);
}

void ForEachMatchingLine(std::string_view Text, std::string_view Pattern,
                         const std::function<void()>& OnLine) {
  // A line holds no line end, so neither does anything found in one.
  if (Pattern.empty() || Pattern.find_first_of("\r\n") != std::string_view::npos) return;
  const char* p = Text.data();
  const char* const end = p + Text.size();
  while (p < end) {
    const void* hit = ::memmem(p, size_t(end - p), Pattern.data(), Pattern.size());
    if (hit == nullptr) return;
    OnLine();
    // On to the next line: one result however often the text occurs in this one.
    p = static_cast<const char*>(hit) + Pattern.size();
    while (p < end && *p != '\n' && *p != '\r') ++p;
  }
}

namespace {

// Counts the matching lines of a file; false when it cannot be read.
int MatchingLinesOf(const platform::TWalkEntry& file, std::string_view pattern,
                    platform::TFileBuffer& buffer) {
  if (!file.Read(kMaxPageBytes, buffer)) return 0;
  int lines = 0;
  ForEachMatchingLine(buffer.View(), pattern, [&] { ++lines; });
  return lines;
}

// Reading the files is most of a search's work: helper threads read and search the files a
// little ahead of the window's thread, which takes their counts in the walk's order. A count
// made for a text the user has changed since is made again for the new text.
class TSearchAhead {
 public:
  TSearchAhead(const std::vector<platform::TWalkEntry>& files, std::string pattern)
      : files_(files), pattern_(std::move(pattern)), slots_(files.size()) {
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned helpers = std::min(cores > 1 ? cores - 1 : 0u, kMaxHelpers);
    for (unsigned k = 0; k < helpers && files.size() > 1; ++k)
      helpers_.emplace_back([this] { Help(); });
  }
  ~TSearchAhead() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
  }

  // The matching lines of file i for pattern.
  int Lines(size_t i, const std::string& pattern) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      taken_ = i;
      wake_.notify_all();
      if (pattern != pattern_) pattern_ = pattern;
      // Not started yet: this thread takes it, so that it never waits for a helper to begin.
      if (slots_[i].state == kWaiting) {
        slots_[i].state = kTaken;
      } else {
        done_.wait(lock, [&] { return slots_[i].state == kDone; });
        if (slots_[i].pattern == pattern) return slots_[i].lines;
      }
    }
    return MatchingLinesOf(files_[i], pattern, buffer_);
  }

 private:
  // How far ahead of the window's thread the helpers read, in files.
  static constexpr size_t kLookAhead = 64;
  static constexpr unsigned kMaxHelpers = 8;
  enum TState { kWaiting, kTaken, kDone };
  struct TSlot {
    TState state = kWaiting;
    int lines = 0;
    std::string pattern;
  };

  void Help() {
    platform::TFileBuffer buffer;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      size_t i = next_;
      wake_.wait(lock, [&] {
        while (next_ < slots_.size() && slots_[next_].state != kWaiting) ++next_;
        i = next_;
        return stop_ || i >= slots_.size() || i < taken_ + kLookAhead;
      });
      if (stop_ || i >= slots_.size()) return;
      slots_[i].state = kTaken;
      const std::string pattern = pattern_;
      lock.unlock();
      const int lines =
          IsSearchedFileName(files_[i].Name) ? MatchingLinesOf(files_[i], pattern, buffer) : 0;
      lock.lock();
      slots_[i].lines = lines;
      slots_[i].pattern = pattern;
      slots_[i].state = kDone;
      done_.notify_all();
    }
  }

  const std::vector<platform::TWalkEntry>& files_;
  std::mutex mutex_;
  std::condition_variable wake_;  // for the helpers
  std::condition_variable done_;  // for the window's thread
  std::string pattern_;
  std::vector<TSlot> slots_;
  size_t next_ = 0;
  size_t taken_ = 0;
  bool stop_ = false;
  std::vector<std::thread> helpers_;
  platform::TFileBuffer buffer_;
};

}  // namespace

bool TFullTextSearch::Run(const std::string& DataFolder) {
  FilesScanned = 0;
  HitCount = 0;
  std::string base = DataFolder;
  while (base.size() > 1 && (base.back() == '/' || base.back() == '\\')) base.pop_back();
  std::vector<platform::TWalkEntry> files;
  const bool walked = platform::WalkFolder(
      base, [](const platform::TWalkEntry&) { return true; },
      [&](const platform::TWalkEntry& file) {
        files.push_back(file);
        files.back().Detach();
        return true;
      });
  if (!walked) return false;
  TSearchAhead ahead(files, SearchText ? SearchText() : std::string());
  for (size_t i = 0; i < files.size(); ++i) {
    if (Stopped && Stopped()) break;
    if (BeforeFile) BeforeFile(HitCount, FilesScanned);
    // What the window did meanwhile may have ended the program.
    if (Stopped && Stopped()) break;
    ++FilesScanned;
    const platform::TWalkEntry& file = files[i];
    if (!IsSearchedFileName(file.Name)) continue;
    const int lines = ahead.Lines(i, SearchText ? SearchText() : std::string());
    if (lines == 0) continue;
    const std::string book =
        SearchResultBook(file.Path.substr(std::min(base.size(), file.Path.size())));
    for (int k = 0; k < lines; ++k) {
      ++HitCount;
      if (OnHit) OnHit(SearchResultText(book, HitCount), file.Path);
    }
  }
  return true;
}
