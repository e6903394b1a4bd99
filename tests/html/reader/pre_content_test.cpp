// Reading PRE, HR and PAGE, and plain-text pages: what sections and blocks the
// reader builds and what text they hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "html/core/token_obj.h"
#include "html/document/block.h"
#include "html/document/font_runs.h"
#include "html/document/horizontal_rule.h"
#include "html/document/id_names.h"
#include "html/document/page_break.h"
#include "html/document/preformatted.h"
#include "html/document/section_list.h"
#include "html/document/section_walk.h"
#include "html/document/text_markers.h"
#include "html/reader/html_reader.h"
#include "html/style/fonts.h"
#include "scratch_folder.h"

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

// Every section of a cell and of the blocks inside it, in document order.
void CollectAll(const TCellBasic* cell, std::vector<TSectionBase*>& out) {
  for (TSectionBase* s : *cell) {
    out.push_back(s);
    if (auto* block = dynamic_cast<TBlock*>(s)) CollectAll(block->ContentCell.get(), out);
  }
}

std::vector<TSectionBase*> AllSections(const TSectionList& doc) {
  std::vector<TSectionBase*> out;
  CollectAll(&doc, out);
  return out;
}

// The texts of the preformatted sections, in order.
std::vector<std::string> PreTexts(const TSectionList& doc) {
  std::vector<std::string> out;
  for (TSection* s : TextSections(&doc))
    if (dynamic_cast<TPreFormated*>(s)) out.push_back(s->TextBuffer);
  return out;
}

std::vector<std::string> OrdinaryTexts(const TSectionList& doc) {
  std::vector<std::string> out;
  for (TSection* s : TextSections(&doc))
    if (!dynamic_cast<TPreFormated*>(s)) out.push_back(s->TextBuffer);
  return out;
}

using Texts = std::vector<std::string>;

TEST(PreReading, EveryLineIsOneSectionKeepingItsBlanks) {
  struct Case {
    const char* Html;
    Texts Lines;
  } Cases[] = {
      {"<pre>a  b\tc</pre>", {"a  b c"}},
      {"<pre>one\n\nthree\n</pre>", {"one", "", "three", ""}},
      // The line end right after the tag is a line of its own.
      {"<pre>\nx</pre>", {"", "x"}},
      {"<pre>  lead\r\n\r\ntrail  </pre>", {"  lead", "", "trail  "}},
      {"<pre>a &lt; b &amp;&amp; c</pre>", {"a < b && c"}},
      // A "<" that starts no tag stays in the text.
      {"<pre>if a < b then</pre>", {"if a < b then"}},
      {"<pre>x<br>y<br>\nz</pre>", {"x", "y", "z"}},
      // Bold text followed by P stays; a line end right after P is read past.
      {"<pre>1<b>2</b>3<p>\nfour</p>five</pre>", {"123", "four", "five"}},
      // Tags that are not read inside PRE leave only their text.
      {"<pre>a<tt>b</tt><h1>c</h1><table>d</pre>", {"abcd"}},
      {"<pre>x</td>y</pre>", {"x"}},
      {"<pre>open to the end", {"open to the end"}},
      {"<pre></pre>", {""}},
      {"<pre>a<form>b<br>c</form>d</pre>", {"a", "b", "c", "d"}},
      {"<pre>a<img src=x.gif>b</pre>", {std::string("a") + ImageMarker + "b"}},
  };
  for (const Case& c : Cases) {
    auto doc = Read(c.Html);
    EXPECT_EQ(PreTexts(*doc), c.Lines) << c.Html;
  }
}

TEST(PreReading, TheTextAfterThePreIsOrdinaryAgain) {
  auto doc = Read("<p>before<pre>in  pre</pre>after   it");
  EXPECT_EQ(PreTexts(*doc), Texts{"in  pre"});
  EXPECT_EQ(OrdinaryTexts(*doc), (Texts{"before", "after it"}));
  // The PRE lines live in a block of their own.
  std::vector<TBlock*> blocks;
  CollectBlocks(doc.get(), blocks);
  bool found = false;
  for (TBlock* b : blocks)
    if (b->ContentCell->OwnerTag == "pre") {
      found = true;
      ASSERT_EQ(b->ContentCell->Count(), 1);
      EXPECT_NE(dynamic_cast<TPreFormated*>(b->ContentCell->Items(0)), nullptr);
    }
  EXPECT_TRUE(found);
}

TEST(PreReading, LongLinesArriveWholeInOneSection) {
  const std::string line(500, 'w');
  auto doc = Read("<pre>" + line + "\n" + line + "x</pre>");
  EXPECT_EQ(PreTexts(*doc), (Texts{line, line + "x"}));
}

