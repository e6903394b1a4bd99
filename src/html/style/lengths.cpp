/*
 * Turns the texts and numbers of style slots into pixels, and font sizes into points.
 * SplitNumberAndUnit takes a text apart, and LengthToPixels and FontSizeToPoints then choose a
 * formula by the unit. For boxes, BoxVariantArray first copies an entry's slots into a value
 * array, which the Resolve functions turn into plain integers. ResolveBoxArray leaves the top and
 * bottom margins alone; they come from ResolveVerticalMargins. No state is kept between calls.
 */
#include "html/style/lengths.h"

#include <cmath>

#include "html/style/properties.h"
#include "html/style/style_text.h"

// "12px" gives 12 and "px". A word such as "auto" ends up whole in Unit and leaves Number at its
// initial value, so callers recognise keywords by comparing Unit.
TNumberAndUnit SplitNumberAndUnit(std::string_view Text) {
  TNumberAndUnit Result;
  size_t Fail = NumberFailIndex(Text);
  if (Fail == std::string_view::npos) {
    Result.WholeTextIsNumber = true;
    Result.Number = ReadDecimal(Text);
    return Result;
  }
  // "1.5em" and "2ex" split before the unit rather than read as exponents.
  size_t FirstE = Text.find('e');
  // Only an "e" ahead of the failing place moves the cut. "smaller" already fails at its first
  // letter and so stays in one piece.
  if (FirstE != std::string_view::npos && FirstE < Fail) Fail = FirstE;
  std::string_view NumberText = Text.substr(0, Fail);
  Result.Unit = std::string(Text.substr(Fail));
  // The part before the cut is tested again, since it can be empty or otherwise no number; Number
  // then keeps its initial value.
  if (NumberFailIndex(NumberText) == std::string_view::npos)
    Result.Number = ReadDecimal(NumberText);
  return Result;
}

// NaN has to be caught first, as it would pass both range tests and reach the cast, which is
// undefined for it. In the default rounding mode halves go to the even number: 2.5 becomes 2 and
// 3.5 becomes 4.
int32_t RoundPixels(double Value) {
  if (std::isnan(Value)) return 0;
  if (Value > MaxLengthPixels) return MaxLengthPixels;
  if (Value < -MaxLengthPixels) return -MaxLengthPixels;
  return static_cast<int32_t>(std::nearbyint(Value));
}

// Relative matters only for a number without a unit: "2" is then twice Base instead of 2 pixels.
// Percentages are taken of Base in both cases, so "50%" of 200 is 100. Default is returned for a
// unit that is not in the list, which is also how "auto" ends. Units are compared in lower case
// only.
int32_t LengthToPixels(std::string_view Text, bool Relative, int32_t Base, int32_t Em, int32_t Ex,
                       int32_t Default) {
  const TNumberAndUnit Split = SplitNumberAndUnit(Text);
  const double V = Split.Number;
  const double Ppi = PixelsPerInch;
  const std::string& U = Split.Unit;
  double Pixels;
  if (U.empty())
    Pixels = Relative ? Base * V : V;
  else if (U == "in")
    Pixels = Ppi * V;
  else if (U == "cm")
    Pixels = Ppi * V / 2.54;
  else if (U == "mm")
    Pixels = Ppi * V / 25.4;
  else if (U == "pt")
    Pixels = V * Ppi / 72.0;
  else if (U == "px")
    Pixels = V;
  else if (U == "pc")
    Pixels = V * Ppi / 6.0;
  else if (U == "em")
    Pixels = Em * V;
  else if (U == "ex")
    Pixels = Ex * V;
  else if (U == "%")
    Pixels = Base * V / 100.0;
  else
    return Default;
  return RoundPixels(Pixels);
}

