/*
 * Exercises the page viewer through its public calls and events, checking the values it keeps, the
 * loads it accepts or refuses, the layout it makes and the pixels it paints. The load fixture
 * writes small pages into a temporary folder and uses the sound event, which fires inside a load,
 * to put bands of known height and colour into the document, so scroll positions and colours
 * follow from arithmetic. The scrolling fixture builds on it with a smaller viewer and compares
 * painted rows with the band each should show. Busy flag, history and deferred events are checked
 * by counting what the handlers hear during and after a load.
 */
#include "html/viewer/page_viewer.h"

#include <gtest/gtest.h>

#include <vector>

#include "html/core/process_error.h"
#include "html/document/section_list.h"
#include "html/document/section_walk.h"
#include "html/document/text_section.h"
#include "html/images/bitmap_cache.h"
#include "html/reader/html_reader.h"
#include "html/style/colors.h"
#include "html/viewer/page_reading.h"
#include "html/viewer/paint_panel.h"
#include "html/viewer/scroll_bar32.h"
#include "platform/control_snapshot.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

TEST(PageViewerPropertiesTest, StartsWithThePublishedDefaults) {
  TPageViewer v;
  EXPECT_EQ(v.Width(), 150);
  EXPECT_EQ(v.Height(), 150);
  EXPECT_EQ(v.DefBackground(), clBtnFace);
  EXPECT_EQ(v.DefFontColor(), clBtnText);
  EXPECT_EQ(v.DefFontName(), "Times New Roman");
  EXPECT_EQ(v.DefPreFontName(), "Courier New");
  EXPECT_EQ(v.DefFontSize(), 12);
  EXPECT_EQ(v.DefHotSpotColor(), clBlue);
  EXPECT_EQ(v.DefVisitedLinkColor(), clPurple);
  EXPECT_EQ(v.DefOverLinkColor(), clBlue);
  EXPECT_EQ(v.CharSet(), DEFAULT_CHARSET);
  EXPECT_EQ(v.MarginWidth(), 10);
  EXPECT_EQ(v.MarginHeight(), 5);
  EXPECT_EQ(v.BorderStyle(), htFocused);
  EXPECT_EQ(v.ScrollBars(), ssBoth);
  EXPECT_EQ(v.htOptions(), ThtmlViewerOptions{htPrintTableBackground});
  EXPECT_TRUE(v.ViewImages());
  EXPECT_EQ(v.ImageCacheCount(), 5);
  EXPECT_FALSE(v.NoSelect());
  EXPECT_EQ(v.HistoryMaxCount(), 0);
  EXPECT_EQ(v.VisitedMaxCount(), 50);
  EXPECT_EQ(v.ServerRoot(), "");
  EXPECT_EQ(v.PrintMarginLeft, 2.0);
  EXPECT_EQ(v.PrintMarginBottom, 2.0);
  EXPECT_EQ(v.PageFileName(), "");
  EXPECT_EQ(v.PageTitle(), "");
  // The cache does not exist before the first page is opened; the load test below finds one whose
  // age limit is the 5 that ImageCacheCount reports here.
  EXPECT_EQ(v.ImageCache(), nullptr);
  // The document got the colours and options at once.
  TSectionList* doc = v.Document();
  EXPECT_EQ(doc->LinkColor, clBlue);
  EXPECT_EQ(doc->VisitedColor, clPurple);
  EXPECT_EQ(doc->HoverColor, clBlue);
  EXPECT_EQ(doc->FixedFontName, "Courier New");
  EXPECT_TRUE(doc->PrintBackgrounds);
  EXPECT_FALSE(doc->HoverLinksActive);
}

