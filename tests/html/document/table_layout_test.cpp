// Tables laid out from small pages: row heights with spans and table heights,
// vertical alignment, captions, tables beside floats and in the middle, the reader's
// recovery from markup left open, and the cost of deep nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/core/url_target.h"
#include "html/document/table_page.h"

namespace {

// An empty box of a fixed height keeps the expected heights free of font sizes.
std::string Box(int Height) {
  return "<div style=\"height:" + std::to_string(Height) + "px\"></div>";
}

std::vector<int> RowHeights(const ThtmlTable& T) {
  std::vector<int> Out;
  for (TCellList* Row : T.Rows) Out.push_back(Row->RowHeight);
  return Out;
}

// A row's height is its tallest cell, the padding above and below and one spacing: 30 + 6 + 2 =
// 38. The table adds one more spacing, 38 + 18 + 2 = 58. A row span of 141 over two rows of 20
// leaves 101 to share, 50 above and 51 below. With HEIGHT 201 and spacing 2, 199 pixels are left
// for four rows: 49 for each of the first three and 52 for the last.
TEST(TableLayout, RowHeights) {
  struct Case {
    const char* What;
    std::string Html;
    std::vector<int> Rows;
    int Height;  // of the whole table
  } Cases[] = {
      {"rows take their tallest cell and the spacing",
       "<table cellspacing=2 cellpadding=3><tr><td>" + Box(20) + "<td>" + Box(30) + "<tr><td>" +
           Box(10) + "</table>",
       {38, 18},
       58},
      {"a row span shares its extra height evenly",
       "<table cellspacing=0 cellpadding=0><tr><td rowspan=2>" + Box(140) + "<td>" + Box(20) +
           "<tr><td>" + Box(20) + "</table>",
       {70, 70},
       140},
      {"an odd extra pixel goes to the lower row",
       "<table cellspacing=0 cellpadding=0><tr><td rowspan=2>" + Box(141) + "<td>" + Box(20) +
           "<tr><td>" + Box(20) + "</table>",
       {70, 71},
       141},
      {"HEIGHT spreads over the rows, the last taking the rest",
       "<table height=201 cellspacing=2 cellpadding=0><tr><td>" + Box(20) + "<tr><td>" + Box(20) +
           "<tr><td>" + Box(20) + "<tr><td>" + Box(20) + "</table>",
       {49, 49, 49, 52},
       201},
      {"a cell's HEIGHT is a minimum",
       "<table cellspacing=0><tr><td height=50>x</table>",
       {50},
       50},
      {"a table with HEIGHT and no rows", "<table height=100></table>", {}, 100},
      {"an empty table", "<table></table>", {}, 2},
      {"empty cells", "<table cellspacing=1 cellpadding=2><tr><td><td></table>", {5}, 6},
  };
  for (const Case& C : Cases) {
    TTablePage Page(C.Html);
    ThtmlTable* T = Page.Table();
    ASSERT_NE(T, nullptr) << C.What;
    EXPECT_EQ(RowHeights(*T), C.Rows) << C.What;
    EXPECT_EQ(T->FlowHeight, C.Height) << C.What;
  }
}

// The first cell makes the row 100 high, so content of 21 has 79 to spare: 39 in the middle,
// rounded down, and 79 at the bottom. The cell's VALIGN wins over the row's. An unknown value
// falls back to the row's, which the last case shows with 0 where the default would give 39.
TEST(TableLayout, VerticalAlignmentMovesTheContentDown) {
  struct Case {
    std::string Row, Cell;
    int Offset;
  } Cases[] = {
      {"<tr>", "<td>", 39},
      {"<tr>", "<td valign=top>", 0},
      {"<tr>", "<td valign=baseline>", 0},
      {"<tr>", "<td valign=middle>", 39},
      {"<tr>", "<td valign=bottom>", 79},
      {"<tr valign=bottom>", "<td>", 79},
      {"<tr valign=bottom>", "<td valign=top>", 0},
      {"<tr valign=top>", "<td valign=nonsense>", 0},
  };
  for (const Case& C : Cases) {
    TTablePage Page("<table cellspacing=0 cellpadding=0>" + C.Row + "<td>" + Box(100) + "</td>" +
                    C.Cell + Box(21) + "</table>");
    ThtmlTable* T = Page.Table();
    ASSERT_NE(T, nullptr) << C.Row << C.Cell;
    EXPECT_EQ(ContentTop(*CellAt(*T, 0, 1)) - T->LayoutY, C.Offset) << C.Row << C.Cell;
  }
}

// Of the values tried, BOTTOM alone puts the caption below, and its capitals do not matter; left
// goes on top like no value at all. The caption's 15 and the row's 40 make 55 in both orders.
TEST(TableLayout, CaptionsGoAboveOrBelowTheRows) {
  struct Case {
    std::string Caption;
    bool OnTop;
  } Cases[] = {
      {"<caption>", true},
      {"<caption align=top>", true},
      {"<caption align=left>", true},
      {"<caption align=BOTTOM>", false},
  };
  for (const Case& C : Cases) {
    TTablePage Page("<table cellspacing=0 cellpadding=0>" + C.Caption + Box(15) +
                    "</caption><tr><td>" + Box(40) + "</table>");
    ThtmlTable* T = Page.Table();
    ASSERT_NE(T, nullptr) << C.Caption;
    EXPECT_EQ(T->CaptionOnTop, C.OnTop) << C.Caption;
    EXPECT_EQ(T->CaptionHeight, 15) << C.Caption;
    EXPECT_EQ(T->FlowHeight, 55) << C.Caption;
    const int CaptionTop = ContentTop(*T->Caption);
    const int CellTop = ContentTop(*CellAt(*T, 0, 0));
    EXPECT_EQ(CaptionTop - T->LayoutY, C.OnTop ? 0 : 40) << C.Caption;
    EXPECT_EQ(CellTop - T->LayoutY, C.OnTop ? 15 : 0) << C.Caption;
  }
}

// The columns need 100 and a narrow letter, the caption 300. The grid itself grows to 300, so its
// offset inside the full width stays 0.
TEST(TableLayout, ACaptionWiderThanItsColumnsWidensTheTable) {
  TTablePage Page(
      "<table cellspacing=0 cellpadding=0><caption><div style=\"width:300px\"></div></caption>"
      "<tr><td><div style=\"width:100px\"></div><td>x</table>",
      500);
  ThtmlTable* T = Page.Table();
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->FullWidth, 300);
  EXPECT_EQ(T->GridWidth, 300);
  EXPECT_EQ(T->GridOffset, 0);
  EXPECT_EQ(Page.BlockOf(T)->ContentWidth, 300);
}

