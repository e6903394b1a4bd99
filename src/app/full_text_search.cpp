#include "app/full_text_search.h"

#include <cstring>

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

bool TFullTextSearch::Run(const std::string& DataFolder) {
  FilesScanned = 0;
  HitCount = 0;
  std::string base = DataFolder;
  while (base.size() > 1 && (base.back() == '/' || base.back() == '\\')) base.pop_back();
  std::string text;
  return platform::WalkFolder(
      base, [](const platform::TWalkEntry&) { return true; },
      [&](const platform::TWalkEntry& file) {
        if (Stopped && Stopped()) return false;
        if (BeforeFile) BeforeFile(HitCount, FilesScanned);
        // What the window did meanwhile may have ended the program.
        if (Stopped && Stopped()) return false;
        ++FilesScanned;
        if (!IsSearchedFileName(file.Name) ||
            !platform::ReadDiskFileBytes(file.DiskPath, kMaxPageBytes, text))
          return true;
        const std::string pattern = SearchText ? SearchText() : std::string();
        std::string book;
        bool named = false;
        ForEachMatchingLine(text, pattern, [&] {
          ++HitCount;
          if (!named) {
            book = SearchResultBook(file.Path.substr(std::min(base.size(), file.Path.size())));
            named = true;
          }
          if (OnHit) OnHit(SearchResultText(book, HitCount), file.Path);
        });
        return true;
      });
}
