// Preformatted text laid out, painted and asked the text questions: blanks and
// line ends kept, no wrapping, empty lines, links, search and copy, and plain-text
// pages.
#include "html/document/preformatted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/document/block_page.h"
#include "html/style/fonts.h"
#include "platform/memory_stream.h"

namespace {

// Keeps the order in which Texts() returns the sections, so index N is the Nth preformatted line
// of the page. Ordinary paragraphs fail the cast and are left out. The pointers are borrowed from
// the page and must not outlive it.
std::vector<TPreFormated*> PreLines(const TBlockPage& Page) {
  std::vector<TPreFormated*> Out;
  for (TSection* S : Page.Texts())
    if (auto* P = dynamic_cast<TPreFormated*>(S)) Out.push_back(P);
  return Out;
}

// Measures with the section's own base font, so the result is a fair expectation only for text
// that has no other font in it. The shared screen canvas is left with this font selected.
int WidthIn(const TSection& S, const std::string& Text) {
  TCanvas* C = platform::ScreenCanvas();
  C->Font()->Assign(*S.SectionFont);
  return C->TextWidth(Text);
}

// True when some pixel of the row span is darker than mid-grey.
bool Inked(TBitmap& Shot, int Left, int Right, int Top, int Bottom) {
  for (int Y = Top; Y < Bottom; ++Y)
    for (int X = Left; X < Right; ++X) {
      // The mask drops the top byte of the colour value, leaving three channels whose sum is
      // compared with 384: white gives 765 and fails, black gives 0 and passes.
      const TColor C = Shot.Canvas()->Pixels(X, Y) & 0xFFFFFF;
      if ((C & 0xFF) + ((C >> 8) & 0xFF) + ((C >> 16) & 0xFF) < 3 * 128) return true;
    }
  return false;
}

// A failed lookup is recorded with its position but does not end the test, since the fatal ASSERT
// form cannot be used in a function that returns a value.
int XOf(TBlockPage& Page, int Pos) {
  int X = 0, Y = 0;
  EXPECT_TRUE(Page.Doc.PositionToXY(platform::ScreenCanvas(), Pos, X, Y)) << Pos;
  return X;
}

TEST(PreLayout, BlanksStayAndLinesNeverWrap) {
  // 4 + 60 + 3 characters, so "end" begins at offset 64, which the cases below rely on.
  const std::string Long = "long" + std::string(60, ' ') + "end";
  std::string Words;
  for (int I = 0; I < 12; ++I) Words += "words ";
  TBlockPage Page("<pre>a  b\tc\n" + Long + "\n" + Words + "</pre><p>" + Words + "</p>", 200);
  // The bitmap is four times as wide as the 200 pixel layout, so text running past the page edge
  // still lands on it.
  auto Shot = Page.Paint(800, 200);
  std::vector<TPreFormated*> Pre = PreLines(Page);
  ASSERT_EQ(Pre.size(), 3u);
  // Words ends in a blank, so equality also shows that the trailing blank is kept.
  ASSERT_EQ(Pre[2]->TextBuffer, Words);
  struct Case {
    int Line;
    int Offset;          // of a character in the line
    std::string Before;  // the text before it
  } Cases[] = {{0, 3, "a  "}, {0, 5, "a  b "}, {1, 64, "long" + std::string(60, ' ')}};
  for (const Case& C : Cases) {
    TPreFormated* S = Pre[size_t(C.Line)];
    // Subtracting the X of the line's first character removes the left margin, leaving just the
    // width of the text before the offset.
    EXPECT_EQ(XOf(Page, S->FirstPos + C.Offset) - XOf(Page, S->FirstPos), WidthIn(*S, C.Before))
        << C.Before;
  }
  // One line each, however narrow the page: the long one reaches past it and is
  // painted there.
  for (TPreFormated* S : Pre) EXPECT_LE(S->Lines.size(), 1u);
  const int LongWidth = WidthIn(*Pre[1], Long);
  // Guards the checks that follow: if the line fitted the page, reaching past its width would
  // prove nothing.
  ASSERT_GT(LongWidth, 300);
  EXPECT_GE(Page.MaxWidth, LongWidth);
  const LineRec& Line = Pre[1]->Lines[0];
  const int EndX = XOf(Page, Pre[1]->FirstPos + 64);
  EXPECT_GT(EndX, 200);
  // Looks only at the span where "end" belongs, so ink from "long" at the start of the line cannot
  // satisfy the check.
  EXPECT_TRUE(Inked(*Shot, EndX, EndX + WidthIn(*Pre[1], "end"), Line.TextTop,
                    Line.TextTop + Line.LineTextHeight));
  // The same text in a paragraph wraps at the page's width.
  TSection* Para = Page.Texts().back();
  EXPECT_FALSE(dynamic_cast<TPreFormated*>(Para));
  EXPECT_GT(Para->Lines.size(), 1u);
}

TEST(PreLayout, ALineBreakInsideTheTextKeepsTheBlanksAfterIt) {
  // The character with code 8 acts as a line break inside one section. The buffer holds a, the
  // break, two blanks and b, so the second line starts at index 2 and has the three characters "
  // b".
  TBlockPage Page("<pre>a\x08  b</pre>", 200);
  std::vector<TPreFormated*> Pre = PreLines(Page);
  ASSERT_EQ(Pre.size(), 1u);
  ASSERT_EQ(Pre[0]->Lines.size(), 2u);
  EXPECT_EQ(Pre[0]->Lines[1].LineStart, 2);
  EXPECT_EQ(Pre[0]->Lines[1].CharCount, 3);
}

TEST(PreLayout, EmptyLinesTakeThePointSizeOfTheirFont) {
  // The paragraph stands above the preformatted lines, so its wrapping at 120 pixels changes the Y
  // at which they start.
  const std::string Words = "words that wrap when the page is narrow enough to make them";
  TBlockPage Page("<p>" + Words + "</p><pre>a\n\nb</pre>", 600);
  std::vector<TPreFormated*> Pre = PreLines(Page);
  ASSERT_EQ(Pre.size(), 3u);
  TPreFormated* Empty = Pre[1];
  const int Points = Empty->SectionFont->Size();
  ASSERT_GT(Points, 0);
  // Laid out once wide and again narrow: the empty line follows the text above it.
  for (int Width : {600, 120, 600}) {
    // Going back to 600 after 120 shows that a new layout replaces the old coordinates and does
    // not add to them.
    Page.Layout(Width);
    // An empty line has no glyphs to measure; its height is the number from Size(), not a measured
    // text height. The next line must start exactly that far below.
    EXPECT_EQ(Empty->FlowHeight, Points) << Width;
    EXPECT_EQ(Empty->LayoutY, Pre[0]->LayoutY + Pre[0]->FlowHeight) << Width;
    EXPECT_EQ(Empty->TopY, Empty->LayoutY) << Width;
    EXPECT_EQ(Empty->PaintTop, Empty->LayoutY) << Width;
    EXPECT_EQ(Empty->BottomY, Empty->LayoutY + Points) << Width;
    EXPECT_EQ(Empty->PaintBottom, Empty->LayoutY + Points) << Width;
    EXPECT_EQ(Pre[2]->LayoutY, Empty->LayoutY + Points) << Width;
  }
}

TEST(PreLayout, WidthsAreThoseOfTheWholeLine) {
  struct Case {
    std::string Text;
  } Cases[] = {{"abc  def"}, {std::string(400, 'w')}, {""}};
  for (const Case& C : Cases) {
    TBlockPage Page("<pre>" + C.Text + "</pre>", 300);
    std::vector<TPreFormated*> Pre = PreLines(Page);
    ASSERT_EQ(Pre.size(), 1u);
    // Neither result can be negative, so starting at -1 shows that both are written, even for the
    // empty line, where both become 0.
    int Min = -1, Max = -1;
    Pre[0]->MeasureWidths(platform::ScreenCanvas(), Min, Max);
    const int Whole = C.Text.empty() ? 0 : WidthIn(*Pre[0], C.Text);
    EXPECT_EQ(Max, Whole) << C.Text.size();
    // The maximum is the full width of the line, since it cannot wrap. The minimum is the same
    // width but capped, so that a very long line, such as the 400 letters, cannot demand its whole
    // width.
    EXPECT_EQ(Min, std::min(Whole, MaxPreformattedMinWidth)) << C.Text.size();
  }
}

TEST(PreQueries, LinksPositionsSearchAndCopy) {
  TBlockPage Page("<pre>first  line\n<a href=\"t.htm\">link</a> here\n\nlast</pre>", 400);
  auto Shot = Page.Paint(400, 200);
  std::vector<TPreFormated*> Pre = PreLines(Page);
  ASSERT_EQ(Pre.size(), 4u);
  TCanvas* C = platform::ScreenCanvas();

  // The link is found under the mouse, and only there.
  const LineRec& LinkLine = Pre[1]->Lines[0];
  const int LinkY = LinkLine.TextTop + LinkLine.LineTextHeight / 2;
  // Two letters into the link, well clear of both of its edges.
  const int LinkX = LinkLine.DrawnX + WidthIn(*Pre[1], "li");
  TUrlTarget* Link = nullptr;
  TFormControlObj* Control = nullptr;
  ASSERT_TRUE(Page.Doc.LinkAt(C, LinkX, LinkY, Link, Control));
  EXPECT_EQ(Link->Url, "t.htm");
  // LinkAt hands back a target object that the caller has to delete. The pointer is then reset so
  // that the delete after the second call cannot free it twice.
  delete Link;
  Link = nullptr;
  // "link he" ends inside the plain word after the link, on the same line, so only the X decides
  // the answer.
  EXPECT_FALSE(
      Page.Doc.LinkAt(C, LinkLine.DrawnX + WidthIn(*Pre[1], "link he"), LinkY, Link, Control));
  delete Link;

  // The position under a point, past two blanks.
  int CaretX = 0, CaretY = 0, CaretH = 0;
  bool InText = false;
  const LineRec& First = Pre[0]->Lines[0];
  // The seven characters of "first  " lie before the point, and the extra pixel puts it just
  // inside the l, so the answer is offset 7. Collapsed blanks would give a smaller one.
  EXPECT_EQ(Page.Doc.PositionAt(C, First.DrawnX + WidthIn(*Pre[0], "first  ") + 1,
                                First.TextTop + 2, CaretX, CaretY, CaretH, InText),
            Pre[0]->FirstPos + 7);

  // The pattern with one blank must fail because the text holds two. "HERE" matches "here" at
  // offset 5 of "link here", as the last argument of SearchText is false and case is ignored.
  struct Find {
    const char* Pattern;
    int Expected;
  } Finds[] = {{"first  line", Pre[0]->FirstPos},
               {"first line", -1},
               {"HERE", Pre[1]->FirstPos + 5},
               {"last", Pre[3]->FirstPos}};
  for (const Find& F : Finds)
    EXPECT_EQ(Page.Doc.SearchText(0, F.Pattern, false), F.Expected) << F.Pattern;

  TMemoryStream Copied;
  Page.Doc.CopyStream = &Copied;
  // Offset 6 is the second blank of "first  line", and the end lies two characters into "last", so
  // both outer lines are copied in part. In the expected text a single line end separates "here"
  // from "la": the empty line adds none.
  Page.Doc.SelectionStart = Pre[0]->FirstPos + 6;
  Page.Doc.SelectionEnd = Pre[3]->FirstPos + 2;
  Page.Doc.CopySelection();
  // The stream is a local that is destroyed before the page, so the document must not keep its
  // address.
  Page.Doc.CopyStream = nullptr;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Copied.Memory()), size_t(Copied.Size())),
            " line\r\nlink here\r\nla");
}