// Two policies meet in this table: a value out of range is either moved to the nearest bound (3
// becomes 6, 50 becomes 20) or dropped so that the old value stays. The expected column tells
// which one a setter follows.
TEST(PageViewerPropertiesTest, SettersClampTheirValues) {
  struct Case {
    const char* what;
    std::function<void(TPageViewer&)> set;
    std::function<int(const TPageViewer&)> get;
    int expected;
  };
  const Case cases[] = {
      {"DefFontSize 3", [](TPageViewer& v) { v.SetDefFontSize(3); },
       [](const TPageViewer& v) { return v.DefFontSize(); }, 6},
      {"DefFontSize -100", [](TPageViewer& v) { v.SetDefFontSize(-100); },
       [](const TPageViewer& v) { return v.DefFontSize(); }, 6},
      {"DefFontSize 14", [](TPageViewer& v) { v.SetDefFontSize(14); },
       [](const TPageViewer& v) { return v.DefFontSize(); }, 14},
      {"ImageCacheCount -1", [](TPageViewer& v) { v.SetImageCacheCount(-1); },
       [](const TPageViewer& v) { return v.ImageCacheCount(); }, 0},
      {"ImageCacheCount 50", [](TPageViewer& v) { v.SetImageCacheCount(50); },
       [](const TPageViewer& v) { return v.ImageCacheCount(); }, 20},
      {"ImageCacheCount 7", [](TPageViewer& v) { v.SetImageCacheCount(7); },
       [](const TPageViewer& v) { return v.ImageCacheCount(); }, 7},
      {"HistoryMaxCount -3 ignored", [](TPageViewer& v) { v.SetHistoryMaxCount(-3); },
       [](const TPageViewer& v) { return v.HistoryMaxCount(); }, 0},
      {"VisitedMaxCount -3", [](TPageViewer& v) { v.SetVisitedMaxCount(-3); },
       [](const TPageViewer& v) { return v.VisitedMaxCount(); }, 0},
      {"CaretIndex -4 ignored",
       [](TPageViewer& v) {
         // The 9 goes in first so that an ignored -4 leaves 9 behind; a setter that clamped would
         // leave 0.
         v.SetCaretIndex(9);
         v.SetCaretIndex(-4);
       },
       [](const TPageViewer& v) { return v.CaretIndex(); }, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh viewer for each row keeps one setter's value from leaking into the next check.
    TPageViewer v;
    c.set(v);
    EXPECT_EQ(c.get(v), c.expected);
  }

  // White space at both ends goes first, then a single trailing backslash. In the third row the
  // trimmed text ends in two backslashes and keeps one, so the cut is made once and not repeated.
  const struct {
    const char* in;
    const char* out;
  } roots[] = {
      {" ", ""}, {" c:\\site\\ ", "c:\\site"}, {"\t/books\\\\\r\n", "/books\\"}, {"root", "root"}};
  for (const auto& r : roots) {
    TPageViewer v;
    v.SetServerRoot(r.in);
    EXPECT_EQ(v.ServerRoot(), r.out) << r.in;
  }
}

TEST(PageViewerPropertiesTest, SettersPassValuesToTheDocument) {
  TPageViewer v;
  TSectionList* doc = v.Document();
  v.SetDefHotSpotColor(clRed);
  v.SetDefVisitedLinkColor(clGreen);
  v.SetDefOverLinkColor(clYellow);
  EXPECT_EQ(doc->LinkColor, clRed);
  EXPECT_EQ(doc->VisitedColor, clGreen);
  EXPECT_EQ(doc->HoverColor, clYellow);

  // One setter feeds two places: the document's background and the control's own colour.
  v.SetDefBackground(clAqua);
  EXPECT_EQ(doc->BackgroundColor, clAqua);
  EXPECT_EQ(v.Color(), clAqua);

  // The set replaces the old options as a whole. htPrintTableBackground, on by default, is not in
  // it, so the document stops printing backgrounds.
  v.SethtOptions({htOverLinksActive, htShowDummyCaret});
  EXPECT_TRUE(doc->HoverLinksActive);
  EXPECT_TRUE(doc->DummyCaret);
  EXPECT_FALSE(doc->PrintBackgrounds);

  // The fixed font name is kept only when it really changes, and cut for the document.
  v.SetDefPreFontName("COURIER NEW");
  EXPECT_EQ(v.DefPreFontName(), "Courier New");
  // The viewer keeps all 40 characters and the document gets the first 33, so reading the property
  // back shows what was set and not what the document uses.
  const std::string longName(40, 'x');
  v.SetDefPreFontName(longName);
  EXPECT_EQ(v.DefPreFontName(), longName);
  EXPECT_EQ(doc->FixedFontName, std::string(33, 'x'));

  v.SetViewImages(false);
  EXPECT_FALSE(doc->ImagesShown);
  EXPECT_FALSE(v.ViewImages());

  // The selection is written straight into the document, since no page is loaded. Turning
  // selection off has to drop one that already exists, and -1 at both ends marks that there is
  // none.
  doc->SelectionStart = 2;
  doc->SelectionEnd = 5;
  v.SetNoSelect(true);
  EXPECT_EQ(doc->SelectionStart, -1);
  EXPECT_EQ(doc->SelectionEnd, -1);
}

TEST(PageViewerPropertiesTest, EventsReachTheDocument) {
  TPageViewer v;
  TSectionList* doc = v.Document();
  // The script event is the reader's: a page's SCRIPT reaches it with the viewer as sender.
  TTempFolder folder;
  const std::string page = folder.Write("s.htm", "<script name=n language=l>s</script>");
  std::vector<std::string> scripts;
  v.SetOnScript([&](TObject* sender, const std::string& name, const std::string& language,
                    const std::string& script) {
    EXPECT_EQ(sender, &v);
    scripts.push_back(name + "|" + language + "|" + script);
  });
  v.OpenPage(page);
  EXPECT_EQ(scripts, std::vector<std::string>{"n|l|s"});
  // These handlers do nothing; the check is that each setter hands its handler on to the document,
  // which is the one that calls them.
  v.SetOnBitmapRequest([](TObject*, const std::string&, TBitmap*&, TColor&) {});
  v.SetOnImageRequest([](TObject*, const std::string&, TMemoryStream*&) {});
  v.SetOnObjectClick([](TObject*, TObject*, const std::string&) {});
  v.SetOnPanelCreate(
      [](TObject*, const std::string&, const std::string&, const std::string&, ThvPanel*) {});
  v.SetOnPanelDestroy([](TObject*, ThvPanel*) {});
  EXPECT_TRUE(doc->OnBitmapRequest && doc->OnImageRequest && doc->OnObjectClick &&
              doc->OnPanelCreate && doc->OnPanelDestroy);
  v.SetOnScript(nullptr);
  EXPECT_FALSE(v.OnScript());
  // The same page is read a second time without a handler, so the count staying at 1 shows that
  // the reader no longer calls the old one.
  v.OpenPage(page);
  EXPECT_EQ(scripts.size(), 1u);
}

// The document's submit hook exists while the viewer has a submit handler and is empty otherwise,
// before the handler is set as well as after it is cleared.
TEST(PageViewerPropertiesTest, FormSubmitRunsAfterTheClickHasFinished) {
  TPageViewer v;
  TSectionList* doc = v.Document();
  EXPECT_FALSE(doc->SubmitRequest);
  std::vector<std::string> got;
  TStringList results;
  TStringList* gotResults = nullptr;
  v.SetOnFormSubmit([&](TObject* sender, const std::string& action, const std::string& target,
                        const std::string& encType, const std::string& method, TStringList* r) {
    EXPECT_EQ(sender, &v);
    got = {action, target, encType, method};
    gotResults = r;
  });
  ASSERT_TRUE(doc->SubmitRequest);
  // The call only queues the submit, so nothing has arrived when it returns; the handler runs once
  // messages are processed. The result list travels as a pointer, so whoever passes it has to keep
  // the list alive until then.
  doc->SubmitRequest(doc, "go.htm", "_top", "text/plain", "get", &results);
  EXPECT_TRUE(got.empty());
  platform::ProcessMessages();
  EXPECT_EQ(got, (std::vector<std::string>{"go.htm", "_top", "text/plain", "get"}));
  EXPECT_EQ(gotResults, &results);
  v.SetOnFormSubmit(nullptr);
  EXPECT_FALSE(doc->SubmitRequest);
}

TEST(PageViewerPropertiesTest, ImagePageNameIsEscaped) {
  EXPECT_EQ(ImagePageSource("/b/pic.gif"), "<img src=\"/b/pic.gif\">");
  // The double quote inside the name would otherwise end the src value and turn the rest into an
  // attribute of its own. With quote, ampersand and angle brackets written as entities, the whole
  // text stays one file name.
  EXPECT_EQ(ImagePageSource("/b/a\" onload=\"x&<y>.gif"),
            "<img src=\"/b/a&quot; onload=&quot;x&amp;&lt;y&gt;.gif\">");
}

// A viewer 300 by 200 on a shown window, and a folder of pages.
class PageViewerLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetBounds(0, 0, 800, 600);
    form.Show();
    viewer.SetBounds(0, 0, 300, 200);
    // The empty page's body adds no margins around the bands.
    viewer.SetMarginWidth(0);
    viewer.SetMarginHeight(0);
  }

  // Opens a page whose reading adds `count` bands of `height` pixels.
  void OpenBands(const std::string& file, int count, int height,
                 std::function<void(TSectionList*)> more = nullptr) {
    // Bands are added from inside the load because opening a page first frees the sections already
    // there, and the layout comes after this event. Bands added before OpenPage would be gone by
    // the time the page is laid out.
    viewer.OnSoundRequest = [&, count, height, more](TObject*, const std::string&, int, bool) {
      FillBands(viewer, count, height);
      // Runs once the bands exist and before they are laid out, so it can reach them by index,
      // register names or change their heights.
      if (more) more(viewer.Document());
    };
    viewer.OpenPage(file);
    // Unhooked so that a later plain OpenPage in the same test adds no bands.
    viewer.OnSoundRequest = nullptr;
  }

  TBandSection* Band(int i) { return BandAt(viewer.Document(), i); }

  // The order matters: the viewer takes the form's address and so has to come after it. Members
  // are destroyed in reverse, which takes the viewer down while its form still exists.
  TTempFolder folder;
  TWinControl form;
  TPageViewer viewer{&form};
};

TEST_F(PageViewerLoadTest, MissingFileRaisesAndLeavesThePageAsItWas) {
  const std::string a = folder.Write("a.htm");
  OpenBands(a, 10, 100);
  viewer.ScrollToY(250);
  int processing = 0;
  viewer.OnProcessing = [&](TObject*, bool) { ++processing; };

  const std::string missing = folder.Path("missing.htm");
  try {
    viewer.OpenPage(missing + "#Top");
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    // The message names the file without "#Top", so the anchor is split off before the file is
    // looked for.
    EXPECT_EQ(e.Message, "Can't locate file: " + missing);
  }
  EXPECT_EQ(BandCount(viewer.Document()), 10);
  EXPECT_EQ(viewer.PageFileName(), a);
  EXPECT_EQ(viewer.ScrollY(), 250);
  EXPECT_FALSE(viewer.IsProcessing());
  // The busy event comes in a pair, once on and once off, even when the load fails, so a handler
  // that shows a busy sign gets to remove it again.
  EXPECT_EQ(processing, 2);
  EXPECT_EQ(Screen->Cursor(), crDefault);

  // A folder is not a page either.
  EXPECT_THROW(viewer.OpenPage(folder.Path("")), EInOutError);
  EXPECT_EQ(viewer.PageFileName(), a);
}

