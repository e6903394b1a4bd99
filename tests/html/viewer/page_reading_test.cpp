// Real page files opened through the viewer: head, BODY colours and margins, a
// windows-1251 page on screen, and damaged or deeply nested files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "html/document/font_runs.h"
#include "html/document/section_walk.h"
#include "html/document/text_section.h"
#include "html/reader/html_reader.h"
#include "html/style/colors.h"
#include "html/style/fonts.h"
#include "html/viewer/page_viewer.h"
#include "platform/bitmap.h"
#include "platform/controls.h"
#include "platform/exceptions.h"
#include "platform/memory_stream.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

// "Книга" and "Привет, мир" in windows-1251.
const std::string kTitle = "\xCA\xED\xE8\xE3\xE0";
// Each escape is one byte, so the eleven characters are eleven bytes. The same bytes go into the
// page, are expected back from the section buffer and are drawn directly for the pixel comparison.
const std::string kText = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0";

// Joins the buffers in the order TextSections gives them, with nothing in between, so section
// boundaries do not show in the result. A document without text gives an empty string.
std::string AllText(TSectionList* doc) {
  std::string all;
  for (TSection* s : TextSections(doc)) all += s->TextBuffer;
  return all;
}

// The smallest rectangle holding every pixel that differs from `background`.
TRect InkBox(TBitmap& b, TColor background) {
  // Starts inside out, so the first differing pixel sets all four sides. Right and Bottom are
  // exclusive: a single pixel at (5, 7) gives 5, 7, 6, 8. If no pixel differs, Left stays at the
  // width and Right at 0, so callers must check Left < Right before using the box.
  TRect box{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Canvas()->Pixels(x, y) != background) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

// The viewer is built on the form and declared after it, so it is also destroyed before it.
class PageReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetBounds(0, 0, 800, 600);
    form.Show();
    viewer.SetBounds(0, 0, 320, 200);
  }

  TTempFolder folder;
  TWinControl form;
  TPageViewer viewer{&form};
};

