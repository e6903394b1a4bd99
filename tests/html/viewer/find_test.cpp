// Finding text in the shown page: each call finds the next occurrence after the caret,
// selects it, paints it selected and brings it into view; the search does not wrap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "html/viewer/page_viewer.h"
#include "html/viewer/paint_panel.h"
#include "platform/controls.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

const std::string kHelloUpper = "\xCF\xD0\xC8\xC2\xC5\xD2";  // ПРИВЕТ
const std::string kHelloLower = "\xEF\xF0\xE8\xE2\xE5\xF2";  // привет
const std::string kHello = "\xCF\xF0\xE8\xE2\xE5\xF2";       // Привет

// 255 letters in runs of the alphabet, so that a shift shows.
std::string LongText() {
  std::string text;
  for (int i = 0; i < 255; ++i) text += char('a' + i % 26);
  return text;
}

class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetBounds(0, 0, 800, 600);
    form.Show();
    viewer.SetBounds(0, 0, 400, 300);
    std::string page = "<html><body><p>Start " + kHelloUpper + " here.</p>";
    for (int i = 0; i < 40; ++i) page += "<p>Filler paragraph " + std::to_string(i) + ".</p>";
    page += "<p>Then " + kHelloLower + " again.</p><p>And " + kHello + " at the end.</p>";
    page += "<p>" + LongText() + "</p>";
    for (int i = 0; i < 40; ++i) page += "<p>More filler " + std::to_string(i) + ".</p>";
    viewer.OpenPage(folder.Write("page.htm", page + "</body></html>"));
    ASSERT_GT(viewer.DocHeight(), 4 * viewer.ClientHeight());
  }
  TSectionList* Doc() { return viewer.Document(); }
  int Pos(const std::string& text) { return Doc()->SearchText(0, text, true); }
  int YOf(int pos) {
    int x = 0, y = 0;
    EXPECT_TRUE(Doc()->PositionToXY(viewer.PaintPanel()->Canvas(), pos, x, y));
    return y;
  }

  TTempFolder folder;
  TWinControl form;
  TPageViewer viewer{&form};
};

TEST_F(FindTest, EachCallFindsTheNextOccurrenceAndBringsItIntoView) {
  struct Case {
    std::string text;
    bool matchCase;
    std::vector<std::string> finds;  // what successive calls find; then one that fails
  } cases[] = {
      {kHelloLower, false, {kHelloUpper, kHelloLower, kHello}},
      {kHelloLower, true, {kHelloLower}},
      {kHelloUpper, true, {kHelloUpper}},
      {"FILLER PARAGRAPH 39", false, {"Filler paragraph 39"}},
      {"nowhere", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + (c.matchCase ? " (case)" : ""));
    // A fresh load puts the caret at the start; the same page loaded again keeps its place.
    viewer.OpenPage(viewer.PageFileName());
    ASSERT_EQ(viewer.CaretIndex(), 0);
    viewer.ScrollToY(0);
    for (const std::string& found : c.finds) {
      SCOPED_TRACE(found);
      const int p = Pos(found);
      const int before = viewer.ScrollY();
      ASSERT_TRUE(viewer.FindInPage(c.text, c.matchCase));
      EXPECT_EQ(Doc()->SelectionStart, p);
      EXPECT_EQ(Doc()->SelectionEnd, p + int(c.text.size()));
      EXPECT_EQ(viewer.CaretIndex(), p + int(c.text.size()));
      EXPECT_EQ(viewer.SelText(), found);
      // Out of view it comes to the middle; in view it stays where it is.
      const int y = YOf(p);
      const int h = viewer.ClientHeight();
      if (y < before || y > before + h - 20)
        EXPECT_EQ(viewer.ScrollY(), std::min(y - h / 2, viewer.DocHeight() - h));
      else
        EXPECT_EQ(viewer.ScrollY(), before);
      EXPECT_GE(y, viewer.ScrollY());
      EXPECT_LT(y, viewer.ScrollY() + h);
    }
    // After the last one nothing more is found, however often it is asked: no wrapping.
    const int start = Doc()->SelectionStart, end = Doc()->SelectionEnd;
    const int scroll = viewer.ScrollY();
    for (int i = 0; i < 2; ++i) {
      EXPECT_FALSE(viewer.FindInPage(c.text, c.matchCase));
      EXPECT_EQ(Doc()->SelectionStart, start);
      EXPECT_EQ(Doc()->SelectionEnd, end);
      EXPECT_EQ(viewer.ScrollY(), scroll);
    }
  }
}

TEST_F(FindTest, ALongTextIsSearchedByItsFirst255Characters) {
  const std::string text = LongText();
  ASSERT_TRUE(viewer.FindInPage(text + "and 45 more characters that the page lacks...", true));
  EXPECT_EQ(Doc()->SelectionStart, Pos(text));
  EXPECT_EQ(Doc()->SelectionEnd - Doc()->SelectionStart, 255);
  // A text that differs only after its first 255 characters is found all the same.
  viewer.OpenPage(viewer.PageFileName());
  EXPECT_TRUE(viewer.FindInPage(text + "X", true));
  // One that differs within them is not.
  viewer.OpenPage(viewer.PageFileName());
  EXPECT_FALSE(viewer.FindInPage("X" + text, true));
}

TEST_F(FindTest, TheFoundTextIsPaintedSelected) {
  ASSERT_TRUE(viewer.FindInPage("paragraph 39", false));
  const int p = Doc()->SelectionStart;
  int x0 = 0, y = 0, x1 = 0;
  TCanvas* canvas = viewer.PaintPanel()->Canvas();
  ASSERT_TRUE(Doc()->PositionToXY(canvas, p, x0, y));
  ASSERT_TRUE(Doc()->PositionToXY(canvas, p + 12, x1, y));
  // The found text's line, and the one after it, on the surface.
  const int top = y - viewer.ScrollY();
  std::unique_ptr<TBitmap> shot = Snapshot(viewer);
  auto darkShare = [&](int left, int right, int lineTop) {
    int dark = 0, all = 0;
    for (int yy = lineTop + 3; yy < lineTop + 14; ++yy)
      for (int xx = left; xx < right; ++xx) {
        const TColor c = shot->Canvas()->Pixels(xx, yy);
        dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300 ? 1 : 0;
        ++all;
      }
    return double(dark) / all;
  };
  EXPECT_GT(darkShare(x0 + 1, x1 - 1, top), 0.6);
  // The same columns of the filler line above are not selected.
  int xa = 0, ya = 0;
  ASSERT_TRUE(Doc()->PositionToXY(canvas, Pos("Filler paragraph 38"), xa, ya));
  EXPECT_LT(darkShare(x0 + 1, x1 - 1, ya - viewer.ScrollY()), 0.35);
}

}  // namespace
