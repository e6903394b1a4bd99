/*
 * Reads the data folder in a single listing, keeps the sub-folders whose names pass the filter and
 * returns the bare names sorted, without their paths.
 */
#include "app/book_list.h"

#include <algorithm>

#include "platform/code_page.h"
#include "platform/files.h"

bool IsBookFolderName(const std::string& name) {
  return !name.empty() && name[0] != '.' && name != "photos" && name != "images";
}

std::vector<std::string> ListBooks(const std::string& dataDir) {
  std::vector<std::string> books;
  for (const platform::FolderEntry& e : platform::ListFolder(dataDir))
    if (e.isFolder && IsBookFolderName(e.name)) books.push_back(e.name);
  // Names that compare equal keep the order of the folder listing.
  std::stable_sort(books.begin(), books.end(), [](const std::string& a, const std::string& b) {
    return platform::CompareAlphabetic1251(a, b) < 0;
  });
  return books;
}
