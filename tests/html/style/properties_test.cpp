/*
 * Exercises a single style entry and the typed values in its slots, from the state the constructor
 * leaves, through inheriting, merging and setting by name, to the getters that turn slots into
 * enums, numbers and addresses. Each slot has a value and a separate SlotAssigned flag, and much
 * here turns on the difference: a slot can hold a value that was inherited or preset without
 * counting as assigned. Expected colours are integers with red in the lowest byte.
 */
#include "html/style/properties.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TPropertyValue Text(const char* S) {
  return TPropertyValue::Text(S);
}
TPropertyValue Int(int32_t V) {
  return TPropertyValue::Integer(V);
}

// The number 0 and the text "0" are different values: neither comparison nor the Is tests convert
// between kinds.
TEST(TPropertyValue, KindIsPartOfTheValue) {
  EXPECT_NE(Int(0), Text("0"));
  EXPECT_FALSE(Text("0").IsInteger(0));
  EXPECT_FALSE(Int(0).IsText("0"));
  EXPECT_TRUE(TPropertyValue().IsEmpty());
  EXPECT_TRUE(Text("bold").IsText("bold"));
  EXPECT_FALSE(Text("Bold").IsText("bold"));  // keyword tests are exact
}

TEST(TProperties, CreatedState) {
  TProperties P;
  for (int I = 0; I < PropertyCount; ++I) {
    // The test relies on the enum order: the slots from piMarginTop to piLeft are one unbroken run
    // that starts as UnsetLength. The z-index starts as the number 0, so it is not empty either.
    if (I >= piMarginTop && I <= piLeft)
      EXPECT_TRUE(P.Slots[I].IsInteger(UnsetLength)) << I;
    else if (I == piZIndex)
      EXPECT_TRUE(P.Slots[I].IsInteger(0));
    else
      EXPECT_TRUE(P.Slots[I].IsEmpty()) << I;
    EXPECT_FALSE(P.SlotAssigned[I]);
  }
  EXPECT_EQ(P.InheritedBackground, clNone);
  EXPECT_EQ(P.EmPixels, 0);
}

// An entry used for one element and reset is as a new one for the next: nothing of
// the first element's look, names or measures stays.
TEST(TProperties, ResetEntryIsAsNew) {
  TProperties P;
  for (int I = 0; I < PropertyCount; ++I) {
    // Odd slots get text and even ones a number from 1 up, so the z-index cannot pass by still
    // holding its initial 0.
    P.Slots[I] = I % 2 ? Text("12px") : Int(I + 1);
    P.SlotAssigned[I] = true;
  }
  P.KeyName = "div";
  P.ElementClass = "box";
  P.ElementId = "first";
  P.PseudoClass = "hover";
  P.InheritedBackground = clRed;
  P.FontCharset = 204;
  P.EmPixels = 16;
  P.ExPixels = 8;
  P.Reset();
  const TProperties New;
  for (int I = 0; I < PropertyCount; ++I) {
    EXPECT_EQ(P.Slots[I], New.Slots[I]) << I;
    EXPECT_FALSE(P.SlotAssigned[I]) << I;
  }
  for (const std::string* text : {&P.KeyName, &P.ElementClass, &P.ElementId, &P.PseudoClass})
    EXPECT_TRUE(text->empty()) << *text;
  EXPECT_EQ(P.InheritedBackground, New.InheritedBackground);
  EXPECT_EQ(P.FontCharset, New.FontCharset);
  EXPECT_EQ(P.EmPixels, New.EmPixels);
  EXPECT_EQ(P.ExPixels, New.ExPixels);
}

// Fonts, text colour, visibility, z-index and link colours pass to the child, while box measures,
// borders, float and the background slot start afresh. The parent's background still reaches the
// child through the separate field InheritedBackground.
TEST(TProperties, InheritFromCopiesInheritedSlotsOnly) {
  TProperties Parent;
  Parent.Slots[piFontFamily] = Text("Arial");
  Parent.Slots[piFontSize] = TPropertyValue::Real(12);
  Parent.Slots[piColor] = Int(0x0000FF);
  Parent.Slots[piVisibility] = Int(1);
  Parent.Slots[piMarginLeft] = Int(10);
  Parent.Slots[piWidth] = Text("50%");
  Parent.Slots[piBackgroundColor] = Int(0x00FF00);
  Parent.Slots[piBorderStyle] = Text("solid");
  Parent.Slots[piFloat] = Text("left");
  Parent.Slots[piZIndex] = Text("7");
  Parent.Slots[piLinkColor] = Int(0x123);
  Parent.InheritedBackground = 0x456;
  Parent.FontCharset = 204;

  TProperties Child;
  Child.InheritFrom(Parent);
  EXPECT_TRUE(Child.Slots[piFontFamily].IsText("Arial"));
  EXPECT_EQ(Child.Slots[piFontSize], TPropertyValue::Real(12));
  EXPECT_TRUE(Child.Slots[piColor].IsInteger(0x0000FF));
  EXPECT_TRUE(Child.Slots[piVisibility].IsInteger(1));
  EXPECT_TRUE(Child.Slots[piMarginLeft].IsInteger(UnsetLength));
  EXPECT_TRUE(Child.Slots[piWidth].IsInteger(UnsetLength));
  EXPECT_TRUE(Child.Slots[piBackgroundColor].IsEmpty());
  EXPECT_TRUE(Child.Slots[piBorderStyle].IsEmpty());
  EXPECT_TRUE(Child.Slots[piFloat].IsEmpty());
  EXPECT_TRUE(Child.Slots[piZIndex].IsText("7"));
  EXPECT_TRUE(Child.Slots[piLinkColor].IsInteger(0x123));
  EXPECT_EQ(Child.InheritedBackground, 0x456u);
  EXPECT_EQ(Child.FontCharset, 204);
  // Em and ex come from the inherited 12-point font (16 pixels tall).
  EXPECT_GT(Child.EmPixels, 8);
  EXPECT_LE(Child.EmPixels, 17);
  EXPECT_EQ(Child.ExPixels, Child.EmPixels / 2);
}

