#pragma once
// Reading a file's text line by line, as the class library's text files do.

#include <string_view>

// Calls f for each line of text; lines end at CR LF, LF or a lone CR.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  const size_t n = text.size();
  size_t start = 0;
  while (start < n) {
    size_t end = start;
    while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
    f(text.substr(start, end - start));
    if (end == n) return;
    start = end + 1;
    if (text[end] == '\r' && start < n && text[start] == '\n') ++start;
  }
}
