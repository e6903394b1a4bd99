/*
 * Turns windows-1251 text into percent-encoded ASCII addresses and tells web links from other
 * links. Both link functions strip the blanks through the shared StringCollection() first, so the
 * test and the encoding see the same text. Encoding then goes byte by byte: a byte is kept,
 * escaped as it is, or, beyond ASCII, turned into UTF-8 and each resulting byte escaped.
 */
#include "app/web_links.h"

#include <string_view>

#include "app/string_collection.h"
#include "platform/code_page.h"

namespace {

const char kHex[] = "0123456789ABCDEF";

// The unsigned type keeps both digit indexes within 0 to 15; 0x2F gives "%2F".
void PutEscaped(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Printable ASCII that may stand in an address as it is.
bool MayStandInAddress(unsigned char c) {
  if (c <= 0x20 || c >= 0x7F) return false;
  switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
      return false;
    default:
      return true;
  }
}

// A windows-1251 byte beyond ASCII as the escapes of its UTF-8 form.
void PutCharacter(std::string& out, char byte) {
  for (const char u : platform::BytesToUtf8(std::string_view(&byte, 1)))
    PutEscaped(out, static_cast<unsigned char>(u));
}

std::string EncodeAsAddress(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      // An escape stays one; a lone "%" is a percent sign.
      if (i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2]))
        out += '%';
      else
        PutEscaped(out, c);
    } else if (c >= 0x80) {
      // A single letter becomes several escapes: byte 0xCF (П) is D0 9F in UTF-8 and goes out as
      // "%D0%9F".
      PutCharacter(out, text[i]);
    } else if (MayStandInAddress(c)) {
      out += text[i];
    } else {
      PutEscaped(out, c);
    }
  }
  return out;
}

}  // namespace

bool IsWebLink(const std::string& Src) {
  const std::string link = StringCollection()->RemoveAll(" ", Src);
  const std::string head = platform::LowerCase1251(std::string_view(link).substr(0, 8));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

std::string WebLinkAddress(const std::string& Src) {
  return EncodeAsAddress(StringCollection()->RemoveAll(" ", Src));
}

std::string SearchQueryAddress(const std::string& QueryPrefix, const std::string& Text) {
  // The prefix keeps its "?", "&" and ready escapes. In Text a percent sign is plain data, so
  // "a%20" goes out as "a%2520".
  std::string out = EncodeAsAddress(QueryPrefix);
  for (const char ch : Text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c))
      out += ch;
    else if (c >= 0x80)
      PutCharacter(out, ch);
    else
      PutEscaped(out, c);
  }
  return out;
}
