/*
 * Checks the texts and button states of a bar that pages through a list: the current page's title,
 * hints naming its neighbours, the page count, and whether the previous and next buttons are
 * enabled.
 */
#include "app/paging_bar.h"

#include <gtest/gtest.h>

namespace {

const std::string kEmpty = kNoMorePagesHint;

TEST(PagingBarTest, TitleAndHintsNameTheNeighbours) {
  TStringList contents;
  for (const char* s : {"Aa", "Bb", "Cc"}) contents.Add(s);
  struct Case {
    int pageIndex;
    bool hasTitle;
    std::string title, next, previous;
  };
  // Index 3 is one past the last title, so it has no title of its own but still names "Cc" as the
  // previous page; -1 lies before the list and names no neighbour, not even "Aa".
  for (const Case& c : {Case{0, true, "Aa", "Bb", kEmpty}, Case{1, true, "Bb", "Cc", "Aa"},
                        Case{2, true, "Cc", kEmpty, "Bb"}, Case{3, false, "", kEmpty, "Cc"},
                        Case{-1, false, "", kEmpty, kEmpty}}) {
    const TPagingTexts t = PagingTexts(contents, c.pageIndex);
    EXPECT_EQ(t.HasTitle, c.hasTitle) << c.pageIndex;
    EXPECT_EQ(t.Title, c.title) << c.pageIndex;
    EXPECT_EQ(t.NextHint, c.next) << c.pageIndex;
    EXPECT_EQ(t.PreviousHint, c.previous) << c.pageIndex;
  }
  TStringList none;
  const TPagingTexts t = PagingTexts(none, 0);
  EXPECT_FALSE(t.HasTitle);
  EXPECT_EQ(t.NextHint, kEmpty);
  EXPECT_EQ(t.PreviousHint, kEmpty);
}

TEST(PagingBarTest, CountTextAndButtons) {
  EXPECT_EQ(kEmpty, "\xC4\xE0\xEB\xFC\xF8\xE5 \xEF\xF3\xF1\xF2\xEE");  // Дальше пусто
  EXPECT_EQ(PageCountText(12), "\xD1\xF2\xF0\xE0\xED\xE8\xF6: 12");    // Страниц: 12
  EXPECT_FALSE(PreviousPageEnabled(0));
  EXPECT_TRUE(PreviousPageEnabled(1));
  EXPECT_TRUE(NextPageEnabled(0, 2));
  EXPECT_FALSE(NextPageEnabled(1, 2));
  EXPECT_FALSE(NextPageEnabled(0, 1));
}

}  // namespace
