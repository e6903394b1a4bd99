// The reader's upper half on small pages: head elements, BODY, errors that
// end a page early, and deep nesting.
#include "html/reader/html_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "html/document/font_runs.h"
#include "html/document/id_names.h"
#include "html/document/section_list.h"
#include "html/document/section_walk.h"
#include "html/document/text_section.h"
#include "html/style/colors.h"
#include "html/style/fonts.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace {

// Builds an empty document with the settings the tests rely on. The last two arguments, 5 and 10,
// come back as the body margins when BODY names none: the margin test expects 10 for left and
// right and 5 for the bottom.
std::unique_ptr<TSectionList> NewDocument() {
  auto doc = std::make_unique<TSectionList>();
  doc->SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue, clWhite,
                   false, true, DEFAULT_CHARSET, 5, 10);
  return doc;
}

// A host whose events a test sets; an include directive calls OnInclude, so that a
// test can look at the reader in the middle of a page.
class TTestHost : public THtmlReaderHost {
 public:
  std::function<void()> OnInclude;
  std::function<void(const std::string& Src, int Loop, bool Terminate)> OnSound;
  std::function<void(const std::string& HttpEq, const std::string& Name,
                     const std::string& Content)>
      OnMeta;
  std::function<void(const std::string& Name, const std::string& Language,
                     const std::string& Script)>
      OnScript;

  // Answers yes only when a test has set OnInclude. IncludeRequest calls that function without a
  // check, so it relies on this answer being asked for first; calling an empty std::function would
  // throw.
  bool HandlesIncludes() override { return bool(OnInclude); }
  // The buffer and size are left as they came, so a directive adds no text to the page and a test
  // can use it purely as a probe.
  void IncludeRequest(const std::string&, TStringList*, const char*&, int&) override {
    OnInclude();
  }
  void SoundRequest(const std::string& Src, int Loop, bool Terminate) override {
    // Sound and META events have no question such as HandlesIncludes in front of them, so they can
    // arrive in a test that never set a handler. That is why both check first.
    if (OnSound) OnSound(Src, Loop, Terminate);
  }
  void MetaFound(const std::string& HttpEq, const std::string& Name,
                 const std::string& Content) override {
    if (OnMeta) OnMeta(HttpEq, Name, Content);
  }
  bool HandlesScripts() override { return bool(OnScript); }
  void ScriptFound(const std::string& Name, const std::string& Language,
                   const std::string& Script) override {
    OnScript(Name, Language, Script);
  }
};

// A reader with its test host.
struct TReadBed {
  // Host must stay declared before Reader: members are built in this order and destroyed in
  // reverse, so the host that Reader is given exists for the whole life of the reader.
  TTestHost Host;
  THtmlReader Reader{&Host};
  THtmlReadResult Parse(TSectionList* doc, const std::string& html) {
    // The length is passed explicitly, so a page with a zero byte in it is read past that byte.
    return Reader.ParseHtmlFromBuffer(doc, html.data(), static_cast<int>(html.size()));
  }
};

THtmlReadResult Parse(TSectionList* doc, const std::string& html) {
  // The bed lives only until the end of this statement. The result is returned by value and the
  // document belongs to the caller, so both outlast the reader that filled them.
  return TReadBed().Parse(doc, html);
}

// The text sections of a cell and of the blocks below it, in order.
void CollectSections(TCellBasic* cell, std::vector<TSection*>& out) {
  CollectTextSections(cell, out);
}

std::vector<std::string> SectionTexts(TSectionList* doc) {
  std::vector<TSection*> sections;
  CollectSections(doc, sections);
  std::vector<std::string> texts;
  for (TSection* s : sections) texts.push_back(s->TextBuffer);
  return texts;
}

std::string AllText(TSectionList* doc) {
  std::string all;
  // Sections are joined with nothing between them: "before" followed by a centred "inside" gives
  // "beforeinside". A test that cares where sections break must use SectionTexts.
  for (const std::string& t : SectionTexts(doc)) all += t;
  return all;
}

// The source position of every character of a finished section, from its index.
std::vector<int> SourcePositionsOf(const TSection& s) {
  std::vector<int> out;
  for (int i = 0; i < int(s.TextBuffer.size()); ++i) {
    // -1 marks a character that no index run covers, which no expected list contains.
    int pos = -1;
    // The last run that starts at or before i wins, so the runs must be in rising DocOffset order.
    // For "a  b", runs such as 0:0 and 2:3 give character 2 the position 3 + (2 - 2) = 3.
    for (const IndexObj& run : s.SourceIndex)
      if (run.DocOffset <= i) pos = run.SourceStart + (i - run.DocOffset);
    out.push_back(pos);
  }
  return out;
}

