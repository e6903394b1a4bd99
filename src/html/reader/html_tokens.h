#pragma once
// The reader's token layer: tags with their attributes, character references,
// text runs and single characters.

#include <cstdint>
#include <string>

#include "html/reader/tag_attributes.h"
#include "html/core/token_obj.h"
#include "html/reader/html_chars.h"
#include "html/core/html_symbols.h"

// Attribute numbers read from pages are held within this range, so that the
// arithmetic done on them later cannot overflow.
constexpr int MaxAttributeNumber = 1000000;

// One attribute as ReadAttribute finds it.
struct TAttributeValue {
  THtmlSymbol Sym = symOtherAttribute;
  std::string Name;  // upper case
  int Value = 0;
  std::string Text;
};

extern THtmlSymbol CurSymbol;
extern TokenObj CurToken;
extern TTagAttributes* TagAttributes;
extern int TagPos;
extern int HeadingLevel;

// Receives the value of every ID attribute with its source position; the
// document building layer points it at the document's id list.
extern std::function<void(const std::string& Name, int Pos)> RegisterIdPosition;

void NextToken();
// Forgets an error held back for the next token (a new text starts).
void ClearDeferredParseError();
void ReadTag();
bool ReadAttribute(TAttributeValue& attr);
void ReadAttributeName(std::string& name);
void ReadQuotedValue(TAttributeValue& attr);
void ReadNumberValue(TAttributeValue& attr);
void ReadUnquotedValue(TAttributeValue& attr);
void ReadEntity();
bool ReadText();

// An attribute text as a whole number: blanks trimmed, a final "%" dropped,
// fractions rounded to nearest (halves to even), held within
// +-MaxAttributeNumber; 0 when it is not a number.
int AttributeNumber(const std::string& text);
