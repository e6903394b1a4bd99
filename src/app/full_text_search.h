#pragma once
// The full-text search: every line of the page files below the data folder, in all its
// sub-folders, that holds the search text (case-sensitive, markup included) is one result.

#include <functional>
#include <string>
#include <string_view>

// The files the search reads: names holding "htm", "HTM", "index" or "INDEX".
bool IsSearchedFileName(const std::string& Name);

// The book a result names: the part of the file's path below the data folder after its first
// "+", up to the next folder delimiter (empty when there is no "+"). PathBelowData begins
// with the delimiter after the data folder.
std::string SearchResultBook(const std::string& PathBelowData);
// The text of a result: "+", the book, " --> " and the hit's number.
std::string SearchResultText(const std::string& Book, int Hit);

// Calls OnLine once for each line of Text that holds Pattern, however often it occurs there;
// lines end at CR LF, LF or a lone CR. An empty pattern occurs in no line.
void ForEachMatchingLine(std::string_view Text, std::string_view Pattern,
                         const std::function<void()>& OnLine);

class TFullTextSearch {
 public:
  // The text to look for, asked again before each file (the user may type while it runs).
  std::function<std::string()> SearchText;
  // Before each file, with the results and files so far (the status line; the window may
  // process its messages here).
  std::function<void(int HitCount, int FilesScanned)> BeforeFile;
  // A matching line: the result's text and the full path of its file.
  std::function<void(const std::string& Text, const std::string& Path)> OnHit;
  // Checked before each file: true ends the search there.
  std::function<bool()> Stopped;

  // Searches the data folder and all its sub-folders; false, searching nothing, when it is no
  // folder that can be read.
  bool Run(const std::string& DataFolder);

  int FilesScanned = 0;
  int HitCount = 0;
};