TEST(HtmlReader, TextOfSmallPagesWithItsSourcePositions) {
  // Positions holds one source offset for each character of text. In "x &hellip; y" the three dots
  // get 2, 3 and 4, counted up from the ampersand, and the space after the reference is at 10. In
  // "<b>a</b>\r\n  b" the line break and the spaces fold to one space, which keeps the offset of
  // the first of them, 8.
  struct Case {
    std::string page;
    std::string text;
    std::vector<int> positions;
  } cases[] = {
      {"a  b", "a b", {0, 1, 3}},
      {"  lead", "lead", {2, 3, 4, 5}},
      {"a\tb", "a b", {0, 1, 2}},
      {"<b>a</b>\r\n  b", "a b", {3, 8, 12}},
      {"x&amp;y", "x&y", {0, 1, 6}},
      {"x &hellip; y", "x ... y", {0, 1, 2, 3, 4, 10, 11}},
      {"&nbsp;&nbsp;a",
       "\xA0\xA0"
       "a",
       {0, 6, 12}},
      {"&#1046;&#8212;&am", "\xC6\x97&am", {0, 7, 14, 15, 16}},
      {"a<!-- c -->b", "ab", {0, 11}},
      {"a<!DOCTYPE x>b", "ab", {0, 13}},
      {"\xCF\xF0\xE8 <i>\xE2\xE5</i>", "\xCF\xF0\xE8 \xE2\xE5", {0, 1, 2, 3, 7, 8}},
      {"<title>t</title>\r\nbody", "body", {18, 19, 20, 21}},
  };
  for (const Case& c : cases) {
    auto doc = NewDocument();
    Parse(doc.get(), c.page);
    std::vector<TSection*> sections;
    CollectSections(doc.get(), sections);
    // This has to stop the test when it fails, because the next checks index sections[0]. It also
    // requires that inline tags, comments and references do not split the text into several
    // sections.
    ASSERT_EQ(sections.size(), 1u) << c.page;
    EXPECT_EQ(sections[0]->TextBuffer, c.text) << c.page;
    EXPECT_EQ(SourcePositionsOf(*sections[0]), c.positions) << c.page;
  }
}

TEST(HtmlReader, TitleAndBaseReachTheViewer) {
  auto doc = NewDocument();
  TReadBed bed;
  // The line break and the space in the title fold to one space. The second BASE replaces the
  // address but names no target, so the target of the first one must survive it.
  THtmlReadResult read =
      bed.Parse(doc.get(),
                "<html><head><title>Cats &amp;\r\n dogs</title><base href=\"a/\" target=_top>"
                "<base href=b/></head>text");
  EXPECT_EQ(read.Title, "Cats & dogs");
  EXPECT_EQ(read.Base, "b/");
  EXPECT_EQ(read.BaseTarget, "_top");
  EXPECT_FALSE(read.EndedEarly);
  EXPECT_EQ(AllText(doc.get()), "text");
  // The next page starts empty.
  read = bed.Parse(doc.get(), "no head");
  // The same reader and document serve both pages, so these fail if a title or base is carried
  // over from the read before.
  EXPECT_EQ(read.Title, "");
  EXPECT_EQ(read.Base, "");
}

TEST(HtmlReader, HeadElementsOutsideTheHeadAreSkipped) {
  // A TITLE counts while the page is still at its start: loose text before it does no harm. It is
  // ignored once a block has been finished, as after the closed CENTER, and also inside an open
  // block, even when nothing has been written yet.
  struct Case {
    const char* page;
    const char* title;
  } cases[] = {
      {"<title>t</title>", "t"},
      {"open text<title>t</title>", "t"},  // the open section is not finished yet
      {"<center>x</center><title>t</title>", ""},
      {"<center><title>t</title></center>", ""},
      {"<div><title>t</title></div>", ""},
  };
  for (const Case& c : cases) {
    auto doc = NewDocument();
    EXPECT_EQ(Parse(doc.get(), c.page).Title, c.title) << c.page;
  }
}

