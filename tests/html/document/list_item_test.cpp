// List items read from pages, laid out and painted offscreen: marker kinds and numbers,
// their places against the item's first line, nesting, definition lists and items
// beside floats.
#include "html/document/list_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "html/document/block_page.h"
#include "html/document/image_obj.h"
#include "html/images/picture_fixtures.h"
#include "html/style/fonts.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr TColor kRed = RGB(0xFF, 0, 0);

TColor At(TBitmap& Shot, int X, int Y) {
  return Shot.Canvas()->Pixels(X, Y) & 0xFFFFFF;
}

std::vector<TBlockLI*> Items(const TBlockPage& Page) {
  std::vector<TBlockLI*> Out;
  for (TBlock* B : Page.Blocks())
    if (auto* Item = dynamic_cast<TBlockLI*>(B)) Out.push_back(Item);
  return Out;
}

// The painted pixels of a rectangle that are not white.
struct TInk {
  int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
  int Count = 0;
  bool Empty() const { return Count == 0; }
};

TInk InkIn(TBitmap& Shot, int Left, int Top, int Right, int Bottom) {
  TInk Ink;
  for (int Y = std::max(0, Top); Y < std::min(Bottom, Shot.Height()); ++Y)
    for (int X = std::max(0, Left); X < std::min(Right, Shot.Width()); ++X)
      if (At(Shot, X, Y) != clWhite) {
        Ink.Left = std::min(Ink.Left, X);
        Ink.Right = std::max(Ink.Right, X);
        Ink.Top = std::min(Ink.Top, Y);
        Ink.Bottom = std::max(Ink.Bottom, Y);
        ++Ink.Count;
      }
  return Ink;
}

// The marker's room of an item: everything left of its box, down to just below its
// first line.
TInk MarkerInk(TBitmap& Shot, const TBlockLI& Item) {
  return InkIn(Shot, 0, Item.TopY, Item.ContentLeft, Item.FirstLineY + 3);
}

// What a text marker should look like: the text in the item's font, its right end 10
// pixels left of the item, on the first line's baseline.
std::unique_ptr<TBitmap> ExpectedText(const TBlockLI& Item, const std::string& Text, int Width,
                                      int Height) {
  auto Shot = std::make_unique<TBitmap>();
  Shot->SetSize(Width, Height);
  TCanvas* C = Shot->Canvas();
  C->Brush()->Color = clWhite;
  C->FillRect(TRect{0, 0, Width, Height});
  C->SetFont(*Item.MarkerFont);
  C->SetBkMode(TRANSPARENT);
  C->SetTextAlign(TA_BASELINE);
  C->ExtTextOut(Item.ContentLeft - 10 - C->TextWidth(Text), Item.FirstLineY, 0, nullptr, Text);
  return Shot;
}

bool SameMarker(TBitmap& A, TBitmap& B, const TBlockLI& Item) {
  for (int Y = std::max(0, Item.FirstLineY - 40); Y < Item.FirstLineY + 10; ++Y)
    for (int X = 0; X < Item.ContentLeft; ++X)
      if (At(A, X, Y) != At(B, X, Y)) return false;
  return true;
}

// The first line of the first text section inside a block.
int FirstBaselineInside(const TBlock& B) {
  std::vector<TSection*> Texts = TextSections(B.ContentCell.get());
  for (TSection* S : Texts)
    if (!S->Lines.empty()) {
      const LineRec& L = S->Lines.front();
      return S->LayoutY + L.SpaceAbove + L.LineTextHeight - L.LineDescent;
    }
  return -1;
}

