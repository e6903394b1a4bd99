#pragma once
// The list of books: the sub-folders of the data folder.

#include <string>
#include <vector>

// A folder of the data folder is a book unless its name starts with "." or is exactly
// "photos" or "images" (case-sensitive: "Photos" is a book).
bool IsBookFolderName(const std::string& name);

// The books of a data folder, in alphabetical order without regard to case (windows-1251
// letters, Ё with Е); none when the folder does not exist.
std::vector<std::string> ListBooks(const std::string& dataDir);
