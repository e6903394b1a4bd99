// The computed style record: one element's style, one rule of a style sheet
// or the declarations of one STYLE attribute.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "html/core/layout_kinds.h"
#include "html/style/colors.h"
#include "html/style/lengths.h"
#include "html/style/property_value.h"

class TMyFont;

// Slot numbers. Slots 0..41 are the CSS properties of CssPropertyNames in
// that order; 42..50 hold the looks of links and have no CSS name.
enum TPropertyIndex : int {
  piFontFamily = 0,
  piFontSize,
  piFontStyle,
  piFontWeight,
  piTextAlign,
  piTextDecoration,
  piBorderStyle,
  piColor,
  piBackgroundColor,
  piBorderColor,
  piMarginTop,  // 10
  piMarginRight,
  piMarginBottom,
  piMarginLeft,
  piPaddingTop,
  piPaddingRight,
  piPaddingBottom,
  piPaddingLeft,
  piBorderTopWidth,
  piBorderRightWidth,
  piBorderBottomWidth,  // 20
  piBorderLeftWidth,
  piBorderTopStyle,
  piBorderRightStyle,
  piBorderBottomStyle,
  piBorderLeftStyle,
  piWidth,
  piHeight,
  piTop,
  piLeft,
  piVisibility,  // 30
  piLineHeight,
  piBackgroundImage,
  piBackgroundPosition,
  piBackgroundRepeat,
  piVerticalAlign,
  piPosition,
  piZIndex,
  piListStyleType,
  piListStyleImage,
  piFloat,  // 40
  piClear,
  piLinkColor,
  piLinkBackgroundColor,
  piLinkTextDecoration,
  piHoverColor,
  piHoverBackgroundColor,
  piHoverTextDecoration,
  piVisitedColor,
  piVisitedBackgroundColor,
  piVisitedTextDecoration,  // 50
};

constexpr int PropertyCount = 51;
constexpr int CssPropertyCount = 42;

extern const std::array<std::string_view, CssPropertyCount> CssPropertyNames;
extern const std::array<std::string_view, 10> ListBulletNames;

// Exact, case-sensitive look-up of a CSS property name.
bool FindCssPropertyIndex(std::string_view Name, int& Index);

// The text after the first "url(" up to the next ")", unquoted when longer
// than two characters; empty when Value is no text or has no "url(".
std::string UrlArgument(const TPropertyValue& Value);

class TProperties {
 public:
  TProperties();

  std::string KeyName;
  std::string ElementClass;
  std::string ElementId;
  std::string PseudoClass;
  TColor InheritedBackground = clNone;
  uint8_t FontCharset = 0;
  int32_t EmPixels = 0;
  int32_t ExPixels = 0;
  std::array<TPropertyValue, PropertyCount> Slots;
  std::array<bool, PropertyCount> SlotAssigned{};

 private:
  void SetInitialSlots();
  // The inherited slots from Parent; with ResetOthers the rest go back to their start.
  void InheritSlots(const TProperties& Parent, bool ResetOthers);

 public:

  // Record operations.
  // Back to the state of a new entry, keeping the room its texts took.
  void Reset();
  void CopyFrom(const TProperties& Source);
  void CopyAsDefault(const TProperties& Source);
  void InheritFrom(const TProperties& Parent);
  // Reset() and InheritFrom(Parent) in one pass over the slots.
  void ResetInheriting(const TProperties& Parent);
  void MergeUnset(const TProperties& Source);
  void AssignOnce(const TPropertyValue& Value, int Index);
  // The sink of inline declarations; rules go through TStyleList::SetRuleProperty.
  void SetPropertyByIndex(int Index, std::string_view Value);
  void SetPropertyByName(std::string_view Name, std::string_view Value);
  // Stores a value other than a colour, as inline declarations and rules both do:
  // border-style reaches every side, a side's style also sets border-style.
  void StoreNonColorValue(int Index, std::string_view Value);

  // Getters of an element entry.
  bool BackgroundImageUrl(std::string& Url) const;
  void BackgroundPlacement(int32_t Em, int32_t Ex, TBackgroundPlacement& Placement) const;
  bool VerticalAlignment(ObjectAlignment& Align) const;
  // ALeft, ARight or ANone.
  bool FloatSide(ObjectAlignment& Side) const;
  bool ClearSide(TClearKind& Kind) const;
  uint8_t ListBulletKind() const;
  std::string ListBulletImage() const;
  TBoxPosition BoxPosition() const;
  TBoxVisibility BoxVisibility() const;
  int32_t ZIndexValue() const;
  int32_t LineHeightFor(int32_t NormalHeight) const;
  TColor OwnBackgroundColor() const;
  TColor OwnTextColor() const;
  bool BorderStyleIsSet() const;
  void TakeBackgroundColor();

  // Box values for layout.
  void BoxVariantArray(TBoxValueArray& Values) const;

  // Fonts built from this entry; the caller owns them.
  std::unique_ptr<TMyFont> BuildFont() const;
  std::unique_ptr<TMyFont> BuildLinkFont() const;
  std::unique_ptr<TMyFont> BuildHoverFont(const TMyFont& Base) const;
  std::unique_ptr<TMyFont> BuildVisitedFont(const TMyFont& Base) const;
};