TEST(ListMarkerText, NumbersLettersAndNumerals) {
  struct Case {
    uint8_t Kind;
    int32_t Number;
    const char* Text;
  } Cases[] = {
      {lbDecimal, 1, "1."},
      {lbDecimal, 123456, "123456."},
      // Seven characters at most: the point goes first.
      {lbDecimal, 1234567, "1234567"},
      {lbDecimal, 12345678, "1234567"},
      {lbDecimal, INT_MAX, "2147483"},
      {lbLowerAlpha, 1, "a."},
      {lbLowerAlpha, 2, "b."},
      {lbLowerAlpha, 26, "z."},
      {lbLowerAlpha, 27, "z."},
      {lbUpperAlpha, 3, "C."},
      {lbUpperAlpha, INT_MAX, "Z."},
      {lbLowerRoman, 4, "iv."},
      {lbLowerRoman, 18, "xviii."},
      {lbLowerRoman, 21, "xx."},
      {lbUpperRoman, 9, "IX."},
      {lbUpperRoman, 20, "XX."},
      {lbUpperRoman, 5000, "XX."},
      // No letter or numeral for 0 and below: decimal, never a character before "a".
      {lbLowerAlpha, 0, "0."},
      {lbUpperAlpha, -5, "-5."},
      {lbLowerRoman, 0, "0."},
      {lbUpperRoman, -1, "-1."},
      {lbDecimal, -5, "-5."},
      {lbUpperRoman, INT_MIN, "-214748"},
      // Shapes and the kinds that show nothing have no text.
      {lbDisc, 1, ""},
      {lbCircle, 1, ""},
      {lbSquare, 1, ""},
      {lbNone, 1, ""},
      {lbBlank, 1, ""},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(ListMarkerText(C.Kind, C.Number), C.Text) << int(C.Kind) << " " << C.Number;
}

TEST(ListReading, StartNumbersTheItems) {
  struct Case {
    const char* Html;
    std::vector<int32_t> Numbers;
  } Cases[] = {
      {"<ol><li>a<li>b<li>c</ol>", {1, 2, 3}},
      {"<ol start=5><li>a<li>b<li>c</ol>", {5, 6, 7}},
      {"<ol start=0><li>a<li>b</ol>", {0, 1}},
      // Below 0 the list starts at 1.
      {"<ol start=-1><li>a<li>b</ol>", {1, 2}},
      {"<ol start=-5><li>a<li>b</ol>", {1, 2}},
      // Near the integer limit the numbers stop there instead of wrapping round.
      {"<ol start=2147483646><li>a<li>b<li>c</ol>", {2147483646, INT_MAX, INT_MAX}},
      {"<ol start=2147483647><li>a<li>b</ol>", {INT_MAX, INT_MAX}},
      {"<ol start=99999999999999><li>a</ol>", {INT_MAX}},
      {"<ol start=-99999999999999><li>a</ol>", {1}},
      // Only OL counts from START; DD and DT count too.
      {"<ul start=7><li>a<li>b</ul>", {1, 2}},
      {"<dl><dt>a<dd>b<dt>c</dl>", {1, 2, 3}},
      // Every list counts for itself.
      {"<ol start=3><li>a<ol><li>b<li>c</ol><li>d</ol>", {3, 1, 2, 4}},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html);
    std::vector<int32_t> Numbers;
    for (TBlockLI* Item : Items(Page)) Numbers.push_back(Item->Number);
    EXPECT_EQ(Numbers, C.Numbers) << C.Html;
  }
}

