// Pages styled by a STYLE element, a linked sheet in another folder and STYLE
// attributes, opened in the viewer and painted offscreen.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "html/document/font_runs.h"
#include "html/document/section_walk.h"
#include "html/document/text_section.h"
#include "html/reader/html_reader.h"
#include "html/style/fonts.h"
#include "html/viewer/page_viewer.h"
#include "platform/bitmap.h"
#include "platform/code_page.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

std::vector<const LineRec*> AllLines(TSectionList* doc) {
  std::vector<const LineRec*> out;
  for (TSection* s : TextSections(doc))
    for (const LineRec& line : s->Lines) out.push_back(&line);
  return out;
}

// The font of the first run of each text section, in order.
std::vector<TMyFont*> FirstFonts(TSectionList* doc) {
  std::vector<TMyFont*> out;
  for (TSection* s : TextSections(doc))
    if (s->FontRuns.Count() > 0) out.push_back(s->FontRuns[0]->FontPlain.get());
  return out;
}

bool Near(TColor a, TColor b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

struct TLineInk {
  int left = 1 << 30, right = -1;  // ink that is not the page background
  int pixelsNear = 0;              // pixels near the colour asked for
};

// Pixels of the colour `frame` (the paragraphs' borders) count as background.
TLineInk InkOfLine(TBitmap& shot, const LineRec& line, TColor background, TColor wanted,
                   TColor frame = clNone) {
  TLineInk ink;
  for (int y = line.TextTop; y < line.TextTop + line.LineTextHeight && y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const TColor p = shot.Canvas()->Pixels(x, y);
      if (p != background && p != frame) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x + 1);
      }
      if (Near(p, wanted, 24)) ++ink.pixelsNear;
    }
  return ink;
}

class StyleSheetRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetBounds(0, 0, 800, 600);
    form.Show();
    viewer.SetBounds(0, 0, 420, 400);
    std::filesystem::create_directories(folder.Path("Css"));
    std::filesystem::create_directories(folder.Path("Pics"));
    folder.Write("Pics/Back.GIF", "GIF89a");
  }

  TTempFolder folder;
  TWinControl form;
  TPageViewer viewer{&form};
};

constexpr TColor kPage = RGB(0xE0, 0xF0, 0xFF);
constexpr TColor kRed = RGB(0xC0, 0, 0);
constexpr TColor kYellow = RGB(0xFF, 0xFF, 0);
constexpr TColor kBlue = RGB(0, 0, 0xC0);
constexpr TColor kGreen = RGB(0, 0x80, 0);

// Each line shows one way a page is styled; the same page without its
// sheets and attributes is the control.
std::string Body(bool styled) {
  const std::string attribute = styled ? " style=\"Color: #0000C0; FONT-SIZE: 20pt\"" : "";
  return "<p>iiiiiiii<x><!--#probe--></p>\r\n"
         "<p><b>bold red</b></p>\r\n"
         "<p><span class=Mark>marked</span></p>\r\n"
         "<p><span" +
         attribute +
         ">big</span></p>\r\n"
         "<p><i>linked green</i></p>\r\n"
         "<p><em>iiiiiiii</em></p>\r\n";
}

