#include "html/core/attributes.h"

#include "html/style/properties.h"
#include "platform/code_page.h"

TInlineStyleParser ParseInlineStyleHook = nullptr;

TAttributeList::TAttributeList() = default;

TAttributeList::~TAttributeList() = default;

void TAttributeList::Clear() {
  FCachedId.clear();
  TFreeList<TAttribute>::Clear();
}

bool TAttributeList::FindAttribute(uint8_t Symbol, TAttribute*& Attribute) const {
  for (TAttribute* A : *this) {
    if (A->Symbol == Symbol) {
      Attribute = A;
      return true;
    }
  }
  Attribute = nullptr;
  return false;
}

std::string TAttributeList::ClassValue() const {
  TAttribute* A = nullptr;
  if (!FindAttribute(ClassAttributeSymbol, A)) return std::string();
  return platform::LowerCase1251(A->Value);
}

std::string TAttributeList::IdValue() {
  if (!FCachedId.empty()) return FCachedId;
  TAttribute* A = nullptr;
  if (!FindAttribute(IdAttributeSymbol, A)) return std::string();
  FCachedId = platform::LowerCase1251(A->Value);
  return FCachedId;
}

TProperties* TAttributeList::ParseStyleAttribute() {
  TAttribute* A = nullptr;
  if (!FindAttribute(StyleAttributeSymbol, A)) return nullptr;
  FParsedStyle = std::make_unique<TProperties>();
  if (ParseInlineStyleHook) ParseInlineStyleHook(A->Value, *FParsedStyle);
  return FParsedStyle.get();
}
