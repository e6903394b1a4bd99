#pragma once
// The index: the named anchors of the pages in the data folder and in those of its
// sub-folders, at any depth, whose names contain "+".

#include <string>
#include <string_view>
#include <vector>

struct TIndexEntry {
  std::string Name;  // the anchor name, sentence-cased when asked for
  std::string Path;  // the page's full path, "#" and the name
};

// The files the index reads: pages, named with ".htm" or ".html" at the end (in lower or in
// upper case).
bool IsIndexPageName(const std::string& Name);

// Appends the anchors of one page's text: the first <a name="..."> of each line, of any
// length from one character. Duplicates stay.
void AddIndexAnchors(std::string_view PageText, const std::string& PagePath, bool ProperCase,
                     std::vector<TIndexEntry>& Index);

// The index of a data folder, in the order of the walk; empty when the folder cannot be read.
std::vector<TIndexEntry> BuildAnchorIndex(const std::string& DataFolder, bool ProperCase);
