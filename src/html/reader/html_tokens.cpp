/*
 * Splits a page's text into tokens: NextToken looks at the current character and hands over to
 * ReadTag, ReadEntity or ReadText, and what none of them takes goes out as a single character. The
 * result is left in CurSymbol and CurToken, and for a tag also in TagPos, HeadingLevel and
 * TagAttributes. Later calls overwrite these shared fields, so a caller must use or copy them
 * before it reads on. Reading is framed by BeginTokenReading and EndTokenReading, which make and
 * free the attribute list that ReadTag fills.
 */
#include "html/reader/html_tokens.h"

#include <charconv>
#include <cmath>

#include "html/document/text_markers.h"
#include "platform/code_page.h"
#include "platform/string_list.h"

namespace {

// Longest tag name and attribute name kept; further letters are dropped.
constexpr std::size_t MaxNameLength = 255;
// Longest command of an include directive kept.
constexpr std::size_t MaxCommandLength = 255;
// Character references: at most this many digits, or letters and digits of a name.
constexpr int MaxReferenceDigits = 6;
// Reaching either limit makes the reference fail, so the longest that can succeed have five digits
// or six name characters.
constexpr std::size_t MaxReferenceName = 7;

bool IsBlankOrLineEnd(unsigned char c) {
  return c == ' ' || c == 13;
}

}  // namespace

void THtmlTokenizer::BeginTokenReading(std::string_view Text, TBufferMode Mode) {
  // No token is read here: CurSymbol stays symEof until the first NextToken. ReadTag uses
  // TagAttributes without a null check, so it may run only between this call and EndTokenReading.
  BeginCharReading(Text, Mode);
  DeferredParseError = false;
  CurSymbol = symEof;
  CurToken.Clear();
  TagPos = 0;
  HeadingLevel = 0;
  Preformatted = false;
  NoWrapMode = false;
  TagAttributes = std::make_unique<TTagAttributes>();
}

void THtmlTokenizer::EndTokenReading() {
  TagAttributes.reset();
  MainText = {};
  IncludeText = {};
}

// The form is checked by hand before from_chars sees the text, because from_chars would also take
// words such as "inf" and would stop quietly at trailing letters. "12.5%" gives 12, "1e3" gives
// 1000 and "12px" gives 0.
int AttributeNumber(const std::string& Text) {
  std::size_t b = 0, e = Text.size();
  while (b < e && Text[b] == ' ') ++b;
  while (e > b && Text[e - 1] == ' ') --e;
  std::string_view s(Text.data() + b, e - b);
  std::size_t pct = s.find('%');
  if (pct != std::string_view::npos && pct + 1 == s.size()) s.remove_suffix(1);
  bool negative = false;
  // The sign is taken off here because from_chars does not accept a leading "+". A second sign, as
  // in "+-5", then fails the digit check and gives 0.
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // Only plain decimal notation: digits, one point, an optional exponent.
  std::size_t i = 0, digits = 0;
  while (i < s.size() && IsDigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < s.size() && IsDigit(static_cast<unsigned char>(s[j]))) ++j, ++expDigits;
    // An "e" without digits after it is no exponent, so "5em" is not a number.
    if (expDigits == 0) return 0;
    i = j;
  }
  if (i != s.size()) return 0;
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars leaves v unchanged when out of range, so it is set by hand: "1e999" becomes
  // HUGE_VAL and is then cut to MaxAttributeNumber.
  if (res.ec == std::errc::result_out_of_range) {
    v = HUGE_VAL;  // only overflow matters; underflow reads as 0 below
    if (s.find_first_of("123456789") == std::string_view::npos) v = 0;
    std::size_t ePos = s.find_first_of("eE");
    if (ePos != std::string_view::npos && ePos + 1 < s.size() && s[ePos + 1] == '-') v = 0;
  } else if (res.ec != std::errc()) {
    return 0;
  }
  if (negative) v = -v;
  // The limits must be applied before the cast, since converting a double that does not fit an int
  // is undefined.
  if (v > MaxAttributeNumber) return MaxAttributeNumber;
  if (v < -MaxAttributeNumber) return -MaxAttributeNumber;
  return static_cast<int>(std::nearbyint(v));
}

