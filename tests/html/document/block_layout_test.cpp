// Block boxes laid out from small pages: margins and how they collapse, widths,
// heights, floats with text running round them, clearance, positions and z-order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/document/block.h"
#include "html/document/block_page.h"
#include "html/document/indent_manager.h"
#include "html/document/test_sections.h"

namespace {

// Border-box tops of the body's blocks, outer blocks first.
std::vector<int> BlockTops(const TBlockPage& Page) {
  std::vector<int> Tops;
  for (TBlock* B : Page.Blocks()) Tops.push_back(BorderBox(*B).Top);
  return Tops;
}

// Two positive margins leave the larger, one of each sign leaves their sum, and two negative ones
// leave the lower. After a first box 20 high, -5 and 20 put the next top at 20 + 15 = 35, and -5
// and -8 put it at 20 - 8 = 12. Margins pass through an empty box without a border, so 10, 15, 15
// and 12 leave one gap of 15, while a border splits them: 20 + 15 = 35, then 35 + 2 + 15 = 52.
TEST(BlockLayout, VerticalMarginsCollapse) {
  const std::string A = "<div style=\"height:20px;margin-bottom:";
  const std::string B = "<div style=\"height:20px;margin-top:";
  struct Case {
    const char* What;
    std::string Html;
    // -1 leaves a top unchecked, for a block whose place depends on the height of a text line.
    std::vector<int> Tops;
  } Cases[] = {
      {"default spacing of two paragraphs is one gap",
       "<p style=\"height:30px\">a</p><p style=\"height:30px\">b</p>",
       {14, 58}},
      {"a P and an end P between paragraphs make no paragraph of their own",
       "<p style=\"height:30px\">a</p><p></p><p style=\"height:30px\">b</p>",
       {14, 58}},
      {"10 and 20 give 20", A + "10px\"></div>" + B + "20px\"></div>", {0, 40}},
      {"-5 and 20 give 15", A + "-5px\"></div>" + B + "20px\"></div>", {0, 35}},
      {"-5 and -8 give -8", A + "-5px\"></div>" + B + "-8px\"></div>", {0, 12}},
      {"text between two blocks is passed over",
       A + "10px\"></div>x<div style=\"height:20px;margin-top:20px\"></div>",
       {0, -1}},
      {"a block after an absolute one collapses with the block before it",
       A + "30px\"></div><div style=\"position:absolute;top:0;height:5px\"></div>" + B +
           "10px\"></div>",
       {0, 0, 50}},
      {"the first paragraph of a box loses its default spacing",
       "<div style=\"height:40px\"><p style=\"height:20px\"></p></div>",
       {0, 0}},
      {"a child's own margin stays inside its parent",
       "<div><div style=\"height:20px;margin-top:10px\"></div></div>",
       {0, 10}},
      {"the last paragraph of a box loses its default spacing",
       "<div><p style=\"height:20px\"></p></div><div style=\"height:5px\"></div>",
       {0, 0, 20}},
      {"margins collapse through an empty box",
       A + "10px\"></div><div style=\"margin:15px 0\"></div>" + B + "12px\"></div>",
       {0, 20, 35}},
      {"paragraph spacing stays one gap across an empty DIV",
       "<p style=\"height:20px\"></p><div></div><p style=\"height:20px\"></p>",
       {14, 34, 48}},
      {"a box with a border keeps the margins apart",
       A + "10px\"></div><div style=\"margin:15px 0;border:1px solid\"></div>" + B +
           "12px\"></div>",
       {0, 35, 52}},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html);
    std::vector<int> Tops = BlockTops(Page);
    ASSERT_EQ(Tops.size(), C.Tops.size()) << C.What;
    for (size_t I = 0; I < Tops.size(); ++I)
      if (C.Tops[I] >= 0) {
        EXPECT_EQ(Tops[I], C.Tops[I]) << C.What << ", block " << I;
      }
  }
}

TEST(BlockLayout, TextBetweenBlocksSitsOnTheCollapsedMargin) {
  TBlockPage Page(
      "<div style=\"height:20px;margin-bottom:10px\"></div>x"
      "<div style=\"height:20px;margin-top:20px\"></div>");
  ASSERT_EQ(Page.Texts().size(), 1u);
  const TSection* Text = Page.Texts()[0];
  // The first block gave its bottom margin to the second, so the text follows it
  // directly and the one 20-pixel gap comes after the text.
  EXPECT_EQ(Text->LayoutY, 20);
  EXPECT_EQ(BorderBox(*Page.Blocks()[1]).Top, 20 + Text->FlowHeight + 20);
}

