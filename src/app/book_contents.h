#pragma once
// A book's contents: the named anchors of its pages index1.htm, index2.htm, ...

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Most pages that make up a book's contents.
inline constexpr int kMaxBookPages = 1000;
// Pages are small; a larger file is no page of a book and is not read.
inline constexpr uint64_t kMaxPageBytes = 32u << 20;

struct TContentEntry {
  std::string Name;      // the anchor name, sentence-cased when asked for
  std::string PageFile;  // the page's file name as the folder lists it, e.g. Index3.HTM
};

// The name of the first <a name="..."> of a line (the tag matched without regard to case);
// it runs to the next double quote or to the end of the line. Empty when the line has none.
std::string AnchorNameOfLine(const std::string& line);

// The page files of a book folder, index1.htm up to the first missing number (at most
// kMaxBookPages), found without regard to case in one listing of the folder.
std::vector<std::string> FindBookPages(const std::string& bookDir);

// Adds the anchors of one page's text to the contents. Names of one character are left out,
// and a name equal to the one before it removes both.
void AddPageAnchors(std::string_view pageText, const std::string& pageFile, bool properCase,
                    std::vector<TContentEntry>& contents);

// The contents of the book in bookDir; a page that cannot be read adds nothing.
std::vector<TContentEntry> BuildBookContents(const std::string& bookDir, bool properCase);