void THtmlTokenizer::ReadIncludeDirective() {
  std::string command;
  ReadChar();  // past "#"
  while ((CurChar >= 'A' && CurChar <= 'Z') || (CurChar >= 'a' && CurChar <= 'z')) {
    if (command.size() < MaxCommandLength) command += static_cast<char>(CurChar);
    ReadChar();
  }
  auto params = std::make_unique<TStringList>();
  // The flag holds only while the attributes are read; it is cleared on both ways out, so an
  // exception cannot leave it set.
  ReadingDirective = true;
  try {
    TAttributeValue attr;
    while (ReadAttribute(attr)) params->Add(attr.Name + "=\"" + attr.Text + "\"");
  } catch (...) {
    ReadingDirective = false;
    throw;
  }
  ReadingDirective = false;
  SkipCommentBody();
  // These values stand when IncludeRequest is not overridden or supplies no text, and
  // StartIncludeText then receives null and 0. The parameter list is freed on return.
  const char* buffer = nullptr;
  int size = 0;
  IncludeRequest(command, params.get(), buffer, size);
  StartIncludeText(buffer, size);
}

void THtmlTokenizer::ReadEntity() {
  const int ampPos = SourcePos;
  TokenObj raw;  // what the reference consumed, appended when it fails
  raw.PushChar('&', ampPos);
  CurSymbol = symText;
  // Keeps a copy of every character before stepping past it, so that a failed reference can be put
  // out exactly as written.
  auto consume = [this, &raw]() {
    raw.PushChar(static_cast<char>(CurChar), SourcePos);
    NextChar();
  };
  NextChar();  // past "&"
  std::string result;
  bool ok = false;
  if (CurChar == '#') {
    consume();
    int digits = 0;
    int v = 0;
    bool tooLong = false;
    while (IsDigit(CurChar)) {
      v = v * 10 + (CurChar - '0');
      ++digits;
      consume();
      // "&#00065;" gives "A", but "&#000065;" stops at the sixth digit: "&#000065" goes out as
      // text and the ";" is left for the next token.
      if (digits == MaxReferenceDigits) {
        tooLong = true;
        break;
      }
    }
    if (!tooLong) {
      if (CurChar == ';') consume();
      if (digits > 0) {
        // Five digits reach 99999, so the code is first cut to 16 bits: 65545 wraps to 9, a tab,
        // and is handed out as a blank.
        if (v > 255) {
          // A 16-bit character code, written in the code page of the interface.
          int b = platform::EncodeChar(static_cast<std::uint32_t>(v & 0xFFFF),
                                       platform::CP_WINDOWS_1251);
          if (b < 0) b = '?';
          // Codes that wrap to control characters are refused like the small ones.
          if (b == 9) {
            result = " ";
            ok = true;
          } else if (b == 10 || b >= 32) {
            result = std::string(1, static_cast<char>(b));
            ok = true;
          }
        } else if (v == 9) {
          result = " ";
          ok = true;
        } else if (v == 10 || v >= 32) {
          result = std::string(1, static_cast<char>(v));
          ok = true;
        }
      }
    }
  } else {
    std::string name;
    bool tooLong = false;
    while (IsDigit(CurCharUpper) || IsUpperLetter(CurCharUpper)) {
      name += static_cast<char>(CurChar);
      consume();
      if (name.size() == MaxReferenceName) {
        tooLong = true;
        break;
      }
    }
    if (!tooLong) {
      if (CurChar == ';') consume();
      ok = FindEntity(name, result);
    }
  }
  // Decoded characters get positions counted from the "&". A refused code such as "&#12;" appears
  // in the text just as it was typed.
  if (ok) {
    for (std::size_t i = 0; i < result.size(); ++i)
      CurToken.PushChar(result[i], ampPos + static_cast<int>(i));
  } else {
    CurToken.AppendToken(raw);
  }
}

