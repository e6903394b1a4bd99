#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "html/core/free_list.h"

class TProperties;

// Numbers of the attributes this list looks for, in the numbering that tags
// and attributes share.
inline constexpr uint8_t ClassAttributeSymbol = 181;
inline constexpr uint8_t IdAttributeSymbol = 182;
inline constexpr uint8_t StyleAttributeSymbol = 183;

// One attribute of the tag being read.
class TAttribute {
 public:
  uint8_t Symbol;
  int32_t IntValue;   // the value read as a number, where the reader sets it
  std::string Value;  // the value as written

  TAttribute(uint8_t ASymbol, int32_t AIntValue, const std::string& AValue)
      : Symbol(ASymbol), IntValue(AIntValue), Value(AValue) {}
};

// Parses the declarations of a STYLE attribute into Props. The style-sheet
// parser belongs to a later stage, so the HTML reader installs it here when a
// parse starts. Unset, a STYLE attribute gives an empty style.
using TInlineStyleParser = void (*)(const std::string& Text, TProperties& Props);
extern TInlineStyleParser ParseInlineStyleHook;

// The attributes of the current tag, in the order they stand in it.
class TAttributeList : public TFreeList<TAttribute> {
 public:
  TAttributeList();
  ~TAttributeList() override;

  // Empties the cached id and frees the attributes; the parsed style stays.
  void Clear();
  // The first attribute with that symbol, or false.
  bool FindAttribute(uint8_t Symbol, TAttribute*& Attribute) const;
  // The CLASS value in lower case; empty without one.
  std::string ClassValue() const;
  // The ID value in lower case, cached once found non-empty.
  std::string IdValue();
  // A new style from the STYLE attribute, owned by the list and kept until
  // the next parse; null without a STYLE attribute (the previous one stays).
  TProperties* ParseStyleAttribute();
  TProperties* ParsedStyle() const { return FParsedStyle.get(); }

 private:
  std::unique_ptr<TProperties> FParsedStyle;
  std::string FCachedId;
};
