// The tagged value held by one style slot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

// A style slot is empty or holds a 32-bit integer, a 64-bit real or a text.
// The kind is part of the value: the integer 0 and the text "0" differ, and
// every test of a slot checks the kind first.
class TPropertyValue {
 public:
  TPropertyValue() = default;

  static TPropertyValue Integer(int32_t Value) { return TPropertyValue(Holder(Value)); }
  static TPropertyValue Real(double Value) { return TPropertyValue(Holder(Value)); }
  static TPropertyValue Text(std::string Value) { return TPropertyValue(Holder(std::move(Value))); }

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(Value); }
  bool IsInteger() const { return std::holds_alternative<int32_t>(Value); }
  bool IsReal() const { return std::holds_alternative<double>(Value); }
  bool IsText() const { return std::holds_alternative<std::string>(Value); }

  // Kind-checked comparisons: false when the slot holds another kind.
  bool IsInteger(int32_t Expected) const { return IsInteger() && AsInteger() == Expected; }
  bool IsText(std::string_view Keyword) const { return IsText() && AsText() == Keyword; }

  // The value of the kind asked for; 0, 0.0 or the empty text for any other kind.
  int32_t AsInteger() const {
    const int32_t* Held = std::get_if<int32_t>(&Value);
    return Held ? *Held : 0;
  }
  double AsReal() const {
    const double* Held = std::get_if<double>(&Value);
    return Held ? *Held : 0.0;
  }
  const std::string& AsText() const {
    static const std::string Empty;
    const std::string* Held = std::get_if<std::string>(&Value);
    return Held ? *Held : Empty;
  }

  void Clear() { Value = std::monostate(); }

  bool operator==(const TPropertyValue& Other) const = default;

 private:
  using Holder = std::variant<std::monostate, int32_t, double, std::string>;
  explicit TPropertyValue(Holder AValue) : Value(std::move(AValue)) {}
  Holder Value;
};
