/*
 * Checks which folders below the data folder count as books and in what order they are listed. One
 * test makes real folders, with names converted from windows-1251 for the disk, and compares the
 * whole list; the others try single names and a data folder that does not exist.
 */
#include "app/book_list.h"

#include <gtest/gtest.h>

#include "program_folder.h"

namespace {

TEST(BookListTest, ListsBookFoldersSortedWithoutRegardToCase) {
  TProgramFolder folder;
  // Names in windows-1251: Травы, ёлки, Арбуз, жук, ель.
  for (const std::string name : {"\xD2\xF0\xE0\xE2\xFB", "\xB8\xEB\xEA\xE8", "\xC0\xF0\xE1\xF3\xE7",
                                 "\xE6\xF3\xEA", "\xE5\xEB\xFC", "beta", "Alpha", "+Herbs",
                                 "Photos", "IMAGES", "photos", "images", ".hidden", "."})
    folder.MakeDir(platform::NameToDisk("data/data/" + name));
  folder.Write("data/data/gamma", "a file, not a book");
  platform::ClearPathCache();

  // Photos and IMAGES are books while photos and images are not: the exclusion goes by exact case,
  // although the sorting ignores case. The file gamma is missing because only folders count.
  const std::vector<std::string> expected = {
      "+Herbs",
      "Alpha",
      "beta",
      "IMAGES",
      "Photos",
      "\xC0\xF0\xE1\xF3\xE7",  // Арбуз
      "\xB8\xEB\xEA\xE8",      // ёлки: Ё counts as Е, so before ель
      "\xE5\xEB\xFC",          // ель
      "\xE6\xF3\xEA",          // жук
      "\xD2\xF0\xE0\xE2\xFB",  // Травы
  };
  EXPECT_EQ(ListBooks(folder.Program().string() + "/data/data"), expected);
}

TEST(BookListTest, NamesThatAreNoBooks) {
  struct Case {
    const char* name;
    bool book;
  };
  for (const Case& c :
       {Case{"photos", false}, Case{"images", false}, Case{".git", false}, Case{"", false},
        Case{"Photos", true}, Case{"Images", true}, Case{"my photos", true}, Case{"+a", true}})
    EXPECT_EQ(IsBookFolderName(c.name), c.book) << c.name;
}

TEST(BookListTest, MissingDataFolderHasNoBooks) {
  TProgramFolder folder;
  EXPECT_TRUE(ListBooks(folder.Program().string() + "/data/data").empty());
}

}  // namespace
