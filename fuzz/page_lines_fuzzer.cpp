// The lines of pages as the index and the full-text search read them, whatever their bytes:
// the search counts the lines that hold the text exactly as a plain line-by-line reading
// does, and the index takes only names that stop before a double quote or a line end.
// The input's first line is the search text, the rest the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/full_text_search.h"
#include "app/index_builder.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Lines end at CR LF, LF or a lone CR.
int ReferenceCount(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return 0;
  int count = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (text.substr(start, end - start).find(pattern) != std::string_view::npos) ++count;
    if (end == text.size()) break;
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  const size_t cut = input.find('\n');
  const std::string_view pattern = input.substr(0, cut == std::string_view::npos ? 0 : cut);
  const std::string_view page = cut == std::string_view::npos ? input : input.substr(cut + 1);
  int lines = 0;
  ForEachMatchingLine(page, pattern, [&] { ++lines; });
  Check(lines == ReferenceCount(page, pattern));

  for (bool properCase : {false, true}) {
    std::vector<TIndexEntry> index;
    AddIndexAnchors(page, "/d/p.htm", properCase, index);
    for (const TIndexEntry& e : index) {
      Check(!e.Name.empty());
      Check(e.Name.find_first_of("\"\r\n") == std::string::npos);
      Check(e.Path == "/d/p.htm#" + e.Name);
    }
  }
  Check(SearchResultBook(std::string(pattern)).find('\\') == std::string::npos);
  return 0;
}
