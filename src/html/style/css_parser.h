// The style-sheet parser: STYLE elements, linked sheets and STYLE attributes.
//
// It reads a small subset of CSS (simple and descendant selectors,
// declaration blocks, comments and eleven shorthands expanded to the longhand
// properties the style record stores) and skips everything else. It never
// fails: text it does not understand is passed over. Names and values are
// handed on in lower case.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TProperties;
class TStyleList;

// End of the text for a character source, wherever it stands.
constexpr unsigned char StyleEndChar = 26;

// Where a sheet's characters come from: the HTML reader's characters for a
// STYLE element, a file's bytes for a linked sheet.
class TStyleCharSource {
 public:
  virtual ~TStyleCharSource() = default;
  // The next character; StyleEndChar at the end, again and again.
  virtual unsigned char NextChar() = 0;
  // The character NextChar would return, left unread. The parser looks one
  // character past a "<" to tell the "<!--" around a sheet from the end tag.
  virtual unsigned char PeekChar() = 0;
};

// Text held in memory. Line ends (CR, LF, CR LF, LF CR) come out as one CR
// and tabs as blanks, as the HTML reader hands over a STYLE element, so that
// a sheet reads the same from a file as from a page.
class TStyleTextSource : public TStyleCharSource {
 public:
  explicit TStyleTextSource(std::string_view Text) : FText(Text) {}
  unsigned char NextChar() override;
  unsigned char PeekChar() override;

 private:
  std::string_view FText;
  size_t FPos = 0;
};

// The URL functions a sheet whose base is a URL needs. They belong to the
// reader, a later stage, which hands them in.
class TStyleUrlFunctions {
 public:
  virtual ~TStyleUrlFunctions() = default;
  virtual bool IsAbsoluteUrl(const std::string& Reference) const = 0;
  virtual std::string JoinUrl(const std::string& Base, const std::string& Reference) const = 0;
};

// One parse of a sheet or of a STYLE attribute at a time; the state of the
// parse lives in the object.
class TCssParser {
 public:
  explicit TCssParser(const TStyleUrlFunctions* Urls = nullptr) : FUrls(Urls) {}

  // Reads a sheet into Styles. CurrentChar is the caller's last character
  // read and is the first one the parser sees; on return it holds the
  // character the sheet ended at ("<" or StyleEndChar), upper-cased. url()
  // values are made absolute against BasePath when it is not empty: a
  // folder, or a URL when it holds "://" (joined through the URL functions;
  // without them such references stay as written).
  void ParseStyleBlock(TStyleList& Styles, unsigned char& CurrentChar, TStyleCharSource& Source,
                       const std::string& BasePath);
  // Reads the declarations of a STYLE attribute into Target.
  void ParseInlineStyle(const std::string& Text, TProperties& Target);

 private:
  using TSink = void (TCssParser::*)(std::string_view Name, const std::string& Value);

  // Character layer.
  unsigned char RawStyleChar();
  void NextStyleChar();
  void SkipStyleBlanks();
  bool CurIs(unsigned char C) const { return FCurChar == C; }
  bool AtSheetEnd() const { return FCurChar == StyleEndChar || FCurChar == '<'; }

  // Sheet structure.
  void SkipAtRule();
  void ParseSelectorList();
  void ParseDeclarationBlock();
  // One declaration from its name on; InlineMode reads the value of a STYLE
  // attribute, which runs to ";" or the end only.
  void ParseDeclaration(bool InlineMode);
  std::string MakeSelectorKey(const std::string& Text);
  std::string MakeUrlAbsolute(const std::string& Value) const;
  std::string UrlValue(const std::string& Value) const;

  // Shorthands, by their index in ShorthandPropertyNames.
  void ExpandShorthand(int Index, const std::string& Value);
  void ExpandBoxSides(int Index, const std::string& Value);
  void ExpandBorderShorthand(int Index, const std::string& Value);
  void ExpandFontShorthand(const std::string& Value);
  void ExpandBackgroundShorthand(const std::string& Value);
  void ExpandListStyleShorthand(const std::string& Value);
  void DispatchPropertyName(int Slot, const std::string& Value);

  // The two sinks every property goes through.
  void StoreRuleProperty(std::string_view Name, const std::string& Value);
  void StoreInlineProperty(std::string_view Name, const std::string& Value);
  void Store(std::string_view Name, const std::string& Value) { (this->*FSink)(Name, Value); }

  const TStyleUrlFunctions* FUrls;
  TStyleCharSource* FSource = nullptr;
  std::optional<unsigned char> FPushBack;
  unsigned char FCurChar = ' ';
  std::string FBasePath;
  TStyleList* FStyles = nullptr;
  TProperties* FTarget = nullptr;
  std::vector<std::string> FSelectorKeys;
  TSink FSink = &TCssParser::StoreRuleProperty;
};

// One parse each, through a parser of its own.
void ParseStyleBlock(TStyleList& Styles, unsigned char& CurrentChar, TStyleCharSource& Source,
                     const std::string& BasePath, const TStyleUrlFunctions* Urls = nullptr);
void ParseInlineStyle(const std::string& Text, TProperties& Target);

// The value helpers, open for tests.
namespace css {

constexpr std::array<std::string_view, 11> ShorthandPropertyNames = {
    "margin",        "padding",     "border-width", "border",     "border-top", "border-right",
    "border-bottom", "border-left", "font",         "background", "list-style",
};

constexpr std::array<std::string_view, 16> FontShorthandWords = {
    "italic",  "oblique",  "normal",  "bolder", "lighter", "bold",  "small-caps", "larger",
    "smaller", "xx-small", "x-small", "small",  "medium",  "large", "x-large",    "xx-large",
};

constexpr std::array<std::string_view, 9> BorderStyleKeywords = {
    "none", "solid", "dashed", "dotted", "double", "groove", "inset", "outset", "ridge",
};

// Blanks folded, then at most Limit + 1 words; quoted text stays in one word
// and a "/" after a word's first character starts a word of its own.
std::vector<std::string> SplitValueWords(std::string_view Value, int Limit);
// Cuts up to Limit + 1 "url(...)" and "rgb(...)" groups out of Value.
std::vector<std::string> ExtractFunctionArgs(std::string& Value, int Limit);
// One pair of matching surrounding quotes removed.
std::string StripQuotes(const std::string& Value);
// Position in the tables above, or -1.
int FindShorthandIndex(std::string_view Name);
int FindFontKeyword(std::string_view Word);
bool IsBorderStyleKeyword(std::string_view Word);

}  // namespace css
