#include "html/core/attributes.h"

#include <gtest/gtest.h>

namespace {

TEST(AttributeList, FindsTheFirstAttributeOfASymbol) {
  TAttributeList List;
  List.Add(new TAttribute(symHref, 0, "a.htm"));
  List.Add(new TAttribute(symHref, 0, "b.htm"));
  TAttribute* Found = nullptr;
  ASSERT_TRUE(List.FindAttribute(symHref, Found));
  EXPECT_EQ(Found->Value, "a.htm");
  EXPECT_FALSE(List.FindAttribute(symID, Found));
  EXPECT_EQ(Found, nullptr);
}

TEST(AttributeList, ClassAndIdAreLowerCasedWithCyrillicFolding) {
  TAttributeList List;
  EXPECT_EQ(List.ClassValue(), "");
  EXPECT_EQ(List.IdValue(), "");
  List.Add(new TAttribute(symClass, 0, "Note\xC0\xA8"));  // NoteАЁ
  List.Add(new TAttribute(symID, 0, "Chapter\xC1"));      // ChapterБ
  EXPECT_EQ(List.ClassValue(), "note\xE0\xB8");
  EXPECT_EQ(List.IdValue(), "chapter\xE1");
  // Cached once found: a later change of the attribute is not seen.
  TAttribute* Id = nullptr;
  ASSERT_TRUE(List.FindAttribute(symID, Id));
  Id->Value = "Other";
  EXPECT_EQ(List.IdValue(), "chapter\xE1");
  // Clear empties the cache with the attributes.
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.IdValue(), "");
  // An empty ID is looked for again each time and stays empty.
  List.Add(new TAttribute(symID, 0, ""));
  EXPECT_EQ(List.IdValue(), "");
  List.Clear();
  List.Add(new TAttribute(symID, 0, "X"));
  EXPECT_EQ(List.IdValue(), "x");
}

}  // namespace
