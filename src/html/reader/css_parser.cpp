#include "html/reader/css_parser.h"

// Rules are not read yet: the sheet is passed over up to where it ends, so
// that its text never shows on the page. The comment markers that pages put
// around a sheet are skipped first, as the full reader does.
void ParseStyleBlock(TStyleList* Styles, unsigned char& CurrentChar,
                     const std::function<unsigned char()>& Source, const std::string& BasePath) {
  unsigned char c = CurrentChar;
  while (c == ' ' || c == 13 || c == '!' || c == '-' || c == '<' || c == '>') c = Source();
  while (c != '<' && c != 26) c = Source();
  CurrentChar = c;
}

// Declarations are not read yet: a STYLE attribute gives an empty style.
void ParseInlineStyle(const std::string& Text, TProperties& Props) {}
