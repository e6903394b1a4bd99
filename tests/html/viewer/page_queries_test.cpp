// A real page opened in the viewer and painted offscreen: what the document
// answers about the points of that render.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "html/document/text_markers.h"
#include "html/viewer/page_viewer.h"
#include "platform/controls.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

bool IsBlue(TColor p) {
  return GetBValue(p) > 150 && GetRValue(p) < 100 && GetGValue(p) < 100;
}
bool IsInk(TColor p) {
  return GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128;
}

class PageQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetBounds(0, 0, 800, 600);
    form.Show();
    viewer.SetBounds(0, 0, 360, 240);
    std::string page =
        "<html><body><p>Read the <a href=\"next.htm\">next page</a> or go on to the "
        "<a href=\"far.htm#end\">far end</a> of the book.";
    for (int i = 0; i < 24; ++i)
      page += "<p>Paragraph " + std::to_string(i) +
              " holds a few words of plain text,<br>and a second line after a break.";
    page += "</body></html>";
    viewer.OpenPage(folder.Write("page.htm", page));
  }

  // The URL of the link at a point of the surface, or "-".
  std::string LinkUrl(TCanvas* canvas, int x, int y) {
    TUrlTarget* link = nullptr;
    TFormControlObj* control = nullptr;
    if (!viewer.Document()->LinkAt(canvas, x, y + viewer.ScrollY(), link, control)) return "-";
    std::string url = link->Url;
    delete link;
    return url;
  }

  TTempFolder folder;
  TWinControl form;
  TPageViewer viewer{&form};
};

// Every blue pixel of the render belongs to a link and every other ink to none;
// the first link is met before the second in reading order.
TEST_F(PageQueriesTest, LinksAreWhereTheirInkIs) {
  std::unique_ptr<TBitmap> shot = Snapshot(viewer);
  TCanvas* canvas = shot->Canvas();
  std::set<std::string> found;
  std::string first;
  int blue = 0, plain = 0;
  for (int y = 0; y < shot->Height(); ++y)
    for (int x = 1; x + 1 < shot->Width(); ++x) {
      const TColor p = canvas->Pixels(x, y);
      if (IsBlue(p) && IsBlue(canvas->Pixels(x - 1, y)) && IsBlue(canvas->Pixels(x + 1, y))) {
        const std::string url = LinkUrl(canvas, x, y);
        EXPECT_NE(url, "-") << x << "," << y;
        if (first.empty()) first = url;
        found.insert(url);
        ++blue;
      } else if (IsInk(p) && !IsBlue(p) && x % 3 == 0) {
        EXPECT_EQ(LinkUrl(canvas, x, y), "-") << x << "," << y;
        ++plain;
      }
    }
  EXPECT_GT(blue, 50);
  EXPECT_GT(plain, 200);
  EXPECT_EQ(found, (std::set<std::string>{"next.htm", "far.htm#end"}));
  EXPECT_EQ(first, "next.htm");
}

// Scrolled into the page, each character's place is where a click finds it again.
TEST_F(PageQueriesTest, PositionsAndPointsRoundTripWhenScrolled) {
  ASSERT_GT(viewer.DocHeight(), 2 * viewer.SurfaceHeight());
  viewer.ScrollToY(viewer.DocHeight() / 3);
  const int scroll = viewer.ScrollY();
  ASSERT_GT(scroll, 0);
  std::unique_ptr<TBitmap> shot = Snapshot(viewer);
  TCanvas* canvas = shot->Canvas();
  TSectionList* doc = viewer.Document();
  int checked = 0, inked = 0;
  for (int pos = 0;; ++pos) {
    char c = 0;
    TObject* owner = nullptr;
    if (!doc->CharAt(pos, c, owner)) break;
    int x = 0, y = 0;
    ASSERT_TRUE(doc->PositionToXY(canvas, pos, x, y)) << pos;
    if (y < scroll || y + 20 > scroll + viewer.SurfaceHeight() || c == LineBreakMarker) continue;
    int caretX = 0, caretY = 0, caretHeight = 0;
    bool inText = false;
    EXPECT_EQ(doc->PositionAt(canvas, x, y + 1, caretX, caretY, caretHeight, inText), pos);
    EXPECT_TRUE(inText) << pos;
    EXPECT_EQ(caretX, x) << pos;
    EXPECT_GT(caretHeight, 8) << pos;
    ++checked;
    // A letter's ink is on the surface between the caret and the caret height below it.
    if (c >= 'a' && c <= 'z') {
      bool ink = false;
      for (int dy = 0; dy < caretHeight && !ink; ++dy)
        for (int dx = 0; dx < 4 && !ink; ++dx)
          ink = IsInk(canvas->Pixels(x + dx, caretY - scroll + dy));
      EXPECT_TRUE(ink) << pos << " '" << c << "'";
      inked += ink;
    }
  }
  EXPECT_GT(checked, 100);
  EXPECT_GT(inked, 50);
}

}  // namespace
