#pragma once
// The bookmarks file "quellwick.ini": one section named after the reference work, keys "Link0",
// "Link1", ... (contiguous from 0) holding name;position;path, where the path is the page's
// below the data folder written with "\" (other readers share the file).

#include <string>
#include <vector>

class TMemIniFile;

// There are 17 bookmark buttons, so the reader holds at most 17 bookmarks.
inline constexpr int kMaxBookMarks = 17;

struct TBookMark {
  std::string Name;
  std::string Position;  // the scroll position, decimal
  std::string Path;      // e.g. \+Book\index3.htm; empty for a page outside the data folder
  bool operator==(const TBookMark&) const = default;
};

// The fields of a value. A name may hold ";": the value is cut where a position (a decimal
// integer) is followed by an empty path or one that starts with a backslash, at the first
// place where that holds; values that fit no such cut are split at their first two ";".
// Leading blanks and tabs of each field are skipped.
TBookMark SplitBookMark(const std::string& Value);
std::string JoinBookMark(const TBookMark& Mark);

// A title made fit to name a bookmark: line breaks become blanks, leading blanks go (a
// name must read back as it was written).
std::string BookMarkName(const std::string& Title);

// The bookmarks of a section: Link0, Link1, ... up to the first missing key, at most
// kMaxBookMarks of them.
std::vector<TBookMark> ReadBookMarkKeys(const TMemIniFile& Ini, const std::string& Section);

// Writes Marks into the section as Link0, Link1, ... Owned is the number of keys at the start
// of the section's run that are the reader's own (read at start or written last); the keys
// after them in the run (bookmarks beyond the 17 the reader shows) are kept, moved to follow
// the new ones. Keys that would then continue the run without being part of it (an orphan
// such as Link3 with no Link2) are removed, so that the next read finds exactly these
// bookmarks. Returns the number of keys now in the run.
int PutBookMarkKeys(TMemIniFile& Ini, const std::string& Section,
                    const std::vector<TBookMark>& Marks, int Owned);

// The path a bookmark keeps for a page file: the part below DataFolder, with "\" between
// folders; empty when the page does not lie below it.
std::string BookMarkPathOf(const std::string& PageFile, const std::string& DataFolder);
// The page file of a bookmark's path below DataFolder; empty when the path climbs out of it.
std::string PageFileOfBookMark(const std::string& DataFolder, const std::string& Path);

// A position as the class library's text-to-integer conversion reads it; false when it is
// none.
bool BookMarkPositionValue(const std::string& Position, int& Y);
