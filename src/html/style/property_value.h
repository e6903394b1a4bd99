// The tagged value held by one style slot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// A style slot is empty or holds a 32-bit integer, a 64-bit real or a text.
// The kind is part of the value: the integer 0 and the text "0" differ, and
// every test of a slot checks the kind first.
//
// Every element's style copies its parent's slots, so a value is a plain
// record: what the kind does not use stays zero or empty, and copying a value
// costs little more than copying its bytes.
class TPropertyValue {
 public:
  TPropertyValue() = default;
  TPropertyValue(const TPropertyValue&) = default;
  TPropertyValue(TPropertyValue&&) noexcept = default;
  TPropertyValue& operator=(TPropertyValue&&) noexcept = default;
  // Inheriting copies most slots of every element: a value without text copies no
  // text, as only a text kind has one.
  TPropertyValue& operator=(const TPropertyValue& Other) {
    FKind = Other.FKind;
    FInteger = Other.FInteger;
    FReal = Other.FReal;
    if (Other.FKind == kText || !FText.empty()) FText = Other.FText;
    return *this;
  }

  static TPropertyValue Integer(int32_t Value) {
    TPropertyValue V;
    V.FKind = kInteger;
    V.FInteger = Value;
    return V;
  }
  static TPropertyValue Real(double Value) {
    TPropertyValue V;
    V.FKind = kReal;
    V.FReal = Value;
    return V;
  }
  static TPropertyValue Text(std::string Value) {
    TPropertyValue V;
    V.FKind = kText;
    V.FText = std::move(Value);
    return V;
  }

  bool IsEmpty() const { return FKind == kEmpty; }
  bool IsInteger() const { return FKind == kInteger; }
  bool IsReal() const { return FKind == kReal; }
  bool IsText() const { return FKind == kText; }

  // Kind-checked comparisons: false when the slot holds another kind.
  bool IsInteger(int32_t Expected) const { return IsInteger() && FInteger == Expected; }
  bool IsText(std::string_view Keyword) const { return IsText() && FText == Keyword; }

  // The value of the kind asked for; 0, 0.0 or the empty text for any other kind.
  int32_t AsInteger() const { return FInteger; }
  double AsReal() const { return FReal; }
  const std::string& AsText() const { return FText; }

  void Clear() { *this = TPropertyValue(); }
  // Clear() and Integer(Value) in place, without a value to move from.
  void SetEmpty() {
    FKind = kEmpty;
    FInteger = 0;
    FReal = 0.0;
    FText.clear();
  }
  void SetInteger(int32_t Value) {
    FKind = kInteger;
    FInteger = Value;
    FReal = 0.0;
    FText.clear();
  }

  bool operator==(const TPropertyValue& Other) const {
    if (FKind != Other.FKind) return false;
    switch (FKind) {
      case kInteger:
        return FInteger == Other.FInteger;
      case kReal:
        return FReal == Other.FReal;
      case kText:
        return FText == Other.FText;
      default:
        return true;
    }
  }

 private:
  enum TKind : uint8_t { kEmpty, kInteger, kReal, kText };
  TKind FKind = kEmpty;
  int32_t FInteger = 0;
  double FReal = 0.0;
  std::string FText;
};
