// Clicked links followed by the viewer: anchors, pages, pictures and what it leaves
// alone; the history of the pages left, with their positions and titles; visited
// links in their own colour; references turned into file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "html/document/id_names.h"
#include "html/document/section_base.h"
#include "html/document/section_walk.h"
#include "html/document/text_section.h"
#include "html/viewer/page_viewer.h"
#include "platform/bitmap.h"
#include "platform/controls.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;
namespace fs = std::filesystem;

// A page of `paragraphs` paragraphs with the named headings spread evenly among them.
std::string TallPage(const std::string& title, const std::vector<std::string>& names,
                     int paragraphs = 40) {
  std::string page = "<html><head><title>" + title + "</title></head><body>\r\n";
  const int step = paragraphs / int(names.size() + 1);
  for (int i = 0; i < paragraphs; ++i) {
    if (i > 0 && i % step == 0 && size_t(i / step) <= names.size()) {
      const std::string& name = names[size_t(i / step) - 1];
      page += "<h2><a name=\"" + name + "\">" + name + "</a></h2>\r\n";
    }
    page += "<p>" + title + ", paragraph " + std::to_string(i) + "</p>\r\n";
  }
  return page + "</body></html>";
}

bool ColorsNear(TColor a, TColor b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class LinkFollowingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetBounds(0, 0, 800, 600);
    form.Show();
    viewer.SetBounds(0, 0, 320, 200);
    for (const char* dir : {"book/pics", "book/inner", "other"}) fs::create_directories(Path(dir));
    Write("book/page.htm", TallPage("Start", {"Two"}));
    Write("book/other.htm", TallPage("Other", {"Mid", "End"}));
    Write("other/page.htm", TallPage("Far away", {"Far"}));
    Write("book/inner/deep.htm", TallPage("Deep", {}));
    Write("book/pics/a.jpg", "\xFF\xD8\xFF\xE0");
    Write("book/notes.txt", "notes");
    start = Path("book/page.htm");
  }

  std::string Path(const std::string& relative) const { return folder.Path(relative); }
  void Write(const std::string& relative, const std::string& bytes) const {
    folder.Write(relative, bytes);
  }

  // Where the view stands when the name is brought to the top: its section's top,
  // as far as the end of the document allows.
  int AnchorTop(const std::string& key) {
    TIDNameList* names = viewer.Document()->Names.get();
    int index = -1;
    if (!names->Find(key, index)) return -1;
    auto* section = dynamic_cast<TSectionBase*>(names->Objects(index));
    if (!section) return -1;
    return std::min(section->TopY, viewer.DocHeight() - viewer.SurfaceHeight());
  }

  TTempFolder folder;
  TWinControl form;
  TPageViewer viewer{&form};
  std::string start;
};

