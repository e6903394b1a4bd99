// Block boxes painted offscreen: backgrounds, borders of every style, paddings,
// positions, visibility, z-order, tiled background pictures and deep nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/document/block.h"
#include "html/document/block_background.h"
#include "html/document/block_page.h"
#include "html/images/gif_fixtures.h"
#include "html/images/picture_fixtures.h"
#include "platform/bitmap.h"

namespace {

constexpr TColor kRed = RGB(0xFF, 0, 0);
constexpr TColor kGreen = RGB(0, 0xFF, 0);
constexpr TColor kBlue = RGB(0, 0, 0xFF);
constexpr TColor kYellow = RGB(0xFF, 0xFF, 0);

// Drops the top byte so that a pixel compares equal to an RGB constant whatever that byte holds.
TColor At(TBitmap& Shot, int X, int Y) {
  return Shot.Canvas()->Pixels(X, Y) & 0xFFFFFF;
}

// The block box of the border tests: border box 10..190 × 10..50 at width 200 when the
// style paints a border, padding box 10..190 × 10..42 when it does not.
std::string BorderedBox(const std::string& Style) {
  // With the margin of 10 the box is 200 - 20 = 180 wide. Its height is 20 + 2 * 6 = 32 with the
  // paddings, and 2 * 4 more with borders, which gives the bottoms 42 and 50.
  return "<div style=\"margin:10px;height:20px;padding:6px;background:#00FF00;"
         "border-width:4px;border-color:#FF0000;border-style:" +
         Style + "\"></div>";
}

// Patterned styles are expected to fill their band like solid, hidden included. Only none drops
// the band, and then the declared 4-pixel width takes no room either, so the box is 8 pixels
// shorter and its edge pixels have the background colour.
TEST(BlockPaint, EveryBorderStylePaintsASolidBand) {
  struct Case {
    const char* Style;
    bool Band;
  } Cases[] = {{"solid", true},  {"dashed", true}, {"dotted", true}, {"double", true},
               {"groove", true}, {"ridge", true},  {"inset", true},  {"outset", true},
               {"hidden", true}, {"none", false}};
  for (const Case& C : Cases) {
    TBlockPage Page(BorderedBox(C.Style), 200);
    auto Shot = Page.Paint(200, 80);
    const TColor Edge = C.Band ? kRed : kGreen;
    const int Bottom = C.Band ? 50 : 42;
    // The four sides, each inside its 4-pixel band.
    EXPECT_EQ(At(*Shot, 11, 30), Edge) << C.Style;
    EXPECT_EQ(At(*Shot, 188, 30), Edge) << C.Style;
    EXPECT_EQ(At(*Shot, 100, 11), Edge) << C.Style;
    EXPECT_EQ(At(*Shot, 100, Bottom - 2), Edge) << C.Style;
    // The margin stays the page's; the padding box has the background colour.
    EXPECT_EQ(At(*Shot, 9, 30), clWhite) << C.Style;
    EXPECT_EQ(At(*Shot, 100, 9), clWhite) << C.Style;
    EXPECT_EQ(At(*Shot, 100, Bottom), clWhite) << C.Style;
    EXPECT_EQ(At(*Shot, C.Band ? 14 : 10, 30), kGreen) << C.Style;
    EXPECT_EQ(At(*Shot, 100, 30), kGreen) << C.Style;
  }
}

// Four widths go top, right, bottom, left, so 1px 2px 3px 5px gives 5 on the left and 1 on top.
// thin and thick come out as 2 and 6 pixels, and a later border-left-width replaces just that side
// of the border shorthand.
TEST(BlockPaint, BordersTakeTheirColourAndWidthPerSide) {
  struct Case {
    const char* What;
    std::string Style;
    TColor Colour;
    int Left, Top;  // the band's widths on two sides
  } Cases[] = {
      {"a border without a colour takes the text colour", "color:#0000FF;border:3px solid", kBlue,
       3, 3},
      {"side widths", "border-style:solid;border-color:#FF0000;border-width:1px 2px 3px 5px", kRed,
       5, 1},
      {"thin, medium and thick", "border:thick solid #FF0000;border-left-width:thin", kRed, 2, 6},
      {"a width without a style paints nothing", "border-width:8px;border-color:#FF0000", kYellow,
       0, 0},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(
        "<div style=\"margin:10px;height:30px;background:#FFFF00;" + C.Style + "\"></div>", 200);
    auto Shot = Page.Paint(200, 80);
    // With no band, 10 + C.Left - 1 would be 9, a pixel of the margin, so the band checks are
    // skipped and the two below show the background starting right at the edge.
    if (C.Left > 0) {
      EXPECT_EQ(At(*Shot, 10, 25), C.Colour) << C.What;
      EXPECT_EQ(At(*Shot, 10 + C.Left - 1, 25), C.Colour) << C.What;
      EXPECT_EQ(At(*Shot, 100, 10 + C.Top - 1), C.Colour) << C.What;
    }
    EXPECT_EQ(At(*Shot, 10 + C.Left, 25), kYellow) << C.What;
    EXPECT_EQ(At(*Shot, 100, 10 + C.Top), kYellow) << C.What;
    EXPECT_EQ(At(*Shot, 9, 25), clWhite) << C.What;
  }
}

TEST(BlockPaint, PositionsVisibilityAndZOrder) {
  const std::string Box = "height:20px;width:50px;background:";
  struct Case {
    const char* What;
    std::string Html;
    std::vector<std::pair<TPoint, TColor>> Pixels;
  } Cases[] = {
      {"relative moves the painting, not the next block",
       "<div style=\"position:relative;top:10px;left:5px;" + Box + "#FF0000\"></div><div style=\"" +
           Box + "#0000FF\"></div>",
       {{{2, 25}, kBlue}, {{6, 12}, kRed}, {{52, 29}, kRed}, {{54, 15}, kRed}, {{2, 5}, clWhite}}},
      {"absolute paints where it is placed and takes no room",
       "<div style=\"position:absolute;top:30px;left:40px;" + Box +
           "#FF0000\"></div><div style=\"" + Box + "#0000FF\"></div>",
       {{{2, 2}, kBlue}, {{41, 31}, kRed}, {{89, 49}, kRed}, {{90, 31}, clWhite}}},
      {"hidden paints nothing and keeps its room",
       "<div style=\"visibility:hidden;" + Box + "#FF0000\"><div style=\"" + Box +
           "#00FF00\"></div></div><div style=\"" + Box + "#0000FF\"></div>",
       {{{2, 2}, clWhite}, {{2, 25}, kBlue}}},
      {"a later box paints over an earlier one",
       "<div style=\"position:absolute;top:0;left:0;" + Box +
           "#FF0000\"></div><div style=\"position:absolute;top:10px;left:10px;" + Box +
           "#0000FF\"></div>",
       {{{15, 15}, kBlue}, {{5, 5}, kRed}}},
      {"a higher z-index paints over a later box",
       "<div style=\"position:absolute;z-index:2;top:0;left:0;" + Box +
           "#FF0000\"></div><div style=\"position:absolute;z-index:1;top:10px;left:10px;" + Box +
           "#0000FF\"></div>",
       {{{15, 15}, kRed}, {{55, 25}, kBlue}}},
      {"an absolute box inside a relative one counts from its content",
       "<div style=\"position:relative;top:20px;left:30px;height:10px\"><div "
       "style=\"position:absolute;top:5px;left:6px;" +
           Box + "#FF0000\"></div></div>",
       {{{37, 26}, kRed}, {{35, 24}, clWhite}}},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html, 200);
    auto Shot = Page.Paint(200, 100);
    for (const auto& [Point, Colour] : C.Pixels)
      EXPECT_EQ(At(*Shot, Point.x, Point.y), Colour)
          << C.What << " at " << Point.x << "," << Point.y;
  }
}