// A page larger than any reference book needs is refused with a message that says so,
// and the page shown stays; one of the largest size still opens.
TEST_F(PageViewerLoadTest, PagesLargerThanTheCapAreRefused) {
  const std::string a = folder.Write("a.htm");
  OpenBands(a, 10, 100);
  viewer.ScrollToY(250);
  // A comment fills the page, so that reading it costs little.
  auto page = [](std::uint64_t size) {
    // The opening text is 11 characters and the closing mark 3, so size - 11 - 3 characters of
    // filler give a page of exactly the size asked for. That precision lets the two files differ
    // by the one byte that crosses the limit.
    std::string text = "<p>Seen<!--";
    text.append(size - text.size() - 3, 'x');
    return text + "-->";
  };
  const std::string largest = folder.Write("largest.htm", page(MaxPageBytes));
  const std::string larger = folder.Write("larger.htm", page(MaxPageBytes + 1));
  // The second name carries an anchor, and the message still has to show the bare file name. The
  // page shown, its position and the idle state are checked after each refusal.
  for (const std::string& name : {larger, larger + "#Top"}) {
    try {
      viewer.OpenPage(name);
      FAIL() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message, "The page is too large to show (more than 32 MB): " + larger);
    }
    EXPECT_EQ(BandCount(viewer.Document()), 10);
    EXPECT_EQ(viewer.PageFileName(), a);
    EXPECT_EQ(viewer.ScrollY(), 250);
    EXPECT_FALSE(viewer.IsProcessing());
  }
  viewer.OpenPage(largest);
  EXPECT_EQ(viewer.PageFileName(), largest);
  const std::vector<TSection*> texts = TextSections(viewer.Document());
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front()->TextBuffer, "Seen");

  // Read on its own, the page raises the same.
  TSectionList doc;
  THtmlReader reader;
  try {
    reader.ParseHtmlFromFile(&doc, larger);
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message, "The page is too large to show (more than 32 MB): " + larger);
  }
}

TEST_F(PageViewerLoadTest, HistoryTakesTheLeftPageOnlyWhenTheFileChanges) {
  viewer.SetHistoryMaxCount(6);
  const std::string a = folder.Write("a.htm", "<title>Page A</title>");
  const std::string b = folder.Write("b.htm", "<title>Page B</title>");
  viewer.OpenPage(a);
  // Counting starts after the first page is open, so that load is not part of the numbers below.
  int changes = 0;
  viewer.OnHistoryChange = [&](TObject*) { ++changes; };

  // The shown file again, with or without an anchor, and a missing file add nothing.
  viewer.OpenPage(a);
  viewer.OpenPage(a + "#top");
  EXPECT_THROW(viewer.OpenPage(folder.Path("gone.htm")), EInOutError);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(viewer.PageTitle(), "Page A");
  EXPECT_EQ(viewer.PageFileName(), a);

  // The same file named in another letter case counts as another file.
  const std::string upper = folder.Path("A.HTM");
  // Nothing writes a file under this name; the lookup has to find a.htm whatever the letter case,
  // while the history compares the names exactly and takes a new entry.
  viewer.OpenPage(upper);
  EXPECT_EQ(viewer.PageFileName(), upper);
  EXPECT_EQ(changes, 1);
  viewer.OpenPage(b);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(viewer.PageTitle(), "Page B");

  // Position 0 is the page shown now and higher positions go back in time. Moving to a position
  // does not reorder the entries, so the three can be walked in turn.
  const char* const shown[] = {b.c_str(), upper.c_str(), a.c_str()};
  for (int pos = 0; pos < 3; ++pos) {
    viewer.SetHistoryPos(pos);
    EXPECT_EQ(viewer.HistoryPos(), pos);
    EXPECT_EQ(viewer.PageFileName(), shown[pos]) << pos;
  }
}

TEST_F(PageViewerLoadTest, EmptyNameDoesNothing) {
  int processing = 0;
  viewer.OnProcessing = [&](TObject*, bool) { ++processing; };
  viewer.OpenPage("");
  // Not even the busy event fires, so the empty name is turned away before the load begins.
  EXPECT_EQ(processing, 0);
  EXPECT_EQ(viewer.PageFileName(), "");
}

TEST_F(PageViewerLoadTest, OpeningClearsTheDocumentAndGivesItsDefaults) {
  const std::string a = folder.Write("a.htm");
  bool freed = false;
  auto* old = new TBandSection(viewer.Document(), 40, clRed);
  old->FreedFlag = &freed;
  viewer.Document()->AddSection(old);
  viewer.Document()->LinkColor = clGreen;
  viewer.SetDefHotSpotColor(clMaroon);
  // The setter above has just passed maroon to the document. Overwriting it once more means that
  // maroon after the load can come only from the load giving the defaults back, and the background
  // below is prepared the same way.
  viewer.Document()->LinkColor = clGreen;
  viewer.SetDefBackground(clWhite);
  viewer.Document()->BackgroundColor = clBlack;
  viewer.SetCaretIndex(12);

  TCursor cursorDuringLoad = crDefault;
  viewer.OnSoundRequest = [&](TObject*, const std::string& src, int loop, bool terminate) {
    cursorDuringLoad = Screen->Cursor();
    EXPECT_EQ(src, "");
    EXPECT_EQ(loop, 0);
    EXPECT_TRUE(terminate);
    EXPECT_TRUE(viewer.IsProcessing());
  };
  viewer.OpenPage(a);

  EXPECT_TRUE(freed);
  EXPECT_EQ(BandCount(viewer.Document()), 0);
  EXPECT_EQ(viewer.Document()->LinkColor, clMaroon);
  EXPECT_EQ(viewer.Document()->BackgroundColor, clWhite);
  // The background callback gives the viewer the document's colour.
  EXPECT_EQ(viewer.Color(), clWhite | PaletteRgbFlag);
  EXPECT_EQ(viewer.CaretIndex(), 0);
  EXPECT_EQ(cursorDuringLoad, crHourGlass);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(viewer.PageFileName(), a);
  EXPECT_EQ(viewer.PageKind(), pkHtml);
  ASSERT_NE(viewer.ImageCache(), nullptr);
  EXPECT_EQ(viewer.ImageCache()->AgeLimit(), 5);
  // The viewer and its document share one cache object.
  EXPECT_EQ(viewer.Document()->ImageCache, viewer.ImageCache());
}

TEST_F(PageViewerLoadTest, LayoutWidthIsTheViewerLessBorderAndBar) {
  const std::string a = folder.Write("a.htm");
  const int s = viewer.ScrollWidth();
  ASSERT_GT(s, 0);
  // A border costs 3 pixels of width and no border costs 1. Room for the vertical bar is taken
  // whenever the style allows that bar, even here, where one band of 50 needs no scrolling. With a
  // bar of 16, the first case is 300 - 3 - 16 = 281.
  const struct {
    THTMLBorderStyle border;
    TScrollStyle bars;
    int width;
  } cases[] = {
      {htFocused, ssBoth, 300 - 3 - s},  {htSingle, ssVertical, 300 - 3 - s},
      {htNone, ssBoth, 300 - 1 - s},     {htSingle, ssNone, 300 - 3},
      {htSingle, ssHorizontal, 300 - 3}, {htNone, ssNone, 300 - 1},
  };
  for (const auto& c : cases) {
    viewer.SetBorderStyle(c.border);
    viewer.SetScrollBars(c.bars);
    OpenBands(a, 1, 50);
    EXPECT_EQ(Band(0)->LastWidth, c.width) << c.border << " " << c.bars;
  }
  // Changing the bars lays the page out again at once.
  viewer.SetScrollBars(ssVertical);
  // The last case left the border at htNone, hence 1 and not 3 off the width.
  EXPECT_EQ(Band(0)->LastWidth, 300 - 1 - s);
}