TEST_F(PageReadingTest, CyrillicPageWithColoursAndMarginsShowsItsText) {
  const std::string page =
      "<html><head>\r\n"
      "<title>" +
      kTitle +
      "</title>\r\n<!-- the charset comes after the title -->\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
      "</head>\r\n"
      "<body bgcolor=\"#FFFFE0\" text=\"#800000\" marginwidth=30 marginheight=12>\r\n" +
      kText + "<!--#probe--></body></html>\r\n";
  // No margin in the page is -1, so a handler that never runs fails the checks below.
  int marginLeft = -1, marginRight = -1, marginTop = -1, marginBottom = -1;
  // Runs at the probe comment, while the body is still open and the reader's top properties still
  // carry its margins. They are copied out here because the reader's state is not kept for asking
  // after OpenPage. One marginwidth=30 must give both left and right, one marginheight=12 both top
  // and bottom.
  viewer.OnInclude = [&](TObject*, const std::string&, TStringList*, const char*&, int&) {
    marginLeft = viewer.PageReader().TopProp()->Slots[piMarginLeft].AsInteger();
    marginRight = viewer.PageReader().TopProp()->Slots[piMarginRight].AsInteger();
    marginTop = viewer.PageReader().TopProp()->Slots[piMarginTop].AsInteger();
    marginBottom = viewer.PageReader().TopProp()->Slots[piMarginBottom].AsInteger();
  };
  viewer.OpenPage(folder.Write("Page1.htm", page));

  EXPECT_EQ(viewer.PageTitle(), kTitle);
  TSectionList* doc = viewer.Document();
  const TColor background = RGB(0xFF, 0xFF, 0xE0);
  // RGB() fills the low 24 bits only, so the mask keeps a top byte in the stored colour from
  // deciding the comparison.
  EXPECT_EQ(doc->BackgroundColor & 0xFFFFFF, background);
  EXPECT_EQ(marginLeft, 30);
  EXPECT_EQ(marginRight, 30);
  EXPECT_EQ(marginTop, 12);
  EXPECT_EQ(marginBottom, 12);

  std::vector<TSection*> sections = TextSections(doc);
  // Must stop the test here on failure, since the next line indexes the first section.
  ASSERT_EQ(sections.size(), 1u);
  TSection* section = sections[0];
  // The line end after the last tag is a blank like any other.
  EXPECT_EQ(section->TextBuffer, kText + " ");
  ASSERT_GT(section->FontRuns.Count(), 0);
  TMyFont* font = section->FontRuns[0]->FontPlain.get();
  EXPECT_EQ(font->Charset(), RUSSIAN_CHARSET);
  EXPECT_EQ(font->Color() & 0xFFFFFF, RGB(0x80, 0, 0));
  ASSERT_EQ(section->Lines.size(), 1u);

  std::unique_ptr<TBitmap> shot = Snapshot(viewer);
  // The reference is taken after the snapshot, so painting cannot leave it pointing at a replaced
  // line.
  const LineRec& line = section->Lines[0];
  const TRect ink = InkBox(*shot, background);
  // The text's ink lies on its line, and the surface is the page colour elsewhere.
  ASSERT_LT(ink.Left, ink.Right);
  EXPECT_GE(ink.Left, line.DrawnX);
  // A glyph may start slightly right of its drawing position, hence two pixels of slack.
  EXPECT_LE(ink.Left, line.DrawnX + 2);
  EXPECT_GE(ink.Top, line.TextTop);
  EXPECT_LE(ink.Bottom, line.TextTop + line.LineTextHeight);
  EXPECT_EQ(shot->Canvas()->Pixels(shot->Width() - 1, shot->Height() - 1), background);
  EXPECT_EQ(shot->Canvas()->Pixels(ink.Right + 1, ink.Top), background);
  int dark = 0;
  for (int y = ink.Top; y < ink.Bottom; ++y)
    for (int x = ink.Left; x < ink.Right; ++x) {
      const TColor p = shot->Canvas()->Pixels(x, y);
      // Accepts the text colour (128, 0, 0) and edge pixels close to it. A half blend with the
      // page colour has green near 127, above the limit of 96, and does not count.
      if (GetRValue(p) < 0xC0 && GetGValue(p) < 0x60 && GetBValue(p) < 0x60) ++dark;
    }
  EXPECT_GT(dark, 20);

  // The same bytes drawn straight onto a canvas with the section's font: pixel for pixel.
  TBitmap expected;
  expected.SetSize(shot->Width(), shot->Height());
  TCanvas* c = expected.Canvas();
  c->Brush()->Color = background;
  c->Brush()->Style = bsSolid;
  c->FillRect(Rect(0, 0, shot->Width(), shot->Height()));
  // Drawn as Cyrillic whatever charset the page's font carries.
  TFont cyrillic;
  cyrillic.Assign(*font);
  cyrillic.SetCharset(RUSSIAN_CHARSET);
  c->SetFont(cyrillic);
  c->SetTextAlign(TA_BASELINE);
  // An opaque background would fill the character cells with the canvas's own background colour
  // and show up as differences.
  c->SetBkMode(TRANSPARENT);
  c->SetTextColor(font->Color());
  // With baseline alignment y is the baseline, which is the line's bottom less its descent: top
  // 12, height 16 and descent 4 would give 24. The section's trailing blank is left out because it
  // has no ink.
  c->ExtTextOut(line.DrawnX, line.TextTop + line.LineTextHeight - line.LineDescent, 0, nullptr,
                kText);
  int differences = 0;
  for (int y = 0; y < shot->Height(); ++y)
    for (int x = 0; x < shot->Width(); ++x)
      if (shot->Canvas()->Pixels(x, y) != c->Pixels(x, y)) ++differences;
  EXPECT_EQ(differences, 0);
  // Cyrillic glyphs, not a substitute for each byte: its width is the canvas's width.
  EXPECT_NEAR(ink.Right - ink.Left, c->TextWidth(kText), 3);
}

// With a stream handler, linked sheets come from it and the file is never read.
TEST_F(PageReadingTest, LinkedSheetComesFromTheStreamHandler) {
  // The file's content differs from the stream's, so the text that arrives tells which of the two
  // was used.
  folder.Write("s.css", "from the file");
  TMemoryStream sheet;
  const std::string bytes = "p { color: red }";
  sheet.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  std::vector<std::string> asked;
  bool give = true;
  // The handler lends the address of a local object, so the stream stays owned by the test. It is
  // handed out twice, and the second load must still see all its bytes.
  viewer.OnhtStreamRequest = [&](TObject* sender, const std::string& src, TMemoryStream*& stream) {
    EXPECT_EQ(sender, &viewer);
    asked.push_back(src);
    stream = give ? &sheet : nullptr;
  };
  std::string text = "unset", base = "unset";
  bool loaded = false;
  viewer.OnInclude = [&](TObject*, const std::string&, TStringList*, const char*&, int&) {
    loaded = viewer.PageReader().LoadLinkedSheet("s.css", text, base);
  };
  viewer.OpenPage(folder.Write("a.htm", "<link rel=stylesheet href=\"s.css\">after<!--#probe-->"));
  // One request comes from the link tag during reading, the other from the explicit load in the
  // include handler.
  EXPECT_EQ(asked, (std::vector<std::string>{"s.css", "s.css"}));
  EXPECT_TRUE(loaded);
  EXPECT_EQ(text, bytes);
  EXPECT_EQ(base, "");
  EXPECT_EQ(AllText(viewer.Document()), "after");

  // A handler that gives no stream loads nothing, not even the file.
  give = false;
  // This page has no link tag, so only the probe asks for the sheet. The flag is still true from
  // the first page, so false proves that the load ran and failed although s.css exists on disk.
  viewer.OpenPage(folder.Write("b.htm", "x<!--#probe-->"));
  EXPECT_FALSE(loaded);
}