TEST(BlockPaint, FloatsPaintWhereTheyFloat) {
  TBlockPage Page(
      "<div style=\"float:right;width:40px;height:30px;margin:5px;background:#FF0000\"></div>"
      "<div style=\"float:left;width:40px;height:30px;background:#0000FF\"></div>",
      200);
  // The right float's margin of 5 puts it at 155..195 × 5..35; the left float still starts at the
  // top, since 40 + 50 pixels fit side by side in 200.
  auto Shot = Page.Paint(200, 60);
  EXPECT_EQ(At(*Shot, 155, 5), kRed);
  EXPECT_EQ(At(*Shot, 194, 34), kRed);
  EXPECT_EQ(At(*Shot, 154, 5), clWhite);
  EXPECT_EQ(At(*Shot, 195, 5), clWhite);
  EXPECT_EQ(At(*Shot, 0, 0), kBlue);
  EXPECT_EQ(At(*Shot, 39, 29), kBlue);
  EXPECT_EQ(At(*Shot, 40, 29), clWhite);
}

TEST(BlockPaint, BodyMarginsMoveThePaintedText) {
  for (int Margin : {0, 30}) {
    TFolderHost Host;
    TBlockPage Page("<body marginwidth=" + std::to_string(Margin) + " marginheight=" +
                        std::to_string(Margin) + "><p style=\"margin:0\">WWWW</p>",
                    200, &Host);
    auto Shot = Page.Paint(200, 80);
    // These start past the shot's edges, so a page that paints no ink leaves Left at 200 and fails
    // the upper bound below.
    int Left = 200, Top = 80;
    for (int Y = 0; Y < 80; ++Y)
      for (int X = 0; X < 200; ++X)
        if (At(*Shot, X, Y) != clWhite) {
          Left = std::min(Left, X);
          Top = std::min(Top, Y);
        }
    EXPECT_GE(Left, Margin) << Margin;
    // A letter may begin a few pixels inside its cell, so up to 3 are allowed; the top gets no
    // such bound because the space above capitals depends on the font.
    EXPECT_LT(Left, Margin + 4) << Margin;
    EXPECT_GE(Top, Margin) << Margin;
  }
}