// A number without a unit is read as pixels. Units such as em and %, and "smaller" and "larger",
// scale the parent's size, while the size keywords scale the base: with a parent of 10 and a base
// of 12, "150%" gives 15, "larger" 12.5 and "medium" 14.4. Unknown text gives the base size.
double FontSizeToPoints(std::string_view Text, double ParentPoints, double BasePoints) {
  const TNumberAndUnit Split = SplitNumberAndUnit(Text);
  const double V = Split.Number;
  const double Ppi = PixelsPerInch;
  const double Parent = ParentPoints;
  const double B = BasePoints;
  const std::string& U = Split.Unit;
  double Points;
  if (U.empty() || U == "px")
    Points = V * 72.0 / Ppi;
  else if (U == "in")
    Points = 72.0 * V;
  else if (U == "cm")
    Points = 72.0 * V / 2.54;
  else if (U == "mm")
    Points = 72.0 * V / 25.4;
  else if (U == "pt")
    Points = V;
  else if (U == "pc")
    Points = V * 12.0;
  else if (U == "em")
    Points = V * Parent;
  else if (U == "ex")
    Points = V * Parent / 2.0;
  else if (U == "%")
    Points = V * Parent / 100.0;
  else if (U == "smaller")
    Points = 0.75 * Parent;
  else if (U == "larger")
    Points = 1.25 * Parent;
  else if (U == "xx-small")
    Points = B / 1.5;
  else if (U == "x-small")
    Points = B / 1.2;
  else if (U == "small")
    Points = B;
  else if (U == "medium")
    Points = B * 1.2;
  else if (U == "large")
    Points = B * 1.5;
  else if (U == "x-large")
    Points = B * 2.0;
  else if (U == "xx-large")
    Points = B * 3.0;
  else
    Points = B;
  // Relative sizes compound from element to element (sixty nested BIGs);
  // keep every result a size a font can have.
  if (std::isnan(Points) || Points < 0.0) return 0.0;
  return Points > MaxFontPoints ? MaxFontPoints : Points;
}

// --- Line height and background placement of one entry -------------------

int32_t TProperties::LineHeightFor(int32_t NormalHeight) const {
  const TPropertyValue& Slot = Slots[piLineHeight];
  // Zero means that the entry sets no line height of its own; a word such as "normal" also ends
  // there, through the default of LengthToPixels.
  if (!Slot.IsText()) return 0;
  const std::string& Text = Slot.AsText();
  const TNumberAndUnit Split = SplitNumberAndUnit(Text);
  // A bare number scales the normal height, whereas a percentage is taken of the em: with a normal
  // height of 20 and an em of 16, "1.5" gives 30 and "150%" gives 24.
  if (Split.WholeTextIsNumber) return RoundPixels(NormalHeight * Split.Number);
  return LengthToPixels(Text, true, EmPixels, EmPixels, ExPixels, 0);
}