TEST_F(StyleSheetRenderTest, StyleElementLinkedSheetAndStyleAttributeChangeTheRender) {
  // The sheet lives in another folder and names its picture with other case
  // than the disk has.
  folder.Write("Css/Book.css",
               "body { background: #E0F0FF url(../pics/back.gif) no-repeat }\n"
               "i { color: #008000 }\n"
               "em { font-family: \"Courier New\", monospace; font-style: normal }\n"
               "p {\n\tmargin: 4px 8px;\n\tborder: 1px solid #808080;\n\tpadding: 2px\n}\n");
  const std::string head =
      "<html><head>\r\n<link rel=\"stylesheet\" type=\"text/css\" href=\"css\\BOOK.CSS\">\r\n"
      "<style type=\"text/css\">\r\n<!--\r\nb { color: #C00000 }\r\n"
      "/* a comment */ .mark { background-color: #FFFF00 }\r\n-->\r\n</style>\r\n"
      "</head><body>\r\n";
  std::map<std::string, std::string> probed;
  viewer.OnInclude = [&](TObject*, const std::string&, TStringList*, const char*&, int&) {
    const TProperties* p = viewer.PageReader().TopProp();
    for (int slot : {piMarginTop, piMarginRight, piMarginBottom, piMarginLeft, piPaddingTop,
                     piBorderTopWidth, piBorderLeftWidth, piBorderStyle, piBorderBottomStyle})
      probed[std::string(CssPropertyNames[slot])] = p->Slots[slot].AsText();
    probed["border-color"] = std::to_string(p->Slots[piBorderColor].AsInteger() & 0xFFFFFF);
  };
  viewer.OpenPage(folder.Write("page.htm", head + Body(true) + "</body></html>"));
  TSectionList* doc = viewer.Document();

  // The computed style holds the sheet's margins, paddings and borders.
  const std::map<std::string, std::string> expected = {
      {"margin-top", "4px"},
      {"margin-right", "8px"},
      {"margin-bottom", "4px"},
      {"margin-left", "8px"},
      {"padding-top", "2px"},
      {"border-top-width", "1px"},
      {"border-left-width", "1px"},
      {"border-style", "solid"},
      {"border-bottom-style", "solid"},
      {"border-color", std::to_string(RGB(0x80, 0x80, 0x80))},
  };
  EXPECT_EQ(probed, expected);

  // The body's background colour and picture come from the linked sheet; the
  // picture's name counts from the sheet's folder and is found without regard to case.
  EXPECT_EQ(doc->BackgroundColor & 0xFFFFFF, kPage);
  const std::string picture = viewer.ResolveFileName(doc->BackgroundImageName);
  std::string bytes;
  EXPECT_TRUE(platform::ReadFileBytes(picture, 1024, bytes)) << doc->BackgroundImageName;
  EXPECT_EQ(bytes, "GIF89a");

  std::vector<TMyFont*> fonts = FirstFonts(doc);
  std::vector<const LineRec*> lines = AllLines(doc);
  ASSERT_EQ(fonts.size(), 6u);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(fonts[1]->Color() & 0xFFFFFF, kRed);
  EXPECT_TRUE(fonts[1]->Style().Contains(fsBold));
  EXPECT_EQ(fonts[2]->TextBackground & 0xFFFFFF, kYellow);
  EXPECT_EQ(fonts[3]->Color() & 0xFFFFFF, kBlue);
  EXPECT_EQ(fonts[3]->Size(), 20);
  EXPECT_EQ(fonts[4]->Color() & 0xFFFFFF, kGreen);
  EXPECT_TRUE(platform::SameText1251(fonts[5]->Name(), "Courier New")) << fonts[5]->Name();
  EXPECT_FALSE(fonts[5]->Style().Contains(fsItalic));

  std::unique_ptr<TBitmap> shot = Snapshot(viewer);
  EXPECT_EQ(shot->Canvas()->Pixels(shot->Width() - 1, shot->Height() - 1), kPage);
  EXPECT_GT(InkOfLine(*shot, *lines[1], kPage, kRed).pixelsNear, 20);
  EXPECT_GT(InkOfLine(*shot, *lines[2], kPage, kYellow).pixelsNear, 100);
  EXPECT_GT(InkOfLine(*shot, *lines[3], kPage, kBlue).pixelsNear, 20);
  EXPECT_GT(InkOfLine(*shot, *lines[4], kPage, kGreen).pixelsNear, 20);
  // The 20-point line is taller than the plain one, and the monospaced "i"s
  // are wider than the plain ones.
  EXPECT_GT(lines[3]->LineTextHeight, lines[0]->LineTextHeight + 8);
  const TColor frame = RGB(0x80, 0x80, 0x80);
  const TLineInk plainI = InkOfLine(*shot, *lines[0], kPage, kPage, frame);
  const TLineInk monoI = InkOfLine(*shot, *lines[5], kPage, kPage, frame);
  EXPECT_GT(monoI.right - monoI.left, (plainI.right - plainI.left) * 3 / 2);

  // The control: the same body without sheets or attributes shows none of it.
  viewer.OpenPage(folder.Write("plain.htm", "<body bgcolor=\"#E0F0FF\">" + Body(false)));
  shot = Snapshot(viewer);
  lines = AllLines(viewer.Document());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(InkOfLine(*shot, *lines[1], kPage, kRed).pixelsNear, 0);
  EXPECT_EQ(InkOfLine(*shot, *lines[2], kPage, kYellow).pixelsNear, 0);
  EXPECT_EQ(InkOfLine(*shot, *lines[3], kPage, kBlue).pixelsNear, 0);
  EXPECT_EQ(InkOfLine(*shot, *lines[4], kPage, kGreen).pixelsNear, 0);
}

