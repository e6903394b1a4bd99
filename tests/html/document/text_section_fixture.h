#pragma once
// A document, a style and helpers for building text sections in tests.

#include <memory>
#include <string>
#include <vector>

#include "html/core/attributes.h"
#include "html/core/html_symbols.h"
#include "html/core/token_obj.h"
#include "html/core/url_target.h"
#include "html/document/indent_manager.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/style/fonts.h"
#include "html/style/properties.h"
#include "platform/canvas.h"

struct TextSectionFixture {
  TSectionList Doc;
  TProperties Style;
  TLinkSerialCounter Serials;

  TextSectionFixture() {
    Style.Slots[piFontFamily] = TPropertyValue::Text("Arial");
    Style.Slots[piFontSize] = TPropertyValue::Real(12);
    Style.Slots[piColor] = TPropertyValue::Integer(0);
  }

  std::unique_ptr<TSection> NewSection(TAttributeList* attributes = nullptr,
                                       TUrlTarget* link = nullptr) {
    return std::make_unique<TSection>(&Doc, attributes, &Style, link, nullptr);
  }

  // Appends text whose characters stand at source positions from sourcePos on.
  static void Append(TSection& s, const std::string& text, int sourcePos, bool noWrap = false) {
    TokenObj token;
    for (size_t i = 0; i < text.size(); ++i) token.PushChar(text[i], sourcePos + int(i));
    s.NoWrapMode = noWrap;
    s.AppendTextRun(token);
    s.NoWrapMode = false;
  }

  // An attribute list with (symbol, text) pairs; numbers are read from the text.
  static std::unique_ptr<TAttributeList> Attributes(
      const std::vector<std::pair<THtmlSymbol, std::string>>& items) {
    auto list = std::make_unique<TAttributeList>();
    for (const auto& [symbol, text] : items)
      list->Add(new TAttribute(symbol, std::atoi(text.c_str()), text));
    return list;
  }
};
