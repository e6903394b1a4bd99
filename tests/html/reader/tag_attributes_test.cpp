// The reader's tag attributes and the style a STYLE attribute gives.
#include "html/reader/tag_attributes.h"

#include <gtest/gtest.h>

namespace {

int HookCalls = 0;
std::string HookText;
void FakeParser(const std::string& Text, TProperties& Props) {
  ++HookCalls;
  HookText = Text;
}

TEST(TagAttributes, ParseStyleAttributeKeepsOneStyleAcrossClear) {
  HookCalls = 0;
  TTagAttributes List(FakeParser);
  EXPECT_EQ(List.ParseStyleAttribute(), nullptr);
  EXPECT_EQ(HookCalls, 0);
  List.Add(new TAttribute(symStyle, 0, "color: red"));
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
  List.Add(new TAttribute(symStyle, 0, "margin: 0"));
  TProperties* Second = List.ParseStyleAttribute();
  ASSERT_NE(Second, nullptr);
  EXPECT_EQ(List.ParsedStyle(), Second);
  EXPECT_EQ(HookText, "margin: 0");
}

}  // namespace