TEST(PreReading, SectionsStopTakingTextPastTwentyThousandCharacters) {
  auto doc = NewDocument();
  TPreFormated section(doc.get(), nullptr, nullptr, nullptr, doc.get());
  for (int i = 0; i < 30; ++i) {
    TokenObj run;
    for (int k = 0; k < 1000; ++k) run.PushChar(k % 2 ? ' ' : 'x', i * 1000 + k);
    section.AppendTextRun(run);
  }
  // The run that crosses the limit is taken whole, blanks and all.
  EXPECT_EQ(section.TextBuffer.size(), 21000u);
  EXPECT_EQ(section.TextBuffer.substr(0, 4), "x x ");
  EXPECT_EQ(section.PosCount, 21000);
}

TEST(PreReading, FontsInsidePreUseTheirOwnLevels) {
  auto doc = Read("<font size=4>out<pre>a<font size=4>b</font>c</font>d</pre>e");
  std::vector<TSection*> sections = TextSections(doc.get());
  TPreFormated* pre = nullptr;
  for (TSection* s : sections)
    if (auto* p = dynamic_cast<TPreFormated*>(s)) pre = p;
  ASSERT_NE(pre, nullptr);
  EXPECT_EQ(pre->TextBuffer, "abcd");
  // The run of each character: level 4 is 12 points inside PRE.
  auto sizeAt = [&](int offset) {
    int index = 0;
    return pre->FontRuns.RunAt(offset, index)->FontPlain->Size();
  };
  EXPECT_EQ(sizeAt(1), 12);
  // The end FONT of the outer FONT is not read inside the PRE, so c and d keep
  // the PRE's own size.
  EXPECT_EQ(sizeAt(0), sizeAt(2));
  EXPECT_EQ(sizeAt(2), sizeAt(3));
  EXPECT_NE(sizeAt(0), 12);
  int first = 0;
  EXPECT_EQ(pre->FontRuns.RunAt(0, first)->FontPlain->Name(), "Courier New");
  // After the PRE the outer FONT is still open: 14 points.
  TSection* after = sections.back();
  EXPECT_EQ(after->TextBuffer, "e");
  EXPECT_EQ(after->SectionFont->Size(), 14);
}

TEST(PreReading, LinksAndNamesInsidePre) {
  auto doc = Read("<pre>ab<a name=mid>cd</a> <a href=\"x.htm\">link</a> e</pre>");
  ASSERT_EQ(PreTexts(*doc), Texts{"abcd link e"});
  TSection* pre = TextSections(doc.get()).front();
  int index = 0;
  EXPECT_EQ(pre->FontRuns.RunAt(6, index)->RunLink.Url, "x.htm");
  EXPECT_EQ(pre->FontRuns.RunAt(1, index)->RunLink.Url, "");
  EXPECT_EQ(pre->FontRuns.RunAt(10, index)->RunLink.Url, "");
  EXPECT_TRUE(pre->HasAnchor);
  int named = -1;
  ASSERT_TRUE(doc->Names->Find("MID", named));
  EXPECT_EQ(doc->Names->Objects(named), pre);
}

TEST(PreReading, RulesAndPageBreaksBecomeSectionsOfTheirOwn) {
  auto doc = Read("a<hr size=5 align=right>b<page>c<pre>d<page>e</pre>");
  std::vector<TSectionBase*> all = AllSections(*doc);
  std::vector<std::string> kinds;
  for (TSectionBase* s : all) {
    if (dynamic_cast<THRBlock*>(s))
      kinds.push_back("hrblock");
    else if (auto* line = dynamic_cast<THorzLine*>(s))
      kinds.push_back("rule" + std::to_string(line->RuleThickness));
    else if (dynamic_cast<TPage*>(s))
      kinds.push_back("page");
    else if (auto* pre = dynamic_cast<TPreFormated*>(s))
      kinds.push_back("pre:" + pre->TextBuffer);
    else if (auto* text = dynamic_cast<TSection*>(s))
      kinds.push_back(text->TextBuffer);
  }
  EXPECT_EQ(kinds, (Texts{"a", "hrblock", "rule5", "b", "page", "c", "pre:d", "page", "pre:e"}));
  for (TSectionBase* s : all)
    if (auto* block = dynamic_cast<THRBlock*>(s)) {
      EXPECT_EQ(block->Alignment, raRight);
      EXPECT_EQ(block->Rule, block->ContentCell->Items(0));
    }
}

TEST(PlainTextPages, AreReadAsPreformattedLines) {
  ScratchFolder folder;
  auto doc = NewDocument();
  THtmlReader reader;
  reader.ParseTextFromFile(doc.get(),
                           folder.Write("a.txt", "  two\tcols  \r\n\r\n<b>not bold</b> &amp;\n"));
  EXPECT_EQ(PreTexts(*doc), (Texts{"  two cols  ", "", "<b>not bold</b> &amp;", ""}));
  EXPECT_TRUE(OrdinaryTexts(*doc).empty());
  EXPECT_FALSE(reader.Preformatted);
}

}  // namespace
