// Tables painted offscreen: backgrounds of tables, rows and cells, background
// pictures, bevels, the border colour in the gaps, tall cells on tall surfaces,
// and the page breaks of printing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "html/document/table_page.h"
#include "html/images/picture_fixtures.h"
#include "platform/bitmap.h"

namespace {

constexpr TColor kRed = RGB(0xFF, 0, 0);
constexpr TColor kGreen = RGB(0, 0xFF, 0);
constexpr TColor kBlue = RGB(0, 0, 0xFF);
constexpr TColor kYellow = RGB(0xFF, 0xFF, 0);

// The top byte is masked off, so that a pixel compares equal to a plain RGB value.
TColor At(TBitmap& Shot, int X, int Y) {
  return Shot.Canvas()->Pixels(X, Y) & 0xFFFFFF;
}

std::string Box(int Width, int Height) {
  return "<div style=\"width:" + std::to_string(Width) + "px;height:" + std::to_string(Height) +
         "px\"></div>";
}

// The second column covers 38..68 and the third 72..102, so x 54 and 88 lie inside them and 36 in
// the gap. The row's yellow fills a cell that has no colour of its own, but not the empty last
// cell, where the table's red stays.
TEST(TablePaint, BackgroundsOfTablesRowsAndCells) {
  // Spacing 4, no padding: the cell in column n covers x 4 + 34n .. 34 + 34n; the
  // first row y 4..24, the second 28..48.
  TTablePage Page("<table cellspacing=4 cellpadding=0 bgcolor=#FF0000><tr><td bgcolor=#00FF00>" +
                      Box(30, 20) + "<td>" + Box(30, 20) + "<td bgcolor=#0000FF>" + Box(30, 20) +
                      "<tr bgcolor=#FFFF00><td>" + Box(30, 20) + "<td bgcolor=#00FF00>" +
                      Box(30, 20) + "<td></table>",
                  400);
  auto Shot = Page.Paint(400, 100);
  struct Case {
    const char* What;
    int X, Y;
    TColor Colour;
  } Cases[] = {
      {"a cell's own colour", 20, 14, kGreen},
      {"a cell without one takes the table's", 54, 14, kRed},
      {"a cell's colour wins over the table's", 88, 14, kBlue},
      {"the gap between cells shows the table", 36, 14, kRed},
      {"the spacing above the first row", 20, 2, kRed},
      {"a row's colour", 20, 38, kYellow},
      {"a cell's colour wins over the row's", 54, 38, kGreen},
      {"an empty cell shows neither, only what lies behind it", 88, 38, kRed},
      {"outside the table", 20, 90, clWhite},
  };
  for (const Case& C : Cases) EXPECT_EQ(At(*Shot, C.X, C.Y), C.Colour) << C.What;
}

// The border raises the spacing of 0 to 2: pixel 0 goes to the table's edge and pixel 1 to the
// cell's, around a box at 2..31. The table looks raised, lit at the left and top, and the cell
// sunken, with light and shade swapped.
TEST(TablePaint, BordersAreBevelled) {
  // Spacing 2: the grid is 0..33 by 0..23 with one cell at 2..33 by 2..23; the
  // second, empty cell has no bevel of its own.
  TTablePage Page(
      "<table border=1 cellspacing=0 cellpadding=0><tr><td>" + Box(30, 20) + "<td></table>", 400);
  ThtmlTable* T = Page.Table();
  ASSERT_NE(T, nullptr);
  // The points below are fixed numbers that rest on these sizes: 30 + 2 = 32 for the column and 2
  // + 20 + 2 = 24 for the rows.
  ASSERT_EQ(T->ColumnWidths[0], 32);
  ASSERT_EQ(T->RowsHeight, 24);
  const int Right = T->GridWidth - 1;
  auto Shot = Page.Paint(400, 100);
  const TColor Light = clSilver;
  const TColor Dark = ColorToRGB(clBtnShadow) & 0xFFFFFF;
  struct Case {
    const char* What;
    int X, Y;
    TColor Colour;
  } Cases[] = {
      {"the table's left edge is lit", 0, 10, Light},
      {"the table's top edge is lit", 10, 0, Light},
      {"the table's right edge is shaded", Right, 10, Dark},
      {"the table's bottom edge is shaded", 10, 23, Dark},
      {"the cell's left edge is shaded", 1, 10, Dark},
      {"the cell's top edge is shaded", 10, 1, Dark},
      {"the cell's right edge is lit", 32, 10, Light},
      {"the cell's bottom edge is lit", 10, 22, Light},
      {"inside the cell", 15, 12, clWhite},
      {"the empty cell has no bevel", 33, 10, clWhite},
  };
  for (const Case& C : Cases) EXPECT_EQ(At(*Shot, C.X, C.Y), C.Colour) << C.What;
}

// The border colour stops at filled cells: one without a colour stays white, but an empty cell is
// painted like a gap. The grid ends at y 52, so y 50 is in the spacing under the last row.
TEST(TablePaint, TheBorderColourFillsTheGapsOnly) {
  // Spacing 4: cells at x 4..34 and 38..68, rows at y 4..24 and 28..48.
  TTablePage Page(
      "<table bordercolor=#FF0000 cellspacing=4 cellpadding=0><tr><td bgcolor=#00FF00>" +
          Box(30, 20) + "<td>" + Box(30, 20) + "<tr><td>" + Box(30, 20) + "<td></table>",
      400);
  ThtmlTable* T = Page.Table();
  ASSERT_NE(T, nullptr);
  auto Shot = Page.Paint(400, 100);
  struct Case {
    const char* What;
    int X, Y;
    TColor Colour;
  } Cases[] = {
      {"left of the first cell", 2, 14, kRed},
      {"above the first cell", 20, 2, kRed},
      {"between the cells", 36, 14, kRed},
      {"between the rows", 20, 26, kRed},
      {"below the last row", 20, 50, kRed},
      {"under a cell with a colour", 20, 14, kGreen},
      {"under a cell without one", 54, 14, clWhite},
      {"in place of an empty cell", 54, 38, kRed},
      {"right of the grid", T->GridWidth + 2, 14, clWhite},
  };
  for (const Case& C : Cases) EXPECT_EQ(At(*Shot, C.X, C.Y), C.Colour) << C.What;
}

TEST(TablePaint, TallCellsPaintOnTallSurfaces) {
  TTablePage Page("<table cellspacing=0 cellpadding=0 border=1><tr><td bgcolor=#00FF00>" +
                      Box(50, 5000) + "</table>",
                  200);
  ThtmlTable* T = Page.Table();
  ASSERT_NE(T, nullptr);
  // RowsHeight is 2 + 5000 + 2 = 5004, so Bottom is the table's shaded edge at 5003. The third
  // case looks at 5003 - 4500 - 3 = 500 on the surface, which is 5000 in the document, just inside
  // the cell.
  const int Bottom = T->RowsHeight - 1;
  struct Case {
    int Surface, Scroll, Y;  // Y on the surface
    TColor Colour;
  } Cases[] = {
      {4000, 0, 3500, kGreen},
      {1000, 3000, 800, kGreen},
      {1000, 4500, Bottom - 4500 - 3, kGreen},
      {6000, 0, Bottom, ColorToRGB(clBtnShadow) & 0xFFFFFF},
  };
  for (const Case& C : Cases) {
    auto Shot = Page.Paint(200, C.Surface, C.Scroll);
    EXPECT_EQ(At(*Shot, 20, C.Y), C.Colour) << C.Surface << " at " << C.Scroll;
  }
}

TEST(TablePaint, CellsTileTheirBackgroundPictures) {
  // The picture is written before either page is made, so that it is there when they are read. The
  // pages are plain TBlockPages given this host, because TTablePage brings a host of its own.
  TTableHost Host;
  // A 10 by 10 picture, blue in its top-left pixel.
  Host.Folder.Write("tile.bmp", fixtures::Bmp24(10, 10, [](int X, int Y) {
                      return X == 0 && Y == 0 ? kBlue : kRed;
                    }));
  TBlockPage Page("<table cellspacing=0 cellpadding=0><tr><td background=\"tile.bmp\">" +
                      Box(40, 30) + "<td style=\"background:url(tile.bmp) no-repeat 20px 0\">" +
                      Box(40, 30) + "</table>",
                  300, &Host);
  auto Shot = Page.Paint(300, 60);
  // Tiles of 10 put a blue pixel wherever x and y are both multiples of 10 from the cell's corner,
  // so 10, 20 is blue and 5, 5 red. The second cell starts at x 40 and its single picture at 60.
  struct Case {
    const char* What;
    int X, Y;
    TColor Colour;
  } Cases[] = {
      {"the tiles start at the cell's corner", 0, 0, kBlue},
      {"and repeat across", 10, 20, kBlue},
      {"between their corners", 5, 5, kRed},
      {"a picture placed in the cell", 40 + 20, 0, kBlue},
      {"not repeated", 40 + 5, 15, clWhite},
  };
  for (const Case& C : Cases) EXPECT_EQ(At(*Shot, C.X, C.Y), C.Colour) << C.What;

  // The table's own picture tiles from its top-left corner, under its cells.
  TBlockPage Tiled("<table background=\"tile.bmp\" cellspacing=4 cellpadding=0><tr><td>" +
                       Box(40, 30) + "</table>",
                   300, &Host);
  auto Under = Tiled.Paint(300, 60);
  EXPECT_EQ(At(*Under, 0, 0), kBlue);
  // Counted from the table's corner, 20, 10 is the corner of a tile. From the cell's corner at 4,
  // 4 it would be 16, 6 into the tiles and red, so the blue shows where the tiling starts.
  EXPECT_EQ(At(*Under, 20, 10), kBlue);
  EXPECT_EQ(At(*Under, 25, 15), kRed);
}

// A print copy of the page laid out and painted as the page of a printer: the
// page of PageHeight pixels that starts at Top.
struct TPrintedPage {
  std::unique_ptr<TSectionList> Copy;
  // PrintBackgrounds goes onto the page's own document before the copy is made from it, and
  // IsPrintCopy is set before the layout, so both hold by the time the copy is laid out and
  // painted.
  explicit TPrintedPage(TBlockPage& Page, int Width, bool Backgrounds = false) {
    Page.Doc.PrintBackgrounds = Backgrounds;
    Copy = std::make_unique<TSectionList>(&Page.Doc);
    Copy->IsPrintCopy = true;
    int MaxWidth = 0, Curs = 0;
    Copy->ComputeLayout(platform::ScreenCanvas(), 0, Width, 300, MaxWidth, Curs);
  }
  // Where the next page starts.
  int PageBreak(int Top, int PageHeight, int Width) {
    // The break is read only after painting, so the page is first painted onto a bitmap of the
    // page's size.
    TBitmap Shot;
    Shot.SetSize(Width, PageHeight);
    Paint(Shot, Top);
    return Copy->PageBreakY;
  }
  void Paint(TBitmap& Shot, int Top) {
    TCanvas* C = Shot.Canvas();
    C->Brush()->Color = clWhite;
    C->Brush()->Style = bsSolid;
    C->FillRect(TRect{0, 0, Shot.Width(), Shot.Height()});
    Copy->SetScrollTop(Top);
    Copy->PaintContent(C, TRect{0, 0, Shot.Width(), Shot.Height()}, 6000, 0, 0, 0, 0);
  }
};

TEST(TablePaint, PrintedCellsShowTheirColoursOnlyWhenAsked) {
  TTablePage Page(
      "<table cellspacing=4 cellpadding=0 bordercolor=#FF0000><tr><td bgcolor=#00FF00>" +
          Box(30, 20) + "</table>",
      200);
  for (bool Backgrounds : {false, true}) {
    TPrintedPage Printed(Page, 200, Backgrounds);
    TBitmap Shot;
    Shot.SetSize(200, 100);
    Printed.Paint(Shot, 0);
    EXPECT_EQ(At(Shot, 20, 14), Backgrounds ? kGreen : clWhite) << Backgrounds;
    EXPECT_EQ(At(Shot, 2, 14), Backgrounds ? kRed : clWhite) << Backgrounds;
  }
}

// The four rows are 200 high. From 250 they would end at 450, past the page of 300, and the whole
// table moves. From 120 the third row ends at 270 and the fourth at 320, so only the fourth moves.
// With a spacing of 4 the third row ends at 282 and the fourth starts at 286, so the break falls
// on 284.
TEST(TablePaint, PrintingMovesTablesAndRowsThatWouldBeCutToTheNextPage) {
  const std::string Rows = "<tr><td>" + Box(30, 50) + "<tr><td>" + Box(30, 50) + "<tr><td>" +
                           Box(30, 50) + "<tr><td>" + Box(30, 50);
  struct Case {
    const char* What;
    std::string Html;
    int PageHeight;
    int Break;
  } Cases[] = {
      {"a table low on the page that would be cut starts the next one",
       Box(30, 250) + "<table cellspacing=0 cellpadding=0>" + Rows + "</table>", 300, 250},
      {"a table ending where the page ends stays",
       Box(30, 100) + "<table cellspacing=0 cellpadding=0>" + Rows + "</table>", 300, 300},
      {"a row low on the page that would be cut starts the next one",
       Box(30, 120) + "<table cellspacing=0 cellpadding=0>" + Rows + "</table>", 300, 270},
      {"a table taller than the page moves the row that would be cut",
       Box(30, 120) + "<table cellspacing=0 cellpadding=0>" + Rows + Rows + "</table>", 300, 270},
      {"the row moves to the middle of the spacing above it",
       Box(30, 120) + "<table cellspacing=4 cellpadding=0>" + Rows + Rows + "</table>", 300, 284},
      {"a table that fits stays",
       Box(30, 10) + "<table cellspacing=0 cellpadding=0>" + Rows + "</table>", 300, 300},
  };
  for (const Case& C : Cases) {
    TTablePage Page(C.Html, 200);
    TPrintedPage Printed(Page, 200);
    // The page starts at 0, so a break equal to PageHeight means that nothing was moved.
    EXPECT_EQ(Printed.PageBreak(0, C.PageHeight, 200), C.Break) << C.What;
  }
}

}  // namespace