void THtmlTokenizer::ReadAttributeName(std::string& Name) {
  Name.clear();
  while (IsUpperLetter(CurCharUpper) || CurChar == '-') {
    if (Name.size() < MaxNameLength) Name += static_cast<char>(CurCharUpper);
    NextChar();
  }
}

void THtmlTokenizer::ReadQuotedValue(TAttributeValue& Attr) {
  const unsigned char quote = CurChar;
  // ReadEntity delivers through CurToken and CurSymbol, so both serve as scratch space here. The
  // symbol of the tag being read is put back at the end; CurToken is left empty.
  const THtmlSymbol saved = CurSymbol;
  NextChar();
  while (CurChar != quote && CurChar != EofChar) {
    // Line ends inside the quotes are dropped, not turned into blanks.
    if (CurChar == 13) {
      NextChar();
    } else if (CurChar == '&') {
      CurToken.Clear();
      ReadEntity();
      Attr.Text += CurToken.Text;
      CurToken.Clear();
    } else {
      Attr.Text += static_cast<char>(CurChar);
      NextChar();
    }
  }
  if (CurChar == quote) NextChar();
  CurSymbol = saved;
  Attr.Value = AttributeNumber(Attr.Text);
}

void THtmlTokenizer::ReadNumberValue(TAttributeValue& Attr) {
  Attr.Text += static_cast<char>(CurCharUpper);  // the sign or first digit
  NextChar();
  while (CurChar != ' ' && CurChar != 13 && CurChar != '%' && CurChar != '>' &&
         CurChar != EofChar) {
    Attr.Text += static_cast<char>(CurCharUpper);
    NextChar();
  }
  SkipBlanks();
  // The number is taken before the "%" is added: "50%" gives Value 50 and Text "50%", so a caller
  // can still tell percent from a plain number.
  Attr.Value = AttributeNumber(Attr.Text);
  if (CurChar == '%') {
    Attr.Text += '%';
    NextChar();
  }
}

void THtmlTokenizer::ReadUnquotedValue(TAttributeValue& Attr) {
  // Unlike in a quoted value, character references stay as written, and Value keeps what
  // ReadAttribute set.
  while (CurChar != ' ' && CurChar != 13 && CurChar != '>' && CurChar != EofChar) {
    Attr.Text += static_cast<char>(CurChar);
    NextChar();
  }
}

bool THtmlTokenizer::ReadAttribute(TAttributeValue& Attr) {
  Attr.Sym = symOtherAttribute;
  Attr.Name.clear();
  Attr.Text.clear();
  Attr.Value = 0;
  SkipBlanks();
  if (!IsUpperLetter(CurCharUpper)) return false;
  ReadAttributeName(Attr.Name);
  Attr.Sym = FindAttributeSymbol(Attr.Name);
  SkipBlanks();
  // BORDER without a value counts as 1. A quoted or numeric value replaces this, while BORDER=yes
  // leaves it at 1.
  Attr.Value = Attr.Sym == symBorder ? 1 : 0;
  if (CurChar != '=') return true;
  NextChar();
  SkipBlanks();
  if (CurChar == '"' || CurChar == '\'')
    ReadQuotedValue(Attr);
  else if (CurChar == '+' || CurChar == '-' || IsDigit(CurChar))
    ReadNumberValue(Attr);
  else
    ReadUnquotedValue(Attr);
  if (Attr.Sym == symID && !Attr.Text.empty()) IdAttributeRead(Attr.Text, SourcePos);
  return true;
}

