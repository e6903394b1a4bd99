/*
 * Builds the list of named anchors found in a data folder's pages. BuildAnchorIndex walks the
 * folder, entering sub-folders with "+" in their names, and passes each page it can read to
 * AddIndexAnchors, which appends to the shared list. A page that cannot be read is passed over and
 * the walk goes on.
 */
#include "app/index_builder.h"

#include <cstring>

#include "app/book_contents.h"
#include "app/string_collection.h"
#include "app/text_lines.h"
#include "platform/files.h"

namespace {

// The comparison is strict, so a name that is nothing but the tail, such as ".htm", does not
// count.
bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

bool IsIndexPageName(const std::string& Name) {
  return EndsWith(Name, ".htm") || EndsWith(Name, ".html") || EndsWith(Name, ".HTM") ||
         EndsWith(Name, ".HTML");
}

void AddIndexAnchors(std::string_view PageText, const std::string& PagePath, bool ProperCase,
                     std::vector<TIndexEntry>& Index) {
  std::string line;
  ForEachLine(PageText, [&](std::string_view l) {
    // A line without a double quote holds no anchor name: most lines are passed over here.
    if (l.find('"') == std::string_view::npos) return;
    line.assign(l);
    std::string name = AnchorNameOfLine(line);
    if (name.empty()) return;
    if (ProperCase) name = StringCollection()->SentenceCase(name);
    // Must come before the push, which moves name away.
    std::string path = PagePath + "#" + name;
    Index.push_back({std::move(name), std::move(path)});
  });
}

std::vector<TIndexEntry> BuildAnchorIndex(const std::string& DataFolder, bool ProperCase) {
  std::vector<TIndexEntry> index;
  platform::TFileBuffer text;
  platform::WalkFolder(
      DataFolder,
      [](const platform::TWalkEntry& folder) { return folder.Name.find('+') != std::string::npos; },
      [&](const platform::TWalkEntry& file) {
        if (IsIndexPageName(file.Name) && file.Read(kMaxPageBytes, text))
          AddIndexAnchors(text.View(), file.Path, ProperCase, index);
        return true;
      });
  return index;
}