TEST(HtmlReader, MetaContentTypeSetsTheCharsetOfLaterText) {
  // The expected numbers are font charset values as a font stores them, not code page numbers. A
  // charset that maps to no particular one, here utf-8, leaves the text with DEFAULT_CHARSET.
  struct Case {
    const char* content;
    int charset;
  } cases[] = {
      {"text/html; charset=windows-1251", 204}, {"text/html; charset=KOI8-R", 204},
      {"text/html; charset=iso-8859-15", 0},  // "8859-1" comes first
      {"text/html; charset=windows-1253", 161}, {"text/html; charset=utf-8", DEFAULT_CHARSET},
  };
  for (const Case& c : cases) {
    auto doc = NewDocument();
    std::vector<std::string> metas;
    TReadBed bed;
    // Joins the three fields with bars, so an empty one still shows: the META here has no name and
    // must arrive as "Content-Type||" and then the content.
    bed.Host.OnMeta = [&](const std::string& httpEq, const std::string& name,
                          const std::string& content) {
      metas.push_back(httpEq + "|" + name + "|" + content);
    };
    bed.Parse(doc.get(), std::string("<meta http-equiv=\"Content-Type\" content=\"") + c.content +
                             "\"><body>words");
    std::vector<TSection*> sections;
    CollectSections(doc.get(), sections);
    ASSERT_EQ(sections.size(), 1u) << c.content;
    // Guards the access to run 0 below. The charset is read from the font run because that is
    // where a change made in the head has to arrive.
    ASSERT_GT(sections[0]->FontRuns.Count(), 0);
    EXPECT_EQ(sections[0]->FontRuns[0]->FontPlain->Charset(), c.charset) << c.content;
    // Acting on the content type does not use the META up: the host must still hear of it, and
    // just once.
    ASSERT_EQ(metas.size(), 1u);
    EXPECT_EQ(metas[0], std::string("Content-Type||") + c.content);
  }
  EXPECT_EQ(CharsetFromContentType("x; charset=ISO-8859-5"), 204);
  // -1 stands for no charset found. It has to differ from 0, which is a real answer, as the
  // iso-8859-15 case shows.
  EXPECT_EQ(CharsetFromContentType("x"), -1);
}

TEST(HtmlReader, BodyColoursAndBackgroundReachTheDocument) {
  auto doc = NewDocument();
  Parse(doc.get(),
        "junk before body<body bgcolor=ffcc00 text=#000080 background=\"pics\\bg.gif\">kept"
        "<body bgcolor=red>more");
  // The mask drops the top byte, so only the colour itself is compared. In ffcc00 red is ff, green
  // cc and blue 00, which gives 0x00CCFF. The second BODY asks for red, 0x0000FF, so this also
  // shows that the first colour stays.
  EXPECT_EQ(doc->BackgroundColor & 0xFFFFFF, 0x00CCFFu);  // Windows order: blue high
  EXPECT_EQ(doc->BackgroundImageName, "pics\\bg.gif");
  // Text before BODY is dropped; a second BODY is passed over.
  EXPECT_EQ(AllText(doc.get()), "keptmore");
}

// The include event runs inside the parse, so it can look at the style of
// the open elements at that point of the page.
TEST(HtmlReader, BodyMarginsAndColoursGoIntoTheBodyStyle) {
  // One horizontal value goes to both the left and the right margin. Margins are limited at both
  // ends: 500 comes out as 200 and -5 as 0, while 37 and 12 pass unchanged. With no attributes the
  // document defaults apply.
  struct Case {
    const char* attrs;
    int horz, vert;
  } cases[] = {
      {"", 10, 5},
      {"marginwidth=500 marginheight=-5", 200, 0},
      {"marginwidth=\"37\" marginheight=12", 37, 12},
  };
  for (const Case& c : cases) {
    auto doc = NewDocument();
    // No case expects -1, so a probe that never ran fails the checks instead of passing by
    // accident.
    int horz = -1, vert = -1, left = -1;
    TReadBed bed;
    bed.Host.OnInclude = [&] {
      horz = bed.Reader.TopProp()->Slots[piMarginRight].AsInteger();
      left = bed.Reader.TopProp()->Slots[piMarginLeft].AsInteger();
      vert = bed.Reader.TopProp()->Slots[piMarginBottom].AsInteger();
    };
    // The directive stands between two pieces of body text, so the probe runs after BODY has put
    // its values on the style stack and before the end of the page takes them off.
    bed.Parse(doc.get(), std::string("<body ") + c.attrs + ">x<!--#probe-->x");
    EXPECT_EQ(horz, c.horz) << c.attrs;
    EXPECT_EQ(left, c.horz) << c.attrs;
    EXPECT_EQ(vert, c.vert) << c.attrs;
  }
  auto doc = NewDocument();
  TColor text = 0, link = 0;
  TReadBed bed;
  bed.Host.OnInclude = [&] {
    text = static_cast<TColor>(bed.Reader.TopProp()->Slots[piColor].AsInteger());
    link = static_cast<TColor>(bed.Reader.TopProp()->Slots[piLinkColor].AsInteger());
  };
  // The olink value is no colour. It must neither end the read nor disturb the two colours beside
  // it.
  bed.Parse(doc.get(), "<body text=#000080 link=ff0000 olink=notacolour>x<!--#probe-->x");
  // Blue 80 lands in the high byte, hence 0x800000. The flag is compared too, since the style slot
  // keeps the whole colour value and not just its low 24 bits.
  EXPECT_EQ(text, 0x800000u | PaletteRgbFlag);
  EXPECT_EQ(link, 0x0000FFu | PaletteRgbFlag);
}

