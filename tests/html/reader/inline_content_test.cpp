// Inline content read into sections: named anchors, links, paragraphs, line
// breaks, headings and font runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "html/document/font_runs.h"
#include "html/document/id_names.h"
#include "html/document/section_list.h"
#include "html/document/section_walk.h"
#include "html/document/text_section.h"
#include "html/reader/html_reader.h"
#include "html/style/colors.h"
#include "html/style/fonts.h"

namespace {

std::unique_ptr<TSectionList> NewDocument() {
  auto doc = std::make_unique<TSectionList>();
  doc->SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue, clWhite,
                   false, true, DEFAULT_CHARSET, 5, 10);
  return doc;
}

std::unique_ptr<TSectionList> Read(const std::string& html) {
  auto doc = NewDocument();
  THtmlReader reader;
  reader.ParseHtmlFromBuffer(doc.get(), html.data(), static_cast<int>(html.size()));
  return doc;
}

std::vector<TSection*> Sections(TSectionList* doc) {
  return TextSections(doc);
}

std::vector<std::string> Texts(TSectionList* doc) {
  std::vector<std::string> out;
  for (TSection* s : Sections(doc)) out.push_back(s->TextBuffer);
  return out;
}

// The section registered under the name, or null.
TObject* Named(TSectionList* doc, const std::string& name) {
  int index = -1;
  if (!doc->Names->Find(name, index)) return nullptr;
  return doc->Names->Objects(index);
}

// The font run that draws the character at the offset.
const TFontObj* RunAt(const TSection* s, int offset) {
  const TFontObj* found = nullptr;
  for (const TFontObj* run : s->FontRuns)
    if (run->RunStart <= offset) found = run;
  return found;
}

TEST(InlineContent, NamedAnchorsRegisterTheirSectionUnderTheUpperCaseName) {
  struct Case {
    std::string page;
    std::string key;
    std::string sectionText;  // text of the section the name leads to
  } cases[] = {
      {"<a name=intro>Intro</a>", "INTRO", "Intro"},
      {"<p>x<p><a name=\"#Part2\"></a>Two", "PART2", "Two"},
      // windows-1251 letters fold too: "глава" becomes "ГЛАВА".
      {"<a name=\"\xE3\xEB\xE0\xE2\xE0\">t</a>", "\xC3\xCB\xC0\xC2\xC0", "t"},
      // An equal name later on replaces the first.
      {"<a name=x>one</a><p><a name=X>two</a>", "X", "two"},
      // A name alone on a page still has its section.
      {"<h2><a name=top></a></h2>", "TOP", ""},
  };
  for (const Case& c : cases) {
    auto doc = Read(c.page);
    auto* section = dynamic_cast<TSection*>(Named(doc.get(), c.key));
    ASSERT_NE(section, nullptr) << c.page;
    EXPECT_TRUE(section->HasAnchor) << c.page;
    EXPECT_EQ(section->TextBuffer, c.sectionText) << c.page;
    EXPECT_EQ(doc->Names->Count(), 1) << c.page;
  }
}

TEST(InlineContent, HrefStartsALinkRunAndEndAClosesIt) {
  auto doc = Read("see <a href=\"b.htm#x\" target=_top name=here>the link</a> after");
  std::vector<TSection*> sections = Sections(doc.get());
  ASSERT_EQ(sections.size(), 1u);
  TSection* s = sections[0];
  ASSERT_EQ(s->TextBuffer, "see the link after");
  EXPECT_EQ(Named(doc.get(), "HERE"), s);
  const TFontObj* before = RunAt(s, 0);
  const TFontObj* link = RunAt(s, 4);
  const TFontObj* after = RunAt(s, 13);
  EXPECT_TRUE(before->RunLink.Url.empty());
  EXPECT_EQ(link->RunLink.Url, "b.htm#x");
  EXPECT_EQ(link->RunLink.Target, "_top");
  EXPECT_TRUE(after->RunLink.Url.empty());
  EXPECT_NE(link, after);
  ASSERT_EQ(doc->LinkRuns->Count(), 1);
  EXPECT_EQ(doc->LinkRuns->Items(0), link);
}

