/*
 * Finds attributes of the current tag by symbol, walking the list in order, and keeps the
 * lower-cased ID between calls until the list is cleared.
 */
#include "html/core/attributes.h"

#include "platform/code_page.h"

TAttributeList::TAttributeList() = default;

TAttributeList::~TAttributeList() = default;

void TAttributeList::Clear() {
  // The cached id must go with the attributes, or the next tag would answer with this one's.
  FCachedId.clear();
  TFreeList<TAttribute>::Clear();
}

bool TAttributeList::FindAttribute(THtmlSymbol Symbol, TAttribute*& Attribute) const {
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
  if (!FindAttribute(symClass, A)) return std::string();
  return platform::LowerCase1251(A->Value);
}

std::string TAttributeList::IdValue() {
  if (!FCachedId.empty()) return FCachedId;
  TAttribute* A = nullptr;
  if (!FindAttribute(symID, A)) return std::string();
  FCachedId = platform::LowerCase1251(A->Value);
  return FCachedId;
}
