/*
 * Reads CSS text one character at a time and passes each property to a sink: a sheet's
 * declarations are filed in a TStyleList under the selector keys of their rule, those of a STYLE
 * attribute go straight into one TProperties. ParseDeclaration serves both and splits shorthands
 * into single properties before they reach the sink. The two entry methods set the source, sink
 * and target members, so the other parsing methods work only while one of them runs. NextStyleChar
 * keeps the current character in FCurChar and drops comments on the way.
 */
#include "html/style/css_parser.h"

#include "html/core/path_helpers.h"
#include "html/style/colors.h"
#include "html/style/properties.h"
#include "html/style/style_list.h"
#include "platform/code_page.h"

namespace {

// Reset sheets list some seventy selectors in one rule; a thousand-fold
// list would cost its declarations a thousand times over.
constexpr size_t MaxSelectorsPerRule = 256;

bool IsLetter(unsigned char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}
bool IsDigit(unsigned char C) {
  return C >= '0' && C <= '9';
}
bool IsNameChar(unsigned char C) {
  return C == '-' || IsDigit(C) || IsLetter(C);
}
// The blank is included so that a descendant selector such as "div p" is read as one text, which
// MakeSelectorKey splits later.
bool IsSelectorChar(unsigned char C) {
  return C == ' ' || C == '#' || C == '-' || C == '.' || C == ':' || IsDigit(C) || IsLetter(C);
}

std::string LowerTrimmed(const std::string& Text) {
  return TrimBlanks(platform::LowerCase1251(Text));
}

// Runs of blanks become one blank, and ", " becomes ",", so that a list of
// families stays one word.
std::string FoldBlanks(std::string_view Value) {
  std::string Out;
  Out.reserve(Value.size());
  for (char C : Value) {
    if (C == ' ' && !Out.empty() && (Out.back() == ' ')) continue;
    Out.push_back(C);
  }
  // The second pass relies on the first: with runs already folded, at most one blank can follow a
  // comma. "a,  b" becomes "a, b" and then "a,b".
  std::string Result;
  Result.reserve(Out.size());
  for (size_t I = 0; I < Out.size(); ++I) {
    if (Out[I] == ' ' && I > 0 && Out[I - 1] == ',') continue;
    Result.push_back(Out[I]);
  }
  return Result;
}

// Where a word splits at "/" (font size / line height): the first "/" after
// the first character that stands outside quotes and brackets, so that
// url(pics/a.gif) and a quoted family stay whole; npos when none.
size_t SlashSplitAt(const std::string& Word) {
  char Quote = 0;
  int Depth = 0;
  for (size_t I = 0; I < Word.size(); ++I) {
    const char C = Word[I];
    if (Quote != 0) {
      if (C == Quote) Quote = 0;
    } else if (C == '"' || C == '\'') {
      Quote = C;
    } else if (C == '(') {
      ++Depth;
    } else if (C == ')') {
      // A stray ")" must not take the depth below zero, or a "/" after it would not count as
      // outside brackets.
      if (Depth > 0) --Depth;
    } else if (C == '/' && I > 0 && Depth == 0) {
      return I;
    }
  }
  return std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------- sources

unsigned char TStyleTextSource::NextChar() {
  // The end is reported again on every further call, so a loop may ask more than once.
  if (FPos >= FText.size()) return StyleEndChar;
  const unsigned char C = static_cast<unsigned char>(FText[FPos++]);
  if (C == 13 || C == 10) {
    // The second half of a CR LF or LF CR pair is passed over.
    const unsigned char Other = C == 13 ? 10 : 13;
    if (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) == Other) ++FPos;
    return 13;
  }
  return C == 9 ? ' ' : C;
}

unsigned char TStyleTextSource::PeekChar() {
  // The position is saved whole because NextChar may move it by two, over a line-end pair.
  const size_t Saved = FPos;
  const unsigned char C = NextChar();
  FPos = Saved;
  return C;
}

// ---------------------------------------------------------------- helpers

namespace css {

// Limit is the highest index, not a count: 3 allows four words, and text beyond them is dropped.
// No word returned is empty. "12px/14px arial" gives "12px", "/14px" and "arial"; the leading "/"
// is how ExpandFontShorthand knows the line height.
std::vector<std::string> SplitValueWords(std::string_view Value, int Limit) {
  const std::string Text = TrimBlanks(FoldBlanks(Value));
  const size_t MaxWords = static_cast<size_t>(Limit) + 1;
  std::vector<std::string> Words;
  auto Add = [&](std::string Word) {
    if (!Word.empty() && Words.size() < MaxWords) Words.push_back(std::move(Word));
  };
  size_t Pos = 0;
  while (Words.size() < MaxWords && Pos < Text.size()) {
    // The word runs to a blank, and over quoted text to its closing quote.
    size_t End = Pos;
    for (;;) {
      const size_t Blank = Text.find(' ', End);
      const size_t Quote = Text.find_first_of("\"'", End);
      if (Quote != std::string::npos && (Blank == std::string::npos || Quote < Blank)) {
        const size_t Close = Text.find(Text[Quote], Quote + 1);
        // A quote that is never closed takes the rest of the text into this word.
        if (Close == std::string::npos) {
          End = Text.size();
          break;
        }
        // The search goes on after the closing quote, so "times new",arial with its quotes stays
        // one word.
        End = Close + 1;
        continue;
      }
      End = Blank == std::string::npos ? Text.size() : Blank;
      break;
    }
    std::string Word = Text.substr(Pos, End - Pos);
    Pos = End + 1;
    const size_t Slash = SlashSplitAt(Word);
    if (Slash != std::string::npos) {
      Add(Word.substr(0, Slash));
      Add(Word.substr(Slash));
    } else {
      Add(std::move(Word));
    }
  }
  return Words;
}

// Takes the url( ) and rgb( ) groups out of Value, so that blanks inside them cannot split them
// when the rest is cut into words. All url( ) groups come before any rgb( ) group, whatever their
// order in the text; an unclosed group stays in Value. At most Limit + 1 groups are taken.
std::vector<std::string> ExtractFunctionArgs(std::string& Value, int Limit) {
  std::vector<std::string> Groups;
  while (Groups.size() < static_cast<size_t>(Limit) + 1) {
    size_t Start = Value.find("url(");
    if (Start == std::string::npos) Start = Value.find("rgb(");
    if (Start == std::string::npos) break;
    const size_t Close = Value.find(')', Start);
    if (Close == std::string::npos) break;
    Groups.push_back(Value.substr(Start, Close - Start + 1));
    Value.erase(Start, Close - Start + 1);
  }
  return Groups;
}

std::string StripQuotes(const std::string& Value) {
  // The length test keeps a lone quote character from being taken for both ends of a pair.
  if (Value.size() > 1 && (Value.front() == '"' || Value.front() == '\'') &&
      Value.back() == Value.front())
    return Value.substr(1, Value.size() - 2);
  return Value;
}

// The index is what ExpandShorthand branches on, so the order of the names table matters; -1 means
// a plain property.
int FindShorthandIndex(std::string_view Name) {
  for (size_t I = 0; I < ShorthandPropertyNames.size(); ++I)
    if (ShorthandPropertyNames[I] == Name) return static_cast<int>(I);
  return -1;
}

// ExpandFontShorthand tells the kind of word from ranges of this index, so the order of the table
// matters here too.
int FindFontKeyword(std::string_view Word) {
  for (size_t I = 0; I < FontShorthandWords.size(); ++I)
    if (FontShorthandWords[I] == Word) return static_cast<int>(I);
  return -1;
}

bool IsBorderStyleKeyword(std::string_view Word) {
  for (std::string_view K : BorderStyleKeywords)
    if (K == Word) return true;
  return false;
}

}  // namespace css

using namespace css;

// ---------------------------------------------------------------- characters

unsigned char TCssParser::RawStyleChar() {
  unsigned char C;
  // A pushed-back character comes before the source. Line ends turn into blanks here, so the
  // parsing above meets only one kind of blank.
  if (FPushBack) {
    C = *FPushBack;
    FPushBack.reset();
  } else {
    C = FSource->NextChar();
  }
  return C == 13 ? ' ' : C;
}

void TCssParser::NextStyleChar() {
  unsigned char C = RawStyleChar();
  while (C == '/') {
    const unsigned char After = RawStyleChar();
    // A "/" that opens no comment stays current, and the character read to find that out waits in
    // FPushBack.
    if (After != '*') {
      FPushBack = After;
      break;
    }
    // A comment ends at "*/"; unterminated, at "<" or the end of the text,
    // which then stands as the current character.
    C = RawStyleChar();
    for (;;) {
      if (C == '<' || C == StyleEndChar) {
        FCurChar = C;
        return;
      }
      if (C == '*') {
        while (C == '*') C = RawStyleChar();
        if (C == '/') {
          C = RawStyleChar();
          break;
        }
        // The character after the stars is tested again, since it may be "<" or the end of the
        // text.
        continue;
      }
      C = RawStyleChar();
    }
  }
  FCurChar = C;
}

void TCssParser::SkipStyleBlanks() {
  while (CurIs(' ')) NextStyleChar();
}

// ---------------------------------------------------------------- sheets

void TCssParser::ParseStyleBlock(TStyleList& Styles, unsigned char& CurrentChar,
                                 TStyleCharSource& Source, const std::string& BasePath) {
  FStyles = &Styles;
  FTarget = nullptr;
  FSink = &TCssParser::StoreRuleProperty;
  FSource = &Source;
  FBasePath = BasePath;
  // The caller's current character waits behind a made-up blank, which the loop below skips, so it
  // too passes through the comment check in NextStyleChar.
  FCurChar = ' ';
  FPushBack = CurrentChar;
  // The comment markers pages put around a sheet, and the ">" of the STYLE
  // tag. A "<" is passed over only when it opens "<!": any other is the end
  // tag of an empty sheet, and reading past it would swallow the page.
  for (;;) {
    const bool Skip = CurIs(' ') || CurIs('!') || CurIs('-') || CurIs('>') ||
                      (CurIs('<') && (FPushBack ? *FPushBack : FSource->PeekChar()) == '!');
    if (!Skip) break;
    NextStyleChar();
  }
  while (!AtSheetEnd()) {
    if (CurIs('@')) {
      SkipAtRule();
    } else {
      ParseSelectorList();
      ParseDeclarationBlock();
    }
    while (CurIs(' ') || CurIs('-') || CurIs('>')) NextStyleChar();
  }
  // The character the sheet stopped at goes back to the caller, a small letter as a capital.
  CurrentChar =
      (FCurChar >= 'a' && FCurChar <= 'z') ? static_cast<unsigned char>(FCurChar - 32) : FCurChar;
  // The source and the list belong to the caller, so no pointer to them is kept after the call.
  FSource = nullptr;
  FStyles = nullptr;
  FSelectorKeys.clear();
}

void TCssParser::SkipAtRule() {
  // Nested braces are not counted: the rule ends at the first "}".
  while (!CurIs(';') && !CurIs('{') && !AtSheetEnd()) NextStyleChar();
  if (CurIs(';')) {
    NextStyleChar();
  } else if (CurIs('{')) {
    while (!CurIs('}') && !AtSheetEnd()) NextStyleChar();
    if (CurIs('}')) NextStyleChar();
  }
}

void TCssParser::ParseSelectorList() {
  // The keys stay in place for the declaration block that follows, where StoreRuleProperty reads
  // them.
  FSelectorKeys.clear();
  do {
    if (CurIs(',')) NextStyleChar();
    SkipStyleBlanks();
    std::string Text;
    while (IsSelectorChar(FCurChar)) {
      Text.push_back(static_cast<char>(FCurChar));
      NextStyleChar();
    }
    // Every declaration of the rule is filed under every key, so a list
    // longer than any real sheet writes is cut short.
    if (FSelectorKeys.size() < MaxSelectorsPerRule)
      FSelectorKeys.push_back(MakeSelectorKey(LowerTrimmed(Text)));
  } while (CurIs(','));
  // Whatever the set above does not hold ("*", ">", "+", "[") ends the
  // selector; the rest up to the block is not read.
  while (!CurIs('{') && !AtSheetEnd()) NextStyleChar();
}

std::string TCssParser::MakeSelectorKey(const std::string& Text) {
  // A simple selector is its own key. "div p b" becomes "b 2", the text of NextRuleNumber, then "p
  // div " with its closing blank. Text must come in trimmed, and FStyles must be set.
  if (Text.find(' ') == std::string::npos) return Text;
  std::vector<std::string> Parts;
  size_t Pos = 0;
  while (Pos < Text.size()) {
    size_t Blank = Text.find(' ', Pos);
    if (Blank == std::string::npos) Blank = Text.size();
    if (Blank > Pos) Parts.push_back(Text.substr(Pos, Blank - Pos));
    Pos = Blank + 1;
  }
  // The subject, the number of ancestors and the rule number, then the
  // ancestors from the nearest outward: the form the cascade decodes.
  std::string Key =
      Parts.back() + " " + std::to_string(Parts.size() - 1) + FStyles->NextRuleNumber();
  for (size_t I = Parts.size() - 1; I-- > 0;) Key += Parts[I] + " ";
  return Key;
}

void TCssParser::ParseDeclarationBlock() {
  // The selector list stops at "{" or at the end of the sheet; in the second case there is no
  // block to read.
  if (!CurIs('{')) return;
  NextStyleChar();
  for (;;) {
    ParseDeclaration(false);
    SkipStyleBlanks();
    // ParseDeclaration may stop without reading anything, as at a stray "*". Skipping to the next
    // name character makes sure that each round moves forward.
    if (CurIs(';')) NextStyleChar();
    while (!IsNameChar(FCurChar) && !AtSheetEnd() && !CurIs('}')) NextStyleChar();
    if (AtSheetEnd() || CurIs('}')) break;
  }
  if (CurIs('}')) NextStyleChar();
}

void TCssParser::ParseDeclaration(bool InlineMode) {
  SkipStyleBlanks();
  std::string Name;
  while (IsNameChar(FCurChar)) {
    Name.push_back(static_cast<char>(FCurChar));
    NextStyleChar();
  }
  // Names are compared with lower-case tables, and a sheet may write them in any case.
  Name = LowerTrimmed(Name);
  SkipStyleBlanks();
  // A declaration without ":" is passed over.
  if (!CurIs(':')) return;
  NextStyleChar();
  std::string Raw;
  // "}" and "<" end a value only in a sheet; in a STYLE attribute they are ordinary text.
  while (!CurIs(';') && !CurIs(StyleEndChar) && (InlineMode || (!CurIs('}') && !CurIs('<')))) {
    Raw.push_back(static_cast<char>(FCurChar));
    NextStyleChar();
  }
  const std::string Trimmed = LowerTrimmed(Raw);
  const std::string Value = StripQuotes(Trimmed);
  const int Shorthand = FindShorthandIndex(Name);
  if (Shorthand >= 0) {
    // The font shorthand keeps its quotes: they hold a family of several words.
    ExpandShorthand(Shorthand, Shorthand == 8 ? Trimmed : Value);
    return;
  }
  // Only plain properties get the base path here; the shorthand expanders call UrlValue themselves
  // for the parts that hold an address.
  Store(Name, UrlValue(Value));
}

// ---------------------------------------------------------------- style attributes

void TCssParser::ParseInlineStyle(const std::string& Text, TProperties& Target) {
  FStyles = nullptr;
  FTarget = &Target;
  FSink = &TCssParser::StoreInlineProperty;
  // With no base path UrlValue returns its text unchanged, so addresses in a STYLE attribute stay
  // relative.
  FBasePath.clear();
  FPushBack.reset();
  const std::string Lowered = platform::LowerCase1251(Text);
  TStyleTextSource Source(Lowered);
  FSource = &Source;
  NextStyleChar();
  while (!CurIs(StyleEndChar)) {
    ParseDeclaration(true);
    SkipStyleBlanks();
    if (CurIs(';')) NextStyleChar();
    while (!IsNameChar(FCurChar) && !CurIs(StyleEndChar)) NextStyleChar();
  }
  // Source is a local object, so the pointer to it must not outlive this call.
  FSource = nullptr;
  FTarget = nullptr;
}

// ---------------------------------------------------------------- values

std::string TCssParser::UrlValue(const std::string& Value) const {
  if (FBasePath.empty() || Value.find("url(") == std::string::npos) return Value;
  return MakeUrlAbsolute(Value);
}

std::string TCssParser::MakeUrlAbsolute(const std::string& Value) const {
  std::string Url = UrlArgument(TPropertyValue::Text(Value));
  if (Url.empty()) return "url()";
  // A base holding "://" is joined by the URL functions; without them, or when the address is
  // already absolute, it is kept as it is.
  if (FBasePath.find("://") != std::string::npos) {
    if (FUrls != nullptr && !FUrls->IsAbsoluteUrl(Url)) Url = FUrls->JoinUrl(FBasePath, Url);
  } else {
    // A drive or network path is kept as written; the resolver refuses to
    // open it, so a sheet never reads from outside the book.
    const std::string Path = FileUrlToPath(Url);
    const bool Rooted = (Path.size() >= 2 && Path[1] == ':') || Path.starts_with("\\\\");
    // The base goes directly in front of the path, so it must already end in a separator.
    Url = Rooted ? Path : FBasePath + Path;
  }
  return "url(" + Url + ")";
}

void TCssParser::ExpandShorthand(int Index, const std::string& Value) {
  // The numbers are positions in ShorthandPropertyNames: 0 to 2 box sides, 3 to 7 borders, 8 font,
  // 9 background, the rest list style. ParseDeclaration also tests for 8, so a change to the table
  // touches both places.
  if (Index <= 2)
    ExpandBoxSides(Index, Value);
  else if (Index <= 7)
    ExpandBorderShorthand(Index, Value);
  else if (Index == 8)
    ExpandFontShorthand(Value);
  else if (Index == 9)
    ExpandBackgroundShorthand(Value);
  else
    ExpandListStyleShorthand(Value);
}

void TCssParser::ExpandBoxSides(int Index, const std::string& Value) {
  if (Value.empty()) return;
  const std::vector<std::string> W = SplitValueWords(Value, 3);
  if (W.empty()) return;
  // The four sides of each property must be neighbouring slots in the order top, right, bottom,
  // left, because the others are reached by adding 1 to 3.
  static constexpr int FirstSide[3] = {piMarginTop, piPaddingTop, piBorderTopWidth};
  const int Top = FirstSide[Index];
  const size_t N = W.size();
  // A missing side copies its opposite: "1px 2px 3px" gives top 1px, right 2px, bottom 3px and
  // left 2px.
  const std::string& Right = N >= 2 ? W[1] : W[0];
  DispatchPropertyName(Top, W[0]);
  DispatchPropertyName(Top + 1, Right);
  DispatchPropertyName(Top + 2, N >= 3 ? W[2] : W[0]);
  DispatchPropertyName(Top + 3, N >= 4 ? W[3] : Right);
}

void TCssParser::ExpandBorderShorthand(int Index, const std::string& Value) {
  std::string Rest = Value;
  TColor Color;
  for (const std::string& Group : ExtractFunctionArgs(Rest, 6))
    if (ParseColor(Group, true, Color)) Store("border-color", Group);
  const std::string Name(ShorthandPropertyNames[Index]);
  for (const std::string& Word : SplitValueWords(Rest, 6)) {
    // The hash is demanded because a width of "0" would otherwise read as a hex colour. Width
    // comes last as it takes whatever is neither a colour nor a style word.
    if (ParseColor(Word, true, Color)) {
      Store("border-color", Word);
    } else if (IsBorderStyleKeyword(Word)) {
      Store(Name + "-style", Word);
    } else if (Index == 3) {
      // The plain border shorthand sets its width side by side, over four neighbouring slots.
      for (int Side = piBorderTopWidth; Side <= piBorderLeftWidth; ++Side)
        DispatchPropertyName(Side, Word);
    } else {
      Store(Name + "-width", Word);
    }
  }
}

void TCssParser::ExpandFontShorthand(const std::string& Value) {
  for (const std::string& Word : SplitValueWords(Value, 6)) {
    // SplitValueWords gives no empty words, so the first character can be read without a test.
    if (Word[0] == '/') {
      Store("line-height", Word.substr(1));
      continue;
    }
    // Positions 0 and 1 are styles, 2 to 5 weights, 6 the variant, and from 7 on sizes. Other
    // words are sizes when they start with a digit and families when they do not.
    const int Keyword = FindFontKeyword(Word);
    if (Keyword >= 0 && Keyword <= 1)
      Store("font-style", Word);
    else if (Keyword >= 2 && Keyword <= 5)
      Store("font-weight", Word);
    else if (Keyword == 6)
      Store("font-variant", Word);
    else if (Keyword >= 7 || IsDigit(static_cast<unsigned char>(Word[0])))
      Store("font-size", Word);
    else
      Store("font-family", Word);
  }
}

void TCssParser::ExpandBackgroundShorthand(const std::string& Value) {
  // The groups are cut from a copy, and only what is left of it is split into words below.
  std::string Rest = Value;
  for (const std::string& Group : ExtractFunctionArgs(Rest, 6)) {
    if (Group.starts_with("rgb("))
      Store("background-color", Group);
    else
      Store("background-image", UrlValue(Group));
  }
  std::vector<std::string> Left;
  TColor Color;
  for (const std::string& Word : SplitValueWords(Rest, 6)) {
    // As with borders, the hash is demanded so that a position of "0" is not taken for a colour.
    if (ParseColor(Word, true, Color))
      Store("background-color", Word);
    else if (Word == "none")
      Store("background-image", Word);
    else
      Left.push_back(Word);
  }
  std::vector<std::string> Position;
  for (const std::string& Word : Left) {
    if (Word.find("repeat") != std::string::npos)
      Store("background-repeat", Word);
    else
      Position.push_back(Word);
  }
  if (Position.empty()) return;
  std::string Joined;
  // Only the last two words make the position: "fixed left top" gives "left top ", with a blank at
  // the end.
  for (size_t I = Position.size() >= 2 ? Position.size() - 2 : 0; I < Position.size(); ++I)
    Joined += Position[I] + " ";
  Store("background-position", Joined);
}

void TCssParser::ExpandListStyleShorthand(const std::string& Value) {
  for (const std::string& Word : SplitValueWords(Value, 6)) {
    // The address needs the base path from UrlValue; a word without url( ) goes to the type
    // unchanged.
    if (Word.find("url(") != std::string::npos)
      Store("list-style-image", UrlValue(Word));
    else
      Store("list-style-type", Word);
  }
}

void TCssParser::DispatchPropertyName(int Slot, const std::string& Value) {
  // Going through the name sends the sides to whichever sink is set, in the same way as properties
  // written out in full.
  Store(CssPropertyNames[Slot], Value);
}

// ---------------------------------------------------------------- sinks

void TCssParser::StoreRuleProperty(std::string_view Name, const std::string& Value) {
  // Needs FStyles and the keys of the current rule, so it can be the sink only while a sheet is
  // read.
  for (const std::string& Key : FSelectorKeys) FStyles->SetRuleProperty(Key, Name, Value);
}

void TCssParser::StoreInlineProperty(std::string_view Name, const std::string& Value) {
  FTarget->SetPropertyByName(Name, Value);
}

// ---------------------------------------------------------------- entry points

void ParseStyleBlock(TStyleList& Styles, unsigned char& CurrentChar, TStyleCharSource& Source,
                     const std::string& BasePath, const TStyleUrlFunctions* Urls) {
  // Each call has a parser of its own, so no key, base path or pushed-back character carries over
  // between sheets.
  TCssParser(Urls).ParseStyleBlock(Styles, CurrentChar, Source, BasePath);
}

void ParseInlineStyle(const std::string& Text, TProperties& Target) {
  // No URL functions are given, and none are needed, as inline parsing clears the base path.
  TCssParser().ParseInlineStyle(Text, Target);
}