// A 10 by 10 tile, red with a blue top-left pixel, in the page's folder.
void WriteTile(TFolderHost& Host, const std::string& Name = "tile.bmp") {
  Host.Folder.Write(
      Name, fixtures::Bmp24(10, 10, [](int X, int Y) { return X == 0 && Y == 0 ? kBlue : kRed; }));
}

// The blue corner pixels of the tiles painted inside a rectangle of the shot.
std::vector<TPoint> Corners(TBitmap& Shot, const TRect& R) {
  // Scans row by row, so the points come sorted by Y and then X, and the expected lists have to be
  // written in that order. A tile cut off at its left or top edge shows no corner and is not
  // found.
  std::vector<TPoint> Out;
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X)
      if (At(Shot, X, Y) == kBlue) Out.push_back(TPoint{X, Y});
  return Out;
}

// A percentage places the picture within the room left over: (40 - 10) / 2 = 15 and (30 - 10) / 2
// = 10 from the corner at 20, 10 give 35, 20. The right edge gives 60 - 10 = 50. With the grid at
// 4, 6 the tiles also run back to the left and top edges, so (22, 38) is red from a tile that
// starts at 14, 36, outside the padding box.
TEST(BlockPaint, TiledBackgroundPictures) {
  // The padding box is 20..60 × 10..40 (40 by 30) at every placement.
  const std::string Box =
      "<div style=\"margin:10px 0 0 20px;width:30px;height:20px;padding:5px;background:#00FF00 "
      "url(tile.bmp) ";
  struct Case {
    const char* What;
    std::string Background;
    std::vector<TPoint> Corners;
    TColor Outside;  // a pixel of the padding box that no tile reaches
  } Cases[] = {
      {"tiled from the corner",
       "\"",
       {{20, 10},
        {30, 10},
        {40, 10},
        {50, 10},
        {20, 20},
        {30, 20},
        {40, 20},
        {50, 20},
        {20, 30},
        {30, 30},
        {40, 30},
        {50, 30}},
       kRed},
      {"once in the centre", "no-repeat 50% 50%\"", {{35, 20}}, kGreen},
      {"once at a length", "no-repeat 7px 3px\"", {{27, 13}}, kGreen},
      {"along the top row", "repeat-x\"", {{20, 10}, {30, 10}, {40, 10}, {50, 10}}, kGreen},
      {"down the right side", "repeat-y right\"", {{50, 10}, {50, 20}, {50, 30}}, kGreen},
      {"tiled with the grid at an offset",
       "4px 6px\"",
       {{24, 16},
        {34, 16},
        {44, 16},
        {54, 16},
        {24, 26},
        {34, 26},
        {44, 26},
        {54, 26},
        {24, 36},
        {34, 36},
        {44, 36},
        {54, 36}},
       kRed},
  };
  for (const Case& C : Cases) {
    TFolderHost Host;
    // The tile has to be on disk first, because the page is read and laid out in its constructor.
    WriteTile(Host);
    TBlockPage Page(Box + C.Background + "></div>", 200, &Host);
    auto Shot = Page.Paint(200, 60);
    EXPECT_EQ(Corners(*Shot, TRect{0, 0, 200, 60}), C.Corners) << C.What;
    // Nothing outside the padding box.
    EXPECT_EQ(At(*Shot, 19, 20), clWhite) << C.What;
    EXPECT_EQ(At(*Shot, 60, 20), clWhite) << C.What;
    EXPECT_EQ(At(*Shot, 30, 40), clWhite) << C.What;
    EXPECT_EQ(At(*Shot, 22, 38), C.Outside) << C.What;
  }
}

