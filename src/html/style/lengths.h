// CSS lengths and font sizes turned into pixels and points, and the box
// arrays of margins, paddings, borders, sizes and offsets that layout copies.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "html/style/property_value.h"

// Markers held by integer length slots and fields.
constexpr int32_t UnsetLength = -12345678;
constexpr int32_t AutoLength = -12348765;
// The default vertical margin of paragraph-like elements; resolves to 14
// pixels with a flag that marks the default spacing.
constexpr int32_t ParagraphAutoLength = -12348766;

// The screen's logical resolution; fixed so that pages lay out alike everywhere.
constexpr int PixelsPerInch = 96;

// Pixel results are kept within this range, well inside 32 bits and clear of
// the markers above, so that "1e30" or a deep chain of percentages cannot
// overflow the layout's integer arithmetic.
constexpr int32_t MaxLengthPixels = 1000000;
// Font sizes in points are kept within 0..MaxFontPoints.
constexpr double MaxFontPoints = 1000.0;

// The font size in points that the font-size keywords count from when a
// document has set none (each style sheet keeps its own, from the viewer).
constexpr double DefaultBasePointSize = 10.0;

// A number read from the front of a text and the unit that follows it.
struct TNumberAndUnit {
  double Number = 0.0;
  std::string Unit;
  bool WholeTextIsNumber = false;
};
TNumberAndUnit SplitNumberAndUnit(std::string_view Text);

// Nearest integer with halves to the even neighbour, clamped to
// -MaxLengthPixels..MaxLengthPixels (a NaN gives 0).
int32_t RoundPixels(double Value);

int32_t LengthToPixels(std::string_view Text, bool Relative, int32_t Base, int32_t Em, int32_t Ex,
                       int32_t Default);
// BasePoints is the base of the size keywords: the style sheet's BasePointSize.
double FontSizeToPoints(std::string_view Text, double ParentPoints, double BasePoints);

// Arrays over the box slots 8..29, indexed by slot number.
constexpr int BoxFirstSlot = 8;
constexpr int BoxLastSlot = 29;

template <typename T>
class TBoxSlots {
 public:
  T& operator[](int Slot) {
    assert(Slot >= BoxFirstSlot && Slot <= BoxLastSlot);
    return Items[Slot - BoxFirstSlot];
  }
  const T& operator[](int Slot) const {
    assert(Slot >= BoxFirstSlot && Slot <= BoxLastSlot);
    return Items[Slot - BoxFirstSlot];
  }
  bool operator==(const TBoxSlots&) const = default;

 private:
  std::array<T, BoxLastSlot - BoxFirstSlot + 1> Items{};
};

// Tagged values copied from an entry's box slots (border styles as 0 or 1).
using TBoxValueArray = TBoxSlots<TPropertyValue>;
// Resolved box: colours in 8 and 9, pixels or markers elsewhere.
using TBoxArray = TBoxSlots<int32_t>;

// Background placement kinds.
enum : uint8_t {
  bpTop = 0,
  bpCenter = 1,
  bpBottom = 2,
  bpLeft = 3,
  bpRight = 4,
  bpPercent = 5,
  bpLength = 6,
};

struct TBackgroundAxis {
  uint8_t Kind = bpLength;
  int32_t Value = 0;
  bool Repeat = true;
  bool operator==(const TBackgroundAxis&) const = default;
};
// Horizontal axis first, vertical second.
using TBackgroundPlacement = std::array<TBackgroundAxis, 2>;

void ResolveBoxArray(const TBoxValueArray& Values, int32_t BaseWidth, int32_t BaseHeight,
                     int32_t Em, int32_t Ex, int& AutoCount, TBoxArray& Box);
void ResolvePaddingArray(const TBoxValueArray& Values, int32_t Em, int32_t Ex, TBoxArray& Box);
void ResolveInlineBoxArray(const TBoxValueArray& Values, int32_t BaseWidth, int32_t Em, int32_t Ex,
                           TBoxArray& Box);
void ResolveVerticalMargins(const TBoxValueArray& Values, int32_t Base, int32_t Em, int32_t Ex,
                            TBoxArray& Box, bool& TopIsDefault, bool& BottomIsDefault);