TEST(ListReading, MarkerKindsFromTheListAndTheStyle) {
  struct Case {
    const char* Html;
    TListKind Kind;
    uint8_t Marker;
  } Cases[] = {
      // The default style sheet gives the lists their bullets and OL its numbers.
      {"<ul><li>a</ul>", lkUnordered, lbDisc},
      {"<ul><li><ul><li>a</ul></ul>", lkUnordered, lbCircle},
      {"<ol><li>a</ol>", lkOrdered, lbDecimal},
      {"<dir><li>a</dir>", lkUnordered, lbDisc},
      {"<menu><li>a</menu>", lkUnordered, lbDisc},
      // The style's list-style-type, given at the item or at the list, decides over TYPE.
      {"<ol type=a><li>a</ol>", lkOrdered, lbDecimal},
      {"<ol style=\"list-style-type:lower-roman\"><li>a</ol>", lkOrdered, lbLowerRoman},
      {"<ol><li style=\"list-style-type:upper-alpha\">a</ol>", lkOrdered, lbUpperAlpha},
      {"<ul><li style=\"list-style:square\">a</ul>", lkUnordered, lbSquare},
      // Without a known list-style-type, TYPE and PLAIN decide.
      {"<ol type=a style=\"list-style-type:blank\"><li>a</ol>", lkOrdered, lbLowerAlpha},
      {"<ol type=A style=\"list-style-type:blank\"><li>a</ol>", lkOrdered, lbUpperAlpha},
      {"<ol type=i style=\"list-style-type:blank\"><li>a</ol>", lkOrdered, lbLowerRoman},
      {"<ol type=I style=\"list-style-type:blank\"><li>a</ol>", lkOrdered, lbUpperRoman},
      {"<ol type=x style=\"list-style-type:blank\"><li>a</ol>", lkOrdered, lbDecimal},
      {"<ul plain style=\"list-style-type:blank\"><li>a</ul>", lkUnordered, lbNone},
      {"<ul style=\"list-style-type:blank\"><li>a</ul>", lkUnordered, lbCircle},
      {"<ul plain><li>a</ul>", lkUnordered, lbDisc},
      // Definition lists, quotations and items outside any list.
      {"<dl><dd>a</dl>", lkDefinition, lbNone},
      {"<dd>a", lkDefinition, lbBlank},
      {"<blockquote><li>a</blockquote>", lkUnordered, lbCircle},
      {"<li>a", lkOrphan, lbDisc},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html);
    const std::vector<TBlockLI*> All = Items(Page);
    ASSERT_FALSE(All.empty()) << C.Html;
    EXPECT_EQ(All.back()->ListKind, C.Kind) << C.Html;
    EXPECT_EQ(All.back()->MarkerKind, C.Marker) << C.Html;
  }
}

TEST(ListReading, ListsEndWhereTheirContentEnds) {
  struct Case {
    const char* Html;
    std::vector<std::string> Texts;  // the text sections, in document order
    int Items;
  } Cases[] = {
      // A list closed at once by another list's end tag, which is read past.
      {"<ul></ol>after", {"after"}, 0},
      // Text outside the items stays inside the list.
      {"<ul>lead<li>one</ul>after", {"lead", "one", "after"}, 1},
      // A P ends an item outside any list, but not one of a list.
      {"<li>one<p>two", {"one", "two"}, 1},
      {"<ul><li>one<p>two</ul>", {"one", "two"}, 1},
      // A list's end tag ends its open item; a block inside an item stays in it.
      {"<ol><li>one<div>two</div>three</ol>four", {"one", "two", "three", "four"}, 1},
      // Unclosed lists end with the text.
      {"<ul><li>one<ul><li>two", {"one", "two"}, 2},
      // PRE and rules end an item; the list goes on.
      {"<ul><li>one<hr><li>two</ul>", {"one", "two"}, 2},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html);
    std::vector<std::string> Texts;
    for (TSection* S : Page.Texts())
      if (!S->TextBuffer.empty()) Texts.push_back(S->TextBuffer);
    for (std::string& T : Texts) T.erase(std::remove(T.begin(), T.end(), ' '), T.end());
    EXPECT_EQ(Texts, C.Texts) << C.Html;
    EXPECT_EQ(int(Items(Page).size()), C.Items) << C.Html;
  }
}

TEST(ListReading, PInsideAListThatEndsAtP) {
  // A list inside content that a P ends, and a FORM inside a list in a FORM: both end
  // where the enclosing content ends, and the read goes on.
  for (const char* Html : {"<form><ul><li>a<form>b</form></ul>c", "<h1><ul><li>a<p>b</ul></h1>c",
                           "<ul><li><center><ul><li>a<center>b</center></ul></center></ul>c"}) {
    TBlockPage Page(Html);
    std::string All;
    for (TSection* S : Page.Texts()) All += S->TextBuffer;
    All.erase(std::remove(All.begin(), All.end(), ' '), All.end());
    EXPECT_EQ(All.back(), 'c') << Html;
  }
}

