// Web links of pages and web-search queries, whatever their bytes: what would go to the
// desktop is always one encoded address (printable ASCII, no blank or quote that could split
// it), encoding it again changes nothing, a web link stays one of the same scheme, the search
// text comes back whole when its escapes are decoded, and the shell takes exactly what it is
// given or refuses it. The input's first line is the engine's prefix, the rest the link and
// the search text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/web_links.h"
#include "platform/code_page.h"
#include "platform/shell.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Encoded(const std::string& address) {
  for (const char ch : address) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F || std::string_view("\"<>\\^`{|}").find(ch) != std::string::npos)
      return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    Check(i + 2 < text.size());
    const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
    Check(hi >= 0 && lo >= 0);
    out += char(hi * 16 + lo);
    i += 2;
  }
  return out;
}

void CheckShell(const std::string& address) {
  std::string handed;
  platform::SetUrlHandler([&handed](const std::string& url) {
    handed = url;
    return true;
  });
  const bool taken = platform::ShellOpenUrl(address);
  platform::SetUrlHandler(nullptr);
  Check(taken == !handed.empty());
  if (taken) {
    Check(handed == address);
    Check(IsWebLink(address));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string input(reinterpret_cast<const char*>(Data), Size);
  const size_t eol = input.find('\n');
  const std::string prefix = eol == std::string::npos ? std::string() : input.substr(0, eol);
  const std::string text = eol == std::string::npos ? input : input.substr(eol + 1);

  const std::string link = WebLinkAddress(text);
  Check(Encoded(link));
  Check(WebLinkAddress(link) == link);
  Check(link.find(' ') == std::string::npos);
  if (IsWebLink(text)) {
    Check(IsWebLink(link));
    CheckShell(link);
  }

  const std::string query = SearchQueryAddress(prefix, text);
  Check(Encoded(query));
  // A prefix without blanks is encoded as a link is.
  if (prefix.find(' ') == std::string::npos) {
    const std::string head = WebLinkAddress(prefix);
    Check(query.compare(0, head.size(), head) == 0);
    Check(PercentDecoded(std::string_view(query).substr(head.size())) ==
          platform::BytesToUtf8(text));
  }
  CheckShell(query);
  return 0;
}
