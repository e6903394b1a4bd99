#include "html/style/colors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "html/style/named_colors.h"

namespace {

struct ColorCase {
  const char* Text;
  bool NeedHash;
  bool Ok;
  TColor Color;
};

TEST(ParseColor, TextsAndNames) {
  const ColorCase Cases[] = {
      {"red", false, true, 0x0000FF},
      {"  ReD ", false, true, 0x0000FF},
      {"blue", false, true, 0xFF0000},
      {"transparent", false, true, clNone},
      {"yellowgreen", false, true, 0x32CD9A},
      {"lightgrey", false, true, 0xD3D3D3},
      {"lightgray", false, false, 0},  // only the spelling with e is a name
      {"darkgrey", false, false, 0},
      {"#f00", false, true, 0x020000FF},
      {"#ff0000", false, true, 0x020000FF},
      {"ff0000", false, true, 0x020000FF},
      {"#12", false, true, 0x02221100},        // doubled to 1122
      {"#abcd", false, true, 0x02CDAB00},      // four digits are not doubled
      {"#123456789", false, false, 0},         // more than eight digits
      {"#1a2b3c4d", false, true, 0x024D3C2B},  // bits above 24 are dropped
      {"bad", false, true, 0x02DDAABB},        // hex that is no name
      {"#", false, false, 0},
      {"", false, false, 0},
      {"   ", false, false, 0},
      {"#ggg", false, false, 0},
      {"rgb(100%, 0, 20%)", false, true, 0x023300FF},
      {"rgb(300, -5, 10)", false, true, 0x020A00FF},
      {"rgb(10, 20)", false, true, 0x0214000A},  // one comma: the middle part is empty
      {"rgb 10 20 30", false, false, 0},
      {"rgb(1e30%, 50.0%, x%)", false, true, 0x00007FFF | PaletteRgbFlag},
      {"rgb(99999999999, 0, 0)", false, true, 0x020000FF},
  };
  for (const ColorCase& C : Cases) {
    ResetColorCache();
    TColor Color = 0xDEAD;
    EXPECT_EQ(ParseColor(C.Text, C.NeedHash, Color), C.Ok) << C.Text;
    if (C.Ok) {
      EXPECT_EQ(Color, C.Color) << std::hex << C.Text << " " << Color;
    }
  }
}

TEST(ParseColor, NeedHashAndTheOneEntryCache) {
  ResetColorCache();
  TColor Color = 0;
  EXPECT_FALSE(ParseColor("ff0000", true, Color));
  EXPECT_TRUE(ParseColor("#ff0000", true, Color));
  EXPECT_TRUE(ParseColor("ff0000", false, Color));
  // The cache answers before NeedHash is looked at.
  Color = 0;
  EXPECT_TRUE(ParseColor(" FF0000", true, Color));
  EXPECT_EQ(Color, 0x020000FFu);
  EXPECT_TRUE(ParseColor("navy", true, Color));
  EXPECT_FALSE(ParseColor("ff0000", true, Color));
  // An empty cache matches no text, the empty text included.
  ResetColorCache();
  EXPECT_FALSE(ParseColor("", false, Color));
}

TEST(NamedColors, TableIsCompleteAndDistinct) {
  std::set<std::string_view> Names(NamedColorTexts.begin(), NamedColorTexts.end());
  EXPECT_EQ(Names.size(), size_t(NamedColorCount));
  EXPECT_EQ(NamedColorTexts[0], "transparent");
  EXPECT_EQ(NamedColorTexts[16], "white");
  for (int I = 18; I < NamedColorCount; ++I)
    EXPECT_LT(NamedColorTexts[I - 1], NamedColorTexts[I]) << NamedColorTexts[I];
  for (int I = 1; I < NamedColorCount; ++I)
    EXPECT_EQ(NamedColorValues[I] & 0xFF000000u, 0u) << NamedColorTexts[I];
  // Every name reads back as its own value.
  for (int I = 0; I < NamedColorCount; ++I) {
    TColor Color = 0;
    ASSERT_TRUE(ParseColor(NamedColorTexts[I], false, Color));
    EXPECT_EQ(Color, NamedColorValues[I]) << NamedColorTexts[I];
  }
}

}  // namespace
