/*
 * Exercises the text helpers behind StringCollection(): sentence casing over a table of inputs,
 * marker search and cutting, repeated removal, and the words that keep a capital. Most checks go
 * through sc(), which dereferences the pointer StringCollection() returns, while the kept-capital
 * checks call a static method and need no instance. Cyrillic text is written as windows-1251 byte
 * escapes, one byte per letter.
 */
#include "app/string_collection.h"

#include <gtest/gtest.h>

namespace {

const TStringCollection& sc() {
  return *StringCollection();
}

struct SentenceCase {
  const char* text;
  const char* expected;
};

class SentenceCaseTest : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(SentenceCaseTest, Converts) {
  EXPECT_EQ(sc().SentenceCase(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SentenceCaseTest,
    ::testing::Values(SentenceCase{"HELLO WORLD. i think so, monday",
                                   "Hello world. I think so, Monday"},
                      SentenceCase{".. abc", ".. Abc"},
                      // A sentence end right after a run of separators does not start a sentence.
                      SentenceCase{"one ,. two", "One ,. two"}, SentenceCase{"", ""},
                      SentenceCase{"a. b. c", "A. B. C"},
                      // "ПРИВЕТ МИР. ёж" in windows-1251: Cyrillic folds like Latin, Ё included.
                      SentenceCase{"\xCF\xD0\xC8\xC2\xC5\xD2 \xCC\xC8\xD0. \xB8\xE6",
                                   "\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0. \xA8\xE6"}));

TEST(StringCollection, MarkersWithAndWithoutCase) {
  const std::string line = "<A NAME=\"Chapter\">";
  EXPECT_EQ(sc().PosFrom("name=", line, false, 0), 0);
  EXPECT_EQ(sc().PosFrom("name=", line, true, 0), 4);
  // The last argument is where the search starts, counted from 1: from 2 the "<" at 1 is passed
  // over, and from 3 the first "A" met is the one in NAME at 5, not the one at 2.
  EXPECT_EQ(sc().PosFrom("<", line, false, 2), 0);
  EXPECT_EQ(sc().PosFrom("A", line, false, 3), 5);
  EXPECT_EQ(sc().PosFrom("E", line, false, 3), 7);
  EXPECT_EQ(sc().PosFrom("", line, false, 0), 0);
  EXPECT_EQ(sc().TextAfterNoCase("name=\"", line, 0), "Chapter\">");
  EXPECT_EQ(sc().TextBeforeNoCase("\"", sc().TextAfterNoCase("name=\"", line, 0), 0), "Chapter");
  // The case differs, so nothing matches: the text after is then empty, but the text before is the
  // whole line.
  EXPECT_EQ(sc().TextAfter("name=", line, 0), "");
  EXPECT_EQ(sc().TextBefore("name=", line, 0), line);
  EXPECT_EQ(sc().TextAfter("+", "data/a+Book/x", 0), "Book/x");
  EXPECT_EQ(sc().TextBefore("/", "Book/x", 0), "Book");
  // Cyrillic marker found without case: "ГЛАВА" in "глава 1".
  EXPECT_EQ(sc().PosFrom("\xC3\xCB\xC0\xC2\xC0", "1 \xE3\xEB\xE0\xE2\xE0", true, 0), 3);
}

TEST(StringCollection, RemoveAll) {
  // Taking "ab" out of the middle of "aabb" joins a new "ab", which has to go too.
  EXPECT_EQ(sc().RemoveAll("ab", "aabb"), "");
  EXPECT_EQ(sc().RemoveAll(" ", " http:// a b "), "http://ab");
  EXPECT_EQ(sc().RemoveAll("aba", "abababa"), "b");
  EXPECT_EQ(sc().RemoveAll("", "text"), "text");
  EXPECT_EQ(sc().RemoveAll("xy", "abc"), "abc");
}

TEST(StringCollection, KeptCapitals) {
  EXPECT_TRUE(TStringCollection::IsKeptCapital("i"));
  EXPECT_TRUE(TStringCollection::IsKeptCapital("sunday"));
  // The word must arrive in lower case to be recognised.
  EXPECT_FALSE(TStringCollection::IsKeptCapital("Sunday"));
  EXPECT_FALSE(TStringCollection::IsKeptCapital("word"));
}

}  // namespace
