/*
 * Turns a colour text into a TColor whose lowest byte is red. ParseColor trims and lowers the
 * text, then tries the last result, the named colours, rgb( ) and hex digits in that order; only a
 * success reaches the cache, and a failure leaves the caller's Color as it was. The cache is
 * shared by all callers and has no lock, so calls must not overlap between threads.
 */
#include "html/style/colors.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "html/core/char_helpers.h"
#include "html/style/named_colors.h"
#include "html/style/style_text.h"

namespace {

// The last text read successfully, trimmed and lowered, and its colour.
bool CacheFilled = false;
std::string LastColorText;
TColor LastColorValue = 0;

void Remember(const std::string& Text, TColor Color) {
  CacheFilled = true;
  LastColorText = Text;
  LastColorValue = Color;
}

const std::unordered_map<std::string_view, TColor>& NamedColorMap() {
  // Built on first use. The keys are views, so the name table must outlive the map.
  static const std::unordered_map<std::string_view, TColor> Map = [] {
    std::unordered_map<std::string_view, TColor> M;
    // The first of equal names wins, as in a scan of the table.
    for (int I = 0; I < NamedColorCount; ++I) M.emplace(NamedColorTexts[I], NamedColorValues[I]);
    return M;
  }();
  return Map;
}

// One component, held to 0..255: "20%" gives 20 * 2.55 = 51 and "300" gives 255. Unreadable text
// counts as 0 and does not fail the colour.
int RgbPart(std::string_view Part) {
  size_t Percent = Part.find('%');
  if (Percent != std::string_view::npos) {
    std::string Rest(Part.substr(0, Percent));
    Rest += Part.substr(Percent + 1);
    double V = 0.0;
    if (!ReadRealText(Rest, V)) return 0;
    // Clamped before rounding, so that "1e30%" stays a colour component.
    double Scaled = V * 2.55;
    // NaN would slip through both range tests, and casting it to int is undefined, so it is caught
    // first.
    if (std::isnan(Scaled) || Scaled < 0.0) return 0;
    if (Scaled > 255.0) return 255;
    return static_cast<int>(std::nearbyint(Scaled));
  }
  int32_t V = 0;
  if (!ReadIntegerText(Part, V)) return 0;
  return V < 0 ? 0 : (V > 255 ? 255 : V);
}

bool ParseRgbFunction(std::string_view T, TColor& Color) {
  size_t Open = T.find('(');
  size_t Close = T.find(')');
  if (Open == std::string_view::npos || Close == std::string_view::npos) return false;
  std::string_view Inner;
  if (Close > Open) Inner = T.substr(Open + 1, Close - Open - 1);
  Inner = TrimBlanksView(Inner);
  std::string_view Parts[3];
  for (int I = 0; I < 2; ++I) {
    size_t Comma = Inner.find(',');
    if (Comma == std::string_view::npos) continue;  // an empty part; the text stays
    Parts[I] = TrimBlanksView(Inner.substr(0, Comma));
    Inner = TrimBlanksView(Inner.substr(Comma + 1));
  }
  Parts[2] = Inner;
  // 255, 128, 0 gives 255 + 128 * 256 = 0x80FF, and 0x020080FF with the flag.
  Color =
      (RgbPart(Parts[0]) + RgbPart(Parts[1]) * 256 + RgbPart(Parts[2]) * 65536) | PaletteRgbFlag;
  return true;
}

}  // namespace

void ResetColorCache() {
  CacheFilled = false;
  LastColorText.clear();
  LastColorValue = 0;
}

bool ParseColor(std::string_view Text, bool NeedHash, TColor& Color) {
  const std::string S = LowerAscii(TrimBlanksView(Text));
  if (CacheFilled && S == LastColorText) {
    Color = LastColorValue;
    return true;
  }
  if (!S.empty() && S[0] != '#' && S.find("rgb(") == std::string::npos) {
    const auto& Map = NamedColorMap();
    auto Found = Map.find(S);
    if (Found != Map.end()) {
      Color = Found->second;
      Remember(S, Color);
      return true;
    }
  }
  size_t Rgb = S.find("rgb");
  if (Rgb != std::string::npos) {
    if (!ParseRgbFunction(std::string_view(S).substr(Rgb + 3, 255), Color)) return false;
    Remember(S, Color);
    return true;
  }
  std::string_view Rest = S;
  size_t Hash = Rest.find('#');
  if (Hash != std::string_view::npos)
    Rest.remove_prefix(Hash + 1);
  else if (NeedHash)
    return false;
  Rest = TrimBlanksView(Rest);
  std::string Digits;
  // Short forms double each digit, so "#f80" is read as "ff8800".
  if (Rest.size() <= 3) {
    for (char C : Rest) Digits.append(2, C);
  } else {
    Digits = Rest;
  }
  // Eight hex digits are the most that fit the 32-bit Value.
  if (Digits.empty() || Digits.size() > 8) return false;
  uint32_t Value = 0;
  for (char C : Digits) {
    int D = HexDigit(C);
    if (D < 0) return false;
    Value = Value * 16 + static_cast<uint32_t>(D);
  }
  // The text has red first and TColor has it in the lowest byte, so the order is turned round;
  // digits above the lowest six are masked off.
  const uint32_t Red = (Value >> 16) & 0xFF;
  const uint32_t Green = (Value >> 8) & 0xFF;
  const uint32_t Blue = Value & 0xFF;
  Color = static_cast<TColor>(Blue * 65536 + Green * 256 + Red) | PaletteRgbFlag;
  Remember(S, Color);
  return true;
}
