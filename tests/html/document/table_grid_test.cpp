// Tables read from small pages: the grid the spans make, the limits on columns,
// spacing and padding, and the column widths of fixed, percentage and auto columns.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "html/document/table_page.h"

namespace {

// The grid as text: C a cell, . a position a column span covers, p a placeholder;
// rows separated by |.
std::string GridShape(const ThtmlTable& T) {
  // An empty first row would leave Out empty and so get no bar after it; the shapes below all
  // start with a filled row.
  std::string Out;
  for (TCellList* Row : T.Rows) {
    if (!Out.empty()) Out += '|';
    // Covered positions hold null, so the null test has to come before IsPlaceholder is asked.
    for (TCellObj* C : *Row) Out += !C ? '.' : C->IsPlaceholder() ? 'p' : 'C';
  }
  return Out;
}

std::vector<int> Widths(const ThtmlTable& T) {
  return std::vector<int>(T.ColumnWidths.begin(), T.ColumnWidths.begin() + T.ColumnCount);
}

int Sum(const std::vector<int>& V) {
  return std::accumulate(V.begin(), V.end(), 0);
}

// Rows may leave cells and rows open, since the closing tag follows them at once. The paragraph
// behind the table gives the tests a text that must survive whatever happens to the table.
std::string Table(const std::string& Attributes, const std::string& Rows) {
  return "<table " + Attributes + ">" + Rows + "</table><p>after</p>";
}

// A plain column span leaves null entries ("C."), but a cell that also spans rows fills the rest
// of its rectangle with placeholders ("CpC|ppC"). A row span of 3 with two rows left is cut to 2,
// and the placeholder below it carries a RowSpan of 0, which gives the 1, 2, 0 of the third case.
TEST(TableGrid, SpansMakeARectangularGrid) {
  struct Case {
    const char* What;
    std::string Rows;
    std::string Shape;
    std::vector<int> RowSpans;  // of the first entry of each row
  } Cases[] = {
      {"a column span leaves covered positions", "<tr><td colspan=2>a<td>b<td>c", "C.CC", {1}},
      {"COLSPAN 0 and 1 are one column", "<tr><td colspan=0>a<td colspan=1>b", "CC", {1}},
      {"a row span is cut to the rows below",
       "<tr><td>a<td>b<tr><td rowspan=3>c<td>d<tr><td>e",
       "CC|CC|pC",
       {1, 2, 0}},
      {"a cell spanning both ways covers a rectangle",
       "<tr><td rowspan=2 colspan=2>a<td>b<tr><td>c",
       "CpC|ppC",
       {2, 0}},
      {"a cell before any row opens one", "<td>a<td>b<tr><td>c", "CC|C", {1, 1}},
      {"a short row is not filled up", "<tr><td>a<td>b<td>c<tr><td>d", "CCC|C", {1, 1}},
  };
  for (const Case& C : Cases) {
    TTablePage Page(Table("", C.Rows));
    ThtmlTable* T = Page.Table();
    ASSERT_NE(T, nullptr) << C.What;
    EXPECT_EQ(GridShape(*T), C.Shape) << C.What;
    // CellAt gives null for a covered position or a missing row, so a case must list no more rows
    // than its grid has, and each of them must begin with a cell or a placeholder.
    for (size_t R = 0; R < C.RowSpans.size(); ++R)
      EXPECT_EQ(CellAt(*T, int(R), 0)->RowSpan, C.RowSpans[R]) << C.What << " row " << R;
  }
}

// Padding stops at 50 and spacing at 40. Negative values end up as the 1 and 2 of a table without
// attributes. A border raises a spacing of 0 to 2, while the Bare tables further down have no
// border and keep their 0.
TEST(TableGrid, AttributesAreHeldWithinTheirLimits) {
  struct Case {
    const char* Attributes;
    int Spacing, Padding;
    bool Border;
  } Cases[] = {
      {"", 2, 1, false},
      {"cellpadding=80 cellspacing=60", 40, 50, false},
      {"border=1 cellspacing=0", 2, 1, true},
      {"border=0 cellpadding=-4 cellspacing=-3", 2, 1, false},
  };
  for (const Case& C : Cases) {
    TTablePage Page(Table(C.Attributes, "<tr><td>a"));
    ThtmlTable* T = Page.Table();
    ASSERT_NE(T, nullptr) << C.Attributes;
    EXPECT_EQ(T->CellSpacing, C.Spacing) << C.Attributes;
    EXPECT_EQ(T->CellPadding, C.Padding) << C.Attributes;
    EXPECT_EQ(T->Border, C.Border) << C.Attributes;
    EXPECT_EQ(CellAt(*T, 0, 0)->PadLeft, C.Padding) << C.Attributes;
  }
}

TEST(TableGrid, TooManyColumnsDropOnlyThatTable) {
  // The row starts with the four characters of its TR tag, which the last case strips with
  // substr(4) to append 199 cells to a row already begun. That row then has 200 columns, while the
  // next has 200 cells plus the one covered from above, 201.
  auto Columns = [](int N) {
    std::string Row = "<tr>";
    for (int I = 0; I < N; ++I) Row += "<td>x";
    return Row;
  };
  struct Case {
    const char* What;
    std::string Rows;
    bool Kept;
  } Cases[] = {
      {"200 columns", Columns(200), true},
      {"201 columns", Columns(201), false},
      {"COLSPAN 200", "<tr><td colspan=200>x", true},
      {"COLSPAN 1000", "<tr><td colspan=1000>x", false},
      {"COLSPAN 10^9", "<tr><td colspan=1000000000>x", false},
      {"spans adding up past 200", "<tr><td colspan=150>x<td colspan=51>y", false},
      {"a row span pushing a row past 200",
       "<tr><td rowspan=2>a" + Columns(199).substr(4) + Columns(200), false},
  };
  for (const Case& C : Cases) {
    TTablePage Page("<p>before</p>" + Table("", C.Rows));
    EXPECT_EQ(Page.Table() != nullptr, C.Kept) << C.What;
    if (C.Kept) {
      EXPECT_TRUE(Page.ErrorHost.LayoutErrors.empty()) << C.What;
    } else {
      ASSERT_EQ(Page.ErrorHost.LayoutErrors.size(), 1u) << C.What;
      EXPECT_EQ(Page.ErrorHost.LayoutErrors[0], "Table has too many Columns") << C.What;
    }
    // The rest of the page stays.
    std::vector<TSection*> Texts = Page.Texts();
    ASSERT_GE(Texts.size(), 2u) << C.What;
    EXPECT_GT(Texts.back()->LayoutY, Texts.front()->LayoutY) << C.What;
  }
}

TEST(TableGrid, ATooWideTableInACellDropsOnlyItself) {
  std::string Inner = "<table><tr>";
  for (int I = 0; I < 201; ++I) Inner += "<td>x";
  Inner += "</table>";
  TTablePage Page("<table><tr><td>left<td>" + Inner + "right</table>");
  ASSERT_EQ(Page.Tables().size(), 1u);
  EXPECT_EQ(Page.ErrorHost.LayoutErrors.size(), 1u);
  EXPECT_EQ(Page.Table()->ColumnCount, 2);
}

// Cells without padding and spacing, so that widths are what the cells ask for.
const char* Bare = "cellspacing=0 cellpadding=0";

// Each column's width includes its padding on both sides and one spacing: 100 + 2 * 3 + 2 = 108.
// Percentages are taken of the table's WIDTH, not of the room, so 50% of 400 is 200 in a room of
// 800, and 99% of 200 leaves 2 for the empty column.
TEST(TableGrid, ColumnWidths) {
  struct Case {
    const char* What;
    std::string Html;
    int Room;
    std::vector<int> Widths;
  } Cases[] = {
      {"pixel widths are taken as they are",
       Table(Bare, "<tr><td width=100>a<td width=50>b"),
       400,
       {100, 50}},
      {"a pixel width counts spacing and padding too",
       Table("cellspacing=2 cellpadding=3", "<tr><td width=100>a"),
       400,
       {108}},
      {"a percentage of a table with a width",
       Table(std::string(Bare) + " width=400", "<tr><td width=\"50%\">a<td>b"),
       800,
       {200, 200}},
      {"percentages of a table with a width, all of them",
       Table(std::string(Bare) + " width=300", "<tr><td width=\"20%\">a<td width=\"80%\">b"),
       800,
       {60, 240}},
      {"a style width of 99% is a percentage",
       Table(std::string(Bare) + " width=200", "<tr><td style=\"width:99%\">a<td>"),
       800,
       {198, 2}},
      {"empty columns share the room of a wide table",
       Table(std::string(Bare) + " width=90", "<tr><td><td><td>"),
       400,
       {30, 30, 30}},
  };
  for (const Case& C : Cases) {
    TTablePage Page(C.Html, C.Room);
    ThtmlTable* T = Page.Table();
    ASSERT_NE(T, nullptr) << C.What;
    EXPECT_EQ(Widths(*T), C.Widths) << C.What;
    // The columns carry one spacing each, so one more closes the grid on the far side: 2 + 108 =
    // 110 in the second case.
    EXPECT_EQ(T->GridWidth, T->CellSpacing + Sum(C.Widths)) << C.What;
  }
}

TEST(TableGrid, AutoColumnsTakeTheirMaximumWhenTheyFitAndShareTheRoomWhenNot) {
  const std::string Html = Table(Bare,
                                 "<tr><td>one two three<td>a much longer text of many words "
                                 "that does not fit in a narrow room");
  TTablePage Wide(Html, 2000);
  ThtmlTable* T = Wide.Table();
  ASSERT_NE(T, nullptr);
  const std::vector<int> Natural = Widths(*T);
  ASSERT_EQ(Natural.size(), 2u);
  EXPECT_LT(Natural[0], Natural[1]);
  EXPECT_LT(Sum(Natural), 2000);

  // Narrower than the maximum: the columns fill the room exactly.
  const int Room = Sum(Natural) / 2;
  TTablePage Narrow(Html, Room);
  const std::vector<int> Shared = Widths(*Narrow.Table());
  EXPECT_EQ(Sum(Shared), Room);
  // Natural[1] is more than half of the sum and so more than Room, which forces the long column to
  // shrink. The short one may still keep its maximum, so it is only held to not growing.
  EXPECT_LE(Shared[0], Natural[0]);
  EXPECT_LT(Shared[1], Natural[1]);

  // The table block takes the grid's width.
  EXPECT_EQ(Narrow.BlockOf(Narrow.Table())->ContentWidth, Room);
}

TEST(TableGrid, ASpanningCellWidensItsColumnsInProportion) {
  // Two columns of pixel minimums 40 and 20, and a cell of 120 spanning both.
  TTablePage Page(Table(Bare,
                        "<tr><td width=40>a<td width=20>b"
                        "<tr><td colspan=2 width=120>c"),
                  400);
  // The 120 pixels are split as 40 to 20, that is 80 and 40. The parentheses keep the macro from
  // taking the comma in the braces for one between its arguments.
  EXPECT_EQ(Widths(*Page.Table()), (std::vector<int>{80, 40}));
}

TEST(TableGrid, APercentageSpanOverEmptyColumnsNeedsNoDivisionByZero) {
  // The spanning cell grows columns that hold nothing at all.
  TTablePage Page(Table(Bare,
                        "<tr><td width=\"30%\">a<td><td>"
                        "<tr><td colspan=3>wide wide wide wide wide content"),
                  400);
  ThtmlTable* T = Page.Table();
  ASSERT_NE(T, nullptr);
  int Min = 0, Max = 0;
  // The content's own minimum is the measure here, since the exact split over the empty columns is
  // left open; the grid only has to hold it.
  CellAt(*T, 1, 0)->Cell->MeasureWidths(platform::ScreenCanvas(), Min, Max);
  for (int W : Widths(*T)) EXPECT_GE(W, 0);
  EXPECT_GE(T->GridWidth, Min);
}

// Percentages are kept in tenths, so 50% is 500 and 99% is 990. Zero, negative and too large
// values, and 100% in a style, leave 0 with the percent flag off.
TEST(TableGrid, CellWidthsFromAttributesAndStyles) {
  struct Case {
    std::string Cell;
    int Width;
    bool Percent;
  } Cases[] = {
      {"<td width=\"50%\">", 500, true},
      {"<td width=120>", 120, false},
      {"<td width=\"0%\">", 0, false},
      {"<td width=\"150%\">", 0, false},
      {"<td width=-5>", 0, false},
      {"<td style=\"width:99%\">", 990, true},
      {"<td style=\"width:100%\">", 0, false},
      {"<td style=\"width:80px\">", 80, false},
  };
  for (const Case& C : Cases) {
    TTablePage Page(Table("", "<tr>" + C.Cell + "a"));
    TCellObj* Cell = CellAt(*Page.Table(), 0, 0);
    EXPECT_EQ(Cell->WidthAttribute, C.Width) << C.Cell;
    EXPECT_EQ(Cell->WidthInPercent, C.Percent) << C.Cell;
  }
}

// A Width of -1 stands for the measured minimum, which depends on the font: WIDTH=5 is too small
// for the word, and the table stays at its minimum.
TEST(TableGrid, TableWidths) {
  struct Case {
    const char* What;
    std::string Attributes;
    int Room;
    int Width;
  } Cases[] = {
      {"WIDTH 50% of 600", "width=\"50%\"", 600, 300},
      {"WIDTH in pixels", "width=250", 600, 250},
      {"WIDTH below the minimum", "width=5", 600, -1},
      {"a style width", "style=\"width:180px\"", 600, 180},
  };
  for (const Case& C : Cases) {
    TTablePage Page(Table(C.Attributes, "<tr><td>word"), C.Room);
    ThtmlTable* T = Page.Table();
    ASSERT_NE(T, nullptr) << C.What;
    int Min = 0, Max = 0;
    T->MeasureWidths(platform::ScreenCanvas(), Min, Max);
    EXPECT_EQ(Page.BlockOf(T)->ContentWidth, C.Width < 0 ? Min : C.Width) << C.What;
  }
}

}  // namespace