TEST_F(PageViewerLoadTest, AnchorsScrollTheirTargetToTheTop) {
  const std::string a = folder.Write("a.htm");
  const std::string b = folder.Write("b.htm");
  auto names = [](TSectionList* doc) {
    // The names are registered in capitals and asked for below in small or mixed letters, so the
    // lookup has to ignore case. With bands of 100 pixels, item 3 starts at 300, item 5 at 500 and
    // item 9 at 900.
    doc->Names->AddObject("CHAPTER", doc->Items(3));
    doc->Names->AddObject("X#Y", doc->Items(5));
    doc->Names->AddObject("LAST", doc->Items(9));
  };
  OpenBands(a + "#Chapter", 10, 100, names);
  EXPECT_EQ(viewer.ScrollY(), 300);
  EXPECT_EQ(viewer.PageFileName(), a);

  // The name splits at the first "#"; the anchor keeps the second.
  OpenBands(b + "#x#y", 10, 100, names);
  EXPECT_EQ(viewer.ScrollY(), 500);
  EXPECT_EQ(viewer.PageFileName(), b);

  // Near the end the anchor comes as high as the document allows.
  OpenBands(b + "#last", 10, 100, names);
  // The target starts at 900, lower than the last position that still fills the view, so the
  // scroll stops at that limit with the target further down the surface.
  EXPECT_EQ(viewer.ScrollY(), 1000 - viewer.SurfaceHeight());

  // Reloading the shown file without an anchor keeps the position; an unknown anchor
  // in another file starts at the top.
  viewer.ScrollToY(420);
  OpenBands(b, 10, 100, names);
  EXPECT_EQ(viewer.ScrollY(), 420);
  // Read again shorter, it keeps as much of its place as it still has.
  OpenBands(b, 5, 100, nullptr);
  // The kept 420 lies past the end of what a document of 500 can scroll, so it is pulled back to
  // the new limit.
  EXPECT_EQ(viewer.ScrollY(), 500 - viewer.SurfaceHeight());
  EXPECT_EQ(viewer.Document()->ScrollTop, viewer.ScrollY());
  OpenBands(a + "#nowhere", 10, 100, names);
  EXPECT_EQ(viewer.ScrollY(), 0);
  // GoToAnchor takes the name with its "#" and reports whether it was found; an empty name counts
  // as not found.
  EXPECT_TRUE(viewer.GoToAnchor("#chapter"));
  EXPECT_EQ(viewer.ScrollY(), 300);
  EXPECT_FALSE(viewer.GoToAnchor(""));
  EXPECT_FALSE(viewer.GoToAnchor("#none"));
}

TEST_F(PageViewerLoadTest, ScrollToYClampsToTheDocument) {
  const std::string a = folder.Write("a.htm");
  OpenBands(a, 10, 100);
  const int bottom = 1000 - viewer.SurfaceHeight();
  // INT32_MAX is here because adding the surface height to it before comparing would overflow; the
  // limit has to be compared with the requested position as it stands.
  const struct {
    int in, out;
  } cases[] = {{-5, 0}, {0, 0}, {123, 123}, {bottom, bottom}, {5000, bottom}, {INT32_MAX, bottom}};
  for (const auto& c : cases) {
    viewer.ScrollToY(c.in);
    EXPECT_EQ(viewer.ScrollY(), c.out) << c.in;
    // The document holds its own copy of the position and paints from it, so the two have to agree
    // after each move.
    EXPECT_EQ(viewer.Document()->ScrollTop, c.out);
  }
  viewer.SetScrollY(-40);
  EXPECT_EQ(viewer.ScrollY(), 0);
  viewer.SetScrollY(99999);
  EXPECT_EQ(viewer.ScrollY(), bottom);

  // A document shorter than the view stays at the top.
  OpenBands(folder.Write("short.htm"), 1, 50);
  viewer.ScrollToY(30);
  EXPECT_EQ(viewer.ScrollY(), 0);
}

TEST_F(PageViewerLoadTest, RelayoutAtAnotherWidthKeepsTheReadingPosition) {
  const std::string a = folder.Write("a.htm");
  // Narrower pages wrap into taller sections.
  OpenBands(a, 12, 0, [](TSectionList* doc) {
    for (int i = 0; i < doc->Count(); ++i) {
      // At a layout width of 281 each section is 60000 / 281 = 213 high, at 161 it is 372 and at
      // 381 it is 157. Section 4 therefore starts at 852, then at 1488, then at 628.
      static_cast<TBandSection*>(doc->Items(i))->HeightFor = [](int w) { return 60000 / w; };
    }
  });
  const int top4 = Band(4)->TopY;
  // The place to be kept is 37 pixels into section 4, not a fixed distance from the top: 889 here
  // has to become 1525 in the narrow view and 665 in the wide one.
  viewer.ScrollToY(top4 + 37);

  viewer.SetBounds(0, 0, 180, 200);
  ASSERT_NE(Band(4)->TopY, top4);
  EXPECT_EQ(viewer.ScrollY(), Band(4)->TopY + 37);

  viewer.SetBounds(0, 0, 400, 200);
  EXPECT_EQ(viewer.ScrollY(), Band(4)->TopY + 37);
}

TEST_F(PageViewerLoadTest, TurningPicturesOffLaysOutAgainAtTheSamePlace) {
  const std::string a = folder.Write("a.htm");
  // Sections with pictures in them are taller while pictures are shown.
  OpenBands(a, 12, 0, [](TSectionList* doc) {
    for (int i = 0; i < doc->Count(); ++i) {
      static_cast<TBandSection*>(doc->Items(i))->HeightFor = [doc](int) {
        return doc->ImagesShown ? 200 : 90;
      };
    }
  });
  viewer.ScrollToY(Band(4)->TopY + 37);
  std::vector<bool> states;
  viewer.OnProcessing = [&](TObject*, bool on) {
    states.push_back(on);
    // While busy, a nested change is ignored.
    if (on) viewer.SetViewImages(true);
  };
  viewer.SetViewImages(false);
  EXPECT_FALSE(viewer.ViewImages());
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  EXPECT_EQ(Band(4)->TopY, 4 * 90);
  // The section and the offset within it are kept: 4 * 200 + 37 = 837 with pictures becomes 4 * 90
  // + 37 = 397 without them, and goes back to 837 at the end.
  EXPECT_EQ(viewer.ScrollY(), 4 * 90 + 37);
  EXPECT_EQ(viewer.DocHeight(), 12 * 90);

  // The same value again does nothing.
  viewer.SetViewImages(false);
  EXPECT_EQ(states.size(), 2u);
  viewer.OnProcessing = nullptr;
  viewer.SetViewImages(true);
  EXPECT_EQ(viewer.ScrollY(), 4 * 200 + 37);
}

TEST_F(PageViewerLoadTest, ResizingClampsThePositionAndWaitsWhileBusy) {
  OpenBands(folder.Write("a.htm"), 10, 100);
  viewer.ScrollToY(700);
  viewer.SetBounds(0, 0, 300, 500);
  // The taller view lowers the scroll limit to about 500, so the old 700 no longer fits.
  EXPECT_EQ(viewer.ScrollY(), 1000 - viewer.SurfaceHeight());
  // Taller than the document: back to the top.
  viewer.SetBounds(0, 0, 300, 1200);
  EXPECT_EQ(viewer.ScrollY(), 0);
  EXPECT_FALSE(viewer.VScrollBar()->Visible());

  // While busy, a resize only arranges the bars; the layout that follows uses the new size.
  viewer.SetBounds(0, 0, 300, 200);
  int layouts = 0;
  for (int i = 0; i < 10; ++i) Band(i)->OnLayout = [&] { ++layouts; };
  bool resized = false;
  viewer.OnProcessing = [&](TObject*, bool on) {
    // The resize is made once, at the start of the busy time. The guard keeps the closing event,
    // and any further busy period, from resizing again.
    if (!on || resized) return;
    resized = true;
    viewer.SetBounds(0, 0, 260, 300);
    EXPECT_EQ(layouts, 0);
    // The bars follow the new size; the old, wider layout needs the horizontal one.
    EXPECT_EQ(viewer.SurfaceHeight(), 300 - 2 - viewer.ScrollWidth());
    EXPECT_TRUE(viewer.HScrollBar()->Visible());
  };
  viewer.SetViewImages(false);
  ASSERT_TRUE(resized);
  // Ten calls for ten bands mean a single pass: the resize made while busy did not add a second
  // layout afterwards.
  EXPECT_EQ(layouts, 10);
  EXPECT_EQ(Band(0)->LastWidth, 260 - 3 - viewer.ScrollWidth());
}

