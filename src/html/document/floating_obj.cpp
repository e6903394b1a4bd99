/*
 * Turns the align, space and size values of a page into bounded numbers and finds the top of an
 * object's box on its line.
 */
#include "html/document/floating_obj.h"

#include <algorithm>
#include <cstdlib>

#include "html/document/font_runs.h"
#include "platform/code_page.h"

bool ParseObjectAlign(const std::string& Value, ObjectAlignment& Alignment) {
  const std::string V = platform::UpperCase1251(Value);
  if (V == "TOP")
    Alignment = ATop;
  else if (V == "MIDDLE" || V == "ABSMIDDLE")
    Alignment = AMiddle;
  else if (V == "LEFT")
    Alignment = ALeft;
  else if (V == "RIGHT")
    Alignment = ARight;
  else
    return false;
  return true;
}

int ObjectSpace(int Value) {
  // The absolute value of INT32_MIN does not fit an int, so it is answered before std::abs.
  if (Value == INT32_MIN) return MaxObjectSpace;
  return std::min(MaxObjectSpace, std::abs(Value));
}

int ObjectSize(int Value) {
  return std::clamp(Value, 0, MaxObjectSize);
}

int ObjectTopOnLine(ObjectAlignment Alignment, int LineTop, int Baseline, const TFontObj* Run,
                    int ObjectHeight, int TopSpace, int BottomSpace) {
  switch (Alignment) {
    case ATop:
    case ALeft:
    case ARight:
      return LineTop + TopSpace;
    case AMiddle: {
      const int Descent = Run ? Run->GlyphDescent : 0;
      const int TextHeight = Run ? Run->GlyphHeight : 0;
      // Centres the box with its spaces on the middle of the text. Baseline 100, descent 4, text
      // height 16 and object height 20 without spaces give 100 + 4 - 8 - 10 = 86, so the object
      // spans 86 to 106 around 96.
      return Baseline + Descent - TextHeight / 2 - (ObjectHeight - TopSpace + BottomSpace) / 2;
    }
    default:
      return Baseline - ObjectHeight - BottomSpace;
  }
}

// DrawnY and LineTop start at 0 in the copy, as they come from the source's own layout and
// painting.
TFloatingObj::TFloatingObj(const TFloatingObj& source)
    : TIDObject(),
      TextPosition(source.TextPosition),
      ObjectHeight(source.ObjectHeight),
      ObjectWidth(source.ObjectWidth),
      Alignment(source.Alignment),
      FloatX(source.FloatX),
      LeftSpace(source.LeftSpace),
      RightSpace(source.RightSpace),
      TopSpace(source.TopSpace),
      BottomSpace(source.BottomSpace) {}