TEST(ListReading, DeepNestingKeepsEverything) {
  std::string Html;
  for (int I = 0; I < 20000; ++I) Html += "<ul><li>x";
  Html += "end";
  TBlockPage Page(Html);
  std::string All;
  for (TSection* S : Page.Texts()) All += S->TextBuffer;
  EXPECT_EQ(std::count(All.begin(), All.end(), 'x'), 20000);
  EXPECT_NE(All.find("end"), std::string::npos);
  EXPECT_GT(Page.Height, 0);
}

TEST(ListPaint, TextMarkersStandLeftOfTheItemOnItsBaseline) {
  struct Case {
    const char* Type;
    int Start;
    const char* Text;
  } Cases[] = {
      {"decimal", 1, "1."},      {"decimal", 0, "0."},
      {"decimal", -5, "1."},     {"decimal", 2147483647, "2147483"},
      {"lower-alpha", 2, "b."},  {"upper-alpha", 30, "Z."},
      {"lower-roman", 4, "iv."}, {"upper-roman", 19, "XIX."},
      {"lower-alpha", 0, "0."},  {"upper-roman", 0, "0."},
  };
  for (const Case& C : Cases) {
    const std::string Html = std::string("<ol start=") + std::to_string(C.Start) +
                             " style=\"color:#FF0000;list-style-type:" + C.Type +
                             "\"><li>Item</ol>";
    TBlockPage Page(Html, 300);
    const std::vector<TBlockLI*> All = Items(Page);
    ASSERT_EQ(All.size(), 1u) << Html;
    const TBlockLI& Item = *All[0];
    EXPECT_EQ(Item.ContentLeft, 35) << Html;
    EXPECT_EQ(Item.FirstLineY, FirstBaselineInside(Item)) << Html;
    auto Shot = Page.Paint(300, 100);
    const TInk Ink = MarkerInk(*Shot, Item);
    ASSERT_FALSE(Ink.Empty()) << Html;
    // Right end 10 pixels left of the item (a pixel of side bearing), standing on the
    // baseline: no marker text reaches below it.
    EXPECT_LE(Ink.Right, Item.ContentLeft - 10) << Html;
    EXPECT_GE(Ink.Right, Item.ContentLeft - 13) << Html;
    EXPECT_LE(Ink.Bottom, Item.FirstLineY) << Html;
    EXPECT_GE(Ink.Bottom, Item.FirstLineY - 2) << Html;
    EXPECT_GT(InkIn(*Shot, Ink.Left, Ink.Top, Ink.Right + 1, Ink.Bottom + 1).Count, 0);
    auto Expected = ExpectedText(Item, C.Text, 300, 100);
    EXPECT_TRUE(SameMarker(*Shot, *Expected, Item)) << Html << " should show " << C.Text;
  }
}

