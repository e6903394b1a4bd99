/*
 * Checks that fonts asked for in Windows terms behave as Windows programs expect when other
 * families draw them. The expectations name Liberation and DejaVu families, so the results depend
 * on the installed fonts. Most tests use a TFont of their own; the last one sets up the font of
 * the screen canvas and measures text through it.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

#include "platform/canvas.h"

TEST(Font, SizeAndHeightFollowWindowsRules) {
  struct Case {
    int points;
    int height;
  } cases[] = {{8, -11}, {10, -13}, {12, -16}, {9, -12}, {14, -19}, {24, -32}};
  // Heights are points * 96 / 72, rounded and negated: 8 points give 10.67, so -11. Size must then
  // return the original points.
  for (const Case& c : cases) {
    TFont f;
    f.SetSize(c.points);
    EXPECT_EQ(f.Height(), c.height) << c.points;
    EXPECT_EQ(f.Size(), c.points);
  }
  TFont f;
  f.SetHeight(-20);
  EXPECT_EQ(f.Size(), 15);
}

TEST(Font, WindowsFacesMapToInstalledFamilies) {
  struct Case {
    const char* windows;
    const char* family;
  } cases[] = {
      {"MS Sans Serif", "DejaVu Sans"},        {"ms sans serif", "DejaVu Sans"},
      {"Times New Roman", "Liberation Serif"}, {"Arial", "Liberation Sans"},
      {"Courier New", "Liberation Mono"},      {"DejaVu Serif", "DejaVu Serif"},
      {"No Such Face 123", "DejaVu Sans"},     {"", "DejaVu Sans"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MapFaceName(c.windows), c.family) << c.windows;
  TFont f;
  f.SetName("Arial");
  // Arial is mapped to Liberation Sans above but still reports the name asked for, whereas an
  // unknown face must not claim to be present.
  EXPECT_EQ(f.ActualFaceName(), "Arial");
  f.SetName("No Such Face 123");
  EXPECT_NE(f.ActualFaceName(), "No Such Face 123");
}

TEST(Font, MetricsFollowThePixelSize) {
  for (int px : {11, 13, 16, 24, 40}) {
    TFont f;
    f.SetName("Times New Roman");
    f.SetHeight(-px);
    TTextMetric tm = f.Metrics();
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // The cell holds the character height plus a little leading.
    EXPECT_GE(tm.tmHeight, px) << px;
    EXPECT_LE(tm.tmHeight, px * 3 / 2) << px;
    EXPECT_GT(tm.tmAscent, tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    // A positive height asks for the cell height instead.
    TFont cell;
    cell.SetName("Times New Roman");
    cell.SetHeight(tm.tmHeight);
    EXPECT_NEAR(cell.Metrics().tmHeight, tm.tmHeight, 1) << px;
  }
  TFont bold;
  bold.SetStyle({fsBold});
  EXPECT_EQ(bold.Metrics().tmWeight, FW_BOLD);
}

TEST(Font, ExtentsAddUpByCharacter) {
  TCanvas* c = platform::ScreenCanvas();
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-16);
  // "Съешь же ещё этих мягких" in windows-1251.
  std::string text = "\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5";
  // Widths must add up with no kerning between letters, so a caller can place characters one by
  // one.
  int sum = 0;
  for (char ch : text) sum += c->TextWidth(std::string(1, ch));
  EXPECT_EQ(c->TextWidth(text), sum);
  std::vector<int> dx(text.size());
  int fit = -1;
  TSize size;
  // dx receives running widths for the whole text, even past the limit, while fit counts the
  // characters that stay within it. So dx[fit - 1] is the last width that fits and dx[fit] the
  // first that does not.
  ASSERT_TRUE(c->GetTextExtentExPoint(text, sum / 2, &fit, dx.data(), size));
  EXPECT_EQ(size.cx, sum);
  EXPECT_EQ(dx.back(), sum);
  // Guards the index fit - 1 below.
  ASSERT_GT(fit, 0);
  EXPECT_LE(dx[size_t(fit - 1)], sum / 2);
  EXPECT_GT(dx[size_t(fit)], sum / 2);
  EXPECT_EQ(c->TextHeight("A"), c->Font()->Metrics().tmHeight);
  // Bold is wider; the charset decides the glyphs: 0xC6 is Ж in 1251 and Æ in 1252.
  int plain = c->TextWidth("\xC6");
  c->Font()->SetCharset(ANSI_CHARSET);
  EXPECT_NE(c->TextWidth("\xC6\xC6\xC6\xC6"), 4 * plain);
  c->Font()->SetCharset(DEFAULT_CHARSET);
}
