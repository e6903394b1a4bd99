// Page breaks: PAGE takes no room on screen and ends a printed page, as the
// printing code finds pages through the print copy.
#include "html/document/page_break.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "html/document/block_page.h"
#include "html/document/horizontal_rule.h"
#include "html/document/preformatted.h"

namespace {

// A print copy of a page laid out for a band of paper, paged through as printing
// does: each page starts where the one before ended.
class TPrintedPages {
 public:
  TPrintedPages(TSectionList& Source, int Width, int BandHeight)
      : Copy(&Source), Band{20, 30, 20 + Width, 30 + BandHeight} {
    Copy.IsPrintCopy = true;
    Copy.SetScrollTop(0);
    Copy.SetBackgroundColor(clWhite);
    int MaxWidth = 0, Curs = 0;
    Height = Copy.ComputeLayout(platform::ScreenCanvas(), 0, Width, BandHeight, MaxWidth, Curs);
    Sheet.SetSize(Width + 40, BandHeight + 60);
  }

  // The document Y at which each page starts.
  std::vector<int> PageTops() {
    std::vector<int> Tops;
    int Top = 0;
    while (Top <= Height && Tops.size() < 1000) {
      Tops.push_back(Top);
      Top = Copy.PrintPage(Sheet.Canvas(), Top, Band, Band.Left);
    }
    return Tops;
  }

  TSectionList Copy;
  TRect Band;
  TBitmap Sheet;
  int Height = 0;
};

std::string Box(int Height) {
  return "<div style=\"height:" + std::to_string(Height) + "px\"></div>";
}

TEST(PageBreaks, EndPrintedPagesButNotWithinTheirFirstPixels) {
  struct Case {
    std::string Html;
    int Band;
    std::vector<int> Tops;
  } Cases[] = {
      {Box(100) + "<page>" + Box(50), 300, {0, 100}},
      // Within 5 pixels of the page's top a break would leave the page empty.
      {Box(5) + "<page>" + Box(50), 300, {0}},
      {Box(6) + "<page>" + Box(50), 300, {0, 6}},
      // Below the band: the page ends at the band first, the break ends the next.
      {Box(400) + "<page>" + Box(50), 300, {0, 300, 400}},
      {Box(50) + "<page>" + Box(50) + "<page>" + Box(50), 300, {0, 50, 100}},
      {Box(50) + "<page><page>" + Box(50), 300, {0, 50}},
      {"<page>" + Box(50), 300, {0}},
      {Box(700), 300, {0, 300, 600}},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html, 200);
    TPrintedPages Printed(Page.Doc, 200, C.Band);
    EXPECT_EQ(Printed.PageTops(), C.Tops) << C.Html;
  }
}

TEST(PageBreaks, TakeNoRoomOnScreen) {
  TBlockPage With(Box(100) + "<page><p>after", 200);
  TBlockPage Without(Box(100) + "<p>after", 200);
  ASSERT_EQ(With.Texts().size(), 1u);
  EXPECT_EQ(With.Texts()[0]->LayoutY, Without.Texts()[0]->LayoutY);
  EXPECT_EQ(With.Height, Without.Height);
  // Painting the screen leaves the page end where the screen ends.
  With.Paint(200, 50);
  EXPECT_EQ(With.Doc.PageBreakY, 50);
}

TEST(PageBreaks, PreformattedLinesAreNeverCut) {
  std::string Lines;
  for (int I = 0; I < 40; ++I) Lines += "line " + std::to_string(I) + "\n";
  TBlockPage Page("<pre>" + Lines + "</pre>", 200);
  TPrintedPages Printed(Page.Doc, 200, 97);
  std::vector<int> Starts;
  for (TSection* S : TextSections(&Printed.Copy)) {
    // The copy keeps the lines preformatted.
    EXPECT_NE(dynamic_cast<TPreFormated*>(S), nullptr);
    Starts.push_back(S->LayoutY);
  }
  const int LineHeight = Starts[1] - Starts[0];
  ASSERT_GT(LineHeight, 0);
  std::vector<int> Tops = Printed.PageTops();
  ASSERT_GT(Tops.size(), 2u);
  for (size_t I = 1; I < Tops.size(); ++I) {
    // Each page starts at a line and holds every whole line that fits.
    EXPECT_NE(std::find(Starts.begin(), Starts.end(), Tops[I]), Starts.end()) << Tops[I];
    EXPECT_GT(Tops[I] - Tops[I - 1], 97 - LineHeight) << I;
    EXPECT_LE(Tops[I] - Tops[I - 1], 97) << I;
  }
}

TEST(PageBreaks, ARuleBelowTheBreakWaitsForTheNextPage) {
  TBlockPage Page(Box(40) + "<page><hr size=4 color=red>", 200);
  TPrintedPages Printed(Page.Doc, 200, 200);
  THorzLine* Rule = nullptr;
  std::vector<TBlock*> Blocks;
  CollectBlocks(&Printed.Copy, Blocks);
  for (TBlock* B : Blocks)
    if (dynamic_cast<THRBlock*>(B)) Rule = dynamic_cast<THorzLine*>(B->ContentCell->Items(0));
  ASSERT_NE(Rule, nullptr);
  const int RuleY = Rule->LayoutY;
  ASSERT_GT(RuleY, 40);

  auto PaperAt = [&](int PageTop, int DocY) {
    TCanvas* C = Printed.Sheet.Canvas();
    C->Brush()->Color = clWhite;
    C->FillRect(TRect{0, 0, 240, 260});
    const int Next = Printed.Copy.PrintPage(C, PageTop, Printed.Band, Printed.Band.Left);
    const int SheetY = DocY - PageTop + Printed.Band.Top;
    return std::pair(Next, C->Pixels(Printed.Band.Left + 100, SheetY) & 0xFFFFFF);
  };
  // The first page ends at the break: the rule, inside its band, is not printed.
  auto [Next, First] = PaperAt(0, RuleY);
  EXPECT_EQ(Next, 40);
  EXPECT_EQ(First, clWhite);
  auto [After, Second] = PaperAt(40, RuleY);
  EXPECT_EQ(After, 240);
  EXPECT_EQ(Second, RGB(0xFF, 0, 0));
}

}  // namespace