void THtmlTokenizer::ReadTag() {
  TagPos = SourcePos;
  NextChar();  // past "<"
  bool endTag = false;
  if (CurChar == '/') {
    endTag = true;
    NextChar();
  } else if (!IsUpperLetter(CurCharUpper)) {
    // A "<" with no letter or "/" after it is plain text. Only the "<" is taken, and the
    // attributes of the previous tag stay in place.
    CurSymbol = symText;
    CurToken.PushChar('<', TagPos);
    return;
  }
  CurSymbol = symUnknownTag;
  std::string name;
  // Only letters belong to the name, so "H2" is looked up as "H" and the digit is left for the
  // heading level below.
  while (IsUpperLetter(CurCharUpper)) {
    if (name.size() < MaxNameLength) name += static_cast<char>(CurCharUpper);
    NextChar();
  }
  int index = FindTagName(name);
  if (index >= 0) {
    if (!endTag)
      CurSymbol = TagStartSymbols[index];
    else if (index < TagWithEndCount)
      CurSymbol = TagEndSymbols[index];
  }
  SkipBlanks();
  HeadingLevel = 0;
  if ((CurSymbol == symH || CurSymbol == symEndH) && CurChar >= '1' && CurChar <= '6') {
    HeadingLevel = CurChar - '0';
    NextChar();
  }
  TagAttributes->Clear();
  // The list ends at the first thing that does not start with a letter, and the rest up to ">" is
  // skipped: in "<IMG 5 SRC=x>" the SRC is lost.
  TAttributeValue attr;
  while (ReadAttribute(attr)) TagAttributes->Add(new TAttribute(attr.Sym, attr.Value, attr.Text));
  while (CurChar != '>' && CurChar != EofChar) NextChar();
  // The style-sheet reader starts on the ">" of a STYLE start tag.
  if (CurChar == '>' && CurSymbol != symStyle) NextChar();
}

bool THtmlTokenizer::ReadText() {
  CurToken.Clear();
  try {
    while (CurToken.Length() < MaxTextRunLength) {
      const unsigned char c = CurChar;
      if ((c < 32 && c != 13) || c == '&' || c == '<') break;
      if (Preformatted || !IsBlankOrLineEnd(c)) {
        // The character and the plain text after it go in at once.
        const std::size_t room = static_cast<std::size_t>(MaxTextRunLength - CurToken.Length());
        // The loop condition keeps room at 1 or more, so room - 1 cannot wrap. With the current
        // character added, the run fills the token to MaxTextRunLength at most.
        const std::size_t more =
            PlainCharsAhead(room - 1, Preformatted ? bkAll : NoWrapMode ? bkNone : bkLone);
        if (more > 0) {
          CurToken.AppendRun(MainText.data() + SourcePos, more + 1, SourcePos);
          SkipPlainChars(more);
        } else {
          CurToken.PushChar(static_cast<char>(c), SourcePos);
        }
        NextChar();
      } else {
        // The blank goes in before SkipBlanks passes the rest of the run, so it is kept even if
        // skipping runs into an unclosed comment.
        CurToken.PushChar(NoWrapMode ? NoBreakSpace : ' ', SourcePos);
        SkipBlanks();
      }
    }
  } catch (const EParseError&) {
    if (CurToken.Length() == 0) throw;
    // Setting the end character stops further reading; NextToken tests the flag before it looks at
    // CurChar, so the error comes before symEof.
    DeferredParseError = true;
    CurChar = CurCharUpper = EofChar;
  }
  if (CurToken.Length() == 0) return false;
  CurSymbol = symText;
  return true;
}

void THtmlTokenizer::NextToken() {
  if (DeferredParseError) {
    DeferredParseError = false;
    throw EParseError("Open Comment at End of HTML File");
  }
  CurToken.Clear();
  if (CurChar == EofChar) {
    CurSymbol = symEof;
  } else if (CurChar == '<') {
    ReadTag();
  } else if (CurChar == '&') {
    ReadEntity();
  } else if (!ReadText()) {
    // ReadText took nothing, so this is a control character it stops at. Taking it here keeps the
    // reader moving.
    CurSymbol = symOtherChar;
    CurToken.PushChar(static_cast<char>(CurChar), SourcePos);
    NextChar();
  }
}
