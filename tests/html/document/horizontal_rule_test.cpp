// Horizontal rules: their sizes, widths and alignments from the HR attributes and
// the page's style, beside floats, and how each kind of rule is painted.
#include "html/document/horizontal_rule.h"

#include <gtest/gtest.h>

#include <string>

#include "html/document/block_page.h"
#include "platform/memory_stream.h"

namespace {

constexpr TColor kRed = RGB(0xFF, 0, 0);
constexpr TColor kGreen = RGB(0, 0xFF, 0);
constexpr TColor kBlue = RGB(0, 0, 0xFF);

// Masks off the high byte, so that a pixel compares equal to plain colour values such as kRed or
// clWhite.
TColor At(TBitmap& Shot, int X, int Y) {
  return Shot.Canvas()->Pixels(X, Y) & 0xFFFFFF;
}

// Theme colours such as clBtnShadow are system colour indexes, not RGB values, so they go through
// ColorToRGB and the same mask as At before they can be compared with a pixel.
TColor Rgb(TColor C) {
  return ColorToRGB(C) & 0xFFFFFF;
}

// Walks the blocks in the order of Page.Blocks() and counts Index down at rule blocks only, so 0
// is the first rule. The rule must be the first item of its block's content. The result is nullptr
// when there are too few rules, so callers assert on it before use.
THorzLine* RuleOf(const TBlockPage& Page, int Index = 0) {
  for (TBlock* B : Page.Blocks())
    if (auto* H = dynamic_cast<THRBlock*>(B))
      if (Index-- == 0) return dynamic_cast<THorzLine*>(H->ContentCell->Items(0));
  return nullptr;
}

TEST(RuleLayout, SizesWidthsAndAlignments) {
  // The page is 400 wide; the default style gives a rule 10 pixels of margin.
  struct Case {
    const char* Html;
    // The room is 400 - 2 * 10 = 380. A width of 100 is centred at 10 + (380 - 100) / 2 = 150, and
    // aligned right it starts at 10 + 380 - 100 = 290. A percentage counts from the whole page, so
    // 50% is 200 and not 190, but the result is still held to the 380 of room. Sizes 0 and 25 fall
    // back to a thickness of 2, while 20 is kept.
    int Left, Width, Thickness;
  } Cases[] = {
      {"<hr>", 10, 380, 2},
      {"<hr size=0>", 10, 380, 2},
      {"<hr size=25>", 10, 380, 2},
      {"<hr size=5>", 10, 380, 5},
      {"<hr size=20>", 10, 380, 20},
      {"<hr style=\"height:7px\" size=3>", 10, 380, 7},
      {"<hr width=100>", 150, 100, 2},
      {"<hr width=100 align=left>", 10, 100, 2},
      {"<hr width=100 align=RIGHT>", 290, 100, 2},
      {"<hr width=100 align=middle>", 150, 100, 2},
      {"<hr width=50%>", 100, 200, 2},
      {"<hr width=150%>", 10, 380, 2},
      {"<hr width=300>", 50, 300, 2},
      {"<hr width=1000>", 10, 380, 2},
      {"<hr width=0>", 10, 380, 2},
      // A rule of the page wins over the attributes.
      {"<hr width=300 style=\"width:120px\">", 140, 120, 2},
      {"<hr width=100 style=\"text-align:right\">", 290, 100, 2},
      {"<hr width=100 align=right style=\"text-align:left\">", 10, 100, 2},
      {"<style>hr { width: 60px; margin: 0 }</style><hr width=300 align=left>", 0, 60, 2},
      // An alignment the rule inherits does not move it.
      {"<center><hr width=100 align=left></center>", 10, 100, 2},
      {"<div style=\"text-align:right\"><hr width=100></div>", 150, 100, 2},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html, 400);
    THorzLine* Rule = RuleOf(Page);
    ASSERT_NE(Rule, nullptr) << C.Html;
    EXPECT_EQ(Rule->RuleLeft, C.Left) << C.Html;
    EXPECT_EQ(Rule->RuleWidth, C.Width) << C.Html;
    EXPECT_EQ(Rule->RuleThickness, C.Thickness) << C.Html;
    // The height in the flow is the bare thickness, without the margins.
    EXPECT_EQ(Rule->FlowHeight, C.Thickness) << C.Html;
  }
}

