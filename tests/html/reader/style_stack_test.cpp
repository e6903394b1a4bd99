// The style stack: pops by name, re-merging, and its depth limit.
#include "html/reader/style_stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "html/reader/html_reader.h"

namespace {

// An entry that assigns some slots of its own.
std::unique_ptr<TProperties> MakeEntry(const std::string& name,
                                       const std::vector<std::pair<int, int>>& own) {
  auto p = std::make_unique<TProperties>();
  p->KeyName = name;
  for (auto [slot, value] : own) {
    p->Slots[static_cast<std::size_t>(slot)] = TPropertyValue::Integer(value);
    p->SlotAssigned[static_cast<std::size_t>(slot)] = true;
  }
  return p;
}

int SlotValue(const TProperties* p, int slot) {
  return p->Slots[static_cast<std::size_t>(slot)].AsInteger();
}

class StyleStackTest : public ::testing::Test {
 protected:
  // A reader with no document: its pushes take no style sheet.
  THtmlReader Reader;
  TPropStack& StyleStack = Reader.StyleStack;

  void SetUp() override {
    StyleStack.Clear();
    StyleStack.Push(MakeEntry("default", {{piColor, 1}, {piFontWeight, 1}}));
  }
  void TearDown() override { StyleStack.Clear(); }
};

TEST_F(StyleStackTest, PopRightAboveTheBottomLeavesTheEntriesAbove) {
  StyleStack.Push(MakeEntry("b", {{piColor, 2}}));
  StyleStack.Push(MakeEntry("i", {}));
  StyleStack.Items(2)->Slots[piColor] = TPropertyValue::Integer(2);  // inherited from b
  Reader.PopPropertiesFor("b");
  ASSERT_EQ(StyleStack.Count(), 2);
  EXPECT_EQ(StyleStack.Items(1)->KeyName, "i");
  EXPECT_EQ(SlotValue(StyleStack.Items(1), piColor), 2);
}

TEST_F(StyleStackTest, PopHigherUpReMergesTheEntriesAbove) {
  StyleStack.Push(MakeEntry("u", {}));
  StyleStack.Push(MakeEntry("b", {{piColor, 2}}));
  StyleStack.Push(MakeEntry("i", {}));
  StyleStack.Items(3)->Slots[piColor] = TPropertyValue::Integer(2);
  Reader.PopPropertiesFor("b");
  ASSERT_EQ(StyleStack.Count(), 3);
  EXPECT_EQ(SlotValue(StyleStack.Items(2), piColor), 0);  // from "u", which assigned nothing
  // An end tag without an open element removes nothing.
  Reader.PopPropertiesFor("strong");
  EXPECT_EQ(StyleStack.Count(), 3);
  // The bottom entry is never removed.
  Reader.PopPropertiesFor("default");
  Reader.PopTopProperties();
  Reader.PopTopProperties();
  Reader.PopTopProperties();
  EXPECT_EQ(StyleStack.Count(), 1);
}

TEST_F(StyleStackTest, TopmostEntryOfTheNameGoes) {
  StyleStack.Push(MakeEntry("font", {{piColor, 5}}));
  StyleStack.Push(MakeEntry("b", {}));
  StyleStack.Push(MakeEntry("font", {{piColor, 7}}));
  Reader.PopPropertiesFor("font");
  ASSERT_EQ(StyleStack.Count(), 3);
  EXPECT_EQ(SlotValue(StyleStack.Items(1), piColor), 5);
  EXPECT_TRUE(StyleStack.IndexOfName("font") == 1);
  EXPECT_FALSE(Reader.InsideCenter());
  StyleStack.Push(MakeEntry("center", {}));
  EXPECT_TRUE(Reader.InsideCenter());
}

// The stack's re-merging must give what merging every entry above the
// removed one, bottom to top, gives; a plain list of copies does that.
TEST_F(StyleStackTest, ReMergingMatchesTheFullMergeOnRandomRuns) {
  std::mt19937 rng(12345);
  const char* names[] = {"b", "i", "u", "font", "span"};
  for (int round = 0; round < 40; ++round) {
    SetUp();
    std::vector<std::unique_ptr<TProperties>> model;
    model.push_back(MakeEntry("default", {{piColor, 1}, {piFontWeight, 1}}));
    for (int step = 0; step < 300; ++step) {
      const std::string name = names[rng() % 5];
      if (rng() % 3 != 0) {
        std::vector<std::pair<int, int>> own;
        if (rng() % 2) own.push_back({piColor, static_cast<int>(rng() % 100)});
        if (rng() % 4 == 0) own.push_back({piFontWeight, static_cast<int>(rng() % 100)});
        auto entry = MakeEntry(name, own);
        // A new entry inherits: here it takes its unset slots from the one below.
        for (int s : {piColor, piFontWeight})
          if (!entry->SlotAssigned[static_cast<std::size_t>(s)])
            entry->Slots[static_cast<std::size_t>(s)] =
                StyleStack.Top()->Slots[static_cast<std::size_t>(s)];
        // Sometimes not: a slot the entry below does not hold.
        if (rng() % 5 == 0 && !entry->SlotAssigned[piColor])
          entry->Slots[piColor] = TPropertyValue::Integer(-1);
        model.push_back(std::make_unique<TProperties>(*entry));
        StyleStack.Push(std::move(entry));
      } else {
        int found = -1;
        for (int k = static_cast<int>(model.size()) - 1; k >= 1; --k)
          if (model[static_cast<std::size_t>(k)]->KeyName == name) {
            found = k;
            break;
          }
        if (found >= 1) {
          model.erase(model.begin() + found);
          if (found >= 2)
            for (std::size_t k = static_cast<std::size_t>(found); k < model.size(); ++k)
              model[k]->MergeUnset(*model[k - 1]);
        }
        Reader.PopPropertiesFor(name);
      }
      ASSERT_EQ(StyleStack.Count(), static_cast<int>(model.size()));
      for (int k = 0; k < StyleStack.Count(); ++k)
        for (int s : {piColor, piFontWeight})
          ASSERT_EQ(SlotValue(StyleStack.Items(k), s),
                    SlotValue(model[static_cast<std::size_t>(k)].get(), s))
              << "round " << round << " step " << step << " entry " << k;
    }
  }
}

TEST_F(StyleStackTest, DepthIsLimitedAndPopsStayPaired) {
  // The bottom entry and MaxDepth - 1 of these fit; 500 are refused.
  for (int i = 0; i < TPropStack::MaxDepth + 499; ++i) Reader.PushProperties("b", "", "", nullptr);
  EXPECT_EQ(StyleStack.Count(), TPropStack::MaxDepth);
  EXPECT_FALSE(StyleStack.Push(MakeEntry("i", {})));
  for (int i = 0; i < 500; ++i) Reader.PopPropertiesFor("b");
  EXPECT_EQ(StyleStack.Count(), TPropStack::MaxDepth);
  Reader.PopPropertiesFor("b");
  EXPECT_EQ(StyleStack.Count(), TPropStack::MaxDepth - 1);
}

}  // namespace