// The lefts follow from the room of 400: (400 - 200) / 2 = 100 when centred, and 400 - 100 - 3 =
// 297 for a right float with its space of 3. Beside a float of 150 the room left is 250, so 50%
// gives 125, starting at 150.
TEST(TableLayout, TheTableBlockPlacesTheTable) {
  struct Case {
    const char* What;
    std::string Html;
    int Left;  // of the table's grid, at width 400
    int Width;
  } Cases[] = {
      {"ALIGN center", "<table align=center width=200><tr><td>x</table>", 100, 200},
      {"inside CENTER", "<center><table width=100><tr><td>x</table></center>", 150, 100},
      {"ALIGN left floats with its space", "<table align=left width=100><tr><td>x</table>", 3, 100},
      {"ALIGN right floats to the right", "<table align=right width=100><tr><td>x</table>", 297,
       100},
      {"HSPACE is held to 40", "<table align=left hspace=-60 width=100><tr><td>x</table>", 40, 100},
      {"beside a float the table takes the room left",
       "<div style=\"float:left;width:150px;height:80px\"></div>"
       "<table width=\"50%\"><tr><td>x</table>",
       150, 125},
  };
  for (const Case& C : Cases) {
    TTablePage Page(C.Html, 400);
    ThtmlTable* T = Page.Table();
    ASSERT_NE(T, nullptr) << C.What;
    // PaintedX is compared only after a paint, as in the point queries further down; for
    // ContentWidth the layout is enough.
    Page.Paint(400, 200);
    EXPECT_EQ(T->PaintedX, C.Left) << C.What;
    EXPECT_EQ(Page.BlockOf(T)->ContentWidth, C.Width) << C.What;
  }
}