// A link's plain, hover and visited looks come from the sheet's rules for the
// link, its class, id and pseudo-classes, and for the elements around it; the
// defaults are blue, blue and purple, underlined.
TEST(InlineContent, LinkLooksFollowTheRulesThatReachThem) {
  constexpr TColor red = 0x0000FF, green = 0x008000;
  constexpr TColor blue = clBlue | PaletteRgbFlag, purple = clPurple | PaletteRgbFlag;
  struct Case {
    std::string page;
    TColor plain, hover, visited;
    bool hoverUnderlined;
  } cases[] = {
      {"<a href=x>t</a>", blue, blue, purple, true},
      {"<style>a:hover{color:red}</style><a href=x>t</a>", blue, red, purple, true},
      {"<style>a{color:green}</style><a href=x>t</a>", green, green, green, true},
      {"<style>a.c:visited{color:green}</style><a href=x class=c>t</a>", blue, blue, green,
       true},
      {"<style>a.c:visited{color:green}</style><a href=x class=d>t</a>", blue, blue, purple,
       true},
      {"<style>:visited{color:red}</style><a href=x>t</a>", blue, blue, red, true},
      {"<style>#i:hover{text-decoration:none}</style><a href=x id=i>t</a>", blue, blue,
       purple, false},
      {"<style>p a:hover{color:red}</style><p><a href=x>t</a>", blue, red, purple, true},
      {"<style>p a:hover{color:red}</style><a href=x>t</a>", blue, blue, purple, true},
      {"<style>.c{color:red}</style><a href=x class=c>t</a>", red, red, red, true},
  };
  for (const Case& c : cases) {
    auto doc = Read(c.page);
    std::vector<TSection*> sections = Sections(doc.get());
    ASSERT_FALSE(sections.empty()) << c.page;
    const TFontObj* link = RunAt(sections.back(), 0);
    ASSERT_NE(link->FontHover, nullptr) << c.page;
    ASSERT_NE(link->FontVisited, nullptr) << c.page;
    EXPECT_EQ(link->FontPlain->Color(), c.plain) << c.page;
    EXPECT_EQ(link->FontHover->Color(), c.hover) << c.page;
    EXPECT_EQ(link->FontVisited->Color(), c.visited) << c.page;
    EXPECT_EQ(link->FontHover->Style().Contains(fsUnderline), c.hoverUnderlined) << c.page;
  }
}

TEST(InlineContent, SecondHrefClosesTheOpenLink) {
  auto doc = Read("<a href=a.htm>one<a href=b.htm>two</a>three");
  TSection* s = Sections(doc.get()).at(0);
  ASSERT_EQ(s->TextBuffer, "onetwothree");
  EXPECT_EQ(RunAt(s, 0)->RunLink.Url, "a.htm");
  EXPECT_EQ(RunAt(s, 3)->RunLink.Url, "b.htm");
  EXPECT_TRUE(RunAt(s, 6)->RunLink.Url.empty());
  EXPECT_EQ(doc->LinkRuns->Count(), 2);
}

TEST(InlineContent, ParagraphsHeadingsAndBreaksMakeTheirSections) {
  struct Case {
    std::string page;
    std::vector<std::string> texts;
  } cases[] = {
      {"a<p>b<p>c", {"a", "b", "c"}},
      {"a<p>b</p>c", {"a", "b", "c"}},
      // Runs of P and end P make one paragraph.
      {"<p><p></p><p align=right>x", {"x"}},
      {"<h1>Title</h1>text<h2>Sub</H3>more", {"Title", "text", "Sub", "more"}},
      // A P inside a heading is a paragraph of its own.
      {"<h1>a<p>b</h1>c", {"a", "b", "c"}},
      // H7 is no heading: its text stays inline.
      {"a<h7>b</h7>c", {"abc"}},
      {"a<br>b",
       {"a\x08"
        "b"}},
      // A BR with CLEAR, or with no open section, is a block up to the next BR.
      {"a<br clear=all>b<br>c", {"a", "b", "c"}},
      {"<p><br>x", {"x"}},
  };
  for (const Case& c : cases) {
    auto doc = Read(c.page);
    EXPECT_EQ(Texts(doc.get()), c.texts) << c.page;
  }
}