TEST_F(LinkFollowingTest, ClickedLinksLeadToAnchorsPagesAndPictures) {
  struct Case {
    const char* url;
    const char* shown;  // the file shown afterwards (null: the start page stays)
    TPageKind kind;
    const char* anchor;   // the name brought to the top (null: the top of the page)
    const char* missing;  // the file reported missing (null: no error)
  } cases[] = {
      {"#two", "book/page.htm", pkHtml, "TWO", nullptr},
      {"other.htm#End", "book/other.htm", pkHtml, "END", nullptr},
      // The book was made where names have no case: the disk's name is the one shown.
      {"OTHER.HTM#mid", "book/other.htm", pkHtml, "MID", nullptr},
      {"../other/page.htm", "other/page.htm", pkHtml, nullptr, nullptr},
      {"..\\Other\\Page.htm#Far", "other/page.htm", pkHtml, "FAR", nullptr},
      {"page.htm#Two", "book/page.htm", pkHtml, "TWO", nullptr},
      {"Pics\\A.JPG", "book/pics/a.jpg", pkImage, nullptr, nullptr},
      {"pics/a.jpg#top", "book/pics/a.jpg", pkImage, nullptr, nullptr},
      // Names from the root stay below the page's folder, however many ".." they hold.
      {"/inner/deep.htm", "book/inner/deep.htm", pkHtml, nullptr, nullptr},
      {"\\Inner\\Deep.htm", "book/inner/deep.htm", pkHtml, nullptr, nullptr},
      {"file:///inner/deep.htm", "book/inner/deep.htm", pkHtml, nullptr, nullptr},
      {"/../../other/page.htm", nullptr, pkHtml, nullptr, "book/other/page.htm"},
      // Other drives, network shares and web addresses are no files of the book.
      {"\\\\server\\share\\page.htm", nullptr, pkHtml, nullptr, nullptr},
      {"//server/share/page.htm", nullptr, pkHtml, nullptr, nullptr},
      {"c:\\book\\page.htm", nullptr, pkHtml, nullptr, nullptr},
      {"C:other.htm", nullptr, pkHtml, nullptr, nullptr},
      {"file:///c|/book/other.htm", nullptr, pkHtml, nullptr, nullptr},
      {"http://example.ru/travy/other.htm", nullptr, pkHtml, nullptr, nullptr},
      {"HTTPS://example.ru/page.html#Two", nullptr, pkHtml, nullptr, nullptr},
      {"mailto:travnik@example.ru", nullptr, pkHtml, nullptr, nullptr},
      // Neither a page nor a picture; an anchor the page lacks.
      {"notes.txt", nullptr, pkHtml, nullptr, nullptr},
      {"#nowhere", nullptr, pkHtml, nullptr, nullptr},
      {"missing.htm#x", nullptr, pkHtml, nullptr, "book/missing.htm"},
      {"Missing.GIF", nullptr, pkHtml, nullptr, "book/Missing.GIF"},
  };
  std::vector<std::string> clicked;
  viewer.OnHotSpotClick = [&](TObject*, const std::string& src, bool&) { clicked.push_back(src); };
  for (const Case& c : cases) {
    viewer.OpenPage(start);
    viewer.ScrollToY(0);
    clicked.clear();
    const int visitedBefore = viewer.VisitedLinks().Count();
    std::string error;
    try {
      viewer.FollowClickedLink(c.url, "");
    } catch (const EInOutError& e) {
      error = e.Message;
    }
    EXPECT_EQ(clicked, std::vector<std::string>{c.url}) << c.url;
    EXPECT_EQ(viewer.ActiveUrl(), c.url);
    EXPECT_EQ(error, c.missing ? "Can't locate file: " + Path(c.missing) : "") << c.url;
    const std::string shown = c.shown ? Path(c.shown) : start;
    EXPECT_EQ(viewer.PageFileName(), shown) << c.url;
    EXPECT_EQ(viewer.PageKind(), c.kind) << c.url;
    if (c.anchor) {
      EXPECT_GT(viewer.ScrollY(), 0) << c.url;
      EXPECT_EQ(viewer.ScrollY(), AnchorTop(c.anchor)) << c.url;
    } else {
      EXPECT_EQ(viewer.ScrollY(), 0) << c.url;
    }
    // A page reached is a visited link, as the link named it; nothing else is.
    if (c.shown && c.kind == pkHtml) {
      const std::string url = c.url;
      const size_t hash = url.find('#');
      const std::string anchor = hash == std::string::npos ? "" : url.substr(hash);
      ASSERT_GT(viewer.VisitedLinks().Count(), 0) << c.url;
      EXPECT_EQ(viewer.VisitedLinks()[0], shown + anchor) << c.url;
    } else {
      EXPECT_EQ(viewer.VisitedLinks().Count(), visitedBefore) << c.url;
    }
  }
}

TEST_F(LinkFollowingTest, AHandledClickIsLeftToTheHandler) {
  viewer.OpenPage(start);
  viewer.OnHotSpotClick = [](TObject*, const std::string&, bool& handled) { handled = true; };
  for (const char* url : {"other.htm", "#two", "pics/a.jpg", "missing.htm"}) {
    EXPECT_NO_THROW(viewer.FollowClickedLink(url, "_top")) << url;
    EXPECT_EQ(viewer.PageFileName(), start) << url;
    EXPECT_EQ(viewer.ScrollY(), 0) << url;
  }
  EXPECT_EQ(viewer.VisitedLinks().Count(), 0);
}