TEST(TableLayout, TheReaderRecoversFromOpenMarkup) {
  struct Case {
    const char* What;
    std::string Html;
    std::vector<std::string> Cells;  // text of each cell in grid order, rows with |
    int TextsBefore;                 // text sections of the body before the table
  } Cases[] = {
      {"unclosed cells and rows",
       "<table><tr><td>a<td>b<tr><td>c</table>",
       {"a", "b", "|", "c"},
       0},
      {"a table never closed", "<p>x</p><table><tr><td>a<td>b", {"a", "b"}, 1},
      {"text between TR and TD goes before the table",
       "<table><tr>lost text<td>a</table>",
       {"a"},
       1},
      {"tags between cells are dropped", "<table><tr><b><td>a</b><td>b</table>", {"a", "b"}, 0},
      {"a list left open in a cell ends with the cell",
       "<table><tr><td><ul><li>a<td>b</table>",
       {"a", "b"},
       0},
  };
  for (const Case& C : Cases) {
    TTablePage Page(C.Html);
    ThtmlTable* T = Page.Table();
    ASSERT_NE(T, nullptr) << C.What;
    std::vector<std::string> Cells;
    for (TCellList* Row : T->Rows) {
      if (!Cells.empty()) Cells.push_back("|");
      // These cases have no column spans, so no entry of a row is null; a case with one would need
      // a null test before Cell is followed.
      for (TCellObj* Cell : *Row) {
        std::vector<TSection*> Texts = TextSections(Cell->Cell.get());
        std::string Text;
        for (TSection* S : Texts) Text += S->TextBuffer;
        Cells.push_back(Text);
      }
    }
    EXPECT_EQ(Cells, C.Cells) << C.What;
    int Before = 0;
    for (TSectionBase* S : *Page.Body()->ContentCell) {
      // A table block is itself a block, so this test must come before the count below, or the
      // table would be counted as something before itself.
      if (dynamic_cast<TTableBlock*>(S)) break;
      if (dynamic_cast<TSection*>(S) || dynamic_cast<TBlock*>(S)) ++Before;
    }
    EXPECT_EQ(Before, C.TextsBefore) << C.What;
  }
}

TEST(TableLayout, AnErrorInsideATableKeepsTheRowsReadBefore) {
  // The text ends inside a comment in the third cell: the rows closed before stay, the
  // row and cell left open go, and the page is laid out and painted.
  TTablePage Page(
      "<p>before</p><table><tr><td>a<td>b</tr><tr><td><a name=\"open\" href=\"x.htm\">c</a> "
      "<!-- never closed");
  ThtmlTable* T = Page.Table();
  ASSERT_NE(T, nullptr);
  ASSERT_EQ(T->Rows.Count(), 1);
  EXPECT_EQ(T->Rows.Items(0)->Count(), 2);
  EXPECT_GT(Page.Height, 0);
  Page.Paint(400, 200);
  TUrlTarget* Link = nullptr;
  TFormControlObj* Control = nullptr;
  // Nothing is expected of the answers. The walk runs the query over the whole height of the page
  // after a cell holding a link and a named anchor was dropped.
  for (int Y = 0; Y < Page.Height; Y += 3) {
    Page.Doc.LinkAt(platform::ScreenCanvas(), 10, Y, Link, Control);
    // LinkAt hands over a target that the caller deletes. Resetting the pointer keeps a call that
    // finds nothing from leaving the old one to be deleted twice.
    delete Link;
    Link = nullptr;
  }
}

TEST(TableLayout, DeeplyNestedTablesStayWithinTheNestingLimit) {
  std::string Html;
  for (int I = 0; I < 400; ++I) Html += "<table border=1><tr><td>" + std::to_string(I) + "<td>";
  TTablePage Page(Html + "core");
  const size_t Depth = Page.Tables().size();
  // The exact number of tables made is left open between the two bounds. Layout and painting then
  // have to get through that depth as well.
  EXPECT_GT(Depth, 100u);
  EXPECT_LE(Depth, size_t(MaxNestingDepth));
  EXPECT_GT(Page.Height, 0);
  Page.Paint(400, 300, 0);
}

TEST(TableLayout, ATableFirstInAListItemGivesItsBottomAsTheFirstBaseline) {
  TTablePage Page("<table cellspacing=0 cellpadding=0><tr><td>" + Box(30) + "text</table>");
  ThtmlTable* T = Page.Table();
  ASSERT_NE(T, nullptr);
  // What a list item asks while its content is laid out; the text inside the
  // table's cells leaves it alone.
  int Baseline = 0;
  // The constructor has laid the page out without a sink, so the page is laid out again once it is
  // set. A value of 0 stands for no baseline yet; the 7 below is taken as one already found.
  Page.Doc.FirstBaselineSink = &Baseline;
  Page.Layout(400);
  EXPECT_EQ(Baseline, T->LayoutY + T->FlowHeight);
  // A sink that holds a baseline already keeps it.
  Baseline = 7;
  Page.Layout(400);
  EXPECT_EQ(Baseline, 7);
  // Baseline is declared after Page and so goes first; the document must not keep a pointer to it.
  Page.Doc.FirstBaselineSink = nullptr;
}