TEST(HtmlReader, BackgroundSoundInTheHead) {
  auto doc = NewDocument();
  std::vector<std::string> calls;
  TReadBed bed;
  bed.Host.OnSound = [&](const std::string& src, int loop, bool terminate) {
    calls.push_back(src + "|" + std::to_string(loop) + (terminate ? "|t" : "|f"));
  };
  bed.Parse(doc.get(), "<bgsound src=\"a.wav\" loop=3><bgsound src=b.wav><bgsound loop=2>");
  // The third tag has a loop count but no source, so it must raise no event. The second has no
  // loop count and plays once.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "a.wav|3|f");
  EXPECT_EQ(calls[1], "b.wav|1|f");
}

TEST(HtmlReader, BodyDropsTheOpenSectionWithItsNamesAndLinkRuns) {
  auto doc = NewDocument();
  // The include event runs inside the parse: it names the open section and
  // starts a link run in it, as anchors before BODY would.
  TReadBed bed;
  bed.Host.OnInclude = [&] {
    TSection* open = bed.Reader.OpenSection();
    // A failed ASSERT returns from the lambda only, not from the test. It keeps the lines below
    // from using a null section, and the parse then goes on.
    ASSERT_NE(open, nullptr);
    // The name leads to the section object itself, so it has to leave the list together with the
    // section.
    doc->Names->AddObject("before", open);
    open->HasAnchor = true;
    TUrlTarget target;
    // The link takes its serial from the reader's own counter, as the links of the page do, so the
    // run is not a special case made for the test.
    target.SetLink("x.htm", "", bed.Reader.LinkSerials);
    open->BeginLink(symHref, doc.get(), &target, bed.Reader.TopProp());
  };
  bed.Parse(doc.get(), "head text<!--#mark--><body>body text");
  // A name or link run left behind would lead to a section that is no longer part of the document.
  EXPECT_EQ(doc->Names->IndexOf("before"), -1);
  EXPECT_EQ(doc->LinkRuns->Count(), 0);
  EXPECT_EQ(AllText(doc.get()), "body text");
}

TEST(HtmlReader, PagesThatEndEarlyKeepWhatWasBuilt) {
  // Only the open comment counts as an early end. An open quote or a tag cut off in the middle
  // simply runs to the end of the text, and Ctrl-Z ends the page in the normal way. The page with
  // the zero byte is given its length, 9, because a plain literal would stop after "a". STYLE and
  // SCRIPT bodies never show up as text.
  struct Case {
    std::string page;
    std::string text;
    bool endedEarly;
  } cases[] = {
      {"before<center>inside<!-- never closed", "beforeinside", true},
      {"kept<a href=\"never closed", "kept", false},
      {"kept<table width=", "kept", false},
      {std::string("a\0b\x1A lost", 9), "ab", false},
      {"<style>p { color: red }</style>after", "after", false},
      {"<script>if (a < b) x();</script>after", "after", false},
  };
  for (const Case& c : cases) {
    auto doc = NewDocument();
    TReadBed bed;
    const THtmlReadResult read = bed.Parse(doc.get(), c.page);
    EXPECT_EQ(AllText(doc.get()), c.text) << c.page;
    EXPECT_EQ(read.EndedEarly, c.endedEarly) << c.page;
    // What the reader held for the page is gone with it.
    EXPECT_EQ(bed.Reader.StyleStack.Count(), 0);
    // These checks run for pages that end with an error as well as for those that end normally, so
    // the clean-up may not depend on the parse reaching its last line.
    EXPECT_EQ(bed.Reader.TagAttributes, nullptr);
    EXPECT_EQ(bed.Reader.CurUrlTarget, nullptr);
    EXPECT_EQ(bed.Reader.DocList, nullptr);
  }
}