TEST(RuleLayout, BesideFloatsTheRuleTakesTheRoomLeft) {
  struct Case {
    const char* Float;
    // A float takes the place of the margin on its side instead of adding to it: beside 150 pixels
    // at the left the rule starts at 150, not 160, and keeps 400 - 150 - 10 = 240. With 100 at the
    // right it keeps 400 - 10 - 100 = 290.
    int Left, Width;
  } Cases[] = {
      {"float:left;width:150px", 150, 240},
      {"float:right;width:100px", 10, 290},
      // Wider than the page: no room at all, never less.
      {"float:left;width:500px", 500, 0},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(std::string("<div style=\"height:40px;") + C.Float + "\"></div><hr size=4>",
                    400);
    THorzLine* Rule = RuleOf(Page);
    ASSERT_NE(Rule, nullptr) << C.Float;
    EXPECT_EQ(Rule->RuleLeft, C.Left) << C.Float;
    EXPECT_EQ(Rule->RuleWidth, C.Width) << C.Float;
    EXPECT_GE(Page.MaxWidth, 0) << C.Float;
    auto Shot = Page.Paint(400, 80);
    const int Y = Rule->LayoutY;
    const TColor Shadow = Rgb(clBtnShadow);
    if (C.Width > 0) {
      // The float has no background, so the pixels on both sides of the rule stay white and show
      // exactly where it starts and ends.
      EXPECT_EQ(At(*Shot, C.Left - 1, Y), clWhite) << C.Float;
      EXPECT_EQ(At(*Shot, C.Left, Y + 1), Shadow) << C.Float;
      EXPECT_EQ(At(*Shot, C.Left + C.Width - 1, Y + 1), clSilver) << C.Float;
      EXPECT_EQ(At(*Shot, C.Left + C.Width, Y + 1), clWhite) << C.Float;
    } else {
      // With no width left not even an edge may be drawn, so the whole row is scanned. The
      // assertion stops at the first stray pixel.
      for (int X = 0; X < 400; ++X) ASSERT_EQ(At(*Shot, X, Y), clWhite) << X;
    }
  }
}

// Without a colour only the four edges are drawn, and NOSHADE makes them all black. The light
// edges are silver on a white or unset background and clBtnHighlight on the grey one. A colour
// fills the whole rule, with or without NOSHADE, and the one from the style wins over the
// attribute.
TEST(RulePainting, EachKindOfRule) {
  // A rule 4 high from X 10 to 189 on a page 200 wide; Top, Bottom, Left and
  // Right are the colours of its edges, Inside that of its middle (none: not drawn).
  const TColor Shadow = Rgb(clBtnShadow);
  const TColor Highlight = Rgb(clBtnHighlight);
  struct Case {
    const char* Html;
    TColor Top, Bottom, Left, Right, Inside;
  } Cases[] = {
      {"<hr size=4>", Shadow, clSilver, Shadow, clSilver, clWhite},
      {"<body bgcolor=#808080><hr size=4>", Shadow, Highlight, Shadow, Highlight, clWhite},
      {"<body bgcolor=white><hr size=4>", Shadow, clSilver, Shadow, clSilver, clWhite},
      {"<hr size=4 noshade>", clBlack, clBlack, clBlack, clBlack, clWhite},
      {"<hr size=4 color=red>", kRed, kRed, kRed, kRed, kRed},
      {"<hr size=4 color=\"00ff00\" noshade>", kGreen, kGreen, kGreen, kGreen, kGreen},
      {"<hr size=4 style=\"color:#0000ff\" color=red>", kBlue, kBlue, kBlue, kBlue, kBlue},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html, 200);
    THorzLine* Rule = RuleOf(Page);
    ASSERT_NE(Rule, nullptr) << C.Html;
    // The samples below use fixed columns, so a wrong place or width ends the test here. The last
    // column of the rule is 10 + 180 - 1 = 189.
    ASSERT_EQ(Rule->RuleLeft, 10);
    ASSERT_EQ(Rule->RuleWidth, 180);
    auto Shot = Page.Paint(200, 80);
    const int Y = Rule->LayoutY;
    EXPECT_EQ(At(*Shot, 100, Y), C.Top) << C.Html;
    EXPECT_EQ(At(*Shot, 100, Y + 3), C.Bottom) << C.Html;
    // The side edges are read in the two middle rows, because the corner pixels also belong to the
    // top and bottom edges.
    EXPECT_EQ(At(*Shot, 10, Y + 1), C.Left) << C.Html;
    EXPECT_EQ(At(*Shot, 189, Y + 2), C.Right) << C.Html;
    EXPECT_EQ(At(*Shot, 100, Y + 1), C.Inside) << C.Html;
    // Nothing outside the rule.
    EXPECT_EQ(At(*Shot, 9, Y + 1), clWhite) << C.Html;
    EXPECT_EQ(At(*Shot, 190, Y + 1), clWhite) << C.Html;
    EXPECT_EQ(At(*Shot, 100, Y - 1), clWhite) << C.Html;
    EXPECT_EQ(At(*Shot, 100, Y + 4), clWhite) << C.Html;
  }
}