// Reading a pipe would wait for a writer for ever; a device never ends.
TEST_F(PageReadingTest, PagesAndSheetsThatAreNoRegularFilesAreNotRead) {
  const std::string pipe = folder.Path("pipe.htm");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string page = folder.Write("page.htm", "<title>P</title>text");
  // A good page is opened first, so that each refused one has a current file name to leave
  // unchanged.
  viewer.OpenPage(page);
  for (const std::string& bad : {pipe, std::string("/dev/zero"), folder.Path("")}) {
    EXPECT_THROW(viewer.OpenPage(bad), EInOutError) << bad;
    EXPECT_EQ(viewer.PageFileName(), page) << bad;
  }
  const std::string linking = folder.Write(
      "links.htm",
      "<link rel=stylesheet href=\"pipe.htm\"><link rel=stylesheet href=\"/dev/zero\">after");
  // An unreadable sheet is skipped without an exception, unlike an unreadable page, and the text
  // after the links still arrives.
  viewer.OpenPage(linking);
  EXPECT_EQ(viewer.PageFileName(), linking);
  EXPECT_EQ(AllText(viewer.Document()), "after");
}

TEST_F(PageReadingTest, DamagedAndDeepPagesOpenAndKeepWhatWasBuilt) {
  // Opens a tag and writes one letter per level without ever closing, so the expected text has
  // exactly depth letters. For "<div>" at 100000 levels the reserve is 600032 bytes, enough to
  // avoid regrowing.
  auto nested = [](const std::string& open, int depth) {
    std::string page = "<title>Deep</title>";
    page.reserve(static_cast<std::size_t>(depth) * (open.size() + 1) + 32);
    for (int i = 0; i < depth; ++i) page += open + "a";
    return page;
  };
  // The text field is what must survive: an unfinished tag is dropped, an unfinished reference
  // stays as typed, a NUL vanishes and Ctrl-Z ends the page.
  struct Case {
    std::string name, page, title, text;
  } cases[] = {
      {"open comment", "<title>T</title>kept<!-- never closed\r\n", "T", "kept"},
      {"truncated tag", "<title>T</title>kept text<a hr", "T", "kept text"},
      {"truncated attribute", "<title>T</title>kept<font color=\"red", "T", "kept"},
      {"truncated title", "<title>Cut", "Cut", ""},
      {"truncated reference", "<title>T</title>amp&am", "T", "amp&am"},
      {"stray NUL", std::string("<title>T</title>a") + '\0' + "b", "T", "ab"},
      {"Ctrl-Z", "<title>T</title>kept\x1Alost", "T", "kept"},
      {"DIV nested", nested("<div>", 100000), "Deep", std::string(100000, 'a')},
      {"CENTER nested", nested("<center>", 100000), "Deep", std::string(100000, 'a')},
      {"FORM nested", nested("<form>", 100000), "Deep", std::string(100000, 'a')},
      {"B nested", nested("<b>", 100000), "Deep", std::string(100000, 'a')},
      {"mixed nested", nested("<div><center><form><i>", 30000), "Deep", std::string(30000, 'a')},
  };
  int index = 0;
  // One viewer serves all cases, so each open also has to replace the previous, possibly very
  // deep, document.
  for (const Case& c : cases) {
    const std::string file = folder.Write("p" + std::to_string(index++) + ".htm", c.page);
    ASSERT_NO_THROW(viewer.OpenPage(file)) << c.name;
    EXPECT_EQ(viewer.PageTitle(), c.title) << c.name;
    EXPECT_EQ(viewer.PageFileName(), file) << c.name;
    EXPECT_EQ(AllText(viewer.Document()), c.text) << c.name;
    // The nested pages never close their tags, so an empty stack shows that the end of reading
    // unwinds what was left open.
    EXPECT_EQ(viewer.PageReader().StyleStack.Count(), 0) << c.name;
    if (!c.text.empty()) {
      EXPECT_GT(viewer.DocHeight(), 0) << c.name;
    }
    // The picture is discarded; painting the damaged or deep document only has to finish.
    Snapshot(viewer);
  }
}

}  // namespace