TEST(HtmlReader, DeepNestingKeepsTheContent) {
  for (const char* tag : {"div", "center", "form"}) {
    std::string page;
    const int depth = 100000;
    page.reserve(static_cast<std::size_t>(depth) * 8);
    // No element is ever closed, so all 100000 are open at the end. Each carries one letter, so
    // content lost at any depth changes the length of the result. A reader that recursed once for
    // each level could run out of stack here.
    for (int i = 0; i < depth; ++i) page += std::string("<") + tag + ">a";
    auto doc = NewDocument();
    TReadBed bed;
    bed.Parse(doc.get(), page);
    const std::string all = AllText(doc.get());
    EXPECT_EQ(all, std::string(depth, 'a')) << tag;
    // The depth must count back to 0 although the page has no end tags; otherwise the next page on
    // this reader would start with levels already used.
    EXPECT_EQ(bed.Reader.NestingDepth, 0);
  }
}

TEST(HtmlReader, ScriptHandlerGetsTheTextWithCommentsKept) {
  auto doc = NewDocument();
  std::vector<std::string> got;
  TReadBed bed;
  bed.Host.OnScript = [&](const std::string& name, const std::string& language,
                          const std::string& script) {
    got.push_back(name + "|" + language + "|" + script);
  };
  // Long enough to show that a script is not cut at some buffer size or split over several calls.
  const std::string longScript(40000, 'x');
  bed.Parse(doc.get(),
            "<script language=js name=n>if (a<b) {}\n<!-- kept -->\r\n</SCRIPT>after"
            "<script>" +
                longScript + "</script>");
  ASSERT_EQ(got.size(), 2u);
  // A lone line feed reaches the handler as a CR LF pair, while the existing pair is not doubled.
  // The "<b" in the condition is not taken for a tag, and the end tag matches in capitals.
  EXPECT_EQ(got[0], "n|js|if (a<b) {}\r\n<!-- kept -->\r\n");
  EXPECT_EQ(got[1], "||" + longScript);
  EXPECT_EQ(AllText(doc.get()), "after");
}

// Everything a read puts into a document, as one text: the sections with their
// text, source positions, layout settings and font runs, the names and where they
// lead, and the document's own settings.
std::string DocumentPrint(TSectionList* doc) {
  std::vector<TSection*> sections;
  CollectSections(doc, sections);
  std::string out;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const TSection* s = sections[i];
    // Sections are printed by their index and never by address, so the prints of two separate
    // documents can be compared as text.
    out += "section " + std::to_string(i) + " [" + s->TextBuffer + "]";
    for (const IndexObj& run : s->SourceIndex)
      out += " @" + std::to_string(run.DocOffset) + ":" + std::to_string(run.SourceStart);
    out += " align " + std::to_string(s->Alignment) + " clear " + std::to_string(s->ClearKind) +
           " line " + std::to_string(s->StyleLineHeight) + (s->HasAnchor ? " anchor" : "") + "\n";
    // Prints the font and link state of each run. State that leaked from one read into another,
    // such as a size, a charset or a link serial, would show up here.
    for (const TFontObj* run : s->FontRuns) {
      const TMyFont& f = *run->FontPlain;
      out += "  run " + std::to_string(run->RunStart) + " " + f.Name() + " " +
             std::to_string(f.Size()) + " style " + std::to_string(f.Style().Bits()) + " colour " +
             std::to_string(f.Color()) + " charset " + std::to_string(int(f.Charset())) +
             " shift " + std::to_string(run->ScriptShift) + " link [" + run->RunLink.Url + "] " +
             std::to_string(run->RunLink.Serial) + (run->InLinkRuns ? " listed" : "") + "\n";
    }
  }
  for (int i = 0; i < doc->Names->Count(); ++i) {
    out += "name " + doc->Names->Strings(i) + " -> ";
    TObject* target = doc->Names->Objects(i);
    // A name leads either to a source position or to a section. The section is looked up in the
    // list above; a target that is not in it leaves the line empty after the arrow, which also
    // makes the prints differ.
    if (auto* pos = dynamic_cast<TChPosObj*>(target)) {
      out += "source " + std::to_string(pos->SourcePos);
    } else {
      for (std::size_t k = 0; k < sections.size(); ++k)
        if (sections[k] == target) out += "section " + std::to_string(k);
    }
    out += "\n";
  }
  out += "background " + std::to_string(doc->BackgroundColor) + " [" + doc->BackgroundImageName +
         "] hover " + std::to_string(doc->HoverLinksActive) + " link runs " +
         std::to_string(doc->LinkRuns->Count()) + "\n";
  return out;
}

