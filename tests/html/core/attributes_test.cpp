#include "html/core/attributes.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t HrefSymbol = 52;  // any attribute the list does not look for itself

int HookCalls = 0;
std::string HookText;
void FakeParser(const std::string& Text, TProperties& Props) {
  ++HookCalls;
  HookText = Text;
}

TEST(AttributeList, FindsTheFirstAttributeOfASymbol) {
  TAttributeList List;
  List.Add(new TAttribute(HrefSymbol, 0, "a.htm"));
  List.Add(new TAttribute(HrefSymbol, 0, "b.htm"));
  TAttribute* Found = nullptr;
  ASSERT_TRUE(List.FindAttribute(HrefSymbol, Found));
  EXPECT_EQ(Found->Value, "a.htm");
  EXPECT_FALSE(List.FindAttribute(IdAttributeSymbol, Found));
  EXPECT_EQ(Found, nullptr);
}

TEST(AttributeList, ClassAndIdAreLowerCasedWithCyrillicFolding) {
  TAttributeList List;
  EXPECT_EQ(List.ClassValue(), "");
  EXPECT_EQ(List.IdValue(), "");
  List.Add(new TAttribute(ClassAttributeSymbol, 0, "Note\xC0\xA8"));  // NoteАЁ
  List.Add(new TAttribute(IdAttributeSymbol, 0, "Chapter\xC1"));      // ChapterБ
  EXPECT_EQ(List.ClassValue(), "note\xE0\xB8");
  EXPECT_EQ(List.IdValue(), "chapter\xE1");
  // Cached once found: a later change of the attribute is not seen.
  TAttribute* Id = nullptr;
  ASSERT_TRUE(List.FindAttribute(IdAttributeSymbol, Id));
  Id->Value = "Other";
  EXPECT_EQ(List.IdValue(), "chapter\xE1");
  // Clear empties the cache with the attributes.
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.IdValue(), "");
  // An empty ID is looked for again each time and stays empty.
  List.Add(new TAttribute(IdAttributeSymbol, 0, ""));
  EXPECT_EQ(List.IdValue(), "");
  List.Clear();
  List.Add(new TAttribute(IdAttributeSymbol, 0, "X"));
  EXPECT_EQ(List.IdValue(), "x");
}

TEST(AttributeList, ParseStyleAttributeKeepsOneStyleAcrossClear) {
  TInlineStyleParser Saved = ParseInlineStyleHook;
  ParseInlineStyleHook = FakeParser;
  HookCalls = 0;
  TAttributeList List;
  EXPECT_EQ(List.ParseStyleAttribute(), nullptr);
  EXPECT_EQ(HookCalls, 0);
  List.Add(new TAttribute(StyleAttributeSymbol, 0, "color: red"));
  TProperties* First = List.ParseStyleAttribute();
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(HookCalls, 1);
  EXPECT_EQ(HookText, "color: red");
  EXPECT_EQ(List.ParsedStyle(), First);
  // The style survives Clear, and a tag without STYLE leaves it as it was.
  List.Clear();
  EXPECT_EQ(List.ParsedStyle(), First);
  EXPECT_EQ(List.ParseStyleAttribute(), nullptr);
  EXPECT_EQ(List.ParsedStyle(), First);
  List.Add(new TAttribute(StyleAttributeSymbol, 0, "margin: 0"));
  TProperties* Second = List.ParseStyleAttribute();
  ASSERT_NE(Second, nullptr);
  EXPECT_EQ(List.ParsedStyle(), Second);
  EXPECT_EQ(HookText, "margin: 0");
  ParseInlineStyleHook = Saved;
}

}  // namespace
