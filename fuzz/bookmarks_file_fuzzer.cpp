// The bookmarks file, whatever its bytes: reading never crashes and gives at most 17
// bookmarks, no bookmark path leads out of the data folder, and after the bookmarks are
// written back (with one more) the next read finds exactly the run that was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/bookmarks_file.h"
#include "platform/ini_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsLink(const TMemIniFile& ini, int k) {
  return ini.ReadString("Book", "Link" + std::to_string(k), "ERROR") != "ERROR";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  TMemIniFile ini("/nonexistent/quellwick.ini");
  ini.SetText(bytes);
  std::vector<TBookMark> marks = ReadBookMarkKeys(ini, "book");
  Check(marks.size() <= size_t(kMaxBookMarks));
  const std::string data = "/p/data/data";
  for (const TBookMark& m : marks) {
    const std::string page = PageFileOfBookMark(data, m.Path);
    Check(page.empty() || page == data || page.compare(0, data.size() + 1, data + "/") == 0);
    Check(page.find("/../") == std::string::npos);
    Check(page.size() < 3 || page.compare(page.size() - 3, 3, "/..") != 0);
  }

  // The name of the one added is the input's first line, as a title would be.
  const std::string title = bytes.substr(0, bytes.find_first_of("\r\n"));
  const TBookMark added{BookMarkName(title), "123", "\\b\\index1.htm"};
  const size_t owned = marks.size();
  if (marks.size() < size_t(kMaxBookMarks)) marks.push_back(added);
  const int run = PutBookMarkKeys(ini, "Book", marks, int(owned));
  Check(run >= int(marks.size()));

  TMemIniFile again("/nonexistent/quellwick.ini");
  again.SetText(ini.Text());
  for (int k = 0; k < run; ++k) Check(IsLink(again, k));
  Check(!IsLink(again, run));
  const std::vector<TBookMark> read = ReadBookMarkKeys(again, "Book");
  Check(read.size() == std::min(size_t(run), size_t(kMaxBookMarks)));
  if (owned < size_t(kMaxBookMarks) && added.Name.find(';') == std::string::npos &&
      added.Name.find_first_of("\"'") == std::string::npos) {
    Check(read[owned].Name == added.Name);
    Check(read[owned].Position == "123");
    Check(read[owned].Path == "\\b\\index1.htm");
  }
  return 0;
}