TEST(ListPaint, ShapeMarkers) {
  // Offsets against the item's left edge X and its baseline Y.
  struct Case {
    const char* Html;
    int Left, Top, Right, Bottom;  // the shape's ink
    bool Hollow;
  } Cases[] = {
      {"<ul style=\"color:#FF0000;list-style-type:disc\"><li>Item</ul>", -15, -6, -11, -2, false},
      {"<ul style=\"color:#FF0000;list-style-type:square\"><li>Item</ul>", -15, -6, -11, -2, false},
      {"<ul style=\"color:#FF0000;list-style-type:circle\"><li>Item</ul>", -16, -7, -10, -1, true},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html, 300);
    const TBlockLI& Item = *Items(Page).at(0);
    auto Shot = Page.Paint(300, 100);
    const int X = Item.ContentLeft, Y = Item.FirstLineY;
    const TInk Ink = MarkerInk(*Shot, Item);
    ASSERT_FALSE(Ink.Empty()) << C.Html;
    EXPECT_EQ(Ink.Left, X + C.Left) << C.Html;
    EXPECT_EQ(Ink.Top, Y + C.Top) << C.Html;
    EXPECT_EQ(Ink.Right, X + C.Right) << C.Html;
    EXPECT_EQ(Ink.Bottom, Y + C.Bottom) << C.Html;
    // The shape takes the text's colour; a circle is hollow.
    const int CX = (Ink.Left + Ink.Right) / 2, CY = (Ink.Top + Ink.Bottom) / 2;
    EXPECT_EQ(At(*Shot, CX, CY), C.Hollow ? clWhite : kRed) << C.Html;
    EXPECT_EQ(At(*Shot, CX, Ink.Top), kRed) << C.Html;
  }
  // A square fills its corners, a disc does not.
  TBlockPage Square("<ul style=\"list-style-type:square\"><li>Item</ul>", 300);
  auto Shot = Square.Paint(300, 100);
  const TBlockLI& Item = *Items(Square).at(0);
  EXPECT_NE(At(*Shot, Item.ContentLeft - 15, Item.FirstLineY - 6), clWhite);
  EXPECT_NE(At(*Shot, Item.ContentLeft - 11, Item.FirstLineY - 2), clWhite);
}

TEST(ListPaint, MarkersMoveWithTheirItem) {
  struct Case {
    const char* Html;
    int ItemX;  // where the item's box is painted
  } Cases[] = {
      {"<ul><li style=\"position:relative;left:30px\">Item</ul>", 35 + 30},
      {"<ul><li style=\"position:absolute;left:100px;top:50px\">Item</ul>", 100},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html, 300);
    const TBlockLI& Item = *Items(Page).at(0);
    auto Shot = Page.Paint(300, 120);
    // The disc, 10 to 15 pixels left of the item, on its first line.
    const TInk Ink = InkIn(*Shot, 0, Item.FirstLineY - 8, C.ItemX, Item.FirstLineY + 1);
    ASSERT_FALSE(Ink.Empty()) << C.Html;
    EXPECT_EQ(Ink.Left, C.ItemX - 15) << C.Html;
    EXPECT_EQ(Ink.Bottom, Item.FirstLineY - 2) << C.Html;
  }
}

TEST(ListPaint, PictureMarkersStandOnTheBaseline) {
  constexpr TColor kBlue = RGB(0, 0, 0xFF);
  struct Case {
    const char* What;
    const char* Style;
    bool ImagesShown;
    bool Picture;  // else the disc
  } Cases[] = {
      {"a picture", "list-style-image:url(dot.bmp)", true, true},
      {"the shorthand", "list-style:square url(dot.bmp)", true, true},
      {"a missing file", "list-style-image:url(none.bmp)", true, false},
      {"a file that is no picture", "list-style-image:url(text.bmp)", true, false},
      {"pictures turned off", "list-style-image:url(dot.bmp)", false, false},
  };
  for (const Case& C : Cases) {
    TFolderHost Host;
    Host.Folder.Write("dot.bmp", fixtures::Bmp24(8, 6, [](int, int) { return kBlue; }));
    Host.Folder.Write("text.bmp", "not a picture");
    const std::string Html = std::string("<ul style=\"") + C.Style + "\"><li>Item</ul>";
    TBlockPage Page(Html, 300, &Host);
    if (!C.ImagesShown) {
      Page.Doc.ImagesShown = false;
      Page.Layout(300);
    }
    const TBlockLI& Item = *Items(Page).at(0);
    auto Shot = Page.Paint(300, 100);
    const int X = Item.ContentLeft, Y = Item.FirstLineY;
    const TInk Ink = MarkerInk(*Shot, Item);
    ASSERT_FALSE(Ink.Empty()) << C.What;
    if (C.Picture) {
      // 16 pixels left of the item, its bottom row just above the baseline.
      EXPECT_EQ(Ink.Left, X - 16) << C.What;
      EXPECT_EQ(Ink.Right, X - 16 + 7) << C.What;
      EXPECT_EQ(Ink.Top, Y - 6) << C.What;
      EXPECT_EQ(Ink.Bottom, Y - 1) << C.What;
      EXPECT_EQ(At(*Shot, X - 12, Y - 3), kBlue) << C.What;
    } else {
      EXPECT_EQ(Ink.Left, X - 15) << C.What;
      EXPECT_EQ(Ink.Bottom, Y - 2) << C.What;
      EXPECT_NE(At(*Shot, X - 13, Y - 4), kBlue) << C.What;
    }
  }
}