TEST(InlineContent, ParagraphAlignmentComesFromTheLastP) {
  auto doc = Read("<p align=center><p align=right>x");
  std::vector<TSection*> sections = Sections(doc.get());
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0]->Alignment, haRight);
}

// Past the style stack's depth an element's own attributes are dropped with
// its entry: they never reach the enclosing element, whose text after the
// dropped one keeps its look.
TEST(InlineContent, AttributesOfElementsPastTheDepthLimitLeaveTheParentAlone) {
  std::string deep;
  for (int i = 0; i < TPropStack::MaxDepth + 10; ++i) deep += "<span>";
  struct Case {
    std::string inner;
  } cases[] = {
      {"<font color=red size=7 face=Arial>x</font>y"},
      {"<p align=right>x</p>y"},
      {"<div align=right>x</div>y"},
      {"<h2 align=right>x</h2>y"},
  };
  for (const Case& c : cases) {
    auto doc = Read("a" + deep + c.inner);
    std::vector<TSection*> sections = Sections(doc.get());
    ASSERT_FALSE(sections.empty()) << c.inner;
    const TSection* first = sections.front();
    const TSection* last = sections.back();
    ASSERT_EQ(last->TextBuffer.back(), 'y') << c.inner;
    const TFontObj* before = RunAt(first, 0);
    const TFontObj* after = RunAt(last, int(last->TextBuffer.size()) - 1);
    EXPECT_EQ(after->FontPlain->Color(), before->FontPlain->Color()) << c.inner;
    EXPECT_EQ(after->FontPlain->Height(), before->FontPlain->Height()) << c.inner;
    EXPECT_EQ(after->FontPlain->Name(), before->FontPlain->Name()) << c.inner;
    EXPECT_EQ(last->Alignment, haLeft) << c.inner;
  }
}

TEST(InlineContent, StyleElementsAndFontSizesChangeTheRunFont) {
  auto doc = Read(
      "n<b>b</b>n<font size=+1>f</font><basefont size=5><font size=-1>g</font>"
      "<font size=9>h</font><font size=0>i</font>");
  TSection* s = Sections(doc.get()).at(0);
  ASSERT_EQ(s->TextBuffer, "nbnfghi");
  auto font = [&](int i) { return RunAt(s, i)->FontActive; };
  EXPECT_EQ(font(0)->Style(), TFontStyles{});
  EXPECT_EQ(font(1)->Style(), TFontStyles{fsBold});
  EXPECT_EQ(font(2)->Style(), TFontStyles{});
  EXPECT_EQ(font(3)->Size(), 14);  // level 3 + 1
  EXPECT_EQ(font(4)->Size(), 14);  // base level 5 - 1
  EXPECT_EQ(font(5)->Size(), 36);  // 9 is held to 7
  EXPECT_EQ(font(6)->Size(), 8);   // 0 is held to 1
}

TEST(InlineContent, HugeFontSizesAreHeldBeforeTheBaseLevelIsAdded) {
  auto doc = Read("<font size=+2147483647>a</font><font size=-2147483648>b</font>");
  TSection* s = Sections(doc.get()).at(0);
  EXPECT_EQ(RunAt(s, 0)->FontActive->Size(), 36);
  EXPECT_EQ(RunAt(s, 1)->FontActive->Size(), 8);
}

TEST(InlineContent, DeeplyNestedHeadingsAndParagraphsKeepWhatWasBuilt) {
  std::string page = "start";
  for (int i = 0; i < 100000; ++i) page += "<h1><p>";
  page += "end";
  auto doc = Read(page);
  std::vector<std::string> texts = Texts(doc.get());
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "start");
  EXPECT_EQ(texts.back(), "end");
}

}  // namespace