// Index 0 of Placement is the horizontal axis and index 1 the vertical one. Value is written only
// for lengths and percentages; for a keyword the Kind alone says where the image goes.
void TProperties::BackgroundPlacement(int32_t Em, int32_t Ex,
                                      TBackgroundPlacement& Placement) const {
  TBackgroundAxis& H = Placement[0];
  TBackgroundAxis& V = Placement[1];
  const TPropertyValue& Position = Slots[piBackgroundPosition];
  if (!Position.IsText()) {
    H.Kind = bpLength;
    H.Value = 0;
    V.Kind = bpLength;
    V.Value = 0;
  } else {
    std::string_view Text = TrimBlanksView(Position.AsText());
    std::string_view Words[2];
    int WordCount = 1;
    size_t Blank = Text.find(' ');
    if (Blank == std::string_view::npos) {
      Words[0] = Text;
    } else {
      Words[0] = Text.substr(0, Blank);
      // All the text after the first blank becomes the second word, so with "10px 20px 30px" it is
      // "20px 30px", which has no known unit and gives 0. Trimming allows for several blanks
      // between the words.
      Words[1] = TrimBlanksView(Text.substr(Blank + 1).substr(0, 255));
      WordCount = 2;
    }
    bool FirstWasVerticalKeyword = false;
    int Axis = 0;
    // Words fill the horizontal axis and then the vertical one, but keywords may come in either
    // order. With "top left", the first word sets V and keeps Axis at 0, so the second still lands
    // on H. With "center left", the first word goes to H and is moved to V once "left" claims H.
    for (int W = 0; W < WordCount; ++W) {
      std::string_view Word = Words[W];
      bool SetsValue = true;
      bool StayHorizontal = false;
      Placement[Axis].Kind = bpLength;
      if (Word == "center") {
        Placement[Axis].Kind = bpCenter;
        SetsValue = false;
      } else if (Word.find('%') != std::string_view::npos) {
        Placement[Axis].Kind = bpPercent;
      } else if (Word == "left" || Word == "right") {
        // An earlier word on the horizontal axis was meant vertically.
        if (Axis == 1) V = H;
        H.Kind = Word == "left" ? bpLeft : bpRight;
        SetsValue = false;
      } else if (Word == "top" || Word == "bottom") {
        V.Kind = Word == "top" ? bpTop : bpBottom;
        SetsValue = false;
        if (W == 0) {
          StayHorizontal = true;
          FirstWasVerticalKeyword = true;
        }
      }
      // With a base of 100 a percentage comes out as its own number: "25%" is stored as 25, with
      // bpPercent telling it from pixels.
      if (SetsValue) Placement[Axis].Value = LengthToPixels(Word, false, 100, Em, Ex, 0);
      if (!StayHorizontal) Axis = 1;
    }
    // A single word leaves the other axis centred: "left" centres vertically, "top" horizontally.
    if (WordCount == 1) {
      if (FirstWasVerticalKeyword)
        H.Kind = bpCenter;
      else
        V.Kind = bpCenter;
    }
  }
  // Both axes repeat unless one of the three known words turns one off, so unknown text means
  // repeat.
  H.Repeat = true;
  V.Repeat = true;
  const TPropertyValue& RepeatSlot = Slots[piBackgroundRepeat];
  if (RepeatSlot.IsText()) {
    std::string_view Repeat = TrimBlanksView(RepeatSlot.AsText());
    if (Repeat == "no-repeat") {
      H.Repeat = false;
      V.Repeat = false;
    } else if (Repeat == "repeat-x") {
      V.Repeat = false;
    } else if (Repeat == "repeat-y") {
      H.Repeat = false;
    }
  }
}

void TProperties::BoxVariantArray(TBoxValueArray& Values) const {
  for (int I = BoxFirstSlot; I <= BoxLastSlot; ++I) {
    // Border styles are reduced to 1 for a visible border and 0 for "none" or no style.
    // ResolveBoxArray relies on this when it looks for a 0 to drop the width of a border.
    if (I >= piBorderTopStyle && I <= piBorderLeftStyle) {
      const TPropertyValue& Style = Slots[I];
      bool HasBorder = Style.IsText() && Style.AsText() != "none";
      Values[I] = TPropertyValue::Integer(HasBorder ? 1 : 0);
    } else {
      Values[I] = Slots[I];
    }
  }
}

// --- Box arrays -----------------------------------------------------------

namespace {

// A text is a length against Base (Default where it reads as none); a set integer is kept;
// anything else gives Fallback.
int32_t ResolveLength(const TPropertyValue& V, int32_t Base, int32_t Em, int32_t Ex,
                      int32_t Default, int32_t Fallback) {
  if (V.IsText()) return LengthToPixels(V.AsText(), false, Base, Em, Ex, Default);
  // An integer slot holding UnsetLength counts as not set, just like an empty one.
  if (V.IsInteger() && V.AsInteger() != UnsetLength) return V.AsInteger();
  return Fallback;
}

}  // namespace