TEST(BlockPaint, TiledBackgroundsScrollWithTheirBox) {
  TFolderHost Host;
  WriteTile(Host);
  TBlockPage Page(
      "<div style=\"margin-top:100px;height:60px;background:url(tile.bmp) 3px 0\">"
      "</div><div style=\"height:400px\"></div>",
      200, &Host);
  for (int Scroll : {0, 30, 95, 120}) {
    auto Shot = Page.Paint(200, 80, Scroll);
    const std::vector<TPoint> Seen = Corners(*Shot, TRect{0, 0, 12, 80});
    std::vector<TPoint> Expected;
    // The box covers 100..160 in the document, so scrolled by 95 its first row of tiles shows at
    // 5, and at 0 nothing of it is in the 80-pixel view.
    for (int Y = 100; Y < 160; Y += 10)
      if (Y - Scroll >= 0 && Y - Scroll < 80) Expected.push_back(TPoint{3, Y - Scroll});
    EXPECT_EQ(Seen, Expected) << "scrolled " << Scroll;
  }
}

TEST(BlockPaint, TransparentPixelsOfABackgroundShowTheColourBehind) {
  namespace gif = fixtures::gif;
  gif::Picture Picture;
  Picture.Width = Picture.Height = 4;
  Picture.GlobalTable = {kBlue, kRed};
  // Columns 0 and 1 are blue, and 2 and 3 use index 1, the transparent one. That index is red in
  // the table, so red in the shot would mean its transparency was lost.
  gif::Frame Frame = gif::FrameOf(0, 0, 4, 4, [](int X, int) { return X < 2 ? 0 : 1; });
  Frame.Control = true;
  Frame.Transparent = 1;
  Picture.Frames = {Frame};
  TFolderHost Host;
  Host.Folder.Write("half.gif", gif::Encode(Picture));
  TBlockPage Page("<div style=\"height:8px;width:8px;background:#00FF00 url(half.gif)\"></div>",
                  100, &Host);
  auto Shot = Page.Paint(100, 20);
  for (int X = 0; X < 8; ++X) EXPECT_EQ(At(*Shot, X, 5), X % 4 < 2 ? kBlue : kGreen) << X;
}

TEST(BlockPaint, PicturesThatCannotBeShownLeaveTheColour) {
  TFolderHost Host;
  Host.Folder.Write("broken.bmp", "BM not a picture");
  // tile.bmp can be read from the folder, so a name that was cut down to its last part would show
  // red instead of green.
  WriteTile(Host);
  // A drive or network name is never read, whatever it holds.
  for (const char* Source :
       {"missing.bmp", "broken.bmp", "c:\\pics\\tile.bmp", "\\\\server\\tile.bmp"}) {
    TBlockPage Page(
        std::string("<div style=\"height:20px;background:#00FF00 url(") + Source + ")\"></div>",
        100, &Host);
    EXPECT_EQ(Page.Blocks()[0]->BackgroundPicture, nullptr) << Source;
    auto Shot = Page.Paint(100, 30);
    EXPECT_EQ(At(*Shot, 50, 10), kGreen) << Source;
  }
}

TEST(BlockPaint, PrintCopiesPaintBackgroundsOnlyWhenAsked) {
  TFolderHost Host;
  WriteTile(Host);
  for (bool Backgrounds : {false, true}) {
    TBlockPage Page(
        "<div style=\"margin:10px;height:20px;border:2px solid #0000FF;background:#00FF00\"></div>"
        "<div style=\"height:20px;width:40px;background:url(tile.bmp)\"></div>",
        200, &Host);
    // Set before PrintCopy, which builds the copy from this document and lays it out at once.
    Page.Doc.PrintBackgrounds = Backgrounds;
    auto Copy = PrintCopy(Page.Doc, 200);
    auto Printed = PaintDocument(*Copy, 200, 80);
    TBitmap& Shot = *Printed;
    // The border always prints; the colour and the picture only with backgrounds.
    EXPECT_EQ(At(Shot, 10, 20), kBlue) << Backgrounds;
    EXPECT_EQ(At(Shot, 100, 25), Backgrounds ? kGreen : clWhite) << Backgrounds;
    // The second box starts at 10 + 24 + 10 = 44, 24 being the first box with its borders, so (0,
    // 44) and (30, 54) are tile corners and (1, 44) is red.
    EXPECT_EQ(At(Shot, 0, 44), Backgrounds ? kBlue : clWhite) << Backgrounds;
    EXPECT_EQ(At(Shot, 1, 44), Backgrounds ? kRed : clWhite) << Backgrounds;
    EXPECT_EQ(At(Shot, 30, 54), Backgrounds ? kBlue : clWhite) << Backgrounds;
  }
}