// Content width is the room less margins, borders and paddings unless a width is given: 400 - 2 *
// (5 + 3) = 384. Percentages count from the room, so 25% and 10% of 600 are 150 and 60. Auto
// margins share what is left over: (500 - 300) / 2 = 100 on each side, or the whole 400 when only
// the left one is auto.
TEST(BlockLayout, WidthsMarginsAndHeights) {
  struct Case {
    const char* What;
    std::string Style;
    int Room;
    int Left, Width;  // of the content
  } Cases[] = {
      {"fills the room", "", 400, 0, 400},
      {"side margins", "margin-left:20px;margin-right:30px", 400, 20, 350},
      {"paddings and borders inside the room", "padding:5px;border:3px solid", 400, 8, 384},
      {"percent of the room", "width:50%", 400, 0, 200},
      {"percent of another room", "width:25%;margin-left:10%", 600, 60, 150},
      {"auto margins centre", "width:300px;margin-left:auto;margin-right:auto", 500, 100, 300},
      {"an auto left margin pushes right", "width:100px;margin-left:auto", 500, 400, 100},
      {"a width wider than the room stays", "width:700px", 400, 0, 700},
  };
  for (const Case& C : Cases) {
    TBlockPage Page("<div style=\"height:10px;" + C.Style + "\"></div>", C.Room);
    ASSERT_EQ(Page.Blocks().size(), 1u) << C.What;
    const TBlock* B = Page.Blocks()[0];
    EXPECT_EQ(B->ContentLeft, C.Left) << C.What;
    EXPECT_EQ(B->ContentWidth, C.Width) << C.What;
  }
}

TEST(BlockLayout, EmWidthsFollowTheElementsFont) {
  for (const char* Size : {"10pt", "20pt"}) {
    TBlockPage Page(std::string("<div style=\"font-size:") + Size +
                    "\"><div style=\"width:10em;margin-left:2em;height:5px\"></div></div>");
    ASSERT_EQ(Page.Blocks().size(), 2u);
    const TBlock* Inner = Page.Blocks()[1];
    // With an EmSize of 0 the two equalities below would hold for boxes of no width, so a real
    // size is asked for first.
    ASSERT_GT(Inner->EmSize, 5) << Size;
    EXPECT_EQ(Inner->ContentWidth, 10 * Inner->EmSize) << Size;
    EXPECT_EQ(Inner->ContentLeft, 2 * Inner->EmSize) << Size;
  }
  TBlockPage Small("<div style=\"font-size:10pt\"><div style=\"width:10em\"></div></div>");
  TBlockPage Large("<div style=\"font-size:20pt\"><div style=\"width:10em\"></div></div>");
  // Twice the font size should give about twice the width; the bound of half as much again leaves
  // room for rounding in the font metrics.
  EXPECT_GT(Large.Blocks()[1]->ContentWidth, Small.Blocks()[1]->ContentWidth * 3 / 2);
}

TEST(BlockLayout, HeightIsAMinimum) {
  TBlockPage Text("<div>word</div>");
  const int TextHeight = Text.Blocks()[0]->BottomY;
  // The line has to be taller than 3 pixels, or the height:3px case would not show the content
  // winning over the style.
  ASSERT_GT(TextHeight, 5);
  struct Case {
    std::string Style;
    int Bottom;
  } Cases[] = {{"height:100px", 100}, {"height:3px", TextHeight}, {"", TextHeight}};
  for (const Case& C : Cases) {
    TBlockPage Page("<div style=\"" + C.Style + "\">word</div><div style=\"height:1px\"></div>");
    EXPECT_EQ(Page.Blocks()[0]->BottomY, C.Bottom) << C.Style;
    EXPECT_EQ(BorderBox(*Page.Blocks()[1]).Top, C.Bottom) << C.Style;
  }
}

