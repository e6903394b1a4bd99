// The large reference pages of the benchmarks, written once to temporary files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench_pages {

// About Bytes of Russian paragraphs (windows-1251) with a heading and a named anchor
// every tenth one. With Boxed, every paragraph stands in a DIV with margins, a
// border and a padding, as the chapters of many books have them.
inline std::string RussianPage(bool Boxed, std::size_t Bytes = 1000000) {
  // "Глава" and a sentence of ordinary Russian prose.
  const std::string chapter = "\xC3\xEB\xE0\xE2\xE0";
  const std::string sentence =
      "\xD1\xEF\xF0\xE0\xE2\xEE\xF7\xED\xE8\xEA \xEE\xEF\xE8\xF1\xFB\xE2\xE0\xE5\xF2 "
      "\xF0\xE0\xF1\xF2\xE5\xED\xE8\xFF, \xE3\xF0\xE8\xE1\xFB \xE8 \xEF\xF2\xE8\xF6 "
      "\xF1\xF0\xE5\xE4\xED\xE5\xE9 \xEF\xEE\xEB\xEE\xF1\xFB. ";
  std::string html =
      "<html><head><title>Bench</title>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">";
  if (Boxed)
    html +=
        "<style type=\"text/css\">\r\ndiv.box { margin: 6px 12px; border: 1px solid #808080; "
        "padding: 4px 8px; background: #F8F4E8 }\r\n</style>";
  html += "</head><body>\r\n";
  for (int i = 0; html.size() < Bytes; ++i) {
    if (i % 10 == 0) {
      html += "<h2><a name=\"" + chapter + std::to_string(i / 10) + "\">" + chapter + " " +
              std::to_string(i / 10) + "</a></h2>\r\n";
    }
    if (Boxed) html += "<div class=\"box\">";
    html += "<p>";
    for (int s = 0; s < 6; ++s) html += sentence;
    html += "<b>" + chapter + "</b> <i>" + sentence + "</i></p>";
    if (Boxed) html += "</div>";
    html += "\r\n";
  }
  return html + "</body></html>\r\n";
}

inline const std::string& LargeRussianPage() {
  static const std::string page = RussianPage(false);
  return page;
}

inline const std::string& LargeBoxedRussianPage() {
  static const std::string page = RussianPage(true);
  return page;
}

inline std::string WriteBenchFile(const char* name, const std::string& bytes) {
  std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace bench_pages
