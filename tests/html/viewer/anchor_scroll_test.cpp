// A page opened at a named anchor scrolls to the section that holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "html/document/id_names.h"
#include "html/document/section_base.h"
#include "html/document/section_list.h"
#include "html/viewer/page_viewer.h"
#include "platform/code_page.h"
#include "platform/controls.h"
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

}  // namespace