// The host's margins are the fallback, BODY attributes replace them and CSS replaces both.
// Attribute values are held to 0..200, so 500 becomes 200 and -5 becomes 0.
TEST(BlockLayout, BodyMarginsMoveTheContent) {
  struct Case {
    const char* What;
    std::string Page;
    int HostWidth, HostHeight;
    int Left, Top;
  } Cases[] = {
      {"the viewer's margins without a BODY", "<div>x</div>", 10, 5, 10, 5},
      {"the viewer's margins with a BODY", "<body><div>x</div>", 10, 5, 10, 5},
      {"BODY attributes", "<body marginwidth=30 marginheight=20><div>x</div>", 10, 5, 30, 20},
      {"BODY attributes held to 200", "<body marginwidth=500 marginheight=-5><div>x</div>", 10, 5,
       200, 0},
      {"CSS margins win over attributes",
       "<style>body { margin: 7px 0 0 12px }</style><body marginwidth=30><div>x</div>", 10, 5, 12,
       7},
  };
  for (const Case& C : Cases) {
    // The host has to outlive the page, which keeps a pointer to it, so it is declared first and
    // destroyed last.
    TFolderHost Host;
    Host.MarginWidth = C.HostWidth;
    Host.MarginHeight = C.HostHeight;
    TBlockPage Page(C.Page, 400, &Host);
    ASSERT_EQ(Page.Blocks().size(), 1u) << C.What;
    const TBlock* Div = Page.Blocks()[0];
    EXPECT_EQ(Div->ContentLeft, C.Left) << C.What;
    EXPECT_EQ(Div->TopY, C.Top) << C.What;
    ASSERT_EQ(Page.Texts().size(), 1u) << C.What;
    // The text starts where its box does.
    EXPECT_EQ(Page.Texts()[0]->LayoutY, C.Top) << C.What;
    // Indents count from the box's content edge, so the body margin is not added a second time
    // here.
    EXPECT_EQ(Page.Texts()[0]->Lines[0].LineIndent, 0) << C.What;
  }
}

// The lines of the page's only text section with the X where each starts and the
// width between the floats beside it.
struct TLineSpan {
  int Top, Left, Width;
};
std::vector<TLineSpan> LineSpans(const TBlockPage& Page, int SectionIndex = 0) {
  std::vector<TLineSpan> Out;
  const TSection* S = Page.Texts().at(size_t(SectionIndex));
  int Y = S->LayoutY;
  for (const LineRec& L : S->Lines) {
    Out.push_back({Y, L.LineIndent, L.LineWidth});
    Y += L.TotalHeight();
  }
  return Out;
}

std::string Words(int N) {
  std::string Text;
  for (int I = 0; I < N; ++I) Text += "word ";
  return Text;
}

// A line beside the float loses the float's full outer width: with margins 5 and 10 that is 5 +
// 100 + 10 = 115, which leaves 400 - 115 = 285. Below the float's 50 pixels the lines get the
// whole 400 back.
TEST(BlockLayout, TextRunsRoundFloatsAndClearGoesBelowThem) {
  const std::string Float = "width:100px;height:50px;margin:0";
  struct Case {
    const char* What;
    std::string Html;
    int FloatLeft;                // where the float's content starts
    int BesideLeft, BesideWidth;  // lines beside the float
  } Cases[] = {
      {"left float", "<div style=\"float:left;" + Float + "\"></div>" + Words(60), 0, 100, 300},
      {"right float", "<div style=\"float:right;" + Float + "\"></div>" + Words(60), 300, 0, 300},
      {"left float with margins",
       "<div style=\"float:left;width:100px;height:50px;margin:0 10px 0 5px\"></div>" + Words(60),
       5, 115, 285},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html, 400);
    ASSERT_EQ(Page.Blocks().size(), 1u) << C.What;
    const TBlock* F = Page.Blocks()[0];
    // A float adds no height to the flow, which is why the first line can start at 0 beside it.
    EXPECT_EQ(F->FlowHeight, 0) << C.What;
    EXPECT_EQ(F->ContentLeft, C.FloatLeft) << C.What;
    const std::vector<TLineSpan> Lines = LineSpans(Page);
    ASSERT_GT(Lines.size(), 4u) << C.What;
    EXPECT_EQ(Lines[0].Top, 0) << C.What;
    bool Below = false;
    for (const TLineSpan& L : Lines) {
      // A line belongs beside the float by its top alone: one that starts at 49 is still narrowed,
      // though the rest of it hangs below.
      if (L.Top < 50) {
        EXPECT_EQ(L.Left, C.BesideLeft) << C.What << " at " << L.Top;
        EXPECT_EQ(L.Width, C.BesideWidth) << C.What << " at " << L.Top;
      } else {
        Below = true;
        EXPECT_EQ(L.Left, 0) << C.What << " at " << L.Top;
        EXPECT_EQ(L.Width, 400) << C.What << " at " << L.Top;
      }
    }
    // Without this, a text too short to pass the float would leave the full-width branch
    // unchecked.
    EXPECT_TRUE(Below) << C.What;
  }
}