TEST_F(LinkFollowingTest, BackAndForwardReturnToEachPageWhereItWasLeft) {
  viewer.SetHistoryMaxCount(6);
  int changes = 0;
  viewer.OnHistoryChange = [&](TObject*) { ++changes; };
  viewer.OpenPage(start);
  viewer.ScrollToY(120);
  // Three moves: to another page's anchor, to an anchor of that page, to a third page.
  viewer.FollowClickedLink("other.htm#Mid", "");
  const int mid = viewer.ScrollY();
  viewer.ScrollToY(mid + 37);
  viewer.FollowClickedLink("#End", "");
  const int end = viewer.ScrollY();
  viewer.FollowClickedLink("../other/page.htm", "");
  viewer.ScrollToY(55);
  ASSERT_EQ(viewer.HistoryPos(), 0);
  EXPECT_EQ(changes, 4);
  ASSERT_GT(mid, 120);
  ASSERT_GT(end, mid + 37);

  struct Step {
    int pos;
    const char* file;
    const char* title;
    int scrollY;
  } steps[] = {
      {1, "book/other.htm", "Other", end},
      {2, "book/other.htm", "Other", mid + 37},
      {3, "book/page.htm", "Start", 120},
      {4, "book/page.htm", "Start", 120},  // no such entry
      {2, "book/other.htm", "Other", mid + 37},
      {1, "book/other.htm", "Other", end},
      {0, "other/page.htm", "Far away", 55},
      {-1, "other/page.htm", "Far away", 55},
  };
  int expectedPos = 0;
  for (const Step& s : steps) {
    viewer.SetHistoryPos(s.pos);
    if (s.pos >= 0 && s.pos <= 3) expectedPos = s.pos;
    EXPECT_EQ(viewer.HistoryPos(), expectedPos) << s.pos;
    EXPECT_EQ(viewer.PageFileName(), Path(s.file)) << s.pos;
    EXPECT_EQ(viewer.PageTitle(), s.title) << s.pos;
    EXPECT_EQ(viewer.ScrollY(), s.scrollY) << s.pos;
  }

  // Back at the first page, a new link drops the entries ahead of it.
  viewer.SetHistoryPos(3);
  viewer.ScrollToY(80);
  viewer.FollowClickedLink("inner/deep.htm", "");
  EXPECT_EQ(viewer.HistoryPos(), 0);
  viewer.SetHistoryPos(2);
  EXPECT_EQ(viewer.PageFileName(), Path("book/inner/deep.htm"));
  viewer.SetHistoryPos(1);
  EXPECT_EQ(viewer.PageFileName(), start);
  EXPECT_EQ(viewer.ScrollY(), 80);

  // A picture is an entry of its own kind; going back reads the page again.
  viewer.FollowClickedLink("pics/a.jpg", "");
  EXPECT_EQ(viewer.PageKind(), pkImage);
  viewer.SetHistoryPos(1);
  EXPECT_EQ(viewer.PageKind(), pkHtml);
  EXPECT_EQ(viewer.PageFileName(), start);
  EXPECT_EQ(viewer.ScrollY(), 80);
}

TEST_F(LinkFollowingTest, GoingBackToAPageThatWasRemovedRaisesAndStays) {
  viewer.SetHistoryMaxCount(6);
  viewer.OpenPage(start);
  viewer.FollowClickedLink("other.htm#End", "");
  fs::remove(Path("book/page.htm"));
  platform::ClearPathCache();
  EXPECT_THROW(viewer.SetHistoryPos(1), EInOutError);
  EXPECT_EQ(viewer.HistoryPos(), 0);
  EXPECT_EQ(viewer.PageFileName(), Path("book/other.htm"));
  EXPECT_EQ(viewer.ScrollY(), AnchorTop("END"));
}

