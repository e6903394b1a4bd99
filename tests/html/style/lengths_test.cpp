/*
 * Turns style texts and slot values into pixels or points and compares the results with numbers
 * worked out by hand. The early tests call the converters directly with a text and its em, ex and
 * base sizes. The later ones fill the slots of an entry or a value array, pass them through a
 * resolving function and read the output array. Some outputs are preset, so that a missing write
 * or a stray one shows.
 */
#include "html/style/lengths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>
#include <string>

#include "html/style/properties.h"
#include "html/style/style_text.h"

namespace {

// Base is what a percentage is taken of, and what a bare number multiplies when Relative is true:
// "50%" of 300 is 150, and a relative "3" with Base 200 is 600.
struct LengthCase {
  const char* Text;
  bool Relative;
  int32_t Base;
  int32_t Expected;
};

// At 96 pixels to the inch, 12pt is 12 * 96 / 72 = 16 and 10mm is 10 / 25.4 * 96 = 37.8, rounded
// to 38. An unknown unit, as in "auto", gives the default, while a known unit with no number
// before it gives 0.
TEST(LengthToPixels, UnitsAtNinetySixPixelsPerInch) {
  const LengthCase Cases[] = {
      {"12pt", false, 0, 16},
      {"1in", false, 0, 96},
      {"2.54cm", false, 0, 96},
      {"10mm", false, 0, 38},
      {"1pc", false, 0, 16},
      {"7px", false, 0, 7},
      {"2.5px", false, 0, 2},  // halves go to the even neighbour
      {"3.5px", false, 0, 4},
      {"-2.5px", false, 0, -2},
      {"1.5em", false, 0, 18},  // Em 12
      {"2ex", false, 0, 10},    // Ex 5
      {"50%", false, 300, 150},
      {"1e1", false, 0, 10},  // an exponent without a unit is a number
      {"3", false, 200, 3},
      {"3", true, 200, 600},    // a bare number is a multiple of Base when
                                // relative
      {"12 px", false, 0, -1},  // the blank belongs to the unit: the default
      {"auto", false, 0, -1},
      {"thick", false, 0, -1},
      {"px", false, 0, 0},  // no number is 0
      {"", false, 0, 0},
      {"1e1px", false, 0, -1},  // splits before the "e": the unit is
                                // "e1px"
  };
  for (const LengthCase& C : Cases)
    EXPECT_EQ(LengthToPixels(C.Text, C.Relative, C.Base, 12, 5, -1), C.Expected) << C.Text;
}

TEST(LengthToPixels, HugeAndInfiniteValuesAreClamped) {
  const LengthCase Cases[] = {
      {"1e30", false, 0, MaxLengthPixels},
      {"1e999", false, 0, MaxLengthPixels},
      {"-1e999", false, 0, -MaxLengthPixels},
      {"99999999999px", false, 0, MaxLengthPixels},
      {"1e308in", false, 0, -1},  // the "e" splits the unit off
      {"99999999999in", false, 0, MaxLengthPixels},
      {"1e300", true, 1000000, MaxLengthPixels},
      {"100000000%", false, 2000000000, MaxLengthPixels},
      // Pages cannot forge the markers.
      {"-12345678px", false, 0, -MaxLengthPixels},
  };
  for (const LengthCase& C : Cases)
    EXPECT_EQ(LengthToPixels(C.Text, C.Relative, C.Base, 12, 5, -1), C.Expected) << C.Text;
  // 0 times infinity has no value; it reads as 0 rather than as garbage.
  EXPECT_EQ(LengthToPixels("1e999", true, 0, 12, 5, -1), 0);
  // An exponent before a unit splits at the "e": "1e30px" is 1 with the unit "e30px".
  EXPECT_EQ(LengthToPixels("1e30px", false, 0, 12, 5, -1), -1);
}

TEST(LengthToPixels, DecimalPointIgnoresTheLocale) {
  // setlocale returns a pointer into storage that its next call may overwrite, so the name is
  // copied before the locale changes.
  const char* Saved = std::setlocale(LC_NUMERIC, nullptr);
  std::string Restore = Saved ? Saved : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma";
  // Under a decimal comma strtod would stop at the point and read 1.5 as 1. EXPECT rather than
  // ASSERT lets a failure run on to the line that restores the locale.
  EXPECT_EQ(LengthToPixels("1.5em", false, 0, 12, 6, -1), 18);
  EXPECT_DOUBLE_EQ(FontSizeToPoints("7.5pt", 10, 10), 7.5);
  // The locale belongs to the whole process, and the strtod comparison below relies on a decimal
  // point.
  std::setlocale(LC_NUMERIC, Restore.c_str());
}

// The quick road for short decimals must give strtod's double, bit for bit.
TEST(ReadDecimal, ShortDecimalsReadAsStrtodReadsThem) {
  const char* Fixed[] = {"0",    "-0",   "5.",    ".5",   "0.1",  "0.3",           "1.15",
                         "2.675", "+7",  "  12",  "123456789012345", "1234567890123456",
                         "0.000000000000001", "9.99999999999999", "1e3", "1.5e-2", "0x10"};
  std::vector<std::string> Cases(std::begin(Fixed), std::end(Fixed));
  uint32_t Seed = 12345;
  // A linear congruential generator with a fixed seed, so each run tests the same strings. The
  // product wraps as unsigned arithmetic does, and the comma operator returns bits 16 to 30 of the
  // new seed, 0 to 32767.
  auto Next = [&] { return Seed = Seed * 1103515245u + 12345u, (Seed >> 16) & 0x7FFF; };
  for (int I = 0; I < 20000; ++I) {
    std::string S = Next() % 4 == 0 ? "-" : "";
    const int Digits = 1 + Next() % 17;
    // Ranges from 0 to Digits. With 3 digits, 0 puts the point in front, 1 and 2 inside, and 3
    // writes none, because the loop ends before D reaches it.
    const int Point = Next() % (Digits + 1);
    for (int D = 0; D < Digits; ++D) {
      if (D == Point) S += '.';
      S += char('0' + Next() % 10);
    }
    Cases.push_back(S);
  }
  for (const std::string& S : Cases) {
    const double Expected = std::strtod(S.c_str(), nullptr);
    EXPECT_EQ(ReadDecimal(S), Expected) << S;
    // Negative zero compares equal to zero, so the sign needs a comparison of its own.
    EXPECT_EQ(std::signbit(ReadDecimal(S)), std::signbit(Expected)) << S;
  }
}

struct FontSizeCase {
  const char* Text;
  double Parent;
  double Expected;
};

// A keyword such as small is scaled from the base size of 10, whatever the parent. Em, ex and
// percentages use the parent, with an ex counted as half an em, so 2ex of 8 is 8. 12px is 12 * 72
// / 96 = 9 points.
TEST(FontSizeToPoints, UnitsKeywordsAndRelativeSizes) {
  const FontSizeCase Cases[] = {
      {"medium", 10, 12},
      {"x-small", 10, 10 / 1.2},
      {"xx-small", 10, 10 / 1.5},
      {"small", 20, 10},
      {"large", 10, 15},
      {"x-large", 10, 20},
      {"xx-large", 10, 30},
      {"larger", 10, 12.5},
      {"smaller", 10, 7.5},
      {"12px", 10, 9},
      {"12", 10, 9},  // a bare number counts as pixels
      {"1in", 10, 72},
      {"2.54cm", 10, 72},
      {"14pt", 10, 14},
      {"1pc", 10, 12},
      {"1.5em", 8, 12},
      {"2ex", 8, 8},
      {"150%", 8, 12},
      {"huge", 20, 10},  // not a keyword: the base size
  };
  for (const FontSizeCase& C : Cases)
    EXPECT_NEAR(FontSizeToPoints(C.Text, C.Parent, 10), C.Expected, 1e-9) << C.Text;
}

TEST(FontSizeToPoints, StaysWithinFontSizes) {
  EXPECT_EQ(FontSizeToPoints("1e30", 10, 10), MaxFontPoints);
  EXPECT_EQ(FontSizeToPoints("1e999", 10, 10), MaxFontPoints);
  EXPECT_EQ(FontSizeToPoints("99999999999999999999em", 10, 10), MaxFontPoints);
  EXPECT_EQ(FontSizeToPoints("-5pt", 10, 10), 0);
  // Sixty nested BIG elements compound to the cap, not to infinity.
  double Points = 10;
  // Each result is the parent of the next call. Uncapped, 10 * 1.25^60 would be about 6.5 million
  // points.
  for (int I = 0; I < 60; ++I) Points = FontSizeToPoints("1.25em", Points, 10);
  EXPECT_EQ(Points, MaxFontPoints);
}

TProperties WithText(int Slot, const std::string& Text) {
  TProperties P;
  P.Slots[Slot] = TPropertyValue::Text(Text);
  return P;
}

// A bare 1.5 multiplies the height passed in, 1.5 * 14 = 21, while 18px stands for itself. Both
// normal and an unset line height give 0.
TEST(LineHeightFor, NumbersMultiplyTheNormalHeight) {
  struct Case {
    const char* Text;
    int32_t Expected;
  };
  const Case Cases[] = {{"1.5", 21},  {"1.5em", 21}, {"150%", 21},
                        {"18px", 18}, {"normal", 0}, {"1e30", MaxLengthPixels}};
  for (const Case& C : Cases) {
    TProperties P = WithText(piLineHeight, C.Text);
    P.EmPixels = 14;
    P.ExPixels = 7;
    EXPECT_EQ(P.LineHeightFor(14), C.Expected) << C.Text;
  }
  TProperties NoText;
  EXPECT_EQ(NoText.LineHeightFor(14), 0);
}

// A word that names a side goes to its own axis in either order, so "center left" is left across
// and centred down. A single value leaves the other axis centred, but no position at all means
// length 0 on both. The last field of an axis tells whether the picture repeats along it; an
// unknown word leaves both on.
TEST(BackgroundPlacement, WordsAndRepeat) {
  struct Case {
    const char* Position;
    const char* Repeat;
    TBackgroundAxis H, V;
  };
  const Case Cases[] = {
      {"right bottom", nullptr, {bpRight, 0, true}, {bpBottom, 0, true}},
      {"bottom right", nullptr, {bpRight, 0, true}, {bpBottom, 0, true}},
      {"center left", nullptr, {bpLeft, 0, true}, {bpCenter, 0, true}},
      {"top", nullptr, {bpCenter, 0, true}, {bpTop, 0, true}},
      {"20%", nullptr, {bpPercent, 20, true}, {bpCenter, 0, true}},
      {"10px 2em", nullptr, {bpLength, 10, true}, {bpLength, 24, true}},
      {"  left   30% ", nullptr, {bpLeft, 0, true}, {bpPercent, 30, true}},
      {nullptr, nullptr, {bpLength, 0, true}, {bpLength, 0, true}},
      {nullptr, "repeat-x", {bpLength, 0, true}, {bpLength, 0, false}},
      {nullptr, "repeat-y", {bpLength, 0, false}, {bpLength, 0, true}},
      {nullptr, "no-repeat", {bpLength, 0, false}, {bpLength, 0, false}},
      {nullptr, "sideways", {bpLength, 0, true}, {bpLength, 0, true}},
  };
  for (const Case& C : Cases) {
    TProperties P;
    if (C.Position) P.Slots[piBackgroundPosition] = TPropertyValue::Text(C.Position);
    if (C.Repeat) P.Slots[piBackgroundRepeat] = TPropertyValue::Text(C.Repeat);
    TBackgroundPlacement Placement;
    P.BackgroundPlacement(12, 6, Placement);
    const char* Label = C.Position ? C.Position : C.Repeat ? C.Repeat : "(none)";
    EXPECT_EQ(Placement[0], C.H) << Label;
    EXPECT_EQ(Placement[1], C.V) << Label;
  }
}

// BoxVariantArray first takes the box slots out of the entry, then ResolveBoxArray turns them into
// integers. With 400 as the base, the 10% right margin is 40. A side without a border gets width
// 0, whatever width was set.
TEST(ResolveBoxArray, MarginsBordersAndSizes) {
  TProperties P;
  auto Set = [&](int Slot, const char* Text) { P.Slots[Slot] = TPropertyValue::Text(Text); };
  Set(piMarginLeft, "auto");
  Set(piMarginRight, "10%");
  Set(piPaddingTop, "1em");
  Set(piBorderTopStyle, "none");
  Set(piBorderTopWidth, "thick");  // no border: 0
  Set(piBorderRightStyle, "hidden");
  Set(piBorderRightWidth, "thin");    // any style but none is a border
  Set(piBorderBottomStyle, "solid");  // width unset: 4
  Set(piBorderLeftStyle, "dotted");
  Set(piBorderLeftWidth, "3px");
  Set(piWidth, "auto");
  Set(piHeight, "auto");
  Set(piTop, "5px");
  P.Slots[piBackgroundColor] = TPropertyValue::Integer(0x123456);

  TBoxValueArray Values;
  P.BoxVariantArray(Values);
  EXPECT_TRUE(Values[piBorderTopStyle].IsInteger(0));
  EXPECT_TRUE(Values[piBorderRightStyle].IsInteger(1));

  TBoxArray Box;
  Box[piMarginTop] = 77;  // left for ResolveVerticalMargins
  // Starts at a count that cannot occur. A result of 2 shows that the call sets the counter
  // itself, since adding to it would give 1.
  int AutoCount = -1;
  ResolveBoxArray(Values, 400, 300, 12, 6, AutoCount, Box);
  EXPECT_EQ(AutoCount, 2);
  EXPECT_EQ(Box[piBackgroundColor], 0x123456);
  EXPECT_EQ(Box[piBorderColor], int32_t(clNone));
  EXPECT_EQ(Box[piMarginTop], 77);
  EXPECT_EQ(Box[piMarginLeft], AutoLength);
  EXPECT_EQ(Box[piMarginRight], 40);
  EXPECT_EQ(Box[piPaddingTop], 12);
  EXPECT_EQ(Box[piPaddingLeft], 0);  // unset
  EXPECT_EQ(Box[piBorderTopWidth], 0);
  EXPECT_EQ(Box[piBorderRightWidth], 2);
  EXPECT_EQ(Box[piBorderBottomWidth], 4);
  EXPECT_EQ(Box[piBorderLeftWidth], 3);
  EXPECT_EQ(Box[piBorderBottomStyle], 1);
  EXPECT_EQ(Box[piWidth], AutoLength);
  EXPECT_EQ(Box[piHeight], 0);
  EXPECT_EQ(Box[piTop], 5);
  EXPECT_EQ(Box[piLeft], AutoLength);
}

// Unset margins and border widths become 0, but an unset width counts as auto, so even an empty
// entry has an AutoCount of 1.
TEST(ResolveBoxArray, UnsetEntryHasNoAutoMargins) {
  TProperties P;
  TBoxValueArray Values;
  P.BoxVariantArray(Values);
  TBoxArray Box;
  int AutoCount = 0;
  ResolveBoxArray(Values, 400, 300, 12, 6, AutoCount, Box);
  EXPECT_EQ(AutoCount, 1);  // width alone
  EXPECT_EQ(Box[piMarginLeft], 0);
  EXPECT_EQ(Box[piBorderLeftWidth], 0);
  EXPECT_EQ(Box[piBackgroundColor], int32_t(clNone));
}

// The call gets no size to take a percentage of, so 10% is passed on as -10, the sign marking it.
// An unset side becomes -1, and 2em is 2 * 10 = 20 pixels.
TEST(ResolvePaddingArray, PercentagesBecomeNegative) {
  TBoxValueArray Values;
  Values[piPaddingTop] = TPropertyValue::Text("10%");
  Values[piPaddingRight] = TPropertyValue::Integer(UnsetLength);
  Values[piPaddingBottom] = TPropertyValue::Text("2em");
  Values[piPaddingLeft] = TPropertyValue::Integer(3);
  TBoxArray Box;
  ResolvePaddingArray(Values, 10, 5, Box);
  EXPECT_EQ(Box[piPaddingTop], -10);
  EXPECT_EQ(Box[piPaddingRight], -1);
  EXPECT_EQ(Box[piPaddingBottom], 20);
  EXPECT_EQ(Box[piPaddingLeft], 3);
}

// Unlike ResolveBoxArray, this resolver keeps an unset margin as UnsetLength instead of turning it
// into 0.
TEST(ResolveInlineBoxArray, MarginsAndSizes) {
  TBoxValueArray Values;
  Values[piMarginTop] = TPropertyValue::Text("50%");
  Values[piMarginRight] = TPropertyValue::Integer(UnsetLength);
  Values[piMarginBottom] = TPropertyValue::Integer(6);
  Values[piWidth] = TPropertyValue::Text("auto");
  Values[piHeight] = TPropertyValue::Text("2em");
  TBoxArray Box;
  Box[piPaddingTop] = 99;
  ResolveInlineBoxArray(Values, 200, 10, 5, Box);
  EXPECT_EQ(Box[piMarginTop], 100);
  EXPECT_EQ(Box[piMarginRight], UnsetLength);
  EXPECT_EQ(Box[piMarginBottom], 6);
  EXPECT_EQ(Box[piMarginLeft], UnsetLength);  // empty
  EXPECT_EQ(Box[piWidth], AutoLength);
  EXPECT_EQ(Box[piHeight], 20);
  EXPECT_EQ(Box[piPaddingTop], 99);  // not touched
}

// An explicit "0" and an unset margin both come to 0 with the flag down; of these values just
// ParagraphAutoLength raises it, with a gap of 14 pixels.
TEST(ResolveVerticalMargins, DefaultParagraphSpacingIsFlagged) {
  struct Case {
    TPropertyValue Value;
    int32_t Expected;
    bool IsDefault;
  };
  const Case Cases[] = {
      {TPropertyValue::Integer(ParagraphAutoLength), 14, true},
      {TPropertyValue::Text("0"), 0, false},
      {TPropertyValue::Integer(UnsetLength), 0, false},
      {TPropertyValue::Integer(19), 19, false},
      {TPropertyValue::Text("10%"), 30, false},
      {TPropertyValue(), 0, false},
  };
  for (const Case& C : Cases) {
    TBoxValueArray Values;
    Values[piMarginTop] = C.Value;
    Values[piMarginBottom] = C.Value;
    TBoxArray Box;
    // The flags start at the opposite of what is expected, so a call that left one alone would
    // fail.
    bool Top = !C.IsDefault, Bottom = !C.IsDefault;
    ResolveVerticalMargins(Values, 300, 12, 6, Box, Top, Bottom);
    EXPECT_EQ(Box[piMarginTop], C.Expected);
    EXPECT_EQ(Box[piMarginBottom], C.Expected);
    EXPECT_EQ(Top, C.IsDefault);
    EXPECT_EQ(Bottom, C.IsDefault);
  }
}

}  // namespace