// On screen this grey page would give the rule a clBtnHighlight lower edge, as in EachKindOfRule.
// The print copy has a white background and so must come out with clSilver.
TEST(RulePainting, PrintedRulesAreLightAndKeepTheirSize) {
  TBlockPage Page("<body bgcolor=#808080><p>x<hr size=6>", 200);
  TSectionList Copy(&Page.Doc);
  Copy.IsPrintCopy = true;
  Copy.SetBackgroundColor(clWhite);
  int MaxWidth = 0, Curs = 0;
  // The copy gets a layout of its own, and the rule's sizes are read from that one, not from the
  // page's.
  Copy.ComputeLayout(platform::ScreenCanvas(), 0, 200, 300, MaxWidth, Curs);
  THorzLine* Rule = nullptr;
  std::vector<TBlock*> Blocks;
  // RuleOf needs a TBlockPage, so the blocks of the bare section list are collected here.
  CollectBlocks(&Copy, Blocks);
  for (TBlock* B : Blocks)
    if (dynamic_cast<THRBlock*>(B)) Rule = dynamic_cast<THorzLine*>(B->ContentCell->Items(0));
  ASSERT_NE(Rule, nullptr);
  EXPECT_EQ(Rule->RuleThickness, 6);
  EXPECT_EQ(Rule->RuleWidth, 180);
  TBitmap Shot;
  Shot.SetSize(200, 80);
  Shot.Canvas()->Brush()->Color = clWhite;
  // Gives each pixel a known colour before printing, so that a match below can only come from the
  // rule being painted.
  Shot.Canvas()->FillRect(TRect{0, 0, 200, 80});
  Copy.PrintPage(Shot.Canvas(), 0, TRect{0, 0, 200, 80}, 0);
  const int Y = Rule->LayoutY;
  EXPECT_EQ(At(Shot, 100, Y), Rgb(clBtnShadow));
  // The last of the rule's 6 rows.
  EXPECT_EQ(At(Shot, 100, Y + 5), clSilver);
}

// The selection runs from the "a" to just behind the "b", its end being exclusive. Each text line
// brings its own line end and the rule between them adds one more, which leaves an empty line in
// the copy.
TEST(RuleCopy, ARuleCopiesAsALineEnd) {
  TBlockPage Page("<pre>a</pre><hr><pre>b</pre>", 200);
  std::vector<TSection*> Texts = Page.Texts();
  ASSERT_EQ(Texts.size(), 2u);
  TMemoryStream Copied;
  Page.Doc.CopyStream = &Copied;
  Page.Doc.SelectionStart = Texts[0]->FirstPos;
  Page.Doc.SelectionEnd = Texts[1]->FirstPos + 1;
  Page.Doc.CopySelection();
  // Copied is destroyed before Page, so the document must not keep a pointer to it.
  Page.Doc.CopyStream = nullptr;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Copied.Memory()), size_t(Copied.Size())),
            "a\r\n\r\nb\r\n");
}

}  // namespace