// The SlotAssigned flag is what blocks a second value. AssignOnce raises it itself, so of the two
// colours the first, 0xFF, stays.
TEST(TProperties, AssignOnceKeepsTheFirstValue) {
  TProperties P;
  P.Slots[piTextAlign] = Text("right");
  P.SlotAssigned[piTextAlign] = true;  // a rule set it
  P.AssignOnce(Text("center"), piTextAlign);
  EXPECT_TRUE(P.Slots[piTextAlign].IsText("right"));

  P.AssignOnce(Int(0xFF), piColor);
  P.AssignOnce(Int(0xFF00), piColor);
  EXPECT_TRUE(P.Slots[piColor].IsInteger(0xFF));
  EXPECT_TRUE(P.SlotAssigned[piColor]);
}

// Colour 2 is flagged as assigned and survives the source's 1; the alignment is not, so it is
// taken over.
TEST(TProperties, MergeUnsetTakesUnassignedSlots) {
  TProperties Source;
  Source.Slots[piColor] = Int(1);
  Source.Slots[piTextAlign] = Text("center");
  TProperties P;
  P.Slots[piColor] = Int(2);
  P.SlotAssigned[piColor] = true;
  P.MergeUnset(Source);
  EXPECT_TRUE(P.Slots[piColor].IsInteger(2));
  EXPECT_TRUE(P.Slots[piTextAlign].IsText("center"));
}

// "border-style" reaches the slots of the single sides, while "border-left-style" sets its own
// side and the general slot but not the top. A colour that cannot be read becomes 0 for text and
// clNone for backgrounds and borders. Unknown names and an unsupported visibility store nothing.
TEST(TProperties, SetPropertyByName) {
  struct Case {
    const char* Name;
    const char* Value;
    int Slot;
    TPropertyValue Expected;
  };
  const Case Cases[] = {
      {"border-style", "dotted", piBorderTopStyle, Text("dotted")},
      {"border-style", "dotted", piBorderLeftStyle, Text("dotted")},
      {"border-left-style", "solid", piBorderLeftStyle, Text("solid")},
      {"border-left-style", "solid", piBorderStyle, Text("solid")},
      {"border-left-style", "solid", piBorderTopStyle, TPropertyValue()},
      {"color", "red", piColor, Int(0x0000FF)},
      {"color", "#ff0000", piColor, Int(0x020000FF)},
      {"color", "nonsense", piColor, Int(0)},  // a bad inline colour is black
      {"background-color", "nonsense", piBackgroundColor, Int(int32_t(clNone))},
      {"border-color", "nonsense", piBorderColor, Int(int32_t(clNone))},
      {"visibility", "hidden", piVisibility, Int(1)},
      {"visibility", "visible", piVisibility, Int(2)},
      {"visibility", "collapse", piVisibility, TPropertyValue()},
      {"margin-top", "1em", piMarginTop, Text("1em")},
      {"z-index", "5", piZIndex, Text("5")},
      {"Color", "red", piColor, TPropertyValue()},  // names are case-sensitive
      {"font-variant", "small-caps", piFontStyle, TPropertyValue()},
  };
  for (const Case& C : Cases) {
    TProperties P;
    // Emptied first because some slots do not start empty: a margin begins as UnsetLength and
    // would hide the difference between stored and untouched.
    P.Slots[C.Slot] = TPropertyValue();
    P.SetPropertyByName(C.Name, C.Value);
    EXPECT_EQ(P.Slots[C.Slot], C.Expected) << C.Name << ": " << C.Value << " slot " << C.Slot;
    // Unlike AssignOnce, setting by name leaves the flag down.
    EXPECT_FALSE(P.SlotAssigned[C.Slot]);
  }
}