TEST_F(PageViewerLoadTest, ReadingPositionsBeyondSixteenBits) {
  const std::string a = folder.Write("a.htm");
  // No registered section: a plain Y above 65535 must not be taken for a section.
  OpenBands(a, 0, 0, [](TSectionList* doc) {
    doc->AddSection(new TBandSection(doc, 300000, clRed, false));
  });
  // With no positions registered there is no section to measure from, so the view position falls
  // back to the plain Y.
  viewer.Document()->Positions->Clear();
  viewer.ScrollToY(70000);
  const TViewPosition plain = viewer.ViewPosition();
  EXPECT_EQ(plain, 70000);
  viewer.ScrollToY(0);
  viewer.SetViewPosition(plain);
  EXPECT_EQ(viewer.ScrollY(), 70000);
  // A new width forces a layout, which saves and restores the position on its own; the plain Y has
  // to survive that path as well as the explicit calls above.
  viewer.SetBounds(0, 0, 310, 200);
  EXPECT_EQ(viewer.ScrollY(), 70000);

  // One registered section: an offset of more than 65535 pixels within it stays whole.
  OpenBands(folder.Write("b.htm"), 0, 0, [](TSectionList* doc) {
    doc->AddSection(new TBandSection(doc, 1000, clRed));
    doc->AddSection(new TBandSection(doc, 300000, clBlue));
  });
  // The offset into the second band is 100000. Cut to 16 bits it would come back as 34464 and the
  // page would jump.
  viewer.ScrollToY(1000 + 100000);
  viewer.SetBounds(0, 0, 290, 200);
  EXPECT_EQ(viewer.ScrollY(), 101000);
  const TViewPosition v = viewer.ViewPosition();
  viewer.ScrollToY(0);
  viewer.SetViewPosition(v);
  EXPECT_EQ(viewer.ScrollY(), 101000);
  // A position naming a section the page does not have changes nothing.
  viewer.SetViewPosition((TViewPosition{7} << 32) | 5);
  // A view position holds the section's number in its upper 32 bits and the offset in the lower
  // 32. This one asks for offset 5 in section 7 of a page with two bands.
  EXPECT_EQ(viewer.ScrollY(), 101000);
}

TEST_F(PageViewerLoadTest, BusyFlagTurnsNestedLoadsIntoNoOps) {
  const std::string a = folder.Write("a.htm");
  const std::string b = folder.Write("b.htm");
  std::vector<bool> states;
  viewer.OnProcessing = [&](TObject*, bool on) {
    states.push_back(on);
    // The flag changes before the event fires, so it already reads false during the closing event.
    // The nested loads below have to be held off there too, although the flag no longer says busy.
    EXPECT_EQ(viewer.IsProcessing(), on);
    // Both while turning on and while turning off, a nested load does nothing.
    viewer.OpenPage(b);
    viewer.OpenImagePage(b);
    // Tried only during the opening event, when the viewer is busy and the setter has to ignore
    // it.
    if (on) viewer.SetDefBackground(clRed);
  };
  viewer.OpenPage(a);
  // One pair of events shows that the nested loads stopped before raising the busy state
  // themselves.
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  EXPECT_EQ(viewer.PageFileName(), a);
  EXPECT_NE(viewer.DefBackground(), clRed);

  // A handler fired inside the load may try too.
  viewer.OnProcessing = nullptr;
  viewer.OnSoundRequest = [&](TObject*, const std::string&, int, bool) {
    // A re-layout asked for inside the load does not end the load's busy time.
    viewer.SetScrollBars(ssNone);
    EXPECT_TRUE(viewer.IsProcessing());
    viewer.OpenPage(b);
    viewer.SetDefBackground(clRed);
  };
  viewer.OpenPage(a);
  EXPECT_EQ(viewer.PageFileName(), a);
  EXPECT_NE(viewer.DefBackground(), clRed);
}

TEST_F(PageViewerLoadTest, PictureFilesShowAsPagesOfTheirOwnKind) {
  viewer.SetHistoryMaxCount(6);
  TBitmap picture;
  picture.SetSize(20, 10);
  // The "#" in the name is what the test turns on: split there, as a page name is, the viewer
  // would look for a file called "pic".
  const std::string pic = folder.Path("pic#1.bmp");
  picture.SaveToFile(pic);
  const std::string a = folder.Write("a.htm");
  viewer.OpenPage(a);
  // A picture's name is never split at "#".
  viewer.OpenImagePage(pic);
  EXPECT_EQ(viewer.PageKind(), pkImage);
  EXPECT_EQ(viewer.PageFileName(), pic);
  // Going back and forth reads each entry again as its own kind.
  viewer.SetHistoryPos(1);
  EXPECT_EQ(viewer.PageKind(), pkHtml);
  EXPECT_EQ(viewer.PageFileName(), a);
  viewer.SetHistoryPos(0);
  EXPECT_EQ(viewer.PageKind(), pkImage);
  // As with pages, a missing picture raises an error and leaves both the shown file and its kind
  // alone.
  EXPECT_THROW(viewer.OpenImagePage(folder.Path("none.gif")), EInOutError);
  EXPECT_EQ(viewer.PageKind(), pkImage);
}

TEST_F(PageViewerLoadTest, ReadErrorKeepsTheHistoryInStepWithTheShownFile) {
  viewer.SetHistoryMaxCount(6);
  const std::string a = folder.Write("a.htm");
  const std::string b = folder.Write("b.htm");
  OpenBands(a, 10, 100);
  viewer.ScrollToY(230);

  bool refreshed = false;
  viewer.OnMetaRefresh = [&](TObject*, int, const std::string&) { refreshed = true; };
  viewer.OnSoundRequest = [&](TObject*, const std::string&, int, bool) {
    FillBands(viewer, 3, 100);
    // The refresh is asked for before the error, so the handler staying silent shows that the
    // request waits for the end of the load and is dropped when the load fails.
    viewer.MetaHandler(&viewer, "refresh", "", "2");
    throw Exception("read failed");
  };
  EXPECT_THROW(viewer.OpenPage(b), Exception);
  viewer.OnSoundRequest = nullptr;
  EXPECT_FALSE(refreshed);

  // The part read is shown, and the history knows about it.
  EXPECT_EQ(viewer.PageFileName(), b);
  EXPECT_EQ(BandCount(viewer.Document()), 3);
  EXPECT_FALSE(viewer.IsProcessing());
  // The failed page took position 0 and the page left behind moved to 1, just as after a good
  // load. If the history had stayed behind, going back would not lead to the first page.
  EXPECT_EQ(viewer.HistoryPos(), 0);
  viewer.SetHistoryPos(1);
  EXPECT_EQ(viewer.PageFileName(), a);
  viewer.SetHistoryPos(0);
  EXPECT_EQ(viewer.PageFileName(), b);
}

TEST_F(PageViewerLoadTest, MetaRefreshIsReportedAfterTheLoad) {
  const std::string a = folder.Write("a.htm");
  // A delay of 0 is raised to 1, the name of the tag is matched in any letter case, and the
  // address keeps its own. Content that does not start with a number, or a tag other than refresh,
  // reports nothing.
  const struct {
    const char* httpEq;
    const char* content;
    int delay;
    const char* url;
  } cases[] = {
      {"refresh", "0; url=next.htm", 1, "next.htm"},
      {"Refresh", "5", 5, ""},
      {"REFRESH", "3;URL=Other.HTM", 3, "Other.HTM"},
      {"refresh", "soon", -1, ""},
      {"expires", "5", -1, ""},
  };
  for (const auto& c : cases) {
    // No reported delay is negative, so -1 still standing after the load means that the event did
    // not fire.
    int delay = -1;
    std::string url;
    std::vector<std::string> metas;
    viewer.OnMeta = [&](TObject*, const std::string& h, const std::string&, const std::string&) {
      metas.push_back(h);
    };
    viewer.OnMetaRefresh = [&](TObject*, int d, const std::string& u) {
      // The viewer is idle again when the event arrives, so a handler can open the next page from
      // here; during the load that call would do nothing.
      EXPECT_FALSE(viewer.IsProcessing());
      delay = d;
      url = u;
    };
    viewer.OnSoundRequest = [&](TObject*, const std::string&, int, bool) {
      viewer.MetaHandler(&viewer, c.httpEq, "", c.content);
    };
    viewer.OpenPage(a);
    EXPECT_EQ(delay, c.delay) << c.content;
    EXPECT_EQ(url, c.url) << c.content;
    // The plain meta event hears of each tag once, with its name as written, including those that
    // lead to no refresh.
    EXPECT_EQ(metas, std::vector<std::string>{c.httpEq});
  }
}

