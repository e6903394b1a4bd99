/*
 * Builds fonts from style slots and checks the face, size, style and colours that come out. The
 * plain tests fill the slots of a record by hand, while the link test runs a real cascade, so its
 * slots come from defaults and rules. Link fonts build on one another: the hover and visited fonts
 * both start from the finished link font, which has to be built first.
 */
#include "html/style/fonts.h"

#include <gtest/gtest.h>

#include "cascade_fixture.h"
#include "html/style/properties.h"

namespace {

// Slots hold typed values, so a literal has to be wrapped as text before it is assigned.
TPropertyValue Text(const char* S) {
  return TPropertyValue::Text(S);
}

// Numeric weights turn bold from 600 up, so 500 stays plain. Values without a matching font style,
// such as "overline", give an empty set.
TEST(BuildFont, StyleFromWeightStyleAndDecoration) {
  struct Case {
    int Slot;
    const char* Value;
    TFontStyles Expected;
  };
  const Case Cases[] = {
      {piFontWeight, "bold", {fsBold}},
      {piFontWeight, "bolder", {fsBold}},
      {piFontWeight, "700", {fsBold}},
      {piFontWeight, "600", {fsBold}},
      {piFontWeight, "500", {}},
      {piFontWeight, "normal", {}},
      {piFontStyle, "oblique", {fsItalic}},
      {piFontStyle, "italic", {fsItalic}},
      {piFontStyle, "none", {}},
      {piTextDecoration, "underline", {fsUnderline}},
      {piTextDecoration, "line-through", {fsStrikeOut}},
      {piTextDecoration, "overline", {}},
  };
  for (const Case& C : Cases) {
    // A new record for each case leaves the other slots unset, so the style can come only from the
    // one slot filled here.
    TProperties P;
    P.Slots[C.Slot] = Text(C.Value);
    EXPECT_EQ(P.BuildFont()->Style(), C.Expected) << C.Value;
  }
}

// A half goes to the even neighbour, so 10.5 gives 10 but 11.5 gives 12. The size is capped at
// 1000, which keeps 1e300 from overflowing the integer.
TEST(BuildFont, SizeColourBackgroundAndCharset) {
  struct Case {
    double Points;
    int Size;
  };
  for (const Case& C : {Case{10.5, 10}, Case{11.5, 12}, Case{12.4, 12}, Case{1e300, 1000}}) {
    TProperties P;
    P.Slots[piFontSize] = TPropertyValue::Real(C.Points);
    EXPECT_EQ(P.BuildFont()->Size(), C.Size) << C.Points;
  }
  TProperties P;
  P.Slots[piFontSize] = TPropertyValue::Real(10);
  P.Slots[piColor] = TPropertyValue::Integer(0x020000FF);
  P.InheritedBackground = 0x00FFFF;
  P.FontCharset = 204;
  auto F = P.BuildFont();
  EXPECT_EQ(F->Color(), 0x020000FFu);
  EXPECT_EQ(F->TextBackground, 0x00FFFFu);
  EXPECT_EQ(F->Charset(), 204);
  TProperties Empty;
  EXPECT_EQ(Empty.BuildFont()->Color(), 0u);  // no colour slot: black
}

// Families are tried from left to right until one is available, and generic names match in any
// case. These cases need the named faces to be available where the test runs.
TEST(BuildFont, FirstAvailableFamily) {
  struct Case {
    const char* Families;
    const char* Face;
  };
  const Case Cases[] = {
      {"NoSuchFace, serif", "Times New Roman"},
      {"'Arial', serif", "Arial"},
      {"\"Courier New\"", "Courier New"},
      {"SERIF", "Times New Roman"},
      {"Monospace", "Courier New"},
      {"NoSuchFace, AlsoMissing", "AlsoMissing"},  // the last one tried stays
  };
  for (const Case& C : Cases) {
    TProperties P;
    P.Slots[piFontFamily] = Text(C.Families);
    EXPECT_EQ(P.BuildFont()->Name(), C.Face) << C.Families;
  }
  TProperties NoFamilies;
  // With no family list the name stays that of a newly made font.
  EXPECT_EQ(NoFamilies.BuildFont()->Name(), TFont().Name());
}

// Each call removes the family it returns, with its comma and blanks, so the order of the calls
// matters. The unquoted sans-serif comes back as Arial, and the list is empty after the third.
TEST(NextFontFamily, TakesFamiliesOffTheList) {
  std::string List = " 'Times New Roman' , sans-serif,\"x\"";
  EXPECT_EQ(NextFontFamily(List), "Times New Roman");
  EXPECT_EQ(NextFontFamily(List), "Arial");
  EXPECT_EQ(NextFontFamily(List), "x");
  EXPECT_TRUE(List.empty());
  std::string Quoted = "'serif'";
  EXPECT_EQ(NextFontFamily(Quoted), "serif");  // a quoted generic name is not mapped
}

TEST(TMyFont, AssignCopiesTheTextBackground) {
  TMyFont A;
  A.TextBackground = 0x123;
  A.SetName("Arial");
  TMyFont B;
  B.Assign(A);
  EXPECT_EQ(B.TextBackground, 0x123u);
  EXPECT_EQ(B.Name(), "Arial");
  TFont Plain;
  // Only a TMyFont source carries a text background, so the 0x123 from the first Assign must still
  // be there.
  B.Assign(Plain);
  EXPECT_EQ(B.TextBackground, 0x123u);  // a plain font has none to give
}

TEST(LinkFonts, LinkHoverAndVisitedLooks) {
  CascadeFixture F;  // links 0xFF0000, hover 0x0000FF, visited 0x800080, underlined
  F.Rule("a:hover", "background-color", "yellow");
  F.Rule("a:visited", "text-decoration", "none");
  // Both rules have to be in place before this call, because pushing an entry applies the cascade
  // at once. The visited entry lies above the hover one and inherits from it.
  TProperties& Style = F.PushLink();
  auto Link = Style.BuildLinkFont();
  EXPECT_EQ(Link->Color(), 0x02FF0000u);
  EXPECT_TRUE(Link->Style().Contains(fsUnderline));
  EXPECT_EQ(Link->TextBackground, clNone);
  auto Hover = Style.BuildHoverFont(*Link);
  EXPECT_EQ(Hover->Color(), 0x020000FFu);
  EXPECT_TRUE(Hover->Style().Contains(fsUnderline));
  EXPECT_EQ(Hover->TextBackground, 0x00FFFFu);
  EXPECT_EQ(Hover->Name(), Link->Name());
  auto Visited = Style.BuildVisitedFont(*Link);
  EXPECT_EQ(Visited->Color(), 0x02800080u);
  EXPECT_FALSE(Visited->Style().Contains(fsUnderline));
  EXPECT_EQ(Visited->TextBackground, 0x00FFFFu);  // the hover background carries on
}

// A link colour of clNone counts as not set, so the element's own colour shows through. For
// decoration, "none" removes the underline, while "blink", which matches no font style, leaves the
// element's underline alone.
TEST(LinkFonts, EmptyLinkSlotsKeepTheElementsLook) {
  TProperties P;
  P.Slots[piColor] = TPropertyValue::Integer(0x112233);
  P.Slots[piTextDecoration] = Text("underline");
  P.Slots[piLinkColor] = TPropertyValue::Integer(int32_t(clNone));
  auto Link = P.BuildLinkFont();
  EXPECT_EQ(Link->Color(), 0x112233u);
  EXPECT_TRUE(Link->Style().Contains(fsUnderline));
  P.Slots[piLinkTextDecoration] = Text("none");
  // Each build reads the slots afresh, so changing the record between calls is enough, and the
  // font built earlier plays no part.
  EXPECT_FALSE(P.BuildLinkFont()->Style().Contains(fsUnderline));
  P.Slots[piLinkTextDecoration] = Text("blink");
  EXPECT_TRUE(P.BuildLinkFont()->Style().Contains(fsUnderline));
}

}  // namespace
