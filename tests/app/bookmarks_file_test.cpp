/*
 * Checks how bookmarks are kept as text in the ini file: one value split and joined, the numbered
 * Link keys of a section read and rewritten, and a page's path turned into its bookmark form and
 * back. The key tests put text into an ini object with SetText, let PutBookMarkKeys change it and
 * then read it with ReadBookMarkKeys, as the next start of the program would.
 */
#include "app/bookmarks_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini_file.h"

// Stands outside the unnamed namespace because gtest looks it up through the namespace of
// TBookMark; inside, it would not be found and a failure would not show the fields.
std::ostream& operator<<(std::ostream& out, const TBookMark& m) {
  return out << "{" << m.Name << " | " << m.Position << " | " << m.Path << "}";
}

namespace {

// In the rows that split by a fitting cut, a number stands between two semicolons and the rest is
// empty or begins with a backslash. In Page;5;0;\b\x.htm the 5 does not fit, as "0;" follows it,
// so 0 is the position and "Page;5" the name.
TEST(BookMarkValue, SplitsIntoNamePositionAndPath) {
  struct Case {
    const char* value;
    TBookMark mark;
  } cases[] = {
      {"One;10;\\b\\index1.htm", {"One", "10", "\\b\\index1.htm"}},
      {"  One; 10;\\b\\index1.htm", {"One", "10", "\\b\\index1.htm"}},
      {";0;", {"", "0", ""}},
      // "Глава; часть 2": a ";" in the name does not move the fields.
      {"\xC3\xEB\xE0\xE2\xE0; \xF7\xE0\xF1\xF2\xFC 2;120;\\+\xCA\xED\xE8\xE3\xE0\\index3.htm",
       {"\xC3\xEB\xE0\xE2\xE0; \xF7\xE0\xF1\xF2\xFC 2", "120",
        "\\+\xCA\xED\xE8\xE3\xE0\\index3.htm"}},
      {"a;1;b;5;\\x\\index1.htm", {"a;1;b", "5", "\\x\\index1.htm"}},
      {"Page;5;0;\\b\\x.htm", {"Page;5", "0", "\\b\\x.htm"}},
      {"a;5;;0;", {"a;5;", "0", ""}},
      {"x;7;\\Bo;ok\\i.htm", {"x", "7", "\\Bo;ok\\i.htm"}},
      {"x;-3;\\p", {"x", "-3", "\\p"}},
      // No cut fits: the first two ";" split it.
      {"NoFields", {"NoFields", "", ""}},
      {"a;b", {"a", "b", ""}},
      {"a;notnum;\\x", {"a", "notnum", "\\x"}},
      {"a;5;rel\\path;z", {"a", "5", "rel\\path"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitBookMark(c.value), c.mark) << c.value;
}

TEST(BookMarkValue, WhatIsWrittenReadsBack) {
  const TBookMark marks[] = {{"Plain", "0", "\\b\\index1.htm"},
                             {"semi;colon", "15", "\\b\\index2.htm"},
                             {"ends;", "7", ""},
                             {";", "0", "\\+c\\index1.htm"},
                             {"", "0", ""}};
  for (const TBookMark& m : marks) EXPECT_EQ(SplitBookMark(JoinBookMark(m)), m) << m;
  // Each control character becomes one blank, so CR LF gives two, and blanks at the front go. A
  // line break left in a name would cut the ini line in two.
  EXPECT_EQ(BookMarkName("  \tLine\r\nbreak"), "Line  break");
  // The length is given because the text begins with a zero byte; built from the bare literal, the
  // string would be empty.
  EXPECT_EQ(BookMarkName(std::string("\0\r\tName", 7)), "Name");
}

class PutBookMarkKeysTest : public ::testing::Test {
 protected:
  TMemIniFile ini_{"/nonexistent/quellwick.ini"};
};

// Reading starts at Link0 and stops at the first missing key, so a key behind a gap is no bookmark
// until the gap closes. Two marks leave Link2 missing and Link3=Orphan may stay; a third mark
// fills Link2, and the orphan has to go or it would be read as a fourth bookmark.
TEST_F(PutBookMarkKeysTest, TheNextReadFindsExactlyWhatWasPut) {
  auto run = [](int from, int to) {
    std::string keys;
    for (int k = from; k <= to; ++k)
      keys += "Link" + std::to_string(k) + "=old" + std::to_string(k) + ";" + std::to_string(k) +
              ";\\p\r\n";
    return keys;
  };
  const TBookMark a{"a", "1", "\\x"}, b{"b", "2", "\\y"}, c{"c", "3", "\\z"};
  struct Case {
    const char* name;
    std::string section;  // the section's lines in the file
    std::vector<TBookMark> marks;
    // How many keys from Link0 on the last read found. In the ERROR row it is 1, because that read
    // stops at Link1.
    int owned;
    std::string after;  // the section's lines afterwards
    int readBack;       // bookmarks the next start reads
  } cases[] = {
      {"orphan left alone",
       "Link0=a;1;\\x\r\nLink1=b;2;\\y\r\nLink3=Orphan;5;\\c\r\n",
       {a, b},
       2,
       "Link0=a;1;\\x\r\nLink1=b;2;\\y\r\nLink3=Orphan;5;\\c\r\n",
       2},
      {"orphan that would join",
       "Link0=a;1;\\x\r\nLink1=b;2;\\y\r\nLink3=Orphan;5;\\c\r\n",
       {a, b, c},
       2,
       "Link0=a;1;\\x\r\nLink1=b;2;\\y\r\nLink2=c;3;\\z\r\n",
       3},
      {"fewer than before", run(0, 2), {c}, 3, "Link0=c;3;\\z\r\n", 1},
      {"none left", run(0, 2), {}, 3, "", 0},
      {"keys in another case",
       "LINK0=old;0;\r\nlink1=old;1;\r\n",
       {a, b},
       2,
       "Link0=a;1;\\x\r\nLink1=b;2;\\y\r\n",
       2},
      {"a value of ERROR ends the run",
       "Link0=a;1;\\x\r\nLink1=ERROR\r\nLink2=z;0;\r\n",
       {a, b},
       1,
       "Link0=a;1;\\x\r\nLink1=b;2;\\y\r\n",
       2},
  };
  for (Case& test : cases) {
    // The sections around it, one with a Link0 of its own, show that nothing outside [Book]
    // changes. The section is named in three spellings here, as case does not count.
    ini_.SetText("[Other]\r\nLink0=keep\r\n[Book]\r\n" + test.section + "[Last]\r\nk=v\r\n");
    PutBookMarkKeys(ini_, "book", test.marks, test.owned);
    EXPECT_EQ(ini_.Text(), "[Other]\r\nLink0=keep\r\n[Book]\r\n" + test.after + "[Last]\r\nk=v\r\n")
        << test.name;
    const std::vector<TBookMark> read = ReadBookMarkKeys(ini_, "BOOK");
    EXPECT_EQ(int(read.size()), test.readBack) << test.name;
    // The second bound is needed because the size check above does not stop the test when too many
    // are read.
    for (size_t k = 0; k < read.size() && k < test.marks.size(); ++k)
      EXPECT_EQ(read[k], test.marks[k]) << test.name;
  }
}

TEST_F(PutBookMarkKeysTest, BookmarksBeyondTheSeventeenShownAreKept) {
  // Twenty keys made elsewhere: 17 are read; after one is deleted here the other three follow
  // the 16, so the next start reads the first of them as the 17th.
  std::string section = "[Book]\r\n";
  for (int k = 0; k < 20; ++k)
    section += "Link" + std::to_string(k) + "=m" + std::to_string(k) + ";0;\r\n";
  ini_.SetText(section);
  std::vector<TBookMark> marks = ReadBookMarkKeys(ini_, "Book");
  ASSERT_EQ(marks.size(), 17u);
  marks.erase(marks.begin() + 5);
  // The 16 marks take Link0 to Link15, and m17, m18 and m19 move down to Link16 to Link18. That
  // makes 19 keys, and the old Link19 must be gone.
  EXPECT_EQ(PutBookMarkKeys(ini_, "Book", marks, 17), 19);
  EXPECT_EQ(ini_.ReadString("Book", "Link16", ""), "m17;0;");
  EXPECT_EQ(ini_.ReadString("Book", "Link18", ""), "m19;0;");
  EXPECT_FALSE(ini_.ValueExists("Book", "Link19"));
  const std::vector<TBookMark> again = ReadBookMarkKeys(ini_, "Book");
  ASSERT_EQ(again.size(), 17u);
  EXPECT_EQ(again[5].Name, "m6");
  EXPECT_EQ(again[16].Name, "m17");
}

TEST(BookMarkPath, KeepsBackslashesInTheFileAndSlashesOnDisk) {
  const std::string data = "/p/data/data";
  struct Case {
    const char* page;
    const char* path;
  } cases[] = {
      {"/p/data/data/+Book/index3.htm", "\\+Book\\index3.htm"},
      {"/p/data/data/index1.htm", "\\index1.htm"},
      {"/p/DATA/Data/b/i.htm", "\\b\\i.htm"},
      {"/p/res/anons.htm", ""},
      {"/p/data/data", ""},
      {"/p/data/database/x.htm", ""},
      {"", ""},
  };
  // The data folder is matched by whole folder names without regard to case: /p/DATA/Data fits,
  // /p/data/database does not. A page outside it has no bookmark path.
  for (const Case& c : cases) EXPECT_EQ(BookMarkPathOf(c.page, data), c.path) << c.page;
  // A program folder that itself lies below a "data\data": the book's path is what counts.
  EXPECT_EQ(BookMarkPathOf("/x/data/data/p/data/data/b/i.htm", "/x/data/data/p/data/data"),
            "\\b\\i.htm");

  // A folder named ".." anywhere gives an empty result, even where the path would end inside the
  // data folder; "..x" is an ordinary name. An empty path gives the data folder itself, so the two
  // outcomes stay distinct.
  struct Back {
    const char* path;
    const char* page;
  } backs[] = {
      {"\\+Book\\index3.htm", "/p/data/data/+Book/index3.htm"},
      {"", "/p/data/data"},
      {"b/i.htm", "/p/data/data/b/i.htm"},
      {"\\..\\..\\etc\\passwd", ""},
      {"\\b\\..\\c.htm", ""},
      {"\\b\\..x\\c.htm", "/p/data/data/b/..x/c.htm"},
  };
  for (const Back& b : backs) EXPECT_EQ(PageFileOfBookMark(data, b.path), b.page) << b.path;
}

}  // namespace
