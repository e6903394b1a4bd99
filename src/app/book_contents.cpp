#include "app/book_contents.h"

#include <unordered_map>

#include "app/string_collection.h"
#include "app/text_lines.h"
#include "platform/code_page.h"
#include "platform/files.h"

std::string AnchorNameOfLine(const std::string& line) {
  TStringCollection* sc = StringCollection();
  return sc->TextBeforeNoCase("\"", sc->TextAfterNoCase("<a name=\"", line, 0), 0);
}

std::vector<std::string> FindBookPages(const std::string& bookDir) {
  // One listing of the folder serves every page number: a book made on Windows may name its
  // pages Index1.HTM. A name written in lower case wins over other spellings of it.
  std::unordered_map<std::string, std::string> byFolded;
  for (platform::FolderEntry& e : platform::ListFolder(bookDir)) {
    if (e.isFolder) continue;
    std::string folded = platform::LowerCase1251(e.name);
    auto [it, added] = byFolded.try_emplace(folded, e.name);
    if (!added && e.name == folded) it->second = std::move(e.name);
  }
  std::vector<std::string> pages;
  for (int n = 1; n <= kMaxBookPages; ++n) {
    auto it = byFolded.find("index" + std::to_string(n) + ".htm");
    if (it == byFolded.end()) break;
    pages.push_back(it->second);
  }
  return pages;
}

void AddPageAnchors(std::string_view pageText, const std::string& pageFile, bool properCase,
                    std::vector<TContentEntry>& contents) {
  std::string line;
  ForEachLine(pageText, [&](std::string_view l) {
    line.assign(l);
    std::string name = AnchorNameOfLine(line);
    if (name.size() <= 1) return;
    if (properCase) name = StringCollection()->SentenceCase(name);
    contents.push_back({std::move(name), pageFile});
    // Checking after each added name is enough: what remains after a removal was checked
    // when it was added.
    const size_t n = contents.size();
    if (n >= 2 && contents[n - 1].Name == contents[n - 2].Name) contents.resize(n - 2);
  });
}

std::vector<TContentEntry> BuildBookContents(const std::string& bookDir, bool properCase) {
  std::vector<TContentEntry> contents;
  std::string text;
  for (const std::string& page : FindBookPages(bookDir)) {
    if (!platform::ReadFileBytes(IncludeTrailingPathDelimiter(bookDir) + page, kMaxPageBytes, text))
      continue;
    AddPageAnchors(text, page, properCase, contents);
  }
  return contents;
}
