/*
 * Turns the current tag's STYLE text into properties through a replaceable parser, by default the
 * inline one of the CSS parser.
 */
#include "html/reader/tag_attributes.h"

#include "html/style/css_parser.h"

TTagAttributes::TTagAttributes(TInlineStyleParser Parser)
    : FParser(Parser ? Parser : &ParseInlineStyle) {}

TProperties* TTagAttributes::ParseStyleAttribute() {
  TAttribute* A = nullptr;
  if (!FindAttribute(symStyle, A)) return nullptr;
  FParsedStyle = std::make_unique<TProperties>();
  FParser(A->Value, *FParsedStyle);
  return FParsedStyle.get();
}