// ---------------------------------------------------------------- visited looks

constexpr TColor kLink = RGB(0, 0, 0xC0);
constexpr TColor kVisited = RGB(0xC0, 0, 0);
constexpr TColor kSheetVisited = RGB(0, 0xA0, 0);

// Pixels of each text line of the shown page close to the colour.
std::vector<int> InkPerLine(TPageViewer& viewer, TColor color) {
  std::unique_ptr<TBitmap> shot = Snapshot(viewer);
  std::vector<int> out;
  TSectionList* doc = viewer.Document();
  for (TSection* section : TextSections(doc)) {
    for (const LineRec& line : section->Lines) {
      int n = 0;
      for (int y = line.TextTop; y < line.TextTop + line.LineTextHeight && y < shot->Height(); ++y)
        for (int x = 0; x < shot->Width(); ++x)
          if (ColorsNear(shot->Canvas()->Pixels(x, y), color, 40)) ++n;
      out.push_back(n);
    }
  }
  return out;
}

// Which lines show a fair amount of the colour.
std::vector<bool> LinesIn(TPageViewer& viewer, TColor color) {
  std::vector<bool> out;
  for (int n : InkPerLine(viewer, color)) out.push_back(n > 15);
  return out;
}

class VisitedLinksTest : public LinkFollowingTest {
 protected:
  void SetUp() override {
    LinkFollowingTest::SetUp();
    viewer.SetHistoryMaxCount(6);
    viewer.SetDefHotSpotColor(kLink);
    viewer.SetDefVisitedLinkColor(kVisited);
    Write("book/links.htm",
          "<body bgcolor=\"#FFFFFF\">\r\n"
          "<p><a href=\"other.htm\">MMMMMMMM</a></p>\r\n"
          "<p><a href=\"Other.HTM\">MMMMMMMM</a></p>\r\n"
          "<p><a href=\"inner/deep.htm\">MMMMMMMM</a></p>\r\n"
          "<p><a href=\"#here\">MMMMMMMM</a></p>\r\n"
          "<p><a name=\"here\">MMMMMMMM</a></p>\r\n");
    links = Path("book/links.htm");
  }
  std::string links;
};

TEST_F(VisitedLinksTest, FollowedLinksTakeTheVisitedColour) {
  using Lines = std::vector<bool>;
  viewer.OpenPage(links);
  EXPECT_EQ(LinesIn(viewer, kLink), (Lines{true, true, true, true, false}));
  EXPECT_EQ(LinesIn(viewer, kVisited), (Lines{false, false, false, false, false}));

  // An anchor of the shown page changes the link's look at once.
  viewer.FollowClickedLink("#here", "");
  EXPECT_EQ(LinesIn(viewer, kVisited), (Lines{false, false, false, true, false}));

  // Another page: back on this one, both links to it (in either case) show visited.
  viewer.FollowClickedLink("other.htm", "");
  viewer.SetHistoryPos(1);
  ASSERT_EQ(viewer.PageFileName(), links);
  EXPECT_EQ(LinesIn(viewer, kVisited), (Lines{true, true, false, true, false}));
  EXPECT_EQ(LinesIn(viewer, kLink), (Lines{false, false, true, false, false}));

  // A page whose link is not followed because it is missing stays unvisited.
  fs::remove(Path("book/inner/deep.htm"));
  platform::ClearPathCache();
  EXPECT_THROW(viewer.FollowClickedLink("inner/deep.htm", ""), EInOutError);
  EXPECT_EQ(LinesIn(viewer, kLink), (Lines{false, false, true, false, false}));

  // With no visited list kept, every link loses the look at once.
  viewer.SetVisitedMaxCount(0);
  EXPECT_EQ(viewer.VisitedLinks().Count(), 0);
  EXPECT_EQ(LinesIn(viewer, kLink), (Lines{true, true, true, true, false}));
  viewer.SetVisitedMaxCount(50);
  viewer.FollowClickedLink("#here", "");
  EXPECT_EQ(LinesIn(viewer, kVisited), (Lines{false, false, false, true, false}));
}

