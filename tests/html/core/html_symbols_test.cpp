// The one numbering of tags, attributes and token kinds, and its name tables.
#include "html/core/html_symbols.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlSymbols, NumberingCoversEverySymbolOnce) {
  // Start, end and attribute symbols plus the token kinds use every number
  // except 68; only the five shared numbers serve a tag and an attribute.
  int uses[HtmlSymbolCount] = {};
  for (int i = 0; i < TagNameCount; ++i) ++uses[TagStartSymbols[i]];
  for (int i = 0; i < TagWithEndCount; ++i) ++uses[TagEndSymbols[i]];
  for (int i = 0; i < AttributeNameCount; ++i)
    if (i != 29) ++uses[AttributeSymbols[i]];  // the second VALUE
  for (THtmlSymbol s :
       {symOtherAttribute, symOtherChar, symUnknownTag, symEof, symOrphanItem, symEndOfLine})
    ++uses[s];
  for (int n = 0; n < HtmlSymbolCount; ++n) {
    int expected = 1;
    if (n == 68) expected = 0;
    if (n == 70 || n == 72 || n == 114 || n == 168 || n == 183) expected = 2;
    if (n == 70) expected = 1;  // TEXT is an attribute and the text token, no tag
    EXPECT_EQ(uses[n], expected) << "symbol " << n;
  }
  EXPECT_EQ(SymbolToTagName(symBlockQuote), "blockquote");
  EXPECT_EQ(EndSymbolToTagName(symEndTD), "td");
  EXPECT_EQ(SymbolToTagName(symHref), "");
  EXPECT_EQ(EndSymbolOf(symB), symEndB);
  EXPECT_EQ(EndSymbolOf(symLI), 0);
}

}  // namespace