TEST(ListPaint, PictureMarkersInDefinitionListsAndPrintCopies) {
  constexpr TColor kBlue = RGB(0, 0, 0xFF);
  TFolderHost Host;
  Host.Folder.Write("dot.bmp", fixtures::Bmp24(8, 6, [](int, int) { return kBlue; }));
  // The picture stands left of the item's margin edge, 30 pixels in, not of its content.
  TBlockPage Page(
      "<dl style=\"margin-left:30px\"><dd style=\"list-style-image:url(dot.bmp)\">Definition</dl>",
      300, &Host);
  const TBlockLI& Item = *Items(Page).at(0);
  ASSERT_TRUE(Item.MarkerPicture);
  EXPECT_EQ(Item.ContentLeft, 70);
  auto Screen = Page.Paint(300, 100);
  EXPECT_EQ(InkIn(*Screen, 0, 0, 70, 100).Left, 30 - 16);
  EXPECT_EQ(At(*Screen, 30 - 12, Item.FirstLineY - 3), kBlue);
  // The copy keeps its own picture, whatever the background setting.
  auto Copy = PrintCopy(Page.Doc, 300);
  auto Printed = PaintDocument(*Copy, 300, 100);
  EXPECT_EQ(At(*Printed, 30 - 12, Item.FirstLineY - 3), kBlue);
}

TEST(ListPaint, ItemsWithoutMarkers) {
  for (const char* Html :
       {"<dl><dt>Term<dd>Definition</dl>", "<dl style=\"list-style-type:disc\"><dd>Definition</dl>",
        "<dd>Definition", "<ul style=\"list-style-type:none\"><li>Item</ul>",
        "<ul plain style=\"list-style-type:blank\"><li>Item</ul>",
        "<ul><li style=\"visibility:hidden\">Item</ul>"}) {
    TBlockPage Page(Html, 300);
    auto Shot = Page.Paint(300, 100);
    for (TBlockLI* Item : Items(Page)) {
      EXPECT_GT(Item->FirstLineY, 0) << Html;
      EXPECT_TRUE(MarkerInk(*Shot, *Item).Empty()) << Html;
    }
  }
}

TEST(ListPaint, AnItemOutsideAnyListHasItsDiscInItsOwnMargin) {
  struct Case {
    const char* Html;
    int Left;  // the item's content
  } Cases[] = {
      {"<li>Item", 16},
      {"<li style=\"margin-left:0\">Item", 16},
      {"<li style=\"margin-left:30px\">Item", 30},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html, 300);
    const TBlockLI& Item = *Items(Page).at(0);
    EXPECT_EQ(Item.ContentLeft, C.Left) << C.Html;
    auto Shot = Page.Paint(300, 100);
    const TInk Ink = InkIn(*Shot, 0, 0, C.Left, 100);
    // The disc stands at the margin's left edge, on the first line.
    EXPECT_EQ(Ink.Left, 0) << C.Html;
    EXPECT_EQ(Ink.Right, 4) << C.Html;
    EXPECT_EQ(Ink.Bottom, Item.FirstLineY - 2) << C.Html;
  }
}

