#pragma once

#include <cstdint>
#include <string>

#include "html/core/free_list.h"
#include "html/core/html_symbols.h"

// One attribute of the tag being read.
class TAttribute {
 public:
  THtmlSymbol Symbol;
  int32_t IntValue;   // the value read as a number, where the reader sets it
  std::string Value;  // the value as written

  TAttribute(THtmlSymbol ASymbol, int32_t AIntValue, const std::string& AValue)
      : Symbol(ASymbol), IntValue(AIntValue), Value(AValue) {}
};

// The attributes of the current tag, in the order they stand in it.
class TAttributeList : public TFreeList<TAttribute> {
 public:
  TAttributeList();
  ~TAttributeList() override;

  // Empties the cached id and frees the attributes.
  void Clear();
  // The first attribute with that symbol, or false.
  bool FindAttribute(THtmlSymbol Symbol, TAttribute*& Attribute) const;
  // The CLASS value in lower case; empty without one.
  std::string ClassValue() const;
  // The ID value in lower case, cached once found non-empty.
  std::string IdValue();

 private:
  std::string FCachedId;
};
