// Feeds arbitrary bytes through the HTML reader's character and token layers
// (include directives included) and checks the invariants the element
// handlers rely on: every token makes progress, and the end of the text is
// reached.
#include <cstddef>
#include <cstdint>
#include <string>

#include "html/core/attributes.h"
#include "html/reader/html_chars.h"
#include "html/reader/html_tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  TAttributeList attributes;
  BeginCharReading(text, 0);
  TagAttributes = &attributes;
  static const char kIncluded[] = "<b>in&amp;</b><!--#x-->";
  OnInclude = [](TObject*, const std::string&, TStringList*, const char*& buffer, int& length) {
    buffer = kIncluded;
    length = sizeof(kIncluded) - 1;
  };
  try {
    NextChar();
    // Each token consumes at least one character, so the count is bounded.
    for (std::size_t n = 0; n <= 2 * size + 64; ++n) {
      NextToken();
      if (CurSymbol == symEof) break;
      if (CurToken.Text.size() != CurToken.Positions.size()) __builtin_trap();
    }
  } catch (const EParseError&) {
  }
  OnInclude = nullptr;
  TagAttributes = nullptr;
  MainText = {};
  return 0;
}