TEST(ListPaint, MarkersFollowTheFirstLineOfTheirItem) {
  struct Case {
    const char* What;
    const char* Html;
  } Cases[] = {
      {"a larger first line", "<ul><li><span style=\"font-size:40px\">Big</span> text</ul>"},
      {"a paragraph first", "<ul><li><p>Para</p></ul>"},
      {"a padded item", "<ul><li style=\"padding-top:25px\">Item</ul>"},
      {"the second item", "<ul><li>One<br>two<br>three<li>Four</ul>"},
      {"an item that starts with a list", "<ul><li><ol><li>Inner</ol></ul>"},
      {"an item scrolled to", "<div style=\"height:500px\"></div><ul><li>Item</ul>"},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html, 300);
    const std::vector<TBlockLI*> All = Items(Page);
    const TBlockLI& Outer = *All.front();
    const int Scroll = Outer.FirstLineY > 200 ? Outer.FirstLineY - 50 : 0;
    auto Shot = Page.Paint(300, 120, Scroll);
    const TBlockLI& Marked = *All.back();
    EXPECT_EQ(Marked.FirstLineY, FirstBaselineInside(Marked)) << C.What;
    // The outer item's disc stands on the baseline of the first line inside it.
    EXPECT_EQ(Outer.FirstLineY, FirstBaselineInside(Outer)) << C.What;
    const TInk Ink = InkIn(*Shot, Outer.ContentLeft - 16, Outer.TopY - Scroll,
                           Outer.ContentLeft - 9, Outer.FirstLineY - Scroll + 3);
    ASSERT_FALSE(Ink.Empty()) << C.What;
    EXPECT_EQ(Ink.Bottom + Scroll, Outer.FirstLineY - 2) << C.What;
  }
}

TEST(ListPaint, AnItemThatStartsWithATableHasItsMarkerOnTheTablesBottom) {
  TBlockPage Page(
      "<ul><li><table border=1><tr><td>Cell<br>two<br>three</td></tr></table>after</ul>", 300);
  const TBlockLI& Item = *Items(Page).at(0);
  TSectionBase* Table = nullptr;
  for (TBlock* B : Page.Blocks())
    if (B->IsTableBlock()) Table = B;
  ASSERT_NE(Table, nullptr);
  EXPECT_EQ(Item.FirstLineY, Table->LayoutY + Table->FlowHeight);
  auto Shot = Page.Paint(300, 150);
  const TInk Ink = InkIn(*Shot, 0, 0, Item.ContentLeft, 150);
  ASSERT_FALSE(Ink.Empty());
  EXPECT_EQ(Ink.Bottom, Item.FirstLineY - 2);
}

TEST(ListPaint, NestingFiveDeep) {
  TBlockPage Page(
      "<ul><li>one<ul><li>two<ul><li>three<ul><li>four<ul><li>five</ul></ul></ul></ul></ul>", 400);
  auto Shot = Page.Paint(400, 300);
  const std::vector<TBlockLI*> All = Items(Page);
  ASSERT_EQ(All.size(), 5u);
  const uint8_t Markers[] = {lbDisc, lbCircle, lbSquare, lbSquare, lbSquare};
  for (size_t I = 0; I < All.size(); ++I) {
    const TBlockLI& Item = *All[I];
    EXPECT_EQ(Item.ContentLeft, 35 * int(I + 1)) << I;
    EXPECT_EQ(Item.MarkerKind, Markers[I]) << I;
    // Each marker in its own list's indent, on its own line, below the one before.
    const TInk Ink = InkIn(*Shot, Item.ContentLeft - 16, Item.FirstLineY - 8, Item.ContentLeft - 9,
                           Item.FirstLineY + 1);
    ASSERT_FALSE(Ink.Empty()) << I;
    EXPECT_TRUE(InkIn(*Shot, Item.ContentLeft - 35, Item.FirstLineY - 8, Item.ContentLeft - 16,
                      Item.FirstLineY + 1)
                    .Empty())
        << I;
    if (I > 0) {
      EXPECT_GT(Item.FirstLineY, All[I - 1]->FirstLineY) << I;
    }
  }
}