TEST(PlainTextPages, ShowTheirLinesAsTheyStand) {
  TFolderHost Host;
  TSectionList Doc(&Host);
  Doc.SetDefaults("Arial", "Courier New", 12, clBlack, clBlue, clPurple, clBlue, clWhite, false,
                  true, DEFAULT_CHARSET, 0, 0);
  const std::string Long(300, 'x');
  THtmlReader Reader(&Host);
  // Three lines, the middle one empty. The tag on the last must stay as text, because this reader
  // call does not parse markup.
  Reader.ParseTextFromFile(&Doc, Host.Folder.Write("page.txt", "    four\r\n\r\n<b>" + Long));
  int MaxWidth = 0, Curs = 0;
  const int Height = Doc.ComputeLayout(platform::ScreenCanvas(), 0, 200, 300, MaxWidth, Curs);
  std::vector<TSection*> Lines = TextSections(&Doc);
  ASSERT_EQ(Lines.size(), 3u);
  for (TSection* S : Lines) EXPECT_NE(dynamic_cast<TPreFormated*>(S), nullptr);
  EXPECT_EQ(Lines[2]->TextBuffer, "<b>" + Long);
  EXPECT_EQ(Lines[1]->FlowHeight, Lines[1]->SectionFont->Size());
  EXPECT_EQ(Height, Lines[2]->BottomY);
  // The last line is 303 characters without a break, so the reported width must exceed the 200
  // pixels given to the layout.
  EXPECT_GT(MaxWidth, 200);

  TBitmap Shot;
  Shot.SetSize(300, 100);
  Shot.Canvas()->Brush()->Color = clWhite;
  // The checks below look for dark pixels, so the bitmap has to start out white.
  Shot.Canvas()->FillRect(TRect{0, 0, 300, 100});
  Doc.PaintContent(Shot.Canvas(), TRect{0, 0, 300, 100}, 6000, 0, 0, 0, 0);
  // Four blanks before the first word: nothing is drawn there.
  const LineRec& First = Lines[0]->Lines[0];
  const int Indent = WidthIn(*Lines[0], "    ");
  EXPECT_FALSE(Inked(Shot, 0, Indent, First.TextTop, First.TextTop + First.LineTextHeight));
  EXPECT_TRUE(Inked(Shot, Indent, Indent + WidthIn(*Lines[0], "four"), First.TextTop,
                    First.TextTop + First.LineTextHeight));
}

}  // namespace
