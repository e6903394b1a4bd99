/*
 * Tests the sorted list of style rules and the cascade that builds an element's entry from it.
 * Rules are filed under text keys, and the key order decides which of two descendant rules wins.
 * CascadeFixture holds a list with the default sheet loaded and a stack of open elements: Rule
 * files a property, Push opens an element inside those already open and returns its finished
 * entry, and At(0) is the innermost one. Rules must be filed before the Push they are meant to
 * affect.
 */
#include "html/style/style_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cascade_fixture.h"

namespace {

std::vector<std::string> Keys(const TStyleList& L) {
  std::vector<std::string> Result;
  for (int I = 0; I < L.Count(); ++I) Result.push_back(L.Strings(I));
  return Result;
}

// Rule numbers compare as text, character by character, so "110" comes before "13" and "13" before
// "140". Case is ignored for order, yet each key keeps its own spelling.
TEST(TStyleList, SortsWithFixedCaseFoldedOrder) {
  TStyleList L;
  for (const char* Key : {"ul", "ul 13ul", "UL 110ul ", "ul 140ul ", "ul.x", "ul#y", "ul:hover",
                          "ula", "\xC1", "\xE0", "\xA8", "2", "u"}) {
    auto P = std::make_unique<TProperties>();
    L.AddObject(Key, std::move(P));
  }
  // Blank before digits before letters; Cyrillic after Latin, case folded
  // (Ё with ё).
  const std::vector<std::string> Expected = {"2",         "u",    "ul",   "UL 110ul ", "ul 13ul",
                                             "ul 140ul ", "ul#y", "ul.x", "ul:hover",  "ula",
                                             "\xA8",      "\xE0", "\xC1"};
  EXPECT_EQ(Keys(L), Expected);
  int Index;
  EXPECT_TRUE(L.Find("UL:HOVER", Index));
  EXPECT_EQ(Index, 8);
  EXPECT_EQ(L.Objects(8)->KeyName, "ul:hover");
  // On a miss Index is the place where the key would be inserted: "ul 2" belongs after "ul 140ul "
  // at 5 and before "ul#y" at 6.
  EXPECT_FALSE(L.Find("ul 2", Index));
  EXPECT_EQ(Index, 6);
}

TEST(TStyleList, EqualKeyGoesInFrontAndClearRestartsNumbers) {
  TStyleList L;
  auto First = std::make_unique<TProperties>();
  // The list takes ownership with the move, so the plain pointer is fetched first; it stays good
  // because the object itself does not move.
  TProperties* FirstPtr = First.get();
  L.AddObject("p", std::move(First));
  TProperties* Copy = L.AddCopy("p", *FirstPtr);
  ASSERT_EQ(L.Count(), 2);
  EXPECT_EQ(L.Objects(0), Copy);
  EXPECT_EQ(L.NextRuleNumber(), "10");
  EXPECT_EQ(L.NextRuleNumber(), "11");
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
  EXPECT_EQ(L.NextRuleNumber(), "10");
}

// Rules with the same key share one entry, in which the later colour replaces the earlier. Unlike
// SetPropertyByName, an unreadable text colour leaves the slot empty here instead of making it
// black.
TEST(TStyleList, SetRulePropertyReusesTheEntry) {
  TStyleList L;
  bool HoverLinks = false;
  // The list writes through this pointer when a hover rule for links stores a property. An
  // unreadable colour or the key "a:visited:hover" does not turn it on.
  L.HoverLinksSwitch = &HoverLinks;
  L.SetRuleProperty("p", "color", "red");
  L.SetRuleProperty("p", "color", "blue");
  L.SetRuleProperty("p", "colour", "green");  // unknown names make nothing
  L.SetRuleProperty("q", "colour", "green");
  ASSERT_EQ(L.Count(), 1);
  EXPECT_TRUE(L.Objects(0)->Slots[piColor].IsInteger(0xFF0000));

  L.SetRuleProperty("div", "color", "nonsense");  // nothing stored, entry still made
  L.SetRuleProperty("div", "background-color", "nonsense");
  L.SetRuleProperty("div", "visibility", "collapse");
  L.SetRuleProperty("div", "border-bottom-style", "dashed");
  int Index;
  ASSERT_TRUE(L.Find("div", Index));
  const TProperties& Div = *L.Objects(Index);
  EXPECT_TRUE(Div.Slots[piColor].IsEmpty());
  EXPECT_TRUE(Div.Slots[piBackgroundColor].IsInteger(int32_t(clNone)));
  EXPECT_TRUE(Div.Slots[piVisibility].IsEmpty());
  EXPECT_TRUE(Div.Slots[piBorderStyle].IsText("dashed"));
  EXPECT_TRUE(Div.Slots[piBorderBottomStyle].IsText("dashed"));

  L.SetRuleProperty("a:visited:hover", "color", "red");
  EXPECT_FALSE(HoverLinks);
  L.SetRuleProperty("a:hover", "color", "nonsense");
  EXPECT_FALSE(HoverLinks);
  L.SetRuleProperty("a:hover", "color", "red");
  EXPECT_TRUE(HoverLinks);
}

// The subject comes first, then its ancestors. The digits that lead the first ancestor are the
// ancestor count and the rule number and are dropped, so "212p.x" gives tag p and class x. A
// trailing blank adds no part.
TEST(SplitSelectorKey, PartsOfKeys) {
  auto Parts = SplitSelectorKey("span.c#i:hover 212p.x div ");
  ASSERT_EQ(Parts.size(), 3u);
  EXPECT_EQ(Parts[0].Tag, "span");
  EXPECT_EQ(Parts[0].Class, "c");
  EXPECT_EQ(Parts[0].Id, "i");
  EXPECT_EQ(Parts[0].Pseudo, "hover");
  EXPECT_EQ(Parts[1].Tag, "p");
  EXPECT_EQ(Parts[1].Class, "x");
  EXPECT_EQ(Parts[2].Tag, "div");
  EXPECT_EQ(SplitSelectorKey("ul 24ul ul")[1].Tag, "ul");
  auto Deep = SplitSelectorKey("a 1110b c d e f g h i j k l");
  ASSERT_EQ(Deep.size(), 10u);
  EXPECT_EQ(Deep[9].Tag, "j k l");  // the tenth keeps the rest
}

// Heading sizes are set for a 12-point text and scaled to the base of 10, so h3 is 10 / 12 * 14 =
// 11.67 points.
TEST(LoadDefaults, DefaultSheetValues) {
  CascadeFixture F;
  const TProperties& D = *F.Styles.DefaultProps;
  EXPECT_EQ(D.KeyName, "default");
  EXPECT_TRUE(D.Slots[piLinkColor].IsInteger(0x02FF0000));
  EXPECT_TRUE(D.Slots[piHoverColor].IsInteger(0x020000FF));
  EXPECT_TRUE(D.Slots[piColor].IsInteger(0));
  EXPECT_TRUE(D.Slots[piLinkTextDecoration].IsText("underline"));
  EXPECT_TRUE(D.Slots[piMarginTop].IsInteger(5));
  EXPECT_TRUE(D.Slots[piMarginLeft].IsInteger(10));
  EXPECT_EQ(D.FontCharset, 1);
  EXPECT_EQ(F.Styles.BasePointSize, 10);

  struct Case {
    const char* Tag;
    double Points;
  };
  const Case Sizes[] = {
      {"h1", 20},    {"h3", 10.0 / 12 * 14}, {"h6", 10.0 / 12 * 8}, {"pre", 10.0 * 10 / 12},
      {"big", 12.5}, {"small", 7.5},         {"sub", 7.5},          {"code", 8.33},
      {"p", 10}};
  for (const Case& C : Sizes) {
    TProperties& E = F.Push(C.Tag);
    EXPECT_NEAR(E.Slots[piFontSize].AsReal(), C.Points, 1e-9) << C.Tag;
    // Each tag must be closed before the next, or a relative size such as that of big would start
    // from the previous tag's size.
    F.Pop();
  }
  TProperties& P = F.Push("p");
  EXPECT_TRUE(P.Slots[piMarginTop].IsInteger(ParagraphAutoLength));
  EXPECT_TRUE(F.Push("b").Slots[piFontWeight].IsText("bold"));
  EXPECT_TRUE(F.Push("center").Slots[piTextAlign].IsText("center"));
}

// Elements stay open until Pop, so each further Push is one level deeper and the bullet changes
// with the depth of the list.
TEST(ApplyCascade, DefaultListsAndNesting) {
  CascadeFixture F;
  EXPECT_EQ(F.Push("ul").ListBulletKind(), 3);  // disc
  EXPECT_EQ(F.Push("ul").ListBulletKind(), 1);  // circle
  EXPECT_EQ(F.Push("ul").ListBulletKind(), 7);  // square
  // A list inside a list item starts without the paragraph gap.
  CascadeFixture L;
  L.Push("ul");
  EXPECT_TRUE(L.Push("li").Slots[piMarginTop].IsInteger(UnsetLength));
  TProperties& Inner = L.Push("ul");
  EXPECT_TRUE(Inner.Slots[piMarginTop].IsInteger(0));
  EXPECT_TRUE(Inner.Slots[piMarginBottom].IsInteger(ParagraphAutoLength));
  EXPECT_EQ(Inner.ListBulletKind(), 1);
  L.Pop();
  L.Push("ol");
  EXPECT_TRUE(L.At(0).Slots[piMarginTop].IsInteger(0));

  CascadeFixture G;
  G.Push("pre");
  EXPECT_TRUE(G.Push("p").Slots[piMarginTop].IsInteger(0));
  EXPECT_TRUE(G.At(0).Slots[piMarginBottom].IsInteger(ParagraphAutoLength));
  // "code" inside a 10-point paragraph.
  CascadeFixture H;
  H.Push("p");
  EXPECT_NEAR(H.Push("code").Slots[piFontSize].AsReal(), 8.33, 1e-9);
}

// The rules are filed strongest first, so filing order cannot explain the result. Merging works
// property by property: the element with an id takes its colour from "#i" but keeps the alignment
// from the plain "p" rule.
TEST(ApplyCascade, SelectorKindsInFixedOrder) {
  // Whatever the sheet order: tag < .class < tag.class < #id < inline.
  CascadeFixture F;
  F.Rule("#i", "color", "#000004");
  F.Rule("p.x", "color", "#000003");
  F.Rule(".x", "color", "#000002");
  F.Rule("p", "color", "#000001");
  F.Rule("p", "text-align", "right");
  EXPECT_TRUE(F.Push("p").Slots[piColor].IsInteger(0x02010000));
  EXPECT_TRUE(F.Push("div", "x").Slots[piColor].IsInteger(0x02020000));
  EXPECT_TRUE(F.Push("p", "x").Slots[piColor].IsInteger(0x02030000));
  TProperties& WithId = F.Push("p", "x", "i");
  EXPECT_TRUE(WithId.Slots[piColor].IsInteger(0x02040000));
  EXPECT_TRUE(WithId.SlotAssigned[piColor]);
  EXPECT_TRUE(WithId.Slots[piTextAlign].IsText("right"));
  TProperties Inline;
  Inline.SetPropertyByName("color", "#000005");
  TProperties& WithInline = F.Push("p", "x", "i", &Inline);
  EXPECT_TRUE(WithInline.Slots[piColor].IsInteger(0x02050000));
  EXPECT_EQ(WithInline.KeyName, "p");
  EXPECT_EQ(WithInline.ElementClass, "x");
  EXPECT_EQ(WithInline.ElementId, "i");
}

// A new entry holds z-index 0 rather than an empty slot, so a rule or inline style that names just
// a colour still brings that 0 along and covers the 5.
TEST(ApplyCascade, EveryMatchingRuleResetsZIndex) {
  CascadeFixture F;
  F.Rule("div", "z-index", "5");
  F.Rule(".late", "color", "red");
  EXPECT_EQ(F.Push("div").ZIndexValue(), 5);
  EXPECT_EQ(F.Push("div", "late").ZIndexValue(), 0);
  TProperties Inline;
  Inline.SetPropertyByName("color", "red");
  EXPECT_EQ(F.Push("div", "", "", &Inline).ZIndexValue(), 0);
}

// The unreadable text colour leaves nothing in the rule, so the span keeps the div's green. The
// unreadable background is stored as clNone.
TEST(ApplyCascade, SheetColourThatIsNoColour) {
  CascadeFixture F;
  F.Rule("div", "color", "#00ff00");
  F.Rule("span", "color", "nonsense");
  F.Rule("span", "background-color", "nonsense");
  F.Push("div");
  TProperties& Span = F.Push("span");
  EXPECT_TRUE(Span.Slots[piColor].IsInteger(0x0200FF00));  // inherited
  EXPECT_FALSE(Span.SlotAssigned[piColor]);
  EXPECT_TRUE(Span.Slots[piBackgroundColor].IsInteger(int32_t(clNone)));
}

// The colour "#0000NN" as the list stores it.
int32_t Blue(int N) {
  return 0x02000000 | (N << 16);
}
std::string BlueText(int N) {
  // Room for '#', four zeros, two hex digits and the terminator, which fits N up to 255; the
  // highest used here is 16.
  char Text[8];
  std::snprintf(Text, sizeof Text, "#0000%02x", unsigned(N));
  return Text;
}

TEST(ApplyCascade, EveryKeyBeatsTheKeysBeforeIt) {
  // The merge order for tag a, class x, id i and pseudo-class hover, then a descendant
  // rule, then the inline style. Each pair is filed later-first, so the sheet order
  // cannot be what decides.
  std::vector<std::string> Order = {
      "a",   ".x",   ":hover",   "a.x",       "a:hover", ".x:hover",   "a.x:hover",   "#i",
      "a#i", ".x#i", "#i:hover", "a#i:hover", "a.x#i",   ".x#i:hover", "a.x#i:hover", "descendant"};
  // Comparing each key with its neighbour is enough: 16 keys make 15 pairs, and the order of the
  // rest follows.
  for (size_t K = 0; K + 1 < Order.size(); ++K) {
    SCOPED_TRACE(Order[K] + " before " + Order[K + 1]);
    CascadeFixture F;
    auto KeyOf = [&](const std::string& Key) {
      // A descendant key is the subject, a blank, the number of ancestors, the rule number, then
      // the ancestors with a blank after each. The number is drawn from the list of the current
      // pair's fixture.
      return Key == "descendant" ? "a:hover 1" + F.Styles.NextRuleNumber() + "div " : Key;
    };
    F.Rule(KeyOf(Order[K + 1]), "color", BlueText(int(K) + 2).c_str());
    F.Rule(KeyOf(Order[K]), "color", BlueText(int(K) + 1).c_str());
    F.Push("div");
    // Under a pseudo-class of hover the colour lands in piHoverColor, not piColor.
    TProperties& Hover = F.Push("a", "x", "i", nullptr, "hover");
    EXPECT_TRUE(Hover.Slots[piHoverColor].IsInteger(Blue(int(K) + 2)));
  }

  // Without a pseudo-class: the id beats the descendant rule, which the inline style beats.
  CascadeFixture F;
  // The descendant rule's "right" stands over the "center" of p#i, and the inline colour 3 stands
  // over both rules' colours.
  F.Rule("p 1" + F.Styles.NextRuleNumber() + "div ", "color", "#000002");
  F.Rule("p 1" + F.Styles.NextRuleNumber() + "div ", "text-align", "right");
  F.Rule("p#i", "color", "#000001");
  F.Rule("p#i", "text-align", "center");
  F.Push("div");
  TProperties Inline;
  Inline.SetPropertyByName("color", "#000003");
  TProperties& P = F.Push("p", "", "i", &Inline);
  EXPECT_TRUE(P.Slots[piColor].IsInteger(Blue(3)));
  EXPECT_TRUE(P.Slots[piTextAlign].IsText("right"));
}

class DescendantRules : public ::testing::TestWithParam<bool> {};

// Runs with IndexTags off and on, and the matches must be the same. Ancestors in a key are listed
// from the nearest outwards, so "div p " asks for a div inside a p.
TEST_P(DescendantRules, MatchOpenAncestorsInOrder) {
  CascadeFixture F;
  F.IndexTags = GetParam();
  const std::string Rule12 = F.Styles.NextRuleNumber();
  const std::string Rule13 = F.Styles.NextRuleNumber();
  F.Rule("span 1" + Rule12 + "div ", "color", "red");                               // div span
  F.Rule("span 2" + Rule13 + "div p ", "font-weight", "bold");                      // p div span
  F.Rule("span 1" + F.Styles.NextRuleNumber() + ".note ", "font-style", "italic");  // .note span
  F.Rule(".x 1" + F.Styles.NextRuleNumber() + "div ", "text-align", "right");       // div .x

  F.Push("div");
  F.Push("p", "note");
  // The span is inside p.note inside div. "div span" matches although the p lies between, but "p
  // div span" fails because the nesting is the other way round.
  TProperties& Span = F.Push("span", "x");
  EXPECT_TRUE(Span.Slots[piColor].IsInteger(0x0000FF));
  EXPECT_FALSE(Span.Slots[piFontWeight].IsText("bold"));   // needs div inside p
  EXPECT_FALSE(Span.Slots[piFontStyle].IsText("italic"));  // an ancestor without a tag
  EXPECT_FALSE(Span.Slots[piTextAlign].IsText("right"));   // a subject without a tag

  CascadeFixture G;
  G.IndexTags = GetParam();
  G.Styles.NextRuleNumber();
  G.Rule("span 2" + G.Styles.NextRuleNumber() + "div p ", "font-weight", "bold");
  G.Push("p");
  G.Push("div");
  EXPECT_TRUE(G.Push("span").Slots[piFontWeight].IsText("bold"));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTagIndex, DescendantRules, ::testing::Bool());

TEST(ApplyCascade, TextOrderOfRuleNumbersDecides) {
  // "ul ul" from the page: rule 10 sorts before the default "ul 13ul" and
  // loses to its circles; rule 40 sorts after it and wins.
  for (const auto& [Number, Bullet] : {std::pair{"10", 1}, std::pair{"40", 7}}) {
    // With one ancestor the keys become "ul 110ul " and "ul 140ul ". Against the default "ul 13ul"
    // the second digit decides: 1 sorts before 3 and 4 after it, and the later key wins.
    CascadeFixture F;
    F.Rule(std::string("ul 1") + Number + "ul ", "list-style-type", "square");
    F.Push("ul");
    EXPECT_EQ(F.Push("ul").ListBulletKind(), Bullet) << Number;
  }
}

TEST(ApplyCascade, LinkLooks) {
  CascadeFixture F;
  F.Rule("a", "color", "red");
  F.Rule("a", "font-weight", "bold");
  F.Rule("a:hover", "color", "green");
  F.Rule("a:link", "text-decoration", "none");
  F.Rule("a:link", "font-style", "italic");  // link mode takes no fonts
  F.Rule("a:link", "background-color", "yellow");
  // PushLink opens four entries, plain, link, hover and visited, each inside the one before. The
  // innermost therefore holds the colours of all the states, the red of "a" serving for link and
  // visited alike.
  TProperties& Visited = F.PushLink();
  TProperties& Plain = F.At(3);
  TProperties& Link = F.At(2);
  TProperties& Hover = F.At(1);
  EXPECT_TRUE(Plain.Slots[piFontWeight].IsText("bold"));
  EXPECT_TRUE(Plain.Slots[piColor].IsInteger(0x0000FF));
  EXPECT_TRUE(Link.Slots[piLinkColor].IsInteger(0x0000FF));
  EXPECT_TRUE(Hover.Slots[piHoverColor].IsInteger(0x008000));
  EXPECT_TRUE(Visited.Slots[piVisitedColor].IsInteger(0x0000FF));
  EXPECT_TRUE(Visited.Slots[piLinkColor].IsInteger(0x0000FF));
  EXPECT_TRUE(Visited.Slots[piHoverColor].IsInteger(0x008000));
  // Each state's background slot comes directly before its decoration slot in the enum, so S - 1
  // reaches it.
  for (int S : {piLinkTextDecoration, piHoverTextDecoration, piVisitedTextDecoration}) {
    EXPECT_TRUE(Visited.Slots[S].IsText("none")) << S;
    EXPECT_TRUE(Visited.Slots[S + -1].IsInteger(0x00FFFF)) << S;
  }
  EXPECT_FALSE(Visited.Slots[piFontStyle].IsText("italic"));

  // A decoration named for a, a:hover or a:visited wins over a:link's.
  CascadeFixture G;
  // The "none" of a:link also fills the hover decoration, which no rule names, while a:visited
  // keeps its own.
  G.Rule("a:link", "text-decoration", "none");
  G.Rule("a:visited", "text-decoration", "line-through");
  TProperties& V = G.PushLink();
  EXPECT_TRUE(V.Slots[piLinkTextDecoration].IsText("none"));
  EXPECT_TRUE(V.Slots[piHoverTextDecoration].IsText("none"));
  EXPECT_TRUE(V.Slots[piVisitedTextDecoration].IsText("line-through"));
}

// The element has no class and no pseudo-class, so keys with an empty part would match it by
// comparing empty with empty. "p#i" shows that complete keys still apply.
TEST(ApplyCascade, SimpleKeysWithEmptyPartsAreSkipped) {
  CascadeFixture F;
  F.Rule("p:", "color", "red");  // would match an empty pseudo-class
  F.Rule("p.", "text-align", "right");
  F.Rule("p#", "font-weight", "bold");
  F.Rule("p#i", "font-style", "italic");
  TProperties& P = F.Push("p", "", "i");
  EXPECT_FALSE(P.SlotAssigned[piColor]);
  EXPECT_FALSE(P.SlotAssigned[piTextAlign]);
  EXPECT_FALSE(P.SlotAssigned[piFontWeight]);
  EXPECT_TRUE(P.Slots[piFontStyle].IsText("italic"));
}

// Growth through nested big elements ends at the cap, and 200 nested small ones never take the
// size below 0.
TEST(ApplyCascade, NestedRelativeSizesStayBounded) {
  CascadeFixture F;
  for (int I = 0; I < 60; ++I) F.Push("big");
  EXPECT_EQ(F.At(0).Slots[piFontSize].AsReal(), MaxFontPoints);
  for (int I = 0; I < 200; ++I) F.Push("small");
  EXPECT_GE(F.At(0).Slots[piFontSize].AsReal(), 0.0);
  F.Rule("span", "font-size", "1e999");
  EXPECT_EQ(F.Push("span").Slots[piFontSize].AsReal(), MaxFontPoints);
}

}  // namespace