TEST(BlockPaint, AHugeBoxComposesOnlyWhatIsPainted) {
  TFolderHost Host;
  WriteTile(Host);
  TBlockPage Page("<div style=\"height:900000px;background:url(tile.bmp)\"></div>", 400, &Host);
  const TBlock* Box = Page.Blocks()[0];
  for (int Scroll : {0, 450003, 899950}) {
    auto Shot = Page.Paint(400, 100, Scroll);
    // The tile grid still counts from the box's corner.
    const int FirstCorner = (10 - Scroll % 10) % 10;
    EXPECT_EQ(At(*Shot, 0, FirstCorner), kBlue) << Scroll;
    EXPECT_EQ(At(*Shot, 390, FirstCorner + 10), kBlue) << Scroll;
    EXPECT_EQ(At(*Shot, 1, FirstCorner), kRed) << Scroll;
    ASSERT_NE(Box->Tiles, nullptr);
    const TRect Window = Box->Tiles->Window();
    // The whole box would be 400 * 900000 = 360 million pixels; the composed window is held to
    // about a million, computed in 64 bits so that the product cannot overflow.
    EXPECT_LE(int64_t(Window.Width()) * Window.Height(), int64_t(1) << 20) << Scroll;
    EXPECT_LE(Window.Top, Scroll) << Scroll;
    // At 899950 only 50 rows of the box are left, so the window need not reach the bottom of the
    // shot.
    EXPECT_GE(Window.Bottom, std::min(900000, Scroll + 100)) << Scroll;
  }
}

TEST(BlockPaint, PicturesWithoutPixelsTileNothing) {
  // A side of 0 leaves no step to repeat the picture by, so painting has to return and leave the
  // green alone.
  for (TSize Size : {TSize{0, 0}, TSize{0, 12}, TSize{12, 0}}) {
    auto Empty = std::make_unique<TBitmap>();
    Empty->SetSize(Size.cx, Size.cy);
    TBlockPicture Picture(std::move(Empty), nullptr);
    TTiledBackground Tiles;
    Tiles.Reset(50, 40);
    TBitmap Shot;
    Shot.SetSize(60, 50);
    Shot.Canvas()->Brush()->Color = kGreen;
    Shot.Canvas()->FillRect(TRect{0, 0, 60, 50});
    TBackgroundPlacement Placement{};
    Tiles.PaintScreen(Shot.Canvas(), 5, 5, TRect{0, 0, 60, 50}, Picture, Placement);
    EXPECT_EQ(At(Shot, 20, 20), kGreen) << Size.cx << "x" << Size.cy;
  }
}

// None of the DIVs is closed, so each nests in the one before. Past MaxNestingDepth no further
// boxes are made, but their text is still kept: the letters number 100000 while the blocks stop at
// the limit. As each kept box moves in by 1 pixel, the deepest one's ContentLeft equals the number
// of boxes.
TEST(BlockPaint, APageNestedAHundredThousandDeepOpensAndKeepsItsText) {
  const int Depth = 100000;
  std::string Html;
  Html.reserve(size_t(Depth) * 40);
  for (int I = 0; I < Depth; ++I) Html += "<div style=\"margin-left:1px\">a";
  TBlockPage Page(Html, 600);
  std::string Text;
  for (TSection* S : Page.Texts()) Text += S->TextBuffer;
  EXPECT_EQ(Text, std::string(size_t(Depth), 'a'));
  const std::vector<TBlock*> Blocks = Page.Blocks();
  ASSERT_EQ(Blocks.size(), size_t(MaxNestingDepth));
  // The deepest box is as far in as the nesting that was kept.
  EXPECT_EQ(Blocks.back()->ContentLeft, MaxNestingDepth);
  EXPECT_GT(Page.Height, 0);
  auto Shot = Page.Paint(600, 200, Page.Height - 200);
  bool Ink = false;
  for (int X = 0; X < 600 && !Ink; ++X)
    for (int Y = 0; Y < 200 && !Ink; ++Y) Ink = At(*Shot, X, Y) != clWhite;
  EXPECT_TRUE(Ink);
}

}  // namespace