// A page of many paragraphs of wrapping text.
std::string LongPage() {
  std::string html =
      "<html><head><title>Long page</title>"
      "<meta http-equiv=\"Refresh\" content=\"0; url=next.htm\"></head><body>";
  for (int i = 0; i < 60; ++i) {
    html += "<p>Paragraph " + std::to_string(i) +
            " holds words enough to wrap into several lines at narrow widths of the view.</p>";
  }
  return html + "</body></html>";
}

TEST_F(PageViewerLoadTest, ReadsARealPage) {
  const std::string a = folder.Write("long.htm", LongPage());
  int delay = 0;
  std::string url;
  viewer.OnMetaRefresh = [&](TObject*, int d, const std::string& u) {
    delay = d;
    url = u;
  };
  viewer.OpenPage(a);
  EXPECT_EQ(viewer.PageTitle(), "Long page");
  // The page says 0 seconds, which the viewer reports as 1. Unlike in the table above, the tag
  // here is found by the reader in the page text.
  EXPECT_EQ(delay, 1);
  EXPECT_EQ(url, "next.htm");
  ASSERT_GT(viewer.DocHeight(), viewer.SurfaceHeight() * 3);

  // Narrower, the text wraps into more lines.
  const int height = viewer.DocHeight();
  viewer.SetBounds(0, 0, 160, 200);
  EXPECT_GT(viewer.DocHeight(), height);
}

TEST(PageViewerLayoutErrorTest, ErrorBoxComesAfterLayoutHasEnded) {
  TTempFolder folder;
  const std::string a = folder.Write("a.htm");
  TPageViewer viewer;
  viewer.SetBounds(0, 0, 300, 200);
  // Without this margin the document height is the sum of its bands, which the height of 200 below
  // depends on.
  viewer.SetMarginHeight(0);
  struct Box {
    // These fields are filled while the box is showing, because the viewer's state at that moment
    // is the point of the test; read after the load they could not tell when the box came.
    std::string message;
    bool inLayout;
    int sections;
    int docHeight;
  };
  std::vector<Box> boxes;
  platform::SetMessageHandler([&](const std::string& text) {
    boxes.push_back({text, viewer.InLayout(), BandCount(viewer.Document()), viewer.DocHeight()});
  });
  viewer.OnSoundRequest = [&](TObject*, const std::string&, int, bool) {
    FillBands(viewer, 3, 100);
    // The second band fails at each layout it takes part in. Were it still in the document at the
    // resize below, a second message would appear.
    static_cast<TBandSection*>(viewer.Document()->Items(1))->OnLayout = [] {
      throw EProcessError("Table has too many Columns");
    };
  };
  viewer.OpenPage(a);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].message, "Table has too many Columns");
  EXPECT_FALSE(boxes[0].inLayout);
  // The failing section is gone and the rest is laid out when the box shows.
  EXPECT_EQ(boxes[0].sections, 2);
  // Three bands of 100 less the failing one leave 200.
  EXPECT_EQ(boxes[0].docHeight, 200);
  // The box is shown once: a later layout has nothing more to tell.
  viewer.SetBounds(0, 0, 320, 200);
  // The handler refers to locals of this test, so it is taken out before they go out of scope.
  platform::SetMessageHandler(nullptr);
  EXPECT_EQ(boxes.size(), 1u);
}

// ---------------------------------------------------------------- painting and scrolling

// A viewer 200 by 150 with only the vertical bar and a single border: the surface is
// 200 - 16 - 2 wide and 148 high.
class PageViewerScrollTest : public PageViewerLoadTest {
 protected:
  void SetUp() override {
    PageViewerLoadTest::SetUp();
    viewer.SetBounds(0, 0, 200, 150);
    viewer.SetBorderStyle(htSingle);
    viewer.SetScrollBars(ssVertical);
  }

  // The band that surface row y shows at the current scroll position.
  TColor ExpectedAt(int y, int bandHeight) const {
    // Surface row plus scroll position gives the document row, and dividing by the band height
    // gives the band: row 10 at scroll 95 is document row 105, which lies in band 1.
    return BandColor((y + viewer.ScrollY()) / bandHeight);
  }

  // Checks a few rows of the surface against the bands of the given height.
  void ExpectBands(int bandHeight) {
    auto shot = Snapshot(viewer);
    const int h = viewer.SurfaceHeight();
    // Rows near the top, in the middle and near the bottom are enough to show a shifted or stale
    // surface. Row 0 is left out because the document paints from row 1 on.
    for (int y : {1, 2, h / 3, h / 2, h - 2, h - 1}) {
      EXPECT_EQ(shot->Canvas()->Pixels(10, y), ExpectedAt(y, bandHeight))
          << "row " << y << " at scroll " << viewer.ScrollY();
    }
    // Band edges land on the right rows.
    const int firstEdge = bandHeight - viewer.ScrollY() % bandHeight;
    // At scroll 16 with bands of 100 the edge is at row 84: row 83 still belongs to band 0 and row
    // 84 to band 1. An edge outside the surface is skipped, as it has no pixels to compare.
    if (firstEdge > 1 && firstEdge < h) {
      EXPECT_EQ(shot->Canvas()->Pixels(10, firstEdge - 1), ExpectedAt(firstEdge - 1, bandHeight));
      EXPECT_EQ(shot->Canvas()->Pixels(10, firstEdge), ExpectedAt(firstEdge, bandHeight));
    }
  }
};

TEST_F(PageViewerScrollTest, BarFollowsTheDocumentHeight) {
  OpenBands(folder.Write("a.htm"), 10, 100);
  T32ScrollBar* bar = viewer.VScrollBar();
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(viewer.PaintPanel()->Left(), 1);
  EXPECT_EQ(viewer.PaintPanel()->Top(), 1);
  EXPECT_EQ(viewer.SurfaceWidth(), 200 - viewer.ScrollWidth() - 2);
  EXPECT_EQ(viewer.SurfaceHeight(), 148);
  EXPECT_EQ(bar->Maximum32(), 1000);
  // The page is one more than the surface height because the highest position of such a bar is
  // maximum - page + 1. Here 1000 - 149 + 1 gives 852, which puts the last document row on the
  // last surface row.
  EXPECT_EQ(bar->Page32(), 149);
  EXPECT_EQ(bar->MaxPosition(), 1000 - 148);
  EXPECT_FALSE(viewer.HScrollBar()->Visible());

  OpenBands(folder.Write("short.htm"), 1, 100);
  EXPECT_FALSE(bar->Visible());
  // The hidden bar gives its width back to the surface, leaving 200 less the two border pixels.
  EXPECT_EQ(viewer.SurfaceWidth(), 198);
}

