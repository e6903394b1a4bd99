#include "app/bookmarks_file.h"

#include <string_view>

#include "app/config_blocks.h"
#include "platform/code_page.h"
#include "platform/ini_file.h"

namespace {

// What the profile functions give for a missing key; a key holding exactly this reads as
// missing too.
const char* const kMissing = "ERROR";

std::string LinkKey(int k) {
  return "Link" + std::to_string(k);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

bool IsDecimal(std::string_view s) {
  s = SkipBlanks(s);
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsBookMarkPath(std::string_view s) {
  s = SkipBlanks(s);
  return s.empty() || s[0] == '\\' || s[0] == '/';
}

bool ReadLink(const TMemIniFile& Ini, const std::string& Section, int k, std::string& Value) {
  Value = Ini.ReadString(Section, LinkKey(k), kMissing);
  return Value != kMissing;
}

}  // namespace

TBookMark SplitBookMark(const std::string& Value) {
  const std::string_view v(Value);
  for (size_t i = v.find(';'); i != std::string_view::npos; i = v.find(';', i + 1)) {
    const size_t j = v.find(';', i + 1);
    if (j == std::string_view::npos) break;
    if (IsDecimal(v.substr(i + 1, j - i - 1)) && IsBookMarkPath(v.substr(j + 1))) {
      return {std::string(SkipBlanks(v.substr(0, i))),
              std::string(SkipBlanks(v.substr(i + 1, j - i - 1))),
              std::string(SkipBlanks(v.substr(j + 1)))};
    }
  }
  const ConfigRow row = SplitConfigRow(Value);
  return {row.Field1, row.Field2, row.Field3};
}

std::string JoinBookMark(const TBookMark& Mark) {
  return Mark.Name + ";" + Mark.Position + ";" + Mark.Path;
}

std::string BookMarkName(const std::string& Title) {
  std::string name = Title;
  for (char& c : name)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return std::string(SkipBlanks(name));
}

std::vector<TBookMark> ReadBookMarkKeys(const TMemIniFile& Ini, const std::string& Section) {
  std::vector<TBookMark> marks;
  std::string value;
  for (int k = 0; k < kMaxBookMarks && ReadLink(Ini, Section, k, value); ++k)
    marks.push_back(SplitBookMark(value));
  return marks;
}

int PutBookMarkKeys(TMemIniFile& Ini, const std::string& Section,
                    const std::vector<TBookMark>& Marks, int Owned) {
  // The rest of the run after the reader's own keys: bookmarks it does not show.
  std::vector<std::string> kept;
  std::string value;
  for (int k = std::max(Owned, 0); ReadLink(Ini, Section, k, value); ++k)
    kept.push_back(std::move(value));
  int k = 0;
  for (const TBookMark& mark : Marks) Ini.WriteString(Section, LinkKey(k++), JoinBookMark(mark));
  for (const std::string& v : kept) Ini.WriteString(Section, LinkKey(k++), v);
  const int run = k;
  // Whatever follows now would be read as part of the run (a repeated key shows its next
  // copy once the first is gone).
  while (ReadLink(Ini, Section, k, value)) {
    while (ReadLink(Ini, Section, k, value)) Ini.DeleteKey(Section, LinkKey(k));
    ++k;
  }
  return run;
}

std::string BookMarkPathOf(const std::string& PageFile, const std::string& DataFolder) {
  const std::string_view page(PageFile), folder(DataFolder);
  if (page.size() <= folder.size() + 1 ||
      (page[folder.size()] != '/' && page[folder.size()] != '\\'))
    return std::string();
  const std::string_view head = page.substr(0, folder.size());
  // Pages of a book made on Windows may be named in another case than the folder was.
  if (head != folder && !platform::SameText1251(head, folder)) return std::string();
  std::string path(page.substr(folder.size()));
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string PageFileOfBookMark(const std::string& DataFolder, const std::string& Path) {
  std::string path = Path;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (!path.empty() && path[0] != '/') path.insert(path.begin(), '/');
  // A path that climbs out of the data folder names no page of a book.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return std::string();
    start = end + 1;
  }
  return DataFolder + path;
}

bool BookMarkPositionValue(const std::string& Position, int& Y) {
  return TIniFile::TextToInteger(Position, Y);
}