TEST(TableLayout, NowrapCellsKeepTheirTextOnOneLine) {
  const std::string Words = "many words that would wrap in a narrow room";
  TTablePage Page("<table width=100><tr><td nowrap>" + Words + "<td>" + Words + "</table>" + Words,
                  150);
  ThtmlTable* T = Page.Table();
  ASSERT_NE(T, nullptr);
  // Only the first text section is counted, and an empty cell gives 0, which fails both
  // expectations instead of reading past the end.
  auto LinesOf = [](TCellBasic* Cell) {
    std::vector<TSection*> Texts = TextSections(Cell);
    return Texts.empty() ? size_t(0) : Texts[0]->Lines.size();
  };
  EXPECT_EQ(LinesOf(CellAt(*T, 0, 0)->Cell.get()), 1u);
  EXPECT_GT(LinesOf(CellAt(*T, 0, 1)->Cell.get()), 1u);
  // The text after the table wraps again.
  EXPECT_GT(Page.Texts().back()->Lines.size(), 1u);
}

TEST(TableLayout, PositionsRunThroughNestedTablesInOrder) {
  // The tallest cell stands where its trial put it and is not laid out again; the
  // cells after an inner table still get the positions that follow it.
  TTablePage Page(
      "<table><caption>cap</caption><tr><td>one<td><table><tr><td>in1<td>in2<tr><td>in3"
      "</table><td>after the inner table, a long text that is the tallest cell of the row "
      "by far<tr><td>last</table>tail",
      300);
  ThtmlTable* T = Page.Table();
  ASSERT_NE(T, nullptr);
  Page.Paint(300, 400);
  int Previous = -1;
  for (const char* Word : {"cap", "one", "in1", "in2", "in3", "after", "last", "tail"}) {
    const int Pos = Page.Doc.SearchText(0, Word, true);
    ASSERT_GT(Pos, Previous) << Word;
    char Ch = 0;
    TObject* Obj = nullptr;
    ASSERT_TRUE(Page.Doc.CharAt(Pos, Ch, Obj)) << Word;
    EXPECT_EQ(Ch, Word[0]) << Word;
    int X = 0, Y = 0;
    EXPECT_TRUE(Page.Doc.PositionToXY(platform::ScreenCanvas(), Pos, X, Y)) << Word;
    Previous = Pos;
  }
  // The cells' positions follow one another without gaps or overlaps.
  int Next = CellAt(*T, 0, 0)->Cell->FirstPos;
  for (TCellList* Row : T->Rows)
    for (TCellObj* C : *Row) {
      if (!C || C->Cell->Empty()) continue;
      EXPECT_EQ(C->Cell->FirstPos, Next);
      Next = C->Cell->FirstPos + C->Cell->PosCount;
    }
  // The chain starts at the first cell, not at the table's FirstPos, because the caption on top
  // comes before it; at the end both must meet.
  EXPECT_EQ(T->FirstPos + T->PosCount, Next);
}

TEST(TableLayout, HeadersAreCentredAndDataCellsLeftAligned) {
  TTablePage Page(
      "<table width=300 cellspacing=0 cellpadding=0><tr><th>ab<td>ab<td align=right>ab</table>",
      400);
  ThtmlTable* T = Page.Table();
  ASSERT_NE(T, nullptr);
  Page.Paint(400, 100);
  std::vector<int> Indents;
  for (int C = 0; C < 3; ++C) {
    TSection* S = TextSections(CellAt(*T, 0, C)->Cell.get()).at(0);
    ASSERT_FALSE(S->Lines.empty());
    Indents.push_back(S->Lines[0].LineIndent);
  }
  // With the same two letters in each cell, centring puts about half of the spare room before the
  // text and right alignment all of it, so the header's indent lies between the other two.
  EXPECT_GT(Indents[0], 0);
  EXPECT_EQ(Indents[1], 0);
  EXPECT_GT(Indents[2], Indents[0]);
}

// A section that counts how often it is laid out.
class TCountingSection : public TSectionBase {
 public:
  // The counter belongs to the caller and has to live as long as the section is laid out.
  explicit TCountingSection(TSectionList* Doc, int* Counter)
      : TSectionBase(Doc), FCounter(Counter) {
    FlowHeight = 10;
  }
  int ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int Width, int Height,
                    IndentManager* Indents, int& MaxWidth, int& Curs) override {
    ++*FCounter;
    return TSectionBase::ComputeLayout(Canvas, X, Y, HorzRef, VertRef, Width, Height, Indents,
                                       MaxWidth, Curs);
  }

 private:
  int* FCounter;
};