// The same settings as NewDocument except for the font size. The nested test gives its two pages
// 10 and 14 points, so a size that crossed over would be visible.
std::unique_ptr<TSectionList> NewDocumentOfSize(int points) {
  auto doc = std::make_unique<TSectionList>();
  doc->SetDefaults("MS Sans Serif", "Courier New", points, clBlack, clBlue, clPurple, clBlue,
                   clWhite, false, true, DEFAULT_CHARSET, 5, 10);
  return doc;
}

// A page read from inside a callback of another read, each with its own reader
// object: the outer page's elements stay open across the inner read (a link inside
// SUB and B, a no-break run), and neither read sees the other's state.
TEST(HtmlReader, APageReadInsideAnotherReadComesOutAsWhenReadAlone) {
  // The inner page is read at three points of this one: at the META named "inner" in the head, at
  // the directive inside the link, SUB and B, and at the one inside NOBR.
  const std::string outer =
      "<html><head><title>Outer</title>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
      "<meta name=inner content=here></head>"
      "<body bgcolor=#FFEEEE text=#000080 marginwidth=20>"
      "<h1 align=center id=top><a name=Start>\xCD\xE0\xF7\xE0\xEB\xEE</a></h1>"
      "<p>one <b>bold <sub>low <a href=\"a.htm\" target=main>link<!--#inner--> more</a></sub>"
      " after</b> <nobr>no   wrap<!--#inner-->here</nobr> <font size=+2 color=red>big</font>"
      "<div align=right id=d>right</div><br clear=left>end";
  // Sets the same kinds of state as the outer page, with other values: base, charset, body
  // colours, a link, a raised run, a no-break run and alignment. Anything shared between the two
  // readers would be overwritten by it.
  const std::string inner =
      "<title>Inner</title><base href=\"in/\">"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">"
      "<body bgcolor=#102030 link=#00FF00><center><i>inner "
      "<a href=\"b.htm\" name=Bee>bee</a><sup>up</sup> <nobr>tight  run</nobr></i></center>"
      "<p align=right>tail <font size=1>small</font>";

  // No handlers are set in this bed, so the directives count as plain comments. The print is
  // therefore what each page gives with nothing run in between.
  auto readAlone = [](const std::string& page, int points, THtmlReadResult& result) {
    auto doc = NewDocumentOfSize(points);
    TReadBed bed;
    result = bed.Parse(doc.get(), page);
    return DocumentPrint(doc.get());
  };
  THtmlReadResult outerAlone, innerAlone;
  const std::string outerPrint = readAlone(outer, 10, outerAlone);
  const std::string innerPrint = readAlone(inner, 14, innerAlone);
  // If the two prints were equal, the comparisons below could not tell one page's state from the
  // other's.
  ASSERT_NE(outerPrint, innerPrint);

  // The inner page, read by a reader and host of its own into a document of its own.
  std::vector<std::string> innerPrints;
  std::vector<THtmlReadResult> innerResults;
  auto readInner = [&] {
    auto doc = NewDocumentOfSize(14);
    // Built without a host, so the inner page's own META calls no test code and cannot start
    // another read.
    THtmlReader reader;
    innerResults.push_back(
        reader.ParseHtmlFromBuffer(doc.get(), inner.data(), static_cast<int>(inner.size())));
    innerPrints.push_back(DocumentPrint(doc.get()));
  };
  auto doc = NewDocumentOfSize(10);
  TReadBed bed;
  bed.Host.OnMeta = [&](const std::string&, const std::string& name, const std::string&) {
    // The outer page has two METAs, and only the second carries this name, so the head gives one
    // inner read.
    if (name == "inner") readInner();
  };
  bed.Host.OnInclude = readInner;
  const THtmlReadResult outerResult = bed.Parse(doc.get(), outer);

  ASSERT_EQ(innerPrints.size(), 3u);  // from the META and from both directives
  for (std::size_t i = 0; i < innerPrints.size(); ++i) {
    EXPECT_EQ(innerPrints[i], innerPrint) << i;
    EXPECT_EQ(innerResults[i].Title, "Inner");
    EXPECT_EQ(innerResults[i].Base, "in/");
  }
  // Being equal to the page read alone covers text, source positions, fonts, links and names at
  // once. The directives supply no text, so they may leave no trace.
  EXPECT_EQ(DocumentPrint(doc.get()), outerPrint);
  EXPECT_EQ(outerResult.Title, outerAlone.Title);
  EXPECT_EQ(outerResult.Title, "Outer");
  // The inner page sets "in/" three times during this read; the outer page has no BASE and must
  // still report none.
  EXPECT_EQ(outerResult.Base, "");
  EXPECT_EQ(innerAlone.Title, "Inner");
}