// The argument runs from "url(" to the closing parenthesis, or to the end of the text if there is
// none. Quotes are taken off only when the argument is longer than two characters. Without "url(",
// or for a value that is not text, the result is empty.
TEST(UrlArgument, QuotesAndSurroundings) {
  struct Case {
    const char* Value;
    const char* Url;
  };
  const Case Cases[] = {
      {"url(a.gif)", "a.gif"},   {"url(\"pics/a.gif\")", "pics/a.gif"},
      {"url('a.gif')", "a.gif"}, {"url('')", "''"},  // two characters or fewer stay as they are
      {"url(a)", "a"},           {"no-repeat url(b.gif) top", "b.gif"},
      {"url(c.gif", "c.gif"},    {"none", ""},
  };
  for (const Case& C : Cases) EXPECT_EQ(UrlArgument(Text(C.Value)), C.Url) << C.Value;
  EXPECT_EQ(UrlArgument(Int(5)), "");
}

// One entry serves the whole test, so each step sees the slots set before it. When a getter finds
// no word it knows, it returns false and leaves the output as it was, as "sub" does with Align.
TEST(TProperties, Getters) {
  TProperties P;
  ObjectAlignment Align = ABaseline;
  P.Slots[piVerticalAlign] = Text("sub");
  EXPECT_FALSE(P.VerticalAlignment(Align));
  EXPECT_EQ(Align, ABaseline);
  P.Slots[piVerticalAlign] = Text("text-top");
  EXPECT_TRUE(P.VerticalAlignment(Align));
  EXPECT_EQ(Align, ATop);

  EXPECT_EQ(P.ListBulletKind(), 0);
  P.Slots[piListStyleType] = Text("square");
  EXPECT_EQ(P.ListBulletKind(), 7);
  P.Slots[piListStyleType] = Text("blank");
  EXPECT_EQ(P.ListBulletKind(), 0);
  P.Slots[piListStyleType] = Text("hebrew");
  EXPECT_EQ(P.ListBulletKind(), 0);

  // Text is read as a number and held to the 32-bit range, so 99999999999 ends at 2147483647; a
  // word or an empty slot counts as 0.
  const std::pair<TPropertyValue, int32_t> ZCases[] = {
      {Int(0), 0},          {Int(3), 3},       {Text("12"), 12},
      {Text("-4"), -4},     {Text("auto"), 0}, {Text("99999999999"), 2147483647},
      {TPropertyValue(), 0}};
  for (const auto& [Value, Expected] : ZCases) {
    P.Slots[piZIndex] = Value;
    EXPECT_EQ(P.ZIndexValue(), Expected) << Value.AsText();
  }

  P.Slots[piFloat] = Text("right");
  ObjectAlignment Side = ANone;
  EXPECT_TRUE(P.FloatSide(Side));
  EXPECT_EQ(Side, ARight);
  P.Slots[piClear] = Text("both");
  TClearKind Clear = ckNone;
  EXPECT_TRUE(P.ClearSide(Clear));
  EXPECT_EQ(Clear, ckBoth);
  P.Slots[piPosition] = Text("absolute");
  EXPECT_EQ(P.BoxPosition(), bpAbsolute);
  // Only the hidden keyword hides a box; an unset slot leaves it visible.
  EXPECT_EQ(P.BoxVisibility(), bvVisible);
  P.Slots[piVisibility] = Int(1);
  EXPECT_EQ(P.BoxVisibility(), bvHidden);
  P.Slots[piVisibility] = Int(2);
  EXPECT_EQ(P.BoxVisibility(), bvVisible);

  std::string Url = "x";
  EXPECT_FALSE(P.BackgroundImageUrl(Url));
  // "none" returns true with an empty address, which tells an explicit "no picture" from a slot
  // that was never set.
  P.Slots[piBackgroundImage] = Text("none");
  EXPECT_TRUE(P.BackgroundImageUrl(Url));
  EXPECT_EQ(Url, "");
  P.Slots[piBackgroundImage] = Text("url(bg.gif)");
  EXPECT_TRUE(P.BackgroundImageUrl(Url));
  EXPECT_EQ(Url, "bg.gif");

  // Own colours count only when assigned at this element.
  P.Slots[piBackgroundColor] = Int(0x10);
  EXPECT_EQ(P.OwnBackgroundColor(), clNone);
  // With the flag still down there is no own colour to take, so InheritedBackground stays clNone.
  P.TakeBackgroundColor();
  EXPECT_EQ(P.InheritedBackground, clNone);
  P.SlotAssigned[piBackgroundColor] = true;
  EXPECT_EQ(P.OwnBackgroundColor(), 0x10u);
  P.TakeBackgroundColor();
  EXPECT_EQ(P.InheritedBackground, 0x10u);

  EXPECT_FALSE(P.BorderStyleIsSet());
  P.Slots[piBorderStyle] = Text("none");
  EXPECT_FALSE(P.BorderStyleIsSet());
  P.Slots[piBorderStyle] = Text("groove");
  EXPECT_TRUE(P.BorderStyleIsSet());
}

}  // namespace