TEST_F(VisitedLinksTest, StyleSheetsGiveVisitedLinksTheirOwnColour) {
  Write("book/styled.htm",
        "<style>a:visited { color: #00A000 }</style><body bgcolor=\"#FFFFFF\">\r\n"
        "<p><a href=\"other.htm\">MMMMMMMM</a></p>\r\n"
        "<p><a href=\"inner/deep.htm\">MMMMMMMM</a></p>\r\n");
  viewer.OpenPage(Path("book/styled.htm"));
  viewer.FollowClickedLink("other.htm", "");
  viewer.SetHistoryPos(1);
  EXPECT_EQ(LinesIn(viewer, kSheetVisited), (std::vector<bool>{true, false}));
  EXPECT_EQ(LinesIn(viewer, kLink), (std::vector<bool>{false, true}));
}

TEST_F(VisitedLinksTest, TheListKeepsTheMostRecentFirstUpToItsSize) {
  viewer.OpenPage(links);
  viewer.SetVisitedMaxCount(2);
  for (const char* url : {"#here", "other.htm", "page.htm", "links.htm#here"})
    viewer.FollowClickedLink(url, "");
  const TStringList& visited = viewer.VisitedLinks();
  ASSERT_EQ(visited.Count(), 2);
  EXPECT_EQ(visited[0], links + "#here");
  EXPECT_EQ(visited[1], start);
}

// ---------------------------------------------------------------- file names

TEST_F(LinkFollowingTest, ReferencesResolveAgainstThePagesFolder) {
  fs::create_directories(Path("book/Sub Dir"));
  Write("book/Sub Dir/B.htm", "");
  const std::string book = Path("book") + "/";
  struct Case {
    const char* page;  // the HEAD of the shown page
    const char* reference;
    std::string expected;
  } cases[] = {
      {"", "a.htm", book + "a.htm"},
      {"", " \t a.htm \r\n", book + "a.htm"},
      {"", "sub dir\\b.HTM", book + "Sub Dir/B.htm"},
      {"", "sub%20dir/b.htm", book + "Sub Dir/B.htm"},
      {"", "../other/page.htm", Path("other/page.htm")},
      {"", "/inner/../inner/deep.htm", book + "inner/deep.htm"},
      {"", "\\..\\..\\..\\deep.htm", book + "deep.htm"},
      {"", "c:\\windows\\a.htm", ""},
      {"", "\\\\server\\share\\a.htm", ""},
      {"", "http://example.ru/a.htm", ""},
      {"<base href=\"DosPath\">", "a.htm", "a.htm"},
      {"<base href=\"dospath\">", "..\\a.htm", "..\\a.htm"},
      {"<base href=\"sub dir/\">", "b.htm", book + "Sub Dir/B.htm"},
      {"<base href=\"/inner/\">", "deep.htm", book + "inner/deep.htm"},
      {"<base href=\"http://example.ru/\">", "a.htm", ""},
      {"<base href=\"c:\\book\\\">", "a.htm", ""},
  };
  for (const Case& c : cases) {
    viewer.OpenPage(folder.Write("book/head.htm", std::string("<head>") + c.page + "</head>x"));
    EXPECT_EQ(viewer.ResolveFileName(c.reference), c.expected) << c.page << " " << c.reference;
  }
  // A server root takes the names from the root, and only those.
  viewer.OpenPage(folder.Write("book/head.htm", "x"));
  viewer.SetServerRoot(Path("other"));
  EXPECT_EQ(viewer.ResolveFileName("/page.htm"), Path("other/page.htm"));
  EXPECT_EQ(viewer.ResolveFileName("\\..\\page.htm"), Path("other/page.htm"));
  EXPECT_EQ(viewer.ResolveFileName("page.htm"), book + "page.htm");
}

}  // namespace