// AutoCount tells how many of the left margin, the right margin and the width are left open, from
// 0 to 3: two "auto" margins and no width give 3.
void ResolveBoxArray(const TBoxValueArray& Values, int32_t BaseWidth, int32_t BaseHeight,
                     int32_t Em, int32_t Ex, int& AutoCount, TBoxArray& Box) {
  AutoCount = 0;
  auto L = [&](const TPropertyValue& V, int32_t Base, int32_t Default) {
    return ResolveLength(V, Base, Em, Ex, Default, Default);
  };
  for (int I = BoxFirstSlot; I <= BoxLastSlot; ++I) {
    const TPropertyValue& V = Values[I];
    switch (I) {
      case piBackgroundColor:
      case piBorderColor:
        Box[I] = V.IsInteger() ? V.AsInteger() : static_cast<int32_t>(clNone);
        break;
      case piMarginTop:
      case piMarginBottom:
        break;  // ResolveVerticalMargins
      case piMarginRight:
      case piMarginLeft:
        // This test has to come before the conversion, which would turn "auto" into 0.
        if (V.IsText("auto")) {
          Box[I] = AutoLength;
          ++AutoCount;
        } else {
          Box[I] = L(V, BaseWidth, 0);
        }
        break;
      case piPaddingTop:
      case piPaddingRight:
      case piPaddingBottom:
      case piPaddingLeft:
      case piBorderTopStyle:
      case piBorderRightStyle:
      case piBorderBottomStyle:
      case piBorderLeftStyle:
        // Vertical paddings also take percentages of the width: "10%" with a BaseWidth of 300 is
        // 30. The styles are already 0 or 1 and pass through unchanged.
        Box[I] = L(V, BaseWidth, 0);
        break;
      case piBorderTopWidth:
      case piBorderRightWidth:
      case piBorderBottomWidth:
      case piBorderLeftWidth:
        // The style slot of each side lies four after its width slot. Without a style the border
        // has no width, even if one is given; with a style but no width it gets 4, the same as
        // "medium".
        if (Values[I + 4].IsInteger(0))
          Box[I] = 0;
        else if (V.IsText("thin"))
          Box[I] = 2;
        else if (V.IsText("medium"))
          Box[I] = 4;
        else if (V.IsText("thick"))
          Box[I] = 6;
        else
          Box[I] = L(V, BaseWidth, 4);
        break;
      case piWidth:
        Box[I] = L(V, BaseWidth, AutoLength);
        // Testing the result catches a width that is missing, "auto" or unreadable, since all of
        // them give AutoLength.
        if (Box[I] == AutoLength) ++AutoCount;
        break;
      case piHeight:
        Box[I] = L(V, BaseHeight, 0);
        break;
      case piTop:
      case piLeft:
        Box[I] = L(V, BaseWidth, AutoLength);
        break;
      default:
        break;
    }
  }
}

void ResolvePaddingArray(const TBoxValueArray& Values, int32_t Em, int32_t Ex, TBoxArray& Box) {
  // The base of -100 turns percentages into negative numbers, so "10%" becomes -10 and is not
  // resolved against any width here. A padding that is not set gives -1, an unreadable one 0.
  for (int I = piPaddingTop; I <= piPaddingLeft; ++I)
    Box[I] = ResolveLength(Values[I], -100, Em, Ex, 0, -1);
}

void ResolveInlineBoxArray(const TBoxValueArray& Values, int32_t BaseWidth, int32_t Em, int32_t Ex,
                           TBoxArray& Box) {
  // A slot that is not set comes out as UnsetLength, so it can be told from a 0 that was written.
  // The default applies only to unreadable text: "auto" gives 0 for a margin and AutoLength for
  // the width.
  auto Resolve = [&](int I, int32_t Default) {
    Box[I] = ResolveLength(Values[I], BaseWidth, Em, Ex, Default, UnsetLength);
  };
  for (int I = piMarginTop; I <= piMarginLeft; ++I) Resolve(I, 0);
  Resolve(piWidth, AutoLength);
  Resolve(piHeight, AutoLength);
}

// Each flag is true only where the margin still holds ParagraphAutoLength. A 14 from a style sheet
// gives the same pixels with the flag false, and a margin that is not set gives 0.
void ResolveVerticalMargins(const TBoxValueArray& Values, int32_t Base, int32_t Em, int32_t Ex,
                            TBoxArray& Box, bool& TopIsDefault, bool& BottomIsDefault) {
  auto Resolve = [&](int I, bool& IsDefault) {
    IsDefault = false;
    const TPropertyValue& V = Values[I];
    if (V.IsText()) {
      Box[I] = LengthToPixels(V.AsText(), false, Base, Em, Ex, 0);
    } else if (V.IsInteger()) {
      if (V.AsInteger() == UnsetLength) {
        Box[I] = 0;
      } else if (V.AsInteger() == ParagraphAutoLength) {
        Box[I] = 14;
        IsDefault = true;
      } else {
        Box[I] = V.AsInteger();
      }
    } else {
      Box[I] = 0;
    }
  };
  Resolve(piMarginTop, TopIsDefault);
  Resolve(piMarginBottom, BottomIsDefault);
}