// An empty STYLE element, or one holding blanks or a comment, leaves the text
// after it on the page.
TEST_F(StyleSheetRenderTest, EmptyStyleElementsKeepThePageText) {
  for (const char* style : {"<style></style>", "<style> \r\n\t</style>", "<style><!-- --></style>",
                            "<style>/* note */</style>", "<style>/* open</style>",
                            "<STYLE>\r\n<!--\r\nb { color: #C00000 }\r\n-->\r\n</STYLE>"}) {
    viewer.OpenPage(folder.Write("e.htm", std::string(style) + "Hello <b>x</b>"));
    std::string text;
    for (TSection* s : TextSections(viewer.Document())) text += s->TextBuffer;
    EXPECT_EQ(text, "Hello x") << style;
    std::unique_ptr<TBitmap> shot = Snapshot(viewer);
    const std::vector<const LineRec*> lines = AllLines(viewer.Document());
    ASSERT_EQ(lines.size(), 1u) << style;
    EXPECT_GT(InkOfLine(*shot, *lines[0], clWhite, clBlack).pixelsNear, 20) << style;
  }
}

// Sheets and pictures on another drive or a network share lead out of the
// book: they are never read.
TEST_F(StyleSheetRenderTest, DriveAndNetworkNamesAreRefused) {
  const std::string sheet = folder.Write("Css/Far.css", "b { color: #C00000 }");
  // "\\tmp\...\Far.css" would name the sheet itself on this system.
  std::string unc = "\\" + sheet;
  for (char& c : unc)
    if (c == '/') c = '\\';
  for (const std::string& name : {unc, "//" + sheet.substr(1), std::string("c:\\far.css"),
                                  std::string("file:///c|/far.css"), std::string("C:far.css")}) {
    EXPECT_EQ(viewer.ResolveFileName(name), "") << name;
  }
  viewer.OpenPage(
      folder.Write("far.htm", "<link rel=stylesheet href=\"" + unc + "\"><b>not red</b>"));
  std::vector<TMyFont*> fonts = FirstFonts(viewer.Document());
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_NE(fonts[0]->Color() & 0xFFFFFF, kRed);
  // The same sheet by its own name is read.
  viewer.OpenPage(folder.Write("near.htm", "<link rel=stylesheet href=\"css/far.css\"><b>red</b>"));
  fonts = FirstFonts(viewer.Document());
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(fonts[0]->Color() & 0xFFFFFF, kRed);
  // A sheet naming a picture on a share keeps the name; opening it is refused.
  folder.Write("Css/Share.css", "body { background-image: url(//server/share/back.gif) }");
  platform::ClearPathCache();
  viewer.OpenPage(folder.Write("share.htm", "<link rel=stylesheet href=\"css/share.css\"><body>x"));
  EXPECT_EQ(viewer.Document()->BackgroundImageName, "\\\\server\\share\\back.gif");
  EXPECT_EQ(viewer.ResolveFileName(viewer.Document()->BackgroundImageName), "");
}

}  // namespace