// The left float ends at 50 and the right one at 120. Clearing one side moves the box below the
// float on that side only, and clearing both takes the lower end of the two.
TEST(BlockLayout, TwoFloatsSideBySideAndClear) {
  const std::string Floats =
      "<div style=\"float:left;width:100px;height:50px\"></div>"
      "<div style=\"float:right;width:80px;height:120px\"></div>";
  struct Case {
    const char* Clear;
    int Top;
  } Cases[] = {{"none", 0}, {"left", 50}, {"right", 120}, {"both", 120}};
  for (const Case& C : Cases) {
    TBlockPage Page(Floats + "<div style=\"clear:" + C.Clear + ";height:10px\">" + Words(3) +
                    "</div>");
    ASSERT_EQ(Page.Blocks().size(), 3u) << C.Clear;
    EXPECT_EQ(BorderBox(*Page.Blocks()[2]).Top, C.Top) << C.Clear;
    EXPECT_EQ(Page.Texts()[0]->LayoutY, C.Top) << C.Clear;
  }
  // The clearing block sits below both floats; text beside them runs between them.
  TBlockPage Between(Floats + Words(80));
  const std::vector<TLineSpan> Lines = LineSpans(Between);
  ASSERT_GT(Lines.size(), 3u);
  EXPECT_EQ(Lines[0].Left, 100);
  // 400 less 100 on the left and 80 on the right.
  EXPECT_EQ(Lines[0].Width, 220);
  // The page is as tall as the longer float at least.
  EXPECT_GE(Between.Height, 120);
}

TEST(BlockLayout, BreakWithClearMakesABlockBelowTheFloat) {
  TBlockPage Page(
      "<div style=\"float:left;width:100px;height:50px\"></div>before<br clear=left>"
      "after");
  const std::vector<TSection*> Texts = Page.Texts();
  ASSERT_EQ(Texts.size(), 2u);
  EXPECT_EQ(Texts[0]->TextBuffer, "before");
  EXPECT_EQ(Texts[0]->Lines[0].LineIndent, 100);
  EXPECT_EQ(Texts[1]->TextBuffer, "after");
  // The clearance may come as a lower LayoutY or as room inside the section's own height, so only
  // the sum of the two is held to the float's end at 50.
  EXPECT_GE(Texts[1]->LayoutY + Texts[1]->FlowHeight, 50);
  EXPECT_EQ(Texts[1]->Lines.back().LineIndent, 0);
  // A clearing break with nothing after it still makes a block that is not empty.
  TBlockPage Lone("<br clear=all>");
  ASSERT_EQ(Lone.Blocks().size(), 1u);
  ASSERT_EQ(Lone.Texts().size(), 1u);
  EXPECT_FALSE(Lone.Texts()[0]->TextBuffer.empty());
}

TEST(BlockLayout, RelativeAndAbsolutePositions) {
  const std::string Next = "<div style=\"height:30px\"></div>";
  // Relative: the next block stays where it would be; the content moves with the box.
  TBlockPage Relative("<div style=\"position:relative;top:10px;left:5px;height:20px\">x</div>" +
                      Next);
  ASSERT_EQ(Relative.Blocks().size(), 2u);
  // 20 is the box's height alone; the offset of 10 does not reach the flow.
  EXPECT_EQ(BorderBox(*Relative.Blocks()[1]).Top, 20);
  EXPECT_EQ(Relative.Blocks()[0]->TopOffset, 10);
  EXPECT_EQ(Relative.Blocks()[0]->LeftOffset, 5);
  EXPECT_EQ(Relative.Texts()[0]->LayoutY, 10);

  // Absolute: the box takes no room and its content is laid out where it stands.
  TBlockPage Absolute(
      "<div style=\"position:absolute;top:60px;left:40px;width:50px;height:20px\">x</div>" + Next);
  ASSERT_EQ(Absolute.Blocks().size(), 2u);
  const TBlock* A = Absolute.Blocks()[0];
  EXPECT_EQ(A->FlowHeight, 0);
  EXPECT_EQ(A->TopY, 60);
  EXPECT_EQ(A->ContentLeft, 40);
  EXPECT_EQ(BorderBox(*Absolute.Blocks()[1]).Top, 0);
  EXPECT_EQ(Absolute.Texts()[0]->LayoutY, 60);
  // The page reaches down to the absolute box, so that it can be scrolled to.
  EXPECT_EQ(Absolute.Height, 80);
}