TEST_F(PageViewerScrollTest, PaintsTheBandsAtEveryScrollPosition) {
  OpenBands(folder.Write("a.htm"), 10, 100);
  ExpectBands(100);
  T32ScrollBar* bar = viewer.VScrollBar();

  bar->Scroll(scLineDown);
  EXPECT_EQ(viewer.ScrollY(), 16);
  EXPECT_EQ(viewer.Document()->ScrollTop, 16);
  ExpectBands(100);

  bar->Scroll(scPageDown);
  // A page moves by the surface height less one line of 16, so 132 pixels, and one line of the old
  // view stays in sight.
  EXPECT_EQ(viewer.ScrollY(), 16 + 148 - 16);
  ExpectBands(100);

  bar->Scroll(scBottom);
  EXPECT_EQ(viewer.ScrollY(), 1000 - 148);
  ExpectBands(100);

  bar->Scroll(scLineDown);
  EXPECT_EQ(viewer.ScrollY(), 1000 - 148);

  bar->Scroll(scTrack, 333);
  EXPECT_EQ(viewer.ScrollY(), 333);
  ExpectBands(100);

  bar->Scroll(scTop);
  EXPECT_EQ(viewer.ScrollY(), 0);
  bar->Scroll(scLineUp);
  EXPECT_EQ(viewer.ScrollY(), 0);
}

TEST_F(PageViewerScrollTest, KeysAndWheelScroll) {
  OpenBands(folder.Write("a.htm"), 10, 100);
  // The rows build on each other: two lines give 32, a page adds 132 for 164, a line up gives 148.
  // From the end at 852 a page down changes nothing and a page up gives 720. A letter key does not
  // scroll.
  const struct {
    uint16_t key;
    int expected;
  } keys[] = {{VK_DOWN, 16},  {VK_DOWN, 32},   {VK_NEXT, 32 + 132}, {VK_UP, 148}, {VK_END, 852},
              {VK_NEXT, 852}, {VK_PRIOR, 720}, {VK_HOME, 0},        {VK_UP, 0},   {'A', 0}};
  for (const auto& k : keys) {
    // KeyDown takes the key by reference and a handler may change it, so each round works on its
    // own copy.
    uint16_t key = k.key;
    viewer.KeyDown(key, {});
    EXPECT_EQ(viewer.ScrollY(), k.expected) << "key " << k.key;
    EXPECT_EQ(viewer.VScrollBar()->Position32(), k.expected);
    ExpectBands(100);
  }

  // One notch of the wheel (120) moves 60 pixels.
  EXPECT_TRUE(viewer.DoMouseWheel({}, -120, Point(10, 10)));
  EXPECT_EQ(viewer.ScrollY(), 60);
  viewer.DoMouseWheel({}, -240, Point(10, 10));
  EXPECT_EQ(viewer.ScrollY(), 180);
  // 121 is halved to 60 and the odd half pixel is dropped, so the position goes from 180 to 120.
  viewer.DoMouseWheel({}, 121, Point(10, 10));
  EXPECT_EQ(viewer.ScrollY(), 120);
  ExpectBands(100);
  viewer.DoMouseWheel({}, 1200, Point(10, 10));
  EXPECT_EQ(viewer.ScrollY(), 0);

  // The key handler runs first and may take the key for itself.
  viewer.OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
    // Setting the key to 0 is how a handler keeps it: the viewer looks at the changed value
    // afterwards and finds nothing to scroll by.
    if (key == VK_END) key = 0;
  };
  uint16_t end = VK_END;
  viewer.KeyDown(end, {});
  EXPECT_EQ(viewer.ScrollY(), 0);
  uint16_t next = VK_NEXT;
  viewer.KeyDown(next, {});
  EXPECT_EQ(viewer.ScrollY(), 132);
  ExpectBands(100);
}

TEST_F(PageViewerScrollTest, TheWholeControlShowsTheBandInViewAfterEachScroll) {
  OpenBands(folder.Write("a.htm"), 10, 100);
  const int h = viewer.SurfaceHeight();
  // The bar ends one border pixel short of the right edge, so with a width of 200 and a bar of 16
  // it starts at 183.
  const int barLeft = viewer.Width() - 1 - viewer.ScrollWidth();
  // The control as the window shows it: border, surface and bar, painted offscreen.
  auto expectView = [&](const char* how) {
    TBitmap shot;
    platform::SnapshotControl(&viewer, &shot);
    // The document paints from the surface's second row on.
    for (int y : {1, 2, h / 2, h - 1}) {
      // The surface sits one pixel in from the border, so surface point (10, y) is control point
      // (11, y + 1).
      EXPECT_EQ(shot.Canvas()->Pixels(1 + 10, 1 + y), ExpectedAt(y, 100))
          << how << ", row " << y << " at " << viewer.ScrollY();
      EXPECT_NE(shot.Canvas()->Pixels(barLeft + viewer.ScrollWidth() / 2, 1 + y),
                ExpectedAt(y, 100))
          << how << ": the bar covers the right edge";
    }
  };
  expectView("top");
  viewer.VScrollBar()->Scroll(scTrack, 250);
  expectView("bar");
  uint16_t next = VK_NEXT;
  viewer.KeyDown(next, {});
  expectView("key");
  viewer.DoMouseWheel({}, -120, Point(10, 10));
  EXPECT_EQ(viewer.ScrollY(), 250 + 132 + 60);
  expectView("wheel");
}

TEST_F(PageViewerScrollTest, WideDocumentsScrollSideways) {
  viewer.SetScrollBars(ssBoth);
  OpenBands(folder.Write("a.htm"), 10, 100,
            [](TSectionList* doc) { BandAt(doc, 0)->ContentWidth = 2000; });
  TScrollBar* bar = viewer.HScrollBar();
  ASSERT_TRUE(bar->Visible());
  EXPECT_EQ(bar->Max(), 2000);
  // The widest section sets the scroll range, and the limit is that width less what the surface
  // shows at once.
  const int limit = 2000 - viewer.SurfaceWidth();
  const struct {
    uint16_t key;
    int expected;
  } keys[] = {{VK_RIGHT, 15}, {VK_RIGHT, 30}, {VK_LEFT, 15}, {VK_LEFT, 0}, {VK_LEFT, 0}};
  for (const auto& k : keys) {
    uint16_t key = k.key;
    viewer.KeyDown(key, {});
    EXPECT_EQ(viewer.HScrollPos(), k.expected);
  }
  bar->Scroll(scTrack, 99999);
  EXPECT_EQ(viewer.HScrollPos(), limit);
  // On a horizontal bar scLineDown is a step to the right; at the limit it moves nothing.
  bar->Scroll(scLineDown);
  EXPECT_EQ(viewer.HScrollPos(), limit);
  // A new page starts at the left edge.
  OpenBands(folder.Write("b.htm"), 10, 100,
            [](TSectionList* doc) { BandAt(doc, 0)->ContentWidth = 2000; });
  EXPECT_EQ(viewer.HScrollPos(), 0);
}

TEST_F(PageViewerScrollTest, TallDocumentsScrollToEveryPixel) {
  // 100 bands of 1000 pixels: 100000 pixels, past a 16-bit range.
  OpenBands(folder.Write("a.htm"), 100, 1000);
  T32ScrollBar* bar = viewer.VScrollBar();
  // 65535 and 65536 lie on either side of the 16-bit range. A position cut to 16 bits would turn
  // 65536 into 0 and 70001 into 4465, and the painted bands would show it.
  for (int pos : {65535, 65536, 70001, 99000, 100000 - 148}) {
    bar->Scroll(scTrack, pos);
    EXPECT_EQ(viewer.ScrollY(), pos);
    ExpectBands(1000);
  }
  uint16_t end = VK_END;
  viewer.KeyDown(end, {});
  EXPECT_EQ(viewer.ScrollY(), 100000 - 148);
  ExpectBands(1000);
}

