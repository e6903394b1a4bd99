// Pictures of pages shown in the viewer: the BODY background picture tiled behind
// the text and scrolled with it, pictures switched off and on, and panels placed on
// the drawing surface as the page scrolls.
#include <gtest/gtest.h>

#include <string>

#include "html/document/image_obj.h"
#include "html/document/panel_obj.h"
#include "html/document/section_walk.h"
#include "html/document/text_section.h"
#include "html/images/picture_fixtures.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/paint_panel.h"
#include "platform/bitmap.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

// Both colours have only 0 or 0xFF channels, so the tests can compare them exactly, without a
// tolerance.
constexpr TColor kRed = RGB(0xFF, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 0xFF);

// Only the low 24 bits are kept, so the result compares equal to an RGB() value whatever the top
// byte of the pixel holds.
TColor At(TBitmap& Shot, int X, int Y) {
  return Shot.Canvas()->Pixels(X, Y) & 0xFFFFFF;
}

// A tile of 8 × 8 pixels: red in its top left quarter, blue elsewhere.
std::string Tile() {
  return fixtures::Bmp24(8, 8, [](int X, int Y) { return X < 4 && Y < 4 ? kRed : kBlue; });
}

class PictureViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetBounds(0, 0, 800, 600);
    form.Show();
    viewer.SetBounds(0, 0, 300, 200);
    folder.Write("tile.bmp", Tile());
  }

  TTempFolder folder;
  // Members are destroyed in reverse order: the viewer goes first, while the form it was given and
  // the folder with its page files still exist.
  TWinControl form;
  TPageViewer viewer{&form};
};

TEST_F(PictureViewTest, TheBodyBackgroundIsTiledAndScrollsWithThePage) {
  std::string Tall;
  // Eighty line breaks make the page taller than the 200-pixel viewer, so there is room to scroll.
  for (int I = 0; I < 80; ++I) Tall += "<br>";
  viewer.OpenPage(folder.Write("page.htm", "<body background=tile.bmp>" + Tall));
  ASSERT_NE(viewer.Document()->BackgroundPicture, nullptr);
  for (int Scroll : {0, 3, 100}) {
    viewer.ScrollToY(Scroll);
    // The position is read back from the viewer, so the expected colours follow where the page
    // really stands and not the position asked for.
    const int Y0 = viewer.ScrollY();
    auto Shot = Snapshot(viewer);
    for (int X : {0, 3, 4, 17, 150})
      for (int Y : {0, 2, 5, 40, 121}) {
        // The tile is anchored to the document, not to the surface. At scroll position 3, surface
        // row 5 is document row 8, and 8 % 8 = 0 puts it in the red quarter for X = 0; unscrolled,
        // row 5 would be blue.
        const int DocY = Y + Y0;
        EXPECT_EQ(At(*Shot, X, Y), X % 8 < 4 && DocY % 8 < 4 ? kRed : kBlue)
            << X << "," << Y << " at " << Scroll;
      }
  }
  // A page without one shows its colour.
  viewer.OpenPage(folder.Write("plain.htm", "<body bgcolor=#00FF00>text"));
  EXPECT_EQ(viewer.Document()->BackgroundPicture, nullptr);
  EXPECT_EQ(At(*Snapshot(viewer), 150, 150), RGB(0, 0xFF, 0));
}

TEST_F(PictureViewTest, PicturesSwitchedOffAndOnAgain) {
  folder.Write("red.bmp", fixtures::Bmp24(40, 30, [](int, int) { return kRed; }));
  viewer.OpenPage(folder.Write("page.htm", "<body background=tile.bmp><img src=red.bmp>"));
  std::vector<TSection*> Texts = TextSections(viewer.Document());
  // This pointer is used again after both switches below, so the test relies on SetViewImages
  // keeping the document's image objects.
  auto* Image = dynamic_cast<TImageObj*>(Texts.at(0)->InlineObjects.Items(0));
  ASSERT_NE(Image, nullptr);
  EXPECT_EQ(Image->ObjectWidth, 40);
  viewer.SetViewImages(false);
  // A boxed placeholder keeps the picture's place, and the page shows its colour only.
  EXPECT_EQ(Image->ObjectWidth, 40);
  auto Shot = Snapshot(viewer);
  EXPECT_NE(At(*Shot, Image->DrawnX + 10, Image->DrawnY + 10), kRed);
  // Column 150 is 150 % 8 = 6 within a tile, which is blue in every row, so any other colour here
  // means that the tile was not painted.
  EXPECT_NE(At(*Shot, 150, 150), kBlue);
  viewer.SetViewImages(true);
  Shot = Snapshot(viewer);
  EXPECT_EQ(Image->ObjectWidth, 40);
  EXPECT_EQ(At(*Shot, Image->DrawnX + 10, Image->DrawnY + 10), kRed);
}

TEST_F(PictureViewTest, PanelsFollowTheScrollAndHideWhenOutOfView) {
  std::string Tall = "<panel width=50 height=40 name=Box>";
  for (int I = 0; I < 80; ++I) Tall += "<br>line";
  ThvPanel* Made = nullptr;
  // The handler has to be set before OpenPage, because the panel is expected to exist once the
  // page is open.
  viewer.SetOnPanelCreate([&](TObject* Sender, const std::string& Name, const std::string&,
                              const std::string&, ThvPanel* Panel) {
    EXPECT_EQ(Sender, &viewer);
    EXPECT_EQ(Name, "Box");
    Made = Panel;
  });
  viewer.OpenPage(folder.Write("page.htm", Tall));
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(Made->Parent(), viewer.PaintPanel());
  Snapshot(viewer);
  EXPECT_TRUE(Made->Visible());
  const int Top = Made->Top();
  viewer.ScrollToY(10);
  // Each scroll is followed by a paint before the panel is examined, so any placing done while
  // painting has taken place.
  Snapshot(viewer);
  // Top was taken at scroll position 0, so scrolling down moves the panel up by exactly the
  // distance scrolled.
  EXPECT_EQ(Made->Top(), Top - viewer.ScrollY());
  viewer.ScrollToY(600);
  Snapshot(viewer);
  EXPECT_FALSE(Made->Visible());
  bool Destroyed = false;
  // Opening another page must announce the old panel's end. The callback only compares addresses
  // and does not touch the panel.
  viewer.SetOnPanelDestroy([&](TObject*, ThvPanel* Panel) { Destroyed = Panel == Made; });
  viewer.OpenPage(folder.Write("other.htm", "no panels"));
  EXPECT_TRUE(Destroyed);
}

}  // namespace
