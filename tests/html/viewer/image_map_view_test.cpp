// Client-side image maps and image inputs of a page under the mouse: the hand over an
// area with a link, a click that follows it, and a click on an image input that submits
// its form with the point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/document/form_controls.h"
#include "html/document/image_obj.h"
#include "html/document/section_walk.h"
#include "html/document/text_section.h"
#include "html/images/picture_fixtures.h"
#include "html/images/standard_pictures.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/paint_panel.h"
#include "platform/application.h"
#include "platform/forms.h"
#include "platform/input_simulation.h"
#include "platform/string_list.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

class ImageMapView : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetBounds(0, 0, 800, 600);
    form.Show();
    form.BringToFront();
    platform::ProcessMessages();
    viewer.SetBounds(10, 10, 420, 300);
    folder.Write("map.bmp", fixtures::Bmp24(100, 60, [](int, int) { return RGB(0, 128, 0); }));
    folder.Write("left.htm", "<p>The left page.");
    folder.Write("round.htm", "<p>The round page.");
    viewer.OpenPage(folder.Write(
        "page.htm",
        "<p>Map:</p><map name=Grounds><area href=left.htm coords=0,0,49,59>"
        "<area shape=circle coords=75,30,20 href=round.htm target=_self>"
        "<area nohref shape=rect coords=50,0,99,59></map>"
        "<p><img src=map.bmp usemap=#grounds border=0></p>"
        "<form action=go.htm><input name=q value=v><input type=image name=spot src=map.bmp>"
        "</form>"));
    page = viewer.PageFileName();
    Show();
  }

  // Paints the page and finds its pictures (a page opened again has new ones).
  void Show() {
    Snapshot(viewer);
    images.clear();
    for (TSection* s : TextSections(viewer.Document()))
      for (TFloatingObj* o : s->InlineObjects)
        if (auto* image = dynamic_cast<TImageObj*>(o)) images.push_back(image);
    ASSERT_EQ(images.size(), 2u);
  }

  TPaintPanel* Surface() { return viewer.PaintPanel(); }
  // The surface point of a point of picture i.
  TPoint At(int i, int x, int y) {
    return {images[size_t(i)]->DrawnX + x, images[size_t(i)]->DrawnY + y - viewer.ScrollY()};
  }

  TTempFolder folder;
  TForm form;
  TPageViewer viewer{&form};
  std::string page;
  std::vector<TImageObj*> images;
};

TEST_F(ImageMapView, AreasShowTheHandAndFollowTheirLinks) {
  struct Case {
    const char* where;
    int X, Y;
    bool Hand;
    std::string Follows;  // the page a click leads to, "" for none
  } cases[] = {
      {"the rectangle's corner", 0, 0, true, "left.htm"},
      {"the rectangle's far corner", 49, 59, true, "left.htm"},
      {"the circle's middle", 75, 30, true, "round.htm"},
      {"the circle's edge", 94, 30, true, "round.htm"},
      // Outside the circle the NOHREF area holds the point: no link.
      {"beside the circle", 95, 5, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    viewer.OpenPage(page);
    Show();
    const TPoint p = At(0, c.X, c.Y);
    platform::SimulateMouseMove(Surface(), p.x, p.y);
    EXPECT_EQ(Surface()->Cursor() == HandCursor, c.Hand);
    platform::SimulateClick(Surface(), p.x, p.y);
    EXPECT_EQ(viewer.PageFileName(), c.Follows.empty() ? page : folder.Path(c.Follows));
  }
}

TEST_F(ImageMapView, AClickOnAnImageInputSubmitsThePoint) {
  std::vector<std::string> results;
  std::string action;
  viewer.SetOnFormSubmit([&](TObject*, const std::string& a, const std::string&,
                             const std::string&, const std::string&, TStringList* list) {
    action = a;
    for (int i = 0; i < list->Count(); ++i) results.push_back(list->Strings(i));
    delete list;
  });
  const TPoint p = At(1, 12, 34);
  platform::SimulateMouseMove(Surface(), p.x, p.y);
  EXPECT_EQ(Surface()->Cursor(), HandCursor);
  platform::SimulateClick(Surface(), p.x, p.y);
  platform::ProcessMessages();
  EXPECT_EQ(action, "go.htm");
  EXPECT_EQ(results, (std::vector<std::string>{"q=v", "spot.x=12", "spot.y=34"}));
}

}  // namespace
