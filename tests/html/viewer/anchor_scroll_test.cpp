// A page opened at a named anchor scrolls to the section that holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "html/document/id_names.h"
#include "html/document/section_base.h"
#include "html/document/section_list.h"
#include "html/viewer/page_viewer.h"
#include "platform/code_page.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

class AnchorScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetBounds(0, 0, 800, 600);
    form.Show();
    viewer.SetBounds(0, 0, 320, 200);
    std::string page = "<html><body>";
    for (int i = 1; i <= 4; ++i) {
      page += "<h2><a name=\"Sec" + std::to_string(i) + "\">Section " + std::to_string(i) +
              "</a></h2>\r\n";
      for (int k = 0; k < 6; ++k) page += "<p>Some text of a paragraph, line " + std::to_string(k);
    }
    page += "</body></html>";
    file = folder.Write("page.htm", page);
  }

  // The top of the section that the name leads to, or -1.
  int AnchorY(const std::string& key) {
    TIDNameList* names = viewer.Document()->Names.get();
    int index = -1;
    if (!names->Find(key, index)) return -1;
    auto* section = dynamic_cast<TSectionBase*>(names->Objects(index));
    return section ? section->TopY : -1;
  }

  TTempFolder folder;
  TWinControl form;
  TPageViewer viewer{&form};
  std::string file;
};

TEST_F(AnchorScrollTest, OpensAtTheAnchorsSection) {
  int lastY = -1;
  for (const char* name : {"sec2", "Sec3", "SEC4"}) {
    viewer.OpenPage(file + "#" + name);
    ASSERT_GT(viewer.DocHeight(), viewer.SurfaceHeight());
    const int y = AnchorY(platform::UpperCase1251(name));
    ASSERT_GT(y, lastY) << name;  // every anchor has a place of its own
    lastY = y;
    const int expected = std::min(y, viewer.DocHeight() - viewer.SurfaceHeight());
    EXPECT_GT(viewer.ScrollY(), 0) << name;
    EXPECT_EQ(viewer.ScrollY(), expected) << name;
  }
}

TEST_F(AnchorScrollTest, UnknownNameOpensAtTheTop) {
  viewer.OpenPage(file + "#nowhere");
  EXPECT_EQ(viewer.ScrollY(), 0);
  viewer.OpenPage(file + "#sec1");
  EXPECT_EQ(viewer.ScrollY(), AnchorY("SEC1"));
}

// A "#" in a folder's name belongs to the path: the anchor starts after the first "#"
// that follows the file's folder, or comes apart from the file name. An anchor may hold
// a "/" of its own.
TEST_F(AnchorScrollTest, FolderNamesMayHoldAHash) {
  std::ifstream in(file, std::ios::binary);
  const std::string page = std::string(std::istreambuf_iterator<char>(in), {}) +
                           "<p><a name=\"1/2\">Half</a><p>End";
  for (const std::string dir : {"C#", "\xCA\xED\xE8\xE3\xE0 #2", "a#b#c"}) {  // Книга #2
    std::filesystem::create_directories(folder.Path(platform::NameToDisk(dir)));
    folder.Write(platform::NameToDisk(dir) + "/page.htm", page);
    const std::string name = folder.Path() + "/" + dir + "/page.htm";
    struct Open {
      std::string fileName;
      const char* anchor;  // null: none given apart
      std::string key;     // where the page must stand; empty: at the top
    } opens[] = {
        {name, nullptr, ""},
        {name + "#sec3", nullptr, "SEC3"},
        {name + "#1/2", nullptr, "1/2"},
        {name, "Sec4", "SEC4"},
        {name, "", ""},
        {name + "#nowhere", nullptr, ""},
    };
    for (const Open& o : opens) {
      viewer.OpenPage(file);  // another file, so that the next opening starts afresh
      if (o.anchor)
        viewer.OpenPage(o.fileName, o.anchor);
      else
        viewer.OpenPage(o.fileName);
      EXPECT_EQ(viewer.PageFileName(), ExpandFileName(name)) << o.fileName;
      const int expected =
          o.key.empty() ? 0 : std::min(AnchorY(o.key), viewer.DocHeight() - viewer.SurfaceHeight());
      if (!o.key.empty()) {
        EXPECT_GT(expected, 0) << o.fileName;
      }
      EXPECT_EQ(viewer.ScrollY(), expected) << o.fileName << " " << (o.anchor ? o.anchor : "");
    }
  }
}

// Ink in a colour of its own (red text, blue links), not the grey of black text.
bool Coloured(TColor p) {
  const int r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
  return std::max({r, g, b}) - std::min({r, g, b}) > 100;
}

// Rows [first, last] of the coloured ink in the shot; first is -1 when there is none.
std::pair<int, int> ColouredRows(TBitmap& shot) {
  int first = -1, last = -1;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x)
      if (Coloured(shot.Canvas()->Pixels(x, y))) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

// An id on an element in the middle of the text opens the page with the line that holds
// the element at the top, however deep it stands inside a long paragraph.
TEST_F(AnchorScrollTest, IdsDeepInALongPageOpenAtTheirLine) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
  std::string filler;
  for (int i = 0; i < 30; ++i) filler += "<p>Filler paragraph " + std::to_string(i) + ". " + words;
  struct Case {
    const char* What;
    std::string Element;
  };
  for (const Case& c : {
           Case{"span", "<span id=\"deep\"><font color=\"#FF0000\">Deep</font></span>"},
           Case{"link", "<a id=\"deep\" href=\"x.htm\">Deep</a>"},
           Case{"heading", "</p><h2 id=\"deep\"><font color=\"#FF0000\">Deep</font></h2><p>"},
       }) {
    const std::string page = "<html><body>" + filler + "<p>" + words + c.Element + " " + words +
                             filler + "</body></html>";
    const std::string name = std::string(c.What) + ".htm";
    folder.Write(name, page);
    viewer.OpenPage(folder.Path() + "/" + name + "#deep");
    ASSERT_GT(viewer.DocHeight(), 4 * viewer.SurfaceHeight()) << c.What;
    EXPECT_GT(viewer.ScrollY(), viewer.SurfaceHeight()) << c.What;
    EXPECT_LT(viewer.ScrollY(), viewer.DocHeight() - viewer.SurfaceHeight()) << c.What;
    std::unique_ptr<TBitmap> shot = Snapshot(viewer);
    const auto [first, last] = ColouredRows(*shot);
    ASSERT_GE(first, 0) << c.What << ": the element is not in view";
    // The element's line is the top line: its ink starts within one glyph height.
    EXPECT_LT(first, last - first + 1) << c.What;
    // At the top of the page the element is out of view.
    viewer.ScrollToY(0);
    EXPECT_EQ(ColouredRows(*Snapshot(viewer)).first, -1) << c.What;
  }
}

}  // namespace
