/*
 * Checks TStringList through its public calls: sorted insertion and duplicates, case rules, index
 * errors, name=value lines, text and file round trips, object ownership and custom sorting. Each
 * test builds its own lists, so the order of the tests does not matter. National letters are
 * written as single-byte escapes, and the expectations depend on how the list orders and folds
 * those bytes. Objects that count their own destruction show when a list frees what it holds.
 */
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/exceptions.h"
#include "scratch_folder.h"

namespace {
// Adds one to an outside counter on destruction, so the counter must outlive every instance.
struct Counted : TObject {
  explicit Counted(int* counter) : counter_(counter) {}
  ~Counted() override { ++*counter_; }
  int* counter_;
};
}  // namespace

TEST(StringList, SortedListsKeepOrderAndDuplicates) {
  struct Case {
    TDuplicates dup;
    // Four strings are added, but "А" and "а" are equal without regard to case, so dupIgnore drops
    // the second and leaves three.
    int expectedCount;
  } cases[] = {{dupIgnore, 3}, {dupAccept, 4}};
  for (const Case& c : cases) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.dup);
    // "б", "А", "а", "Ёж" (alphabetical: Ё goes with Е, after Б).
    list.Add("\xE1");
    list.Add("\xC0");
    list.Add("\xE0");
    list.Add("\xB8\xE6");
    ASSERT_EQ(list.Count(), c.expectedCount);
    EXPECT_EQ(list[list.Count() - 1], "\xB8\xE6");
    // With duplicates accepted the newer "а" stands before the older "А".
    EXPECT_EQ(list[0], c.dup == dupAccept ? "\xE0" : "\xC0");
    EXPECT_EQ(list[list.Count() - 2], "\xE1");
    int index = -1;
    EXPECT_TRUE(list.Find("\xE0", index));
    EXPECT_EQ(index, 0);  // the first of the equal strings
    // A failed search still sets the index, to the place where the string would be inserted.
    EXPECT_FALSE(list.Find("\xE2", index));
    EXPECT_EQ(index, list.Count() - 1);  // в goes before Ёж
    EXPECT_EQ(list.IndexOf("\xA8\xC6"), list.Count() - 1);  // ЁЖ
  }
  TStringList strict;
  strict.SetSorted(true);
  strict.SetDuplicates(dupError);
  strict.Add("x");
  EXPECT_THROW(strict.Add("X"), EStringListError);
  // A sorted list refuses a chosen position, even though "a" is no duplicate and 0 would be its
  // right place.
  EXPECT_THROW(strict.Insert(0, "a"), EStringListError);
}

TEST(StringList, CaseSensitiveListsCompareBytes) {
  TStringList list;
  list.SetCaseSensitive(true);
  list.Add("abc");
  EXPECT_EQ(list.IndexOf("ABC"), -1);
  list.SetCaseSensitive(false);
  EXPECT_EQ(list.IndexOf("ABC"), 0);
}

TEST(StringList, BadIndexesRaise) {
  TStringList list;
  list.Add("a");
  EXPECT_THROW(list.Strings(1), EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
  EXPECT_THROW(list.Objects(5), EStringListError);
  EXPECT_THROW(list.Exchange(0, 1), EStringListError);
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  list.Add("Named=Book");
  list.Add("flag");
  // Only the first "=" separates name from value, so the value here is "x=y".
  list.Add("\xC8\xEC\xFF=x=y");  // "Имя=x=y"
  EXPECT_EQ(list.Values("named"), "Book");
  EXPECT_EQ(list.Values("\xE8\xEC\xFF"), "x=y");
  EXPECT_EQ(list.Names(1), "");
  EXPECT_EQ(list.IndexOfName("flag"), -1);
  list.SetValues("Named", "Other");
  EXPECT_EQ(list[0], "Named=Other");
  list.SetValues("New", "1");
  EXPECT_EQ(list[3], "New=1");
  // An empty value removes the whole line rather than leaving "Named=".
  list.SetValues("Named", "");
  EXPECT_EQ(list.IndexOfName("Named"), -1);
}

TEST(StringList, TextSplitsAtEveryLineEnd) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}}, {"a\nb", {"a", "b"}}, {"a\n\nb\n", {"a", "", "b"}},
      {"a\rb", {"a", "b"}},       {"\r\n", {""}},       {"", {}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetText(c.text);
    ASSERT_EQ(list.Count(), int(c.lines.size())) << c.text;
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(list[int(i)], c.lines[i]);
  }
  TStringList list;
  list.Add("x");
  list.Add("\xFF");
  EXPECT_EQ(list.Text(), "x\r\n\xFF\r\n");
}

TEST(StringList, FilesKeepBytes) {
  ScratchFolder tmp;
  std::string name = tmp.Path() + "/list.txt";
  {
    std::ofstream f(name, std::ios::binary);
    f << "one\r\n\xCF\xF0\xE8\n\x00three";
  }
  TStringList list;
  list.LoadFromFile(name);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[1], "\xCF\xF0\xE8");
  list.SaveToFile(tmp.Path() + "/out.txt");
  TStringList again;
  again.LoadFromFile(tmp.Path() + "/OUT.TXT");  // found without regard to case
  EXPECT_EQ(again.Text(), "one\r\n\xCF\xF0\xE8\r\n");
  EXPECT_THROW(again.LoadFromFile(tmp.Path() + "/missing.txt"), EInOutError);
  EXPECT_THROW(again.LoadFromFile(tmp.Path()), EInOutError);  // a folder
}

TEST(StringList, OwningListsFreeTheirObjects) {
  int freed = 0;
  {
    TStringList list(true);
    list.AddObject("a", new Counted(&freed));
    list.AddObject("b", new Counted(&freed));
    list.AddObject("c", new Counted(&freed));
    list.Delete(0);
    EXPECT_EQ(freed, 1);
    list.SetObjects(0, new Counted(&freed));
    EXPECT_EQ(freed, 2);
  }
  // One freed by Delete, one by being replaced, and the two still held by the list's destructor.
  EXPECT_EQ(freed, 4);
  TStringList plain;
  // Lives on the stack, so a list that does not own its objects must never delete it.
  Counted kept(&freed);
  plain.AddObject("k", &kept);
  plain.Clear();
  EXPECT_EQ(freed, 4);
}

TEST(StringList, CustomSortIsStable) {
  TStringList list;
  for (const char* s : {"b2", "a1", "b1", "a2"}) list.Add(s);
  // Compares first letters only, so "b2" and "b1" tie and must keep the order in which they were
  // added.
  list.CustomSort([](TStringList& l, int a, int b) { return int(l[a][0]) - int(l[b][0]); });
  EXPECT_EQ(list.Text(), "a1\r\na2\r\nb2\r\nb1\r\n");
  list.Exchange(0, 3);
  EXPECT_EQ(list[0], "b1");
}
