#pragma once
// The attributes of the tag the reader stands on, with the style its STYLE
// attribute gives.

#include <memory>
#include <string>

#include "html/core/attributes.h"
#include "html/style/properties.h"

class TTagAttributes : public TAttributeList {
 public:
  // Parses the declarations of a STYLE attribute into Props.
  using TInlineStyleParser = void (*)(const std::string& Text, TProperties& Props);

  explicit TTagAttributes(TInlineStyleParser Parser = nullptr);

  // A new style from the STYLE attribute, kept until the next one (Clear keeps
  // it too); null without a STYLE attribute, the previous one staying.
  TProperties* ParseStyleAttribute();
  TProperties* ParsedStyle() const { return FParsedStyle.get(); }

 private:
  TInlineStyleParser FParser;
  std::unique_ptr<TProperties> FParsedStyle;
};