// A folder of its own for one test, removed with everything in it when the object goes, also when
// an ASSERT leaves the test early.
class TempFolder {
 public:
  TempFolder() {
    // Must be a writable array: mkdtemp overwrites the six X characters with the name it picked.
    char tmpl[] = "/tmp/reader-test-XXXXXX";
    FPath = mkdtemp(tmpl);
  }
  ~TempFolder() { std::filesystem::remove_all(FPath); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = FPath + "/" + name;
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before its path is returned. Binary mode keeps line ends exactly as the test wrote them.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

TEST(HtmlReader, FilesAreReadOnlyWhenTheyAreRegularFiles) {
  TempFolder folder;
  auto doc = NewDocument();
  THtmlReader reader;
  EXPECT_EQ(
      reader.ParseHtmlFromFile(doc.get(), folder.Write("Page.htm", "<title>T</title>file text"))
          .Title,
      "T");
  EXPECT_EQ(AllText(doc.get()), "file text");
  // A folder, a missing file and a device. Reading /dev/zero would never reach an end, so the kind
  // of file has to be checked before its content is read.
  for (const std::string& bad :
       {folder.Path(), folder.Path() + "/missing.htm", std::string("/dev/zero")}) {
    auto d = NewDocument();
    EXPECT_THROW(reader.ParseHtmlFromFile(d.get(), bad), EInOutError) << bad;
    // The same reader is used for each bad path, so a failed open must leave nothing on its stack.
    EXPECT_EQ(reader.StyleStack.Count(), 0);
  }
  std::string text, base;
  // A linked sheet that cannot be read is reported by false, not by an exception as for the page
  // itself, because a page can be shown without it.
  EXPECT_FALSE(reader.LoadLinkedSheet("/dev/zero", text, base));
  EXPECT_FALSE(reader.LoadLinkedSheet(folder.Path(), text, base));
  EXPECT_TRUE(reader.LoadLinkedSheet(folder.Write("s.css", "p{}"), text, base));
  EXPECT_EQ(text, "p{}");
  // The base is the folder of the sheet with its closing slash, ready to have a relative name put
  // behind it.
  EXPECT_EQ(base, folder.Path() + "/");
  // A page whose LINK names a device still opens.
  auto d = NewDocument();
  Parse(d.get(), "<link rel=stylesheet href=\"/dev/zero\">after");
  EXPECT_EQ(AllText(d.get()), "after");
}

TEST(HtmlReader, PlainTextBecomesOneSectionPerLine) {
  TempFolder folder;
  auto doc = NewDocument();
  // Longer than the 100 characters that one text token holds, so the line arrives in pieces that
  // must be joined into one section.
  const std::string longLine(500, 'w');
  THtmlReader reader;
  // The pair \r\n and the single \n each end one line, so no empty section appears between them.
  // The "<!x>" disappears in plain text too, which gives "thirdend".
  reader.ParseTextFromFile(doc.get(), folder.Write("a.txt", longLine + "\r\nsecond\nthird<!x>end"));
  std::vector<std::string> texts = SectionTexts(doc.get());
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].size(), 500u);
  EXPECT_EQ(texts[1], "second");
  EXPECT_EQ(texts[2], "thirdend");
}

}  // namespace