TEST(BlockLayout, ZIndexOrdersPaintingAndKeepsDocumentOrderAmongEquals) {
  std::string Html;
  // 0, 2 and 3 each come twice, so the order among equals can be checked by pointer below.
  const int Z[] = {3, 0, 2, 0, 3, -1, 2};
  for (int V : Z)
    Html += "<div style=\"position:absolute;z-index:" + std::to_string(V) + "\"></div>";
  Html += "<div style=\"height:5px\"></div>";
  TBlockPage Page(Html);
  const TBlock* Body = Page.Body();
  ASSERT_EQ(Body->PaintOrder.size(), 8u);
  std::vector<int> Order;
  for (const TSectionBase* S : Body->PaintOrder) Order.push_back(S->ZIndex);
  // Ten times the value, 1 for an absolute box at 0; the static block paints first.
  EXPECT_EQ(Order, (std::vector<int>{-10, 0, 1, 1, 20, 20, 30, 30}));
  const std::vector<TBlock*> Blocks = Page.Blocks();
  // Equal levels follow the document: block 1 before 3, 2 before 6 and 0 before 4, which a sort
  // that reorders ties would break.
  EXPECT_EQ(Body->PaintOrder[2], Blocks[1]);
  EXPECT_EQ(Body->PaintOrder[3], Blocks[3]);
  EXPECT_EQ(Body->PaintOrder[4], Blocks[2]);
  EXPECT_EQ(Body->PaintOrder[5], Blocks[6]);
  EXPECT_EQ(Body->PaintOrder[6], Blocks[0]);
  EXPECT_EQ(Body->PaintOrder[7], Blocks[4]);
}

TEST(BlockLayout, AnErrorInsideABlockClosesItsBands) {
  TTestDocumentHost Host;
  TSectionList Doc(&Host);
  TProperties Style;
  Style.KeyName = "div";
  auto* Block = new TBlock(&Doc, &Style, &Doc);
  auto* Failing = new TTestSection(&Doc, 3, 10);
  // FailHard lets the exception leave the whole ComputeLayout, whereas Fail, used further down, is
  // handled by the box that holds the section.
  Failing->FailHard = true;
  Block->ContentCell->AddSection(Failing);
  IndentManager M;
  M.SetLimits(0, 300);
  const TObject* Outer = &Doc;
  M.CurrentOwner = Outer;
  int MaxWidth = 0, Curs = 0;
  EXPECT_THROW(
      Block->ComputeLayout(platform::ScreenCanvas(), 0, 40, 0, 0, 300, 200, &M, MaxWidth, Curs),
      Exception);
  // The owner from before the call must stand again even though the exception cut the layout
  // short.
  EXPECT_EQ(M.CurrentOwner, Outer);
  // The two bands stay in the lists after the error, so what matters is that they no longer narrow
  // a line.
  ASSERT_EQ(M.LeftBandCount(), 1);
  ASSERT_EQ(M.RightBandCount(), 1);
  // The bands the block opened cover nothing, whoever owns the manager later.
  M.CurrentOwner = Block;
  // 39 to 41 straddle the 40 passed to ComputeLayout, and the two large values catch a band left
  // open at its lower end.
  for (int Y : {39, 40, 41, 500, 9000000}) {
    EXPECT_EQ(M.LeftEdgeAt(Y), 0) << Y;
    EXPECT_EQ(M.RightEdgeAt(Y), 300) << Y;
  }
  // Doc was only named as parent and was not given the block through AddSection, so the test has
  // to free it.
  delete Block;

  // A section that cannot be laid out is dropped by the box that holds it, which
  // tells the host and keeps the rest of the page.
  TBlockPage Page("<div>before</div>");
  auto* Bad = new TTestSection(&Page.Doc, 3, 10);
  Bad->Fail = true;
  Page.Blocks()[0]->ContentCell->AddSection(Bad);
  TTestDocumentHost Watch;
  Page.Doc.Host = &Watch;
  Page.Layout(400);
  EXPECT_EQ(Watch.LayoutErrors, (std::vector<std::string>{"Table has too many Columns"}));
  // Watch is declared after Page and so destroyed first; the document must not keep pointing at
  // it.
  Page.Doc.Host = Page.Host;
  EXPECT_EQ(Page.Blocks()[0]->ContentCell->Count(), 1);
  EXPECT_GT(Page.Layout(400), 0);
}