// How often the innermost cell of tables nested Depth deep is laid out in one layout.
int InnermostLayouts(int Depth) {
  // Each table has a cell with its number and a cell that holds the next table, so "core" ends up
  // in the second cell of the innermost one.
  std::string Html;
  for (int I = 0; I < Depth; ++I) Html += "<table border=1><tr><td>" + std::to_string(I) + "<td>";
  Html += "core";
  for (int I = 0; I < Depth; ++I) Html += "</table>";
  TTablePage Page(Html);
  std::vector<ThtmlTable*> All = Page.Tables();
  // A depth that was not reached gives -1, which the caller's lower bound of 1 turns into a
  // failure.
  if (int(All.size()) != Depth) return -1;
  int Count = 0;
  // CollectTables lists outer tables first, so in a single chain the last one is the innermost.
  // The section goes in after the constructor's layout, so Count sees only the one below.
  CellAt(*All.back(), 0, 1)->Cell->AddSection(new TCountingSection(&Page.Doc, &Count));
  Page.Layout(600);
  return Count;
}

TEST(TableLayout, NestedTablesAreLaidOutInLinearTime) {
  // Each cell is laid out at most once on trial and once for good, at any depth:
  // the inner tables learn their heights once and do not lay their cells out
  // again on trial.
  for (int Depth : {1, 2, 10, 30}) {
    // If each level laid out its cells twice and passed that on, 30 levels would cost 2 to the
    // power of 30 layouts; a limit of 2 at all the depths tried rules this out.
    const int Count = InnermostLayouts(Depth);
    EXPECT_GE(Count, 1) << Depth;
    EXPECT_LE(Count, 2) << Depth;
  }
  // Laid out again, the page costs the same.
  TTablePage Page("<table><tr><td><table><tr><td>x</table></table>");
  int Count = 0;
  CellAt(*Page.Tables().back(), 0, 0)->Cell->AddSection(new TCountingSection(&Page.Doc, &Count));
  Page.Layout(300);
  const int Once = Count;
  EXPECT_LE(Once, 2);
  Page.Layout(300);
  EXPECT_EQ(Count, 2 * Once);
}

TEST(TableLayout, QueriesFindTheCellUnderThePoint) {
  TTablePage Page(
      "<table cellspacing=10 cellpadding=0><caption align=bottom><a href=\"cap.htm\">caption "
      "link</a></caption><tr><td><a href=\"one.htm\">one</a><td><a "
      "href=\"two.htm\">two</a></table>",
      400);
  ThtmlTable* T = Page.Table();
  ASSERT_NE(T, nullptr);
  Page.Paint(400, 200);
  TCellObj* One = CellAt(*T, 0, 0);
  const int RowY = ContentTop(*One) + 3;
  // Each column's width has the spacing on its left: the first cell starts 10 pixels in and 12
  // lies inside it, while 5 past the first column is still in the gap before the second cell. The
  // caption starts where the rows end, at RowsHeight.
  struct Case {
    const char* What;
    int X, Y;
    const char* Url;
  } Cases[] = {
      {"the first cell", T->PaintedX + 12, RowY, "one.htm"},
      {"the second cell", T->PaintedX + T->ColumnWidths[0] + 12, RowY, "two.htm"},
      {"the gap between them", T->PaintedX + T->ColumnWidths[0] + 5, RowY, nullptr},
      {"the caption below", T->PaintedX + 3, T->LayoutY + T->RowsHeight + 3, "cap.htm"},
      {"left of the table", T->PaintedX - 1, RowY, nullptr},
  };
  for (const Case& C : Cases) {
    TUrlTarget* Link = nullptr;
    TFormControlObj* Control = nullptr;
    const bool Found = Page.Doc.LinkAt(platform::ScreenCanvas(), C.X, C.Y, Link, Control);
    EXPECT_EQ(Found, C.Url != nullptr) << C.What;
    if (Found && Link && C.Url) {
      EXPECT_EQ(Link->Url, C.Url) << C.What;
    }
    delete Link;
  }
  // Text positions run through the cells in order and back.
  const int Pos = Page.Doc.SearchText(0, "two", false);
  ASSERT_GE(Pos, 0);
  int X = 0, Y = 0;
  ASSERT_TRUE(Page.Doc.PositionToXY(platform::ScreenCanvas(), Pos, X, Y));
  EXPECT_GE(X, T->PaintedX + T->ColumnWidths[0]);
  // The caption stands below the rows, so its text also comes after theirs in the positions.
  EXPECT_GT(Page.Doc.SearchText(0, "caption", false), Pos);
}

}  // namespace
