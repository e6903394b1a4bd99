// Pictures and panels of pages: read from HTML, sized, placed on their lines or
// floated, painted offscreen, shared through the image cache and animated.
#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <string>
#include <vector>

#include "html/document/block_page.h"
#include "html/document/image_obj.h"
#include "html/document/panel_obj.h"
#include "html/document/text_section.h"
#include "html/images/bitmap_cache.h"
#include "html/images/gif_fixtures.h"
#include "html/images/gif_image.h"
#include "html/images/picture_fixtures.h"
#include "html/images/picture_module.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/control.h"
#include "platform/memory_stream.h"

namespace {

constexpr TColor kRed = RGB(0xFF, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 0xFF);
constexpr TColor kGreen = RGB(0, 0xFF, 0);
constexpr TColor kWhite = RGB(0xFF, 0xFF, 0xFF);

// The mask drops the top byte, so that what Pixels() returns compares equal to the RGB constants
// above.
TColor At(TBitmap& Shot, int X, int Y) {
  return Shot.Canvas()->Pixels(X, Y) & 0xFFFFFF;
}

// The callback ignores the coordinates it is given, so the picture has one colour throughout and
// Extent() finds its exact edges.
std::string Solid(int W, int H, TColor C) {
  return fixtures::Bmp24(W, H, [C](int, int) { return C; });
}

// The smallest rectangle holding every pixel of colour C (empty when none).
TRect Extent(TBitmap& Shot, TColor C) {
  // The rectangle starts inside out: left and top far beyond a test bitmap, right and bottom at
  // -1. The first match then sets the four sides at once.
  TRect R{1 << 20, 1 << 20, -1, -1};
  for (int Y = 0; Y < Shot.Height(); ++Y)
    for (int X = 0; X < Shot.Width(); ++X)
      if (At(Shot, X, Y) == C) {
        R.Left = std::min(R.Left, X);
        R.Top = std::min(R.Top, Y);
        // Right and bottom lie one past the last match, so Width() and Height() count pixels. A
        // single match at (3, 4) gives {3, 4, 4, 5}.
        R.Right = std::max(R.Right, X + 1);
        R.Bottom = std::max(R.Bottom, Y + 1);
      }
  // Right is still -1 when nothing matched. The start values would make a senseless rectangle, so
  // an empty one is returned, whose width of 0 the callers can test.
  return R.Right < 0 ? TRect{0, 0, 0, 0} : R;
}

// Counts the pixels of R that differ from the background. R is clipped to the bitmap first, so it
// may reach over the edges, and an empty rectangle counts 0. Passing a picture's own colour as
// background turns this into a search for anything drawn over it.
int InkIn(TBitmap& Shot, const TRect& R, TColor Background = kWhite) {
  int N = 0;
  for (int Y = std::max(0, R.Top); Y < std::min(R.Bottom, Shot.Height()); ++Y)
    for (int X = std::max(0, R.Left); X < std::min(R.Right, Shot.Width()); ++X)
      if (At(Shot, X, Y) != Background) ++N;
  return N;
}

// Goes through the text sections in order and through the objects of each, so the results stand in
// the order the tests wrote the pictures. The cast leaves out panels and other inline objects.
std::vector<TImageObj*> Images(const TBlockPage& Page) {
  std::vector<TImageObj*> Out;
  for (TSection* S : Page.Texts())
    for (TFloatingObj* O : S->InlineObjects)
      if (auto* I = dynamic_cast<TImageObj*>(O)) Out.push_back(I);
  return Out;
}

std::vector<TPanelObj*> Panels(const TBlockPage& Page) {
  std::vector<TPanelObj*> Out;
  for (TSection* S : Page.Texts())
    for (TFloatingObj* O : S->InlineObjects)
      if (auto* P = dynamic_cast<TPanelObj*>(O)) Out.push_back(P);
  return Out;
}

// A host with a drawing surface for the panels of its pages.
struct TSurfaceHost : TFolderHost {
  TWinControl Surface;
  // ControlParent() hands out the address of this member, so a host has to outlive the pages built
  // on it. The tests declare the host before the page for that reason.
  TSurfaceHost() { Surface.SetBounds(0, 0, 400, 300); }
  TWinControl* ControlParent() override { return &Surface; }
};

// A host folder with a red picture of 100 × 50 and a blue one of 10 × 10.
struct TPictureFolder : TFolderHost {
  TPictureFolder() {
    // The two sizes are chosen for the tests: 100 × 50 shows whether the 2:1 proportion is kept,
    // and 10 × 10 is small enough to be moved about within a line of text.
    Folder.Write("red.bmp", Solid(100, 50, kRed));
    Folder.Write("blue.bmp", Solid(10, 10, kBlue));
  }
};

// One size given scales the other in proportion: height=40 gives 100 * 40 / 50 = 80 wide, and
// width=30 gives 15 high. A percentage is taken of the 300 available and leaves the height alone,
// hence 150 × 50. The huge width is held at 32000, and the height follows from that as 16000.
TEST(PicturePage, SizesComeFromTheFileAndTheAttributes) {
  struct Case {
    const char* Attributes;
    int Width, Height;
  } Cases[] = {
      {"", 100, 50},
      {"height=40", 80, 40},
      {"width=30", 30, 15},
      {"width=20 height=10", 20, 10},
      {"width=\"50%\"", 150, 50},
      {"width=\"150%\"", 100, 50},  // more than the whole width: no width
      {"width=-20", 100, 50},       // a negative width: no width
      {"height=0", 2, 1},
      {"width=2147483647", 32000, 16000},
      {"style=\"width:40px\"", 40, 20},
      {"width=30 style=\"height:10px\"", 30, 10},
  };
  TPictureFolder Host;
  for (const Case& C : Cases) {
    TBlockPage Page(std::string("<img src=red.bmp ") + C.Attributes + ">", 300, &Host);
    ASSERT_EQ(Images(Page).size(), 1u) << C.Attributes;
    TImageObj* I = Images(Page)[0];
    EXPECT_EQ(I->ImageWidth, C.Width) << C.Attributes;
    EXPECT_EQ(I->ImageHeight, C.Height) << C.Attributes;
    // Results larger than the 300 × 200 shot cannot be measured in it. For the 32000 × 16000 case
    // the laid out numbers are the whole check.
    if (C.Width > 300 || C.Height > 200) continue;
    auto Shot = Page.Paint(300, 200);
    // The red area must match the drawn position and the size exactly, which proves that the
    // picture is stretched to its laid out size and not cut off or tiled.
    EXPECT_EQ(Extent(*Shot, kRed),
              (TRect{I->DrawnX, I->DrawnY, I->DrawnX + C.Width, I->DrawnY + C.Height}))
        << C.Attributes;
  }
}

// The margin shorthand runs top, right, bottom, left, so 1px 2px 3px 4px gives left 4 and right 2.
// A vertical-align style overrides align=left but the side spaces of 3 remain, while a float style
// wins over vertical-align. A negative margin-top counts as 0 and replaces the 6 of vspace at the
// top, not at the bottom.
TEST(PicturePage, StylesPlaceAndSpacePictures) {
  TPictureFolder Host;
  struct Case {
    const char* Attributes;
    ObjectAlignment Align;
    int Left, Right, Top, Bottom;
  } Cases[] = {
      {"style=\"float:right\"", ARight, 3, 3, 0, 0},
      {"style=\"float:left;vertical-align:top\"", ALeft, 3, 3, 0, 0},
      {"align=left style=\"vertical-align:middle\"", AMiddle, 3, 3, 0, 0},
      {"hspace=8 style=\"float:left\"", ALeft, 8, 8, 0, 0},
      {"style=\"margin:1px 2px 3px 4px\"", ABottom, 4, 2, 1, 3},
      {"style=\"float:right;margin-left:10%\"", ARight, 20, 3, 0, 0},
      {"vspace=6 style=\"margin-top:-5px\"", ABottom, 0, 0, 0, 6},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(std::string("<img src=blue.bmp ") + C.Attributes + ">", 300, &Host);
    TImageObj* I = Images(Page)[0];
    EXPECT_EQ(I->Alignment, C.Align) << C.Attributes;
    EXPECT_EQ(I->LeftSpace, C.Left) << C.Attributes;
    EXPECT_EQ(I->RightSpace, C.Right) << C.Attributes;
    EXPECT_EQ(I->TopSpace, C.Top) << C.Attributes;
    EXPECT_EQ(I->BottomSpace, C.Bottom) << C.Attributes;
  }
}

TEST(PicturePage, PicturesNamedByAddress) {
  TPictureFolder Host;
  TBlockPage Page("", 300, &Host);
  struct Case {
    const char* Source;
    int Width, Height;
    bool Tile;
  } Cases[] = {{"red.bmp", 100, 50, true}, {"missing.bmp", 24, 24, false}, {"", 24, 24, false}};
  for (const Case& C : Cases) {
    // The picture is built straight from an address, without the reader or an img tag, so it has
    // no attributes and its size comes from the file or from the broken box.
    TImageObj Image(&Page.Doc, Host.Folder.Path(C.Source));
    // Path() has been called for the empty name too. Its result is thrown away here, so that the
    // picture has a source of no characters.
    if (!*C.Source) Image.Source.clear();
    // Sizes are resolved by hand because this picture belongs to no section and Layout() would not
    // reach it. DrawImage() below draws at the size found here.
    Image.ResolveSize(&Page.Doc, platform::ScreenCanvas(), 300, nullptr);
    EXPECT_TRUE(Image.NoBorder) << C.Source;
    EXPECT_EQ(Image.ImageWidth, C.Width) << C.Source;
    EXPECT_EQ(Image.ImageHeight, C.Height) << C.Source;
    TBitmap* Tile = Image.CurrentBitmap();
    EXPECT_EQ(Tile != nullptr, C.Tile) << C.Source;
    // Drawn on its own, as a list marker is: at its size, or the broken sign at its own.
    TBitmap Shot;
    // Large enough for the red picture at (10, 20), which ends at 10 + 100 = 110 and 20 + 50 = 70,
    // with white left over on the right and below.
    Shot.SetSize(150, 80);
    Shot.Canvas()->Brush()->Color = clWhite;
    Shot.Canvas()->FillRect(TRect{0, 0, 150, 80});
    Image.DrawImage(Shot.Canvas(), 10, 20);
    if (C.Tile)
      EXPECT_EQ(Extent(Shot, kRed), (TRect{10, 20, 110, 70})) << C.Source;
    else {
      EXPECT_GT(InkIn(Shot, TRect{10, 20, 26, 36}), 40) << C.Source;
      // The count over the whole bitmap equals the count in the 16 × 16 square, so nothing was
      // drawn outside that square, such as the frame of the 24 × 24 box.
      EXPECT_EQ(InkIn(Shot, TRect{0, 0, 150, 80}), InkIn(Shot, TRect{10, 20, 26, 36})) << C.Source;
    }
    if (Tile) {
      EXPECT_EQ(Tile->Canvas()->Pixels(5, 5) & 0xFFFFFF, kRed);
    }
  }
}

// A cache that takes nothing.
class TRefusingCache : public TStringBitmapList {
 public:
  // Throwing here makes each attempt to store a picture fail after it has been loaded, which
  // leaves the document to hold the picture itself.
  int AddObject(const std::string&, TObject*) override { throw std::bad_alloc(); }
};

TEST(PicturePage, APictureTheCacheRefusedIsStillShown) {
  TPictureFolder Host;
  TRefusingCache Cache;
  // The page is made empty so that the cache can be attached before a picture is read. HTML given
  // to the constructor would be read without it.
  TBlockPage Page("", 300, &Host);
  Page.Doc.ImageCache = &Cache;
  const std::string Html = "<img src=red.bmp><img src=red.bmp>";
  THtmlReader Reader(&Host);
  Reader.ParseHtmlFromBuffer(&Page.Doc, Html.data(), int(Html.size()));
  Page.Layout(300);
  auto Pictures = Images(Page);
  EXPECT_EQ(Cache.Count(), 0);
  for (TImageObj* I : Pictures) {
    EXPECT_FALSE(I->IsBroken());
    EXPECT_EQ(I->ImageWidth, 100);
  }
  { TSectionList Copy(&Page.Doc); }
  // The copy above was made and destroyed before this paint, so its end must not take the pictures
  // from the original. Two of 100 side by side make 200.
  auto Shot = Page.Paint(300, 100);
  EXPECT_EQ(Extent(*Shot, kRed).Width(), 200);
  // The pictures go while the cache is still attached; the cache is taken away after that.
  Page.Doc.ClearDocument();
  Page.Doc.ImageCache = nullptr;
}

TEST(PicturePage, PercentWidthsFollowTheAvailableWidth) {
  TPictureFolder Host;
  TBlockPage Page("<img src=red.bmp width=\"50%\">", 300, &Host);
  TImageObj* I = Images(Page)[0];
  EXPECT_EQ(I->ImageWidth, 150);
  // A second layout at another width sizes the same object again: 50% of 200 is 100. The height
  // stays at the 50 of the file, as a percentage does not scale it.
  Page.Layout(200);
  EXPECT_EQ(I->ImageWidth, 100);
  EXPECT_EQ(I->ImageHeight, 50);
}

TEST(PicturePage, AlignmentsPlaceThePictureOnItsLine) {
  TPictureFolder Host;
  struct Case {
    const char* Align;
    ObjectAlignment Expected;
  } Cases[] = {{"align=top", ATop},
               {"align=middle", AMiddle},
               {"align=absmiddle", AMiddle},
               {"align=bottom", ABottom},
               {"", ABottom},
               {"style=\"vertical-align:baseline\"", ABaseline},
               {"style=\"vertical-align:text-top\"", ATop}};
  for (const Case& C : Cases) {
    // Text of 40 pixels makes the line much taller than the 10 pixel picture, so top, middle and
    // baseline are far enough apart to tell.
    TBlockPage Page(
        std::string("<p style=\"font-size:40px\">Xg<img src=blue.bmp ") + C.Align + ">Xg</p>", 300,
        &Host);
    TImageObj* I = Images(Page)[0];
    EXPECT_EQ(I->Alignment, C.Expected) << C.Align;
    auto Shot = Page.Paint(300, 200);
    const LineRec& Line = Page.Texts()[0]->Lines[0];
    // The baseline is the bottom of the text less its descent. A text top of 0, a height of 46 and
    // a descent of 9 would put it at 37.
    const int Baseline = Line.TextTop + Line.LineTextHeight - Line.LineDescent;
    const TRect Blue = Extent(*Shot, kBlue);
    ASSERT_EQ(Blue.Height(), 10) << C.Align;
    EXPECT_EQ(Blue.Top, I->DrawnY) << C.Align;
    switch (C.Expected) {
      case ATop:
        EXPECT_EQ(Blue.Top, Line.TextTop) << C.Align;
        break;
      case AMiddle:
        // Centred on the middle of the text: well below the top, above the baseline.
        EXPECT_GT(Blue.Top, Line.TextTop + 5) << C.Align;
        EXPECT_LT(Blue.Bottom, Baseline - 2) << C.Align;
        break;
      // ABottom and ABaseline share this branch: both stand the picture on the baseline, not at
      // the lowest edge of the line.
      default:
        EXPECT_EQ(Blue.Bottom, Baseline) << C.Align;
        break;
    }
  }
}

TEST(PicturePage, TextRunsRoundFloatingPictures) {
  TPictureFolder Host;
  std::string Words;
  // Sixty words fill more lines at this width than fit beside a picture 60 high, so the last ones
  // run below it.
  for (int I = 0; I < 60; ++I) Words += "word ";
  for (bool Left : {true, false}) {
    TBlockPage Page(std::string("<img src=blue.bmp width=50 height=60 align=") +
                        (Left ? "left" : "right") + ">" + Words,
                    300, &Host);
    TImageObj* I = Images(Page)[0];
    EXPECT_EQ(I->LeftSpace, FloatSpace);
    EXPECT_EQ(I->RightSpace, FloatSpace);
    auto Shot = Page.Paint(300, 400);
    const TRect Blue = Extent(*Shot, kBlue);
    EXPECT_EQ(Blue.Top, 0) << Left;
    EXPECT_EQ(Blue.Width(), 50) << Left;
    if (Left)
      EXPECT_EQ(Blue.Left, FloatSpace);
    else
      EXPECT_EQ(Blue.Right, 300 - FloatSpace);
    // Beside the picture a line has to clear its width and both spaces, 50 + 3 + 3 = 56. Lines
    // that start from 60 to 65 are counted in neither group; from 66 on the full width must be in
    // use again.
    int Beside = 0, Below = 0;
    for (const LineRec& Line : Page.Texts()[0]->Lines) {
      // A line without width has no text, so its position says nothing about the flow.
      if (Line.LineWidth <= 0) continue;
      if (Line.TextTop < 60) {
        ++Beside;
        if (Left)
          EXPECT_GE(Line.DrawnX, 56);
        else
          EXPECT_LE(Line.DrawnX + Line.LineWidth, 300 - 56);
      } else if (Line.TextTop >= 66) {
        ++Below;
        EXPECT_EQ(Line.DrawnX, 0);
      }
    }
    EXPECT_GE(Beside, 2) << Left;
    EXPECT_GE(Below, 1) << Left;
    // No text is drawn over the picture.
    EXPECT_EQ(InkIn(*Shot, Blue, kBlue), 0) << Left;
  }
}

// A space is taken by its size without the sign and held at 40, so -60 gives 40. The lowest int is
// among the cases because its positive counterpart does not fit an int, so plain negation would
// fail. A floated picture has 3 at its sides by default, and an explicit hspace=0 overrides that.
TEST(PicturePage, HorizontalAndVerticalSpaces) {
  TPictureFolder Host;
  struct Case {
    const char* Attributes;
    int H, V;
  } Cases[] = {
      {"hspace=10 vspace=5", 10, 5},
      {"hspace=-60 vspace=7", 40, 7},
      {"hspace=-2147483648 vspace=-2147483648", 40, 40},
      {"hspace=2147483647", 40, 0},
      {"align=left", FloatSpace, 0},
      {"align=left hspace=0", 0, 0},
      {"", 0, 0},
  };
  for (const Case& C : Cases) {
    TBlockPage Page(std::string("<img src=blue.bmp ") + C.Attributes + "><img src=blue.bmp " +
                        C.Attributes + ">",
                    300, &Host);
    auto Pictures = Images(Page);
    ASSERT_EQ(Pictures.size(), 2u);
    TImageObj* First = Pictures[0];
    EXPECT_EQ(First->LeftSpace, C.H) << C.Attributes;
    EXPECT_EQ(First->RightSpace, C.H) << C.Attributes;
    EXPECT_EQ(First->TopSpace, C.V) << C.Attributes;
    EXPECT_EQ(First->BottomSpace, C.V) << C.Attributes;
    // Floats are taken out of the line, so the gap between neighbours on a line does not apply to
    // them.
    if (First->IsFloat()) continue;
    Page.Paint(300, 200);
    EXPECT_EQ(First->DrawnX, C.H) << C.Attributes;
    // Spaces of neighbours add up and do not merge. With hspace=10 the first picture runs from 10
    // to 20 and the second starts at 40, a gap of 20.
    EXPECT_EQ(Pictures[1]->DrawnX - (First->DrawnX + 10), 2 * C.H) << C.Attributes;
  }
}

TEST(PicturePage, MissingAndDamagedPicturesShowTheBrokenBox) {
  TPictureFolder Host;
  // Three ways to fail: a BMP signature followed by plain text, a GIF that ends before its first
  // frame, and a PNG of nothing but its signature.
  Host.Folder.Write("damaged.bmp", "BM not a picture at all");
  Host.Folder.Write("damaged.gif", "GIF89a\x10\x00\x10\x00");
  Host.Folder.Write("picture.png", "\x89PNG\r\n\x1a\n");
  TCanvas* Measure = platform::ScreenCanvas();
  Measure->Font()->SetName("Arial");
  Measure->Font()->SetSize(8);
  // The ALT text is measured in the font set just above, Arial 8, so this width agrees with the
  // box only while the box uses the same font.
  const int AltWidth = Measure->TextWidth("Broken") + 2;
  for (const char* Source : {"src=missing.bmp", "src=damaged.bmp", "src=damaged.gif",
                             "src=picture.png", "src=\"\"", ""}) {
    for (bool Alt : {false, true}) {
      TBlockPage Page(std::string("<img ") + Source + (Alt ? " alt=Broken" : "") + ">", 300, &Host);
      TImageObj* I = Images(Page)[0];
      EXPECT_TRUE(I->IsBroken()) << Source;
      // The box is 24 wide for the picture and grows by the width of the text. Its height stays at
      // 24 either way.
      EXPECT_EQ(I->ImageWidth, Alt ? AltWidth + 24 : 24) << Source << Alt;
      EXPECT_EQ(I->ImageHeight, 24) << Source << Alt;
      auto Shot = Page.Paint(300, 100);
      const int X = I->DrawnX, Y = I->DrawnY;
      // A lowered frame: dark at the top left edges, and the broken picture 4 in.
      EXPECT_NE(At(*Shot, X, Y + 12), kWhite) << Source;
      EXPECT_NE(At(*Shot, X + 12, Y), kWhite) << Source;
      // The broken picture fills a 16 × 16 square that starts 4 in from the frame; the row checked
      // next, at 21, lies below it and must still be white.
      EXPECT_GT(InkIn(*Shot, TRect{X + 4, Y + 4, X + 20, Y + 20}), 40) << Source;
      EXPECT_EQ(InkIn(*Shot, TRect{X + 2, Y + 21, X + 21, Y + 22}), 0) << Source;
      // The ALT text stands to the right of the picture, inside the box.
      const int Text = InkIn(*Shot, TRect{X + 24, Y + 2, X + I->ImageWidth - 2, Y + 22});
      if (Alt)
        EXPECT_GT(Text, 10) << Source;
      else
        EXPECT_EQ(Text, 0) << Source;
    }
  }
  // Both sizes given: the box takes them.
  TBlockPage Sized("<img src=missing.bmp width=60 height=40 alt=Broken>", 300, &Host);
  EXPECT_EQ(Images(Sized)[0]->ImageWidth, 60);
  EXPECT_EQ(Images(Sized)[0]->ImageHeight, 40);
}

// A link needs an href for the border: an anchor with just a name gives none, and border=0 turns
// it off. The border adds one pixel on either side, so 10 becomes 12.
TEST(PicturePage, PicturesInLinksAreBordered) {
  TPictureFolder Host;
  struct Case {
    const char* Html;
    bool Bordered;
  } Cases[] = {{"<a href=x.htm><img src=blue.bmp></a>", true},
               {"<a href=x.htm><img src=blue.bmp border=0></a>", false},
               {"<a name=here><img src=blue.bmp></a>", false},
               {"<img src=blue.bmp>", false}};
  for (const Case& C : Cases) {
    TBlockPage Page(C.Html, 300, &Host);
    TImageObj* I = Images(Page)[0];
    EXPECT_EQ(I->Bordered, C.Bordered) << C.Html;
    EXPECT_EQ(I->ObjectWidth, C.Bordered ? 12 : 10) << C.Html;
    auto Shot = Page.Paint(300, 100);
    const TRect Blue = Extent(*Shot, kBlue);
    // The link colour frames the picture one pixel out.
    if (C.Bordered) {
      // The link colour is the same blue as the picture, so the extent takes in picture and frame
      // together. DrawnX and DrawnY mark the picture itself, one pixel inside.
      EXPECT_EQ(Blue, (TRect{0, I->DrawnY - 1, 12, I->DrawnY + 11})) << C.Html;
      EXPECT_EQ(I->DrawnX, 1);
    } else {
      EXPECT_EQ(Blue.Width(), 10) << C.Html;
    }
  }
}

TEST(PicturePage, PicturesAreSharedThroughTheCache) {
  TPictureFolder Host;
  TStringBitmapList Cache;
  Cache.SetSorted(true);
  {
    TBlockPage Page("", 300, &Host);
    Page.Doc.ImageCache = &Cache;
    const std::string Html =
        "<img src=red.bmp><img src=RED.BMP><img src=blue.bmp><img src=missing.bmp>";
    THtmlReader Reader(&Host);
    Reader.ParseHtmlFromBuffer(&Page.Doc, Html.data(), int(Html.size()));
    Page.Layout(400);
    auto Pictures = Images(Page);
    ASSERT_EQ(Pictures.size(), 4u);
    EXPECT_EQ(Pictures[0]->Picture(), Pictures[1]->Picture());
    // Four tags leave two entries: the two spellings of the red file meet in one, the blue file
    // has the other, and the missing file is not stored.
    EXPECT_EQ(Cache.Count(), 2);
    int Index = -1;
    // Entries are found by the full path in upper case, which is why red.bmp and RED.BMP share a
    // picture.
    ASSERT_TRUE(Cache.Find(platform::UpperCase1251(Host.Folder.Path("red.bmp")), Index));
    EXPECT_EQ(Cache.Item(Index)->UseCount, 2);
    {
      // A print copy holds uses of its own.
      TSectionList Copy(&Page.Doc);
      // Two uses by the page and two by the copy. The copy gives its own back when it is destroyed
      // at the end of this block.
      EXPECT_EQ(Cache.Item(Index)->UseCount, 4);
    }
    EXPECT_EQ(Cache.Item(Index)->UseCount, 2);
    Page.Doc.ClearDocument();
    // An unused picture stays in the cache with a count of 0, so the index is still good here.
    EXPECT_EQ(Cache.Item(Index)->UseCount, 0);
    Page.Doc.ImageCache = nullptr;
  }
  // A picture never fetched (pictures off) gives back no use it did not take.
  {
    TBlockPage Shown("<img src=red.bmp>", 300, &Host);
    Shown.Doc.ClearDocument();
  }
  TBlockPage Holder("", 300, &Host);
  Holder.Doc.ImageCache = &Cache;
  const std::string Html = "<img src=red.bmp>";
  THtmlReader Reader(&Host);
  Reader.ParseHtmlFromBuffer(&Holder.Doc, Html.data(), int(Html.size()));
  Holder.Layout(300);
  int Index = -1;
  ASSERT_TRUE(Cache.Find(platform::UpperCase1251(Host.Folder.Path("red.bmp")), Index));
  EXPECT_EQ(Cache.Item(Index)->UseCount, 1);
  {
    TSectionList Off(&Host);
    Off.ImageCache = &Cache;
    // Pictures are turned off before the reading, so this document shares the cache but takes no
    // use from it.
    Off.ImagesShown = false;
    THtmlReader OffReader(&Host);
    OffReader.ParseHtmlFromBuffer(&Off, Html.data(), int(Html.size()));
    int MaxWidth = 0, Curs = 0;
    Off.ComputeLayout(platform::ScreenCanvas(), 0, 300, 300, MaxWidth, Curs);
  }
  // The other document is gone by now. Had it given back a use it never took, the count would be 0
  // and the picture still shown by Holder would count as unused.
  EXPECT_EQ(Cache.Item(Index)->UseCount, 1);
  Holder.Doc.ClearDocument();
  Holder.Doc.ImageCache = nullptr;
}

TEST(PicturePage, PicturesOffShowBoxesSizedByTheAttributes) {
  TPictureFolder Host;
  TBlockPage Page("", 300, &Host);
  // This has to be set before the HTML is read, hence the empty page at first.
  Page.Doc.ImagesShown = false;
  const std::string Html = "<img src=red.bmp width=60 height=30><img src=red.bmp>";
  THtmlReader Reader(&Host);
  Reader.ParseHtmlFromBuffer(&Page.Doc, Html.data(), int(Html.size()));
  Page.Layout(300);
  auto Pictures = Images(Page);
  EXPECT_EQ(Pictures[0]->Picture(), nullptr);
  EXPECT_EQ(Pictures[0]->ImageWidth, 60);
  EXPECT_EQ(Pictures[0]->ImageHeight, 30);
  EXPECT_EQ(Pictures[1]->ImageWidth, 24);
  EXPECT_EQ(Pictures[1]->ImageHeight, 24);
  auto Shot = Page.Paint(300, 100);
  // Extent() returns an empty rectangle when the colour is absent, so a width of 0 means that no
  // part of the red picture was painted.
  EXPECT_EQ(Extent(*Shot, kRed).Width(), 0);
}

TEST(PicturePage, AwaitedPicturesAskTheHostOnce) {
  TPictureFolder Host;
  TBlockPage Page("", 300, &Host);
  int Asked = 0;
  Page.Doc.OnImageRequest = [&](TObject*, const std::string& Src, TMemoryStream*& Stream) {
    ++Asked;
    EXPECT_EQ(Src, "later.gif");
    // This stream marks the picture as one that comes later, so the image waits and is not treated
    // as broken.
    Stream = PendingImageStream();
  };
  const std::string Html = "<img src=later.gif><img src=LATER.GIF>";
  THtmlReader Reader(&Host);
  Reader.ParseHtmlFromBuffer(&Page.Doc, Html.data(), int(Html.size()));
  Page.Layout(300);
  // The two names differ only in case and count as one request. Both images still wait, so both
  // are listed below to be filled when the picture comes.
  EXPECT_EQ(Asked, 1);
  for (TImageObj* I : Images(Page)) EXPECT_TRUE(I->IsAwaited());
  EXPECT_EQ(Page.Doc.AwaitedImages->Count(), 2);
}

TEST(PicturePage, StreamsFromTheHostAreToldByTheirBytes) {
  TPictureFolder Host;
  TBlockPage Page("", 300, &Host);
  TMemoryStream Bytes;
  const std::string Bmp = Solid(7, 3, kGreen);
  Bytes.Write(Bmp.data(), int64_t(Bmp.size()));
  Page.Doc.OnImageRequest = [&](TObject*, const std::string&, TMemoryStream*& Stream) {
    // The handler lends the address of a local stream, so the stream has to live until the reading
    // is done.
    Stream = &Bytes;
  };
  // The name says GIF but the bytes are those of a BMP. The picture appears at 7 × 3, so the
  // format was taken from the bytes.
  const std::string Html = "<img src=anything.gif>";
  THtmlReader Reader(&Host);
  Reader.ParseHtmlFromBuffer(&Page.Doc, Html.data(), int(Html.size()));
  Page.Layout(300);
  TImageObj* I = Images(Page)[0];
  EXPECT_EQ(I->ImageWidth, 7);
  EXPECT_EQ(I->ImageHeight, 3);
  EXPECT_EQ(Extent(*Page.Paint(300, 50), kGreen).Width(), 7);
}

// A GIF of two frames, red then blue, each shown for 100 ms, for ever.
std::string TwoFrameGif() {
  namespace gif = fixtures::gif;
  gif::Picture Picture;
  Picture.Width = Picture.Height = 10;
  Picture.GlobalTable = {kRed, kBlue};
  Picture.Loops = 0;
  for (int Index : {0, 1}) {
    // Each pixel of a frame holds the frame's index into the colour table: 0 is red and 1 is blue.
    gif::Frame F = gif::FrameOf(0, 0, 10, 10, [Index](int, int) { return Index; });
    // In a GIF the delay is kept in the graphic control block, so the frame needs one.
    F.Control = true;
    // GIF delays count hundredths of a second, so 10 is 100 ms.
    F.Delay = 10;
    Picture.Frames.push_back(F);
  }
  return gif::Encode(Picture);
}

TEST(PicturePage, AnimatedPicturesShowTheirFramesInTurn) {
  TPictureFolder Host;
  Host.Folder.Write("anim.gif", TwoFrameGif());
  TStringBitmapList Cache;
  Cache.SetSorted(true);
  TBlockPage Page("", 300, &Host);
  Page.Doc.ImageCache = &Cache;
  const std::string Html = "<img src=anim.gif><img src=anim.gif>";
  THtmlReader Reader(&Host);
  Reader.ParseHtmlFromBuffer(&Page.Doc, Html.data(), int(Html.size()));
  Page.Layout(300);
  auto Pictures = Images(Page);
  TGIFImage* First = Pictures[0]->Gif();
  TGIFImage* Second = Pictures[1]->Gif();
  ASSERT_TRUE(First && Second);
  // Each image animates on its own: the second has a copy.
  EXPECT_NE(First, Second);
  EXPECT_TRUE(Second->IsCopy);
  EXPECT_EQ(Page.Doc.AnimatedImages->Count(), 2);

  const int64_t T0 = platform::MilliSecondsNow();
  // Turning the animation off and on again starts it afresh at T0, whatever time has passed since
  // the layout. The second picture is left off, so it must stay red while the first one moves.
  First->EnableAnimation(false, T0);
  First->EnableAnimation(true, T0);
  Second->EnableAnimation(false, T0);
  struct Step {
    int64_t At;
    TColor First;
  } Steps[] = {{0, kRed}, {100, kRed}, {200, kBlue}, {300, kRed}, {400, kBlue}};
  for (const Step& S : Steps) {
    // The time is handed in, so the test does not wait. The step at 100 ms still shows red, and
    // from 200 ms on each step changes the frame.
    if (S.At > 0) First->StepAt(T0 + S.At);
    auto Shot = Page.Paint(300, 50);
    const int Y = Pictures[0]->DrawnY + 5;
    EXPECT_EQ(At(*Shot, Pictures[0]->DrawnX + 5, Y), S.First) << S.At;
    EXPECT_EQ(At(*Shot, Pictures[1]->DrawnX + 5, Y), kRed) << S.At;
    EXPECT_TRUE(First->DrawnInLastPaint);
  }
  // Printed, an animated picture shows its first frame, whatever the screen shows.
  ASSERT_EQ(First->CurrentFrame, 2);
  {
    TSectionList Copy(&Page.Doc);
    Copy.IsPrintCopy = true;
    int MaxWidth = 0, Curs = 0;
    Copy.ComputeLayout(platform::ScreenCanvas(), 0, 300, 300, MaxWidth, Curs);
    TBitmap Shot;
    Shot.SetSize(300, 50);
    Shot.Canvas()->Brush()->Color = clWhite;
    Shot.Canvas()->FillRect(TRect{0, 0, 300, 50});
    Copy.PaintContent(Shot.Canvas(), TRect{0, 0, 300, 50}, 6000, 0, 0, 0, 0);
    // The copy was laid out at the same width of 300, so its picture stands where the page's own
    // does and that position can be used.
    EXPECT_EQ(At(Shot, Pictures[0]->DrawnX + 5, Pictures[0]->DrawnY + 5), kRed);
  }
  Page.Doc.ClearDocument();
  Page.Doc.ImageCache = nullptr;
}

TEST(PicturePage, ActivePicturesAnimateWhileHovered) {
  TPictureFolder Host;
  Host.Folder.Write("anim.gif", TwoFrameGif());
  TBlockPage Page("<img src=anim.gif active>", 300, &Host);
  TImageObj* I = Images(Page)[0];
  ASSERT_NE(I->Gif(), nullptr);
  // An active picture is not listed as animated at first; it waits for the mouse.
  EXPECT_EQ(Page.Doc.AnimatedImages->Count(), 0);
  I->ToggleHoverAnimation(true);
  // Turning hover on moves to the second frame at once, without waiting out a delay, and turning
  // it off goes back to the first.
  EXPECT_EQ(I->Gif()->CurrentFrame, 2);
  EXPECT_EQ(At(*Page.Paint(300, 50), I->DrawnX + 5, I->DrawnY + 5), kBlue);
  I->ToggleHoverAnimation(false);
  EXPECT_EQ(I->Gif()->CurrentFrame, 1);
  EXPECT_EQ(At(*Page.Paint(300, 50), I->DrawnX + 5, I->DrawnY + 5), kRed);
  // The mouse over the picture and away from it again.
  TUrlTarget* Link = nullptr;
  TFormControlObj* Control = nullptr;
  // LinkAt() also keeps track of the picture under the mouse. This point is 3 pixels inside it;
  // the next one, at 250, is far to the right of its 10 pixels.
  Page.Doc.LinkAt(platform::ScreenCanvas(), I->DrawnX + 3, I->DrawnY + 3, Link, Control);
  EXPECT_EQ(Page.Doc.HoverImage, I);
  EXPECT_EQ(I->Gif()->CurrentFrame, 2);
  Page.Doc.LinkAt(platform::ScreenCanvas(), 250, I->DrawnY + 3, Link, Control);
  EXPECT_EQ(Page.Doc.HoverImage, nullptr);
  EXPECT_EQ(I->Gif()->CurrentFrame, 1);
}

TEST(PicturePage, PanelsTakeTheirPlaceOnTheLine) {
  struct Case {
    const char* Attributes;
    int Width, Height;
    ObjectAlignment Align;
    int H, V;
  } Cases[] = {
      {"", 30, 20, ABottom, 3, 0},
      {"align=LEFT", 30, 20, ALeft, 3, 0},
      {"align=baseline width=50 height=40", 50, 40, ABottom, 3, 0},
      {"align=top hspace=-60 vspace=7", 30, 20, ATop, 40, 7},
      {"width=\"50%\"", 50, 20, ABottom, 3, 0},
  };
  for (const Case& C : Cases) {
    // Each case gets a host and a page of its own, so no control from an earlier case is left on
    // the surface.
    TSurfaceHost Host;
    TBlockPage Page(std::string("ab<panel ") + C.Attributes + ">cd", 300, &Host);
    ASSERT_EQ(Panels(Page).size(), 1u) << C.Attributes;
    TPanelObj* P = Panels(Page)[0];
    EXPECT_EQ(P->ObjectWidth, C.Width) << C.Attributes;
    EXPECT_EQ(P->ObjectHeight, C.Height) << C.Attributes;
    EXPECT_EQ(P->Alignment, C.Align) << C.Attributes;
    EXPECT_EQ(P->LeftSpace, C.H) << C.Attributes;
    EXPECT_EQ(P->RightSpace, C.H) << C.Attributes;
    EXPECT_EQ(P->TopSpace, C.V) << C.Attributes;
    EXPECT_EQ(P->BottomSpace, C.V) << C.Attributes;
    // Before the first paint the control is parked at this position, out of sight. Painting moves
    // it to its place and makes it visible.
    EXPECT_EQ(P->Panel->Left(), HiddenControlTop);
    Page.Paint(300, 200);
    const LineRec& Line = Page.Texts()[0]->Lines[0];
    const int Baseline = Line.TextTop + Line.LineTextHeight - Line.LineDescent;
    EXPECT_TRUE(P->Painted);
    EXPECT_TRUE(P->Panel->Visible());
    if (C.Align == ALeft) {
      EXPECT_EQ(P->Panel->Left(), C.H) << C.Attributes;
      // Met after text, a float goes below the line it was met on.
      EXPECT_EQ(P->Panel->Top(), Line.TextTop + Line.LineTextHeight) << C.Attributes;
    } else {
      // Two characters, "ab", stand before the panel, so it begins at the left of the line plus
      // their width plus its own space.
      EXPECT_EQ(
          P->Panel->Left(),
          Line.DrawnX + Page.Texts()[0]->SpanWidth(platform::ScreenCanvas(), 0, false, 2) + C.H)
          << C.Attributes;
      if (C.Align == ATop)
        EXPECT_EQ(P->Panel->Top(), Line.TextTop + C.V) << C.Attributes;
      else
        EXPECT_EQ(P->Panel->Top() + C.Height, Baseline) << C.Attributes;
    }
  }
}

TEST(PicturePage, PanelsAreHandedToTheHost) {
  TFolderHost Host;
  TSectionList Doc(&Host);
  std::vector<std::string> Told;
  Doc.OnPanelCreate = [&](TObject*, const std::string& Name, const std::string& Type,
                          const std::string& Src, ThvPanel* Panel) {
    Told.push_back("create " + Name + "," + Type + "," + Src);
    // The handler runs while the HTML is read, before a layout, so it can still change the size of
    // the panel.
    Panel->SetWidth(200);
  };
  Doc.OnPanelDestroy = [&](TObject*, ThvPanel*) { Told.push_back("destroy"); };
  Doc.SetDefaults("Arial", "Courier New", 12, clBlack, clBlue, clPurple, clBlue, clWhite, false,
                  true, DEFAULT_CHARSET, 0, 0);
  const std::string Html =
      "<panel name=Player type=video src=clip.avi alt=\"A clip\"><panel name=Player>"
      "<panel name=\"not a name\">";
  THtmlReader Reader(&Host);
  Reader.ParseHtmlFromBuffer(&Doc, Html.data(), int(Html.size()));
  ASSERT_EQ(Doc.Panels->Count(), 3);
  EXPECT_EQ(Told[0], "create Player,video,clip.avi");
  // A name a panel already holds, or that is no identifier, leaves the panel unnamed.
  EXPECT_EQ(Doc.Panels->Items(0)->Panel->Name, "Player");
  EXPECT_EQ(Doc.Panels->Items(1)->Panel->Name, "");
  EXPECT_EQ(Doc.Panels->Items(2)->Panel->Name, "");
  // The handler is given the name as written, even where the panel itself stays unnamed.
  EXPECT_EQ(Told[2], "create not a name,,");
  // The size the handler set is the size laid out.
  EXPECT_EQ(Doc.Panels->Items(0)->ObjectWidth, 200);

  {
    // A print copy draws a box with the ALT text and tells nobody when it goes.
    TSectionList Copy(&Doc);
    TPanelObj* Printed = nullptr;
    for (TSection* S : TextSections(&Copy))
      for (TFloatingObj* O : S->InlineObjects)
        if (!Printed) Printed = dynamic_cast<TPanelObj*>(O);
    ASSERT_NE(Printed, nullptr);
    // Without a document the copied panel has nobody to tell when it is destroyed.
    EXPECT_EQ(Printed->Document, nullptr);
    TBitmap Shot;
    Shot.SetSize(260, 80);
    // Silver stands apart from both the black frame and the white inside of the box.
    Shot.Canvas()->Brush()->Color = clSilver;
    Shot.Canvas()->FillRect(TRect{0, 0, 260, 80});
    // The box is made 60 high to leave room for the text; with the 200 from the handler it covers
    // 10 to 210 across and 10 to 70 down.
    Printed->ObjectHeight = 60;
    Printed->PrintPanelPlaceholder(Shot.Canvas(), 10, 10);
    EXPECT_EQ(At(Shot, 10, 30), RGB(0, 0, 0));
    EXPECT_EQ(At(Shot, 13, 30), kWhite);
    EXPECT_GT(InkIn(Shot, TRect{25, 25, 195, 55}), 10);
    // The strip inside the left edge of the frame stays white, so the ALT text is set in from it.
    EXPECT_EQ(InkIn(Shot, TRect{12, 12, 24, 68}), 0);
    Printed->Panel->ShownFlag = false;
    Shot.Canvas()->FillRect(TRect{0, 0, 260, 80});
    Printed->PrintPanelPlaceholder(Shot.Canvas(), 10, 10);
    // With the panel hidden nothing may be drawn, so the whole bitmap must still be the silver it
    // was just filled with.
    EXPECT_EQ(InkIn(Shot, TRect{0, 0, 260, 80}, RGB(0xC0, 0xC0, 0xC0)), 0);
  }
  // Three panels were created, and the end of the copy added no entry.
  EXPECT_EQ(Told.size(), 3u);
  // Told is declared after Doc and so is destroyed before it. Clearing here lets the destroy
  // handler run while the list still exists, adding one entry for each of the three panels.
  Doc.ClearDocument();
  EXPECT_EQ(Told.size(), 6u);
  EXPECT_EQ(Told.back(), "destroy");
}

}  // namespace