TEST_F(PageViewerScrollTest, PaintsOnlyTheExposedRectangle) {
  OpenBands(folder.Write("a.htm"), 10, 100);
  TBitmap target;
  const int w = viewer.SurfaceWidth();
  target.SetSize(w, viewer.SurfaceHeight());
  // The target is filled with a marker colour first, so a pixel that still has it was not painted.
  target.Canvas()->Brush()->Color = clFuchsia;
  target.Canvas()->FillRect(Rect(0, 0, w, viewer.SurfaceHeight()));
  viewer.PaintPanel()->PaintRectTo(target.Canvas(), Rect(20, 90, 60, 110));
  EXPECT_EQ(target.Canvas()->Pixels(30, 95), BandColor(0));
  EXPECT_EQ(target.Canvas()->Pixels(30, 105), BandColor(1));
  // Each point lies just outside one side of the rectangle. The right and bottom edges are not
  // part of it, so column 60 and row 110 are already outside.
  for (TPoint p : {Point(30, 89), Point(30, 110), Point(19, 100), Point(60, 100)}) {
    EXPECT_EQ(target.Canvas()->Pixels(p.x, p.y), clFuchsia) << p.x << "," << p.y;
  }
}

TEST_F(PageViewerScrollTest, PaintsNothingWhileLayingOut) {
  const std::string a = folder.Write("a.htm");
  OpenBands(a, 10, 100);
  const int w = viewer.SurfaceWidth();
  const int h = viewer.SurfaceHeight();
  TBitmap during;
  during.SetSize(w, h);
  during.Canvas()->Brush()->Color = clFuchsia;
  during.Canvas()->FillRect(Rect(0, 0, w, h));
  bool asked = false;
  // A paint asked for halfway through a layout, when the bands above are laid out and
  // the rest are not, must leave the surface alone.
  BandAt(viewer.Document(), 5)->OnLayout = [&] {
    if (asked) return;
    asked = true;
    viewer.PaintPanel()->PaintRectTo(during.Canvas(), Rect(0, 0, w, h));
  };
  // The new width makes the bands lay out again, and the handler on band 5 then asks for a paint
  // in the middle of that pass.
  viewer.SetBounds(0, 0, 210, 150);
  ASSERT_TRUE(asked);
  for (int y : {0, h / 2, h - 1}) {
    EXPECT_EQ(during.Canvas()->Pixels(w / 2, y), clFuchsia) << y;
  }
  ExpectBands(100);
}

// A 30 by 20 picture in four quadrants.
std::unique_ptr<TBitmap> QuadrantPicture(TColor rightTop, TColor rightBottom) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(30, 20);
  TCanvas* c = b->Canvas();
  const struct {
    TRect r;
    TColor color;
  } parts[] = {{Rect(0, 0, 15, 10), clRed},
               {Rect(15, 0, 30, 10), rightTop},
               {Rect(0, 10, 15, 20), clBlue},
               {Rect(15, 10, 30, 20), rightBottom}};
  for (const auto& p : parts) {
    c->Brush()->Color = p.color;
    c->FillRect(p.r);
  }
  return b;
}

TColor QuadrantAt(int docX, int docY, TColor rightTop, TColor rightBottom) {
  // The remainder finds the place within one tile of 30 by 20: document point (44, 33) falls on
  // (14, 13), left of the middle and below it, so it is blue.
  const bool right = docX % 30 >= 15;
  const bool bottom = docY % 20 >= 10;
  if (!right) return bottom ? clBlue : clRed;
  return bottom ? rightBottom : rightTop;
}

TEST_F(PageViewerScrollTest, BackgroundPictureTilesWithTheDocument) {
  OpenBands(folder.Write("a.htm"), 10, 100, [](TSectionList* doc) {
    for (int i = 0; i < doc->Count(); ++i)
      static_cast<TBandSection*>(doc->Items(i))->Color = clNone;
  });
  auto picture = QuadrantPicture(clLime, clYellow);
  // The document gets a bare pointer and the test keeps the picture. The viewer outlives this test
  // body, so both pointers are cleared at the end, before the pictures are freed.
  viewer.Document()->BackgroundPicture = picture.get();
  const int w = viewer.SurfaceWidth();
  const int h = viewer.SurfaceHeight();
  // 37 and 513 are not multiples of the tile height of 20, so the first tile starts partway down.
  // At 37 the top surface row shows row 17 of the tile; tiles fixed to the window instead of the
  // document would show row 0.
  for (int scroll : {0, 37, 513}) {
    viewer.ScrollToY(scroll);
    auto shot = Snapshot(viewer);
    for (int y = 0; y < h; y += 7) {
      for (int x = 0; x < w; x += 11) {
        ASSERT_EQ(shot->Canvas()->Pixels(x, y), QuadrantAt(x, y + scroll, clLime, clYellow))
            << x << "," << y << " at " << scroll;
      }
    }
    // A rectangle smaller than one tile is drawn from the picture itself.
    TBitmap part;
    part.SetSize(w, h);
    // This area of 12 by 7 crosses the tile's middle at column 45, so a wrong offset into the
    // picture shows as a wrong colour.
    viewer.PaintPanel()->PaintRectTo(part.Canvas(), Rect(40, 40, 52, 47));
    for (int y = 40; y < 47; ++y) {
      for (int x = 40; x < 52; ++x) {
        ASSERT_EQ(part.Canvas()->Pixels(x, y), QuadrantAt(x, y + scroll, clLime, clYellow));
      }
    }
  }

  // With a mask, the masked parts show the surface colour.
  viewer.SetDefBackground(clWhite);
  auto masked = QuadrantPicture(clBlack, clBlack);
  auto mask = QuadrantPicture(clWhite, clWhite);
  // The mask is black over the left half, where the picture is drawn, and white over the right
  // half, where the picture itself is black and the surface colour comes through. The expected
  // right half is therefore white.
  mask->Canvas()->Brush()->Color = clBlack;
  mask->Canvas()->FillRect(Rect(0, 0, 15, 20));
  viewer.Document()->BackgroundPicture = masked.get();
  viewer.Document()->BackgroundMask = mask.get();
  viewer.ScrollToY(37);
  auto shot = Snapshot(viewer);
  for (int y = 0; y < h; y += 5) {
    for (int x = 0; x < w; x += 9) {
      ASSERT_EQ(shot->Canvas()->Pixels(x, y), QuadrantAt(x, y + 37, clWhite, clWhite))
          << x << "," << y;
    }
  }
  viewer.Document()->BackgroundPicture = nullptr;
  viewer.Document()->BackgroundMask = nullptr;
}

// Counts the paints of the drawing surface that reach the document.
class TPaintCountingViewer : public TPageViewer {
 public:
  using TPageViewer::TPageViewer;
  int paints = 0;
  void PaintDocument(TObject* Sender) override {
    // The count comes before the call to the base class, which still draws the page, so counting
    // does not change what appears.
    ++paints;
    TPageViewer::PaintDocument(Sender);
  }
};

TEST(PageViewerWindowTest, WindowPaintsSettleAndFollowScrolling) {
  TTempFolder folder;
  TWinControl form;
  form.SetBounds(0, 0, 400, 300);
  TPaintCountingViewer viewer(&form);
  viewer.SetBounds(0, 0, 200, 150);
  form.Show();
  viewer.OnSoundRequest = [&](TObject*, const std::string&, int, bool) {
    FillBands(viewer, 10, 100);
  };
  viewer.OpenPage(folder.Write("a.htm"));
  for (THTMLBorderStyle border : {htFocused, htSingle, htNone}) {
    viewer.SetBorderStyle(border);
    viewer.Repaint();
    platform::ProcessMessages();
    // The count runs on across the three borders, so each round compares with the total reached
    // after its own repaint and not with a fixed number.
    const int settled = viewer.paints;
    EXPECT_GT(settled, 0);
    // Nothing changed, so nothing more is painted: the border and the surface do not
    // keep asking each other for paints.
    for (int i = 0; i < 5; ++i) platform::ProcessMessages();
    EXPECT_EQ(viewer.paints, settled) << border;
  }
  // A one-line scroll moves the window content and paints the uncovered strip at once.
  const int before = viewer.paints;
  uint16_t down = VK_DOWN;
  viewer.KeyDown(down, {});
  EXPECT_EQ(viewer.ScrollY(), 16);
  // The count has already grown when KeyDown returns, with no messages processed in between.
  EXPECT_GT(viewer.paints, before);
}

}  // namespace