TEST(ListPaint, ADefinitionListIndentsItsDefinitions) {
  TBlockPage Page("<dl><dt>Term<dd>Definition<dt>Other</dl>", 300);
  const std::vector<TBlockLI*> All = Items(Page);
  ASSERT_EQ(All.size(), 3u);
  EXPECT_EQ(All[0]->ContentLeft, 0);
  EXPECT_EQ(All[1]->ContentLeft, 40);
  EXPECT_EQ(All[2]->ContentLeft, 0);
  EXPECT_LT(All[0]->FirstLineY, All[1]->FirstLineY);
  EXPECT_LT(All[1]->FirstLineY, All[2]->FirstLineY);
}

TEST(ListPaint, ItemsBesideAFloatKeepTheirMarkersClearOfIt) {
  struct Case {
    const char* Html;
    int FloatRight;
  } Cases[] = {
      {"<div style=\"float:left;width:100px;height:200px;background:#0000FF\"></div>"
       "<ul><li>one<li>two</ul>",
       100},
      {"<div style=\"float:left;width:20px;height:200px;background:#0000FF\"></div>"
       "<ol><li>one<li>two</ol>",
       20},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html, 400);
    auto Shot = Page.Paint(400, 250);
    for (TBlockLI* Item : Items(Page)) {
      // The list's content starts 35 pixels right of the float.
      EXPECT_GE(Item->ContentLeft, C.FloatRight + 35) << C.Html;
      const TInk Ink = InkIn(*Shot, C.FloatRight, Item->FirstLineY - 20, Item->ContentLeft,
                             Item->FirstLineY + 2);
      EXPECT_FALSE(Ink.Empty()) << C.Html;
      EXPECT_LE(Ink.Right, Item->ContentLeft - 9) << C.Html;
      // The float is painted whole: no marker over it.
      EXPECT_EQ(At(*Shot, C.FloatRight - 5, Item->FirstLineY - 3), RGB(0, 0, 0xFF)) << C.Html;
    }
  }
}

TEST(ListPaint, PrintCopiesDrawTheSameMarkers) {
  TBlockPage Page(
      "<ol start=3 style=\"list-style-type:upper-roman\"><li>One<li>Two</ol>"
      "<ul><li>Disc</ul>",
      300);
  auto Screen = Page.Paint(300, 150);
  auto Copy = PrintCopy(Page.Doc, 300);
  auto Printed = PaintDocument(*Copy, 300, 150);
  int Differences = 0;
  for (int Y = 0; Y < 150; ++Y)
    for (int X = 0; X < 35; ++X) Differences += At(*Screen, X, Y) != At(*Printed, X, Y);
  EXPECT_EQ(Differences, 0);
  EXPECT_FALSE(InkIn(*Printed, 0, 0, 35, 150).Empty());
}

TEST(ListPaint, APrintedMarkerGoesOnThePageOfItsLine) {
  TBlockPage Page("<ol><li>One<li>Two<li>Three</ol>", 300);
  const std::vector<TBlockLI*> All = Items(Page);
  ASSERT_EQ(All.size(), 3u);
  auto Copy = PrintCopy(Page.Doc, 300);
  // A page that ends across the second item's line, then the page after it.
  const int Cut = All[1]->FirstLineY - 4;
  auto PrintPage = [&](int Top, int Bottom) {
    return PaintDocument(*Copy, 300, 150, Top, Bottom - Top);
  };
  auto First = PrintPage(0, Cut);
  const int NextTop = Copy->PageBreakY;
  EXPECT_LT(NextTop, All[1]->FirstLineY);
  auto Second = PrintPage(NextTop, NextTop + 150);
  auto MarkersOf = [&](TBitmap& Shot, int Top) {
    std::vector<int> Shown;
    for (int I = 0; I < 3; ++I) {
      const int Y = All[I]->FirstLineY - Top;
      if (!InkIn(Shot, 0, Y - 12, 30, Y + 1).Empty() && Y >= 0 && Y < 150) Shown.push_back(I);
    }
    return Shown;
  };
  EXPECT_EQ(MarkersOf(*First, 0), std::vector<int>{0});
  EXPECT_EQ(MarkersOf(*Second, NextTop), (std::vector<int>{1, 2}));
}

}  // namespace