// A fixed width counts with its paddings and borders: 120 + 2 * 4 + 2 * 2 = 132. A percentage
// width adds nothing because no room is passed in to take it from, which leaves the left margin of
// 10, and auto margins count as 0.
TEST(BlockLayout, MinimumAndMaximumWidths) {
  struct Case {
    std::string Html;
    int Min, Max;  // without the text's own widths
  } Cases[] = {
      {"<div style=\"width:120px;padding:0 4px;border:2px solid\"></div>", 132, 132},
      {"<div style=\"width:50%;margin-left:10px\"></div>", 10, 10},
      {"<div style=\"margin:0 auto;width:80px\"></div>", 80, 80},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html);
    int Min = 0, Max = 0;
    Page.Blocks()[0]->MeasureWidths(platform::ScreenCanvas(), Min, Max);
    EXPECT_EQ(Min, C.Min) << C.Html;
    EXPECT_EQ(Max, C.Max) << C.Html;
  }
  // Text sets the widths of a box without a width of its own: the longest word and
  // the whole line.
  TBlockPage Text("<div style=\"padding:0 5px\">aaaa bbbbbbbbbbbb cc</div>");
  int Min = 0, Max = 0;
  Text.Blocks()[0]->MeasureWidths(platform::ScreenCanvas(), Min, Max);
  int TextMin = 0, TextMax = 0;
  Text.Texts()[0]->MeasureWidths(platform::ScreenCanvas(), TextMin, TextMax);
  EXPECT_EQ(Min, TextMin + 10);
  EXPECT_EQ(Max, TextMax + 10);
  EXPECT_LT(Min, Max);
}

}  // namespace

namespace {

// The boxes and text of a cell, as tag[children] and 'text'.
std::string Tree(const TCellBasic* Cell) {
  std::string Out;
  // Sections other than text and blocks add no name, at most the space that separates entries.
  for (const TSectionBase* S : *Cell) {
    if (!Out.empty()) Out += " ";
    if (const auto* Text = dynamic_cast<const TSection*>(S))
      Out += "'" + Text->TextBuffer + "'";
    else if (const auto* Block = dynamic_cast<const TBlock*>(S))
      Out += Block->ContentCell->OwnerTag + "[" + Tree(Block->ContentCell.get()) + "]";
  }
  return Out;
}

// The trees pin down where boxes open and close. An end tag closes what is still open inside it,
// so </h2> ends the P as well, and a second FORM ends the first. CENTER makes no box. A plain BR
// stays in the text as \b, while one with clear, one inside a br box or one after a closed
// paragraph opens a br box.
TEST(BlockLayout, TheReaderMakesBoxesForParagraphsHeadingsBreaksAndDivisions) {
  struct Case {
    const char* Html;
    const char* Tree;
  } Cases[] = {
      {"<p>a<p>b", "p['a'] p['b']"},
      {"<p>a</p><p></p><p align=right>b", "p['a'] p['b']"},
      {"<h2>a<p>b</h2>c", "h2['a' p['b']] 'c'"},
      {"x<br>y", "'x\by'"},
      {"x<br clear=left>y<br>z", "'x' br['y'] br['z']"},
      {"<p>a</p><br>b", "p['a'] br['b']"},
      {"<div>a<div>b</div>c</div>d", "div['a' div['b'] 'c'] 'd'"},
      {"<center>a</center>b", "'a' 'b'"},
      {"<form>a<form>b</form>c", "form['a'] form['b'] 'c'"},
      {"<body><p>a", "p['a']"},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html);
    EXPECT_EQ(Tree(Page.Body()->ContentCell.get()), C.Tree) << C.Html;
  }
}

}  // namespace
