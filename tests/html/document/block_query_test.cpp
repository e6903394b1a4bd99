// Blocks answer the document's questions by asking their children in turn: hit
// tests, positions in both directions, search, characters, copying and the list of
// positions, also inside hidden and absolutely positioned boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "html/core/url_target.h"
#include "html/document/block.h"
#include "html/document/block_page.h"
#include "html/document/font_runs.h"
#include "html/document/test_sections.h"
#include "html/style/fonts.h"

namespace {

// A test section that also finds its tag as text.
class TSearchSection : public TTestSection {
 public:
  using TTestSection::TTestSection;
  int SearchText(int Start, const std::string& Pattern, bool) override {
    return Pattern == Tag && FirstPos >= Start ? FirstPos : -1;
  }
};

// A page of nested boxes with a test section in each:
//   hidden box inside box A: 3 characters from source 200, positions 0..2
//   box A after it:          5 characters from source 100, positions 3..7
//   absolute box at Y 200:   4 characters from source 300, positions 8..11
//   the body itself:         2 characters from source 400, positions 12..13
struct TQueryPage {
  TBlockPage Page{
      "<div style=\"margin:0\"><div style=\"visibility:hidden\"></div></div>"
      "<div style=\"position:absolute;top:200px;left:0\"></div>"};
  TSearchSection* Hidden;
  TSearchSection* InBox;
  TSearchSection* InAbsolute;
  TSearchSection* InBody;

  TQueryPage() {
    std::vector<TBlock*> Blocks = Page.Blocks();
    TSectionList* Doc = &Page.Doc;
    Hidden = Add(Blocks.at(1), new TSearchSection(Doc, 3, 10, 200, "one"));
    InBox = Add(Blocks.at(0), new TSearchSection(Doc, 5, 10, 100, "two"));
    InAbsolute = Add(Blocks.at(2), new TSearchSection(Doc, 4, 10, 300, "two"));
    InBody = Add(Page.Body(), new TSearchSection(Doc, 2, 10, 400, "end"));
    Doc->Positions->Clear();
    Page.Layout(300);
  }
  static TSearchSection* Add(TBlock* Block, TSearchSection* Section) {
    Block->ContentCell->AddSection(Section);
    return Section;
  }
};

TEST(BlockQueries, PositionsPassThroughEveryBox) {
  TQueryPage Q;
  TSectionList& Doc = Q.Page.Doc;
  ASSERT_EQ(Q.Hidden->FirstPos, 0);
  ASSERT_EQ(Q.InBox->FirstPos, 3);
  ASSERT_EQ(Q.InAbsolute->FirstPos, 8);
  ASSERT_EQ(Q.InBody->FirstPos, 12);
  ASSERT_EQ(Q.InAbsolute->LayoutY, 200);
  struct Case {
    int Source, Doc;
  } Cases[] = {{200, 0}, {202, 2}, {100, 3}, {104, 7}, {303, 11}, {401, 13}, {150, -1}, {-1, -1}};
  for (const Case& C : Cases) {
    EXPECT_EQ(Doc.SourceToDocPos(C.Source, false), C.Doc) << C.Source;
    EXPECT_EQ(Doc.SourceToDocPos(C.Source, true), C.Doc) << C.Source;
    if (C.Doc >= 0) {
      EXPECT_EQ(Doc.DocToSourcePos(C.Doc), C.Source) << C.Doc;
    }
  }
  EXPECT_EQ(Doc.DocToSourcePos(14), -1);
  int X = -1, Y = -1;
  EXPECT_TRUE(Doc.PositionToXY(platform::ScreenCanvas(), 10, X, Y));
  EXPECT_EQ(Y, 200);
  EXPECT_FALSE(Doc.PositionToXY(platform::ScreenCanvas(), 99, X, Y));
  char Ch = 0;
  TObject* Obj = nullptr;
  EXPECT_TRUE(Doc.CharAt(14, Ch, Obj));
  EXPECT_EQ(Ch, '$');
  EXPECT_EQ(Obj, Q.InBody);
  EXPECT_FALSE(Doc.CharAt(15, Ch, Obj));
}

TEST(BlockQueries, SearchWalksTheBoxesInDocumentOrder) {
  TQueryPage Q;
  TSectionList& Doc = Q.Page.Doc;
  struct Case {
    const char* Pattern;
    int Start, Found;
  } Cases[] = {{"one", 0, 0},  {"two", 0, 3},  {"two", 4, 8},
               {"two", 9, -1}, {"end", 0, 12}, {"none", 0, -1}};
  for (const Case& C : Cases)
    EXPECT_EQ(Doc.SearchText(C.Start, C.Pattern, true), C.Found) << C.Pattern << " " << C.Start;
}

TEST(BlockQueries, HitTestsReachTheSectionUnderThePoint) {
  TQueryPage Q;
  TSectionList& Doc = Q.Page.Doc;
  struct Case {
    int Y, Pos;
  } Cases[] = {{2, 0}, {12, 3}, {205, 8}, {22, 12}, {190, -1}};
  for (const Case& C : Cases) {
    int CaretX = 0, CaretY = 0, CaretHeight = 0;
    bool InText = false;
    EXPECT_EQ(Doc.PositionAt(platform::ScreenCanvas(), 5, C.Y, CaretX, CaretY, CaretHeight, InText),
              C.Pos)
        << C.Y;
  }
  // A link under the point, also in the absolute box.
  TFontObj Run(nullptr, 0, std::make_unique<TMyFont>());
  Q.InAbsolute->HoverRun = &Run;
  TUrlTarget* Link = nullptr;
  TFormControlObj* Control = nullptr;
  EXPECT_TRUE(Doc.LinkAt(platform::ScreenCanvas(), 5, 205, Link, Control));
  EXPECT_EQ(Doc.HoverLink, &Run);
  delete Link;
  Link = nullptr;
  EXPECT_FALSE(Doc.LinkAt(platform::ScreenCanvas(), 5, 12, Link, Control));
  EXPECT_EQ(Link, nullptr);
  EXPECT_EQ(Doc.HoverLink, nullptr);
}

TEST(BlockQueries, CopyAndRegisteredPositionsSeeTheChildrenOnly) {
  TQueryPage Q;
  TSectionList& Doc = Q.Page.Doc;
  Doc.SelectionStart = 4;
  Doc.SelectionEnd = 9;
  Doc.CopySelection();
  EXPECT_EQ(Q.Hidden->Copies, 0);
  EXPECT_EQ(Q.InBox->Copies, 1);
  EXPECT_EQ(Q.InAbsolute->Copies, 1);
  EXPECT_EQ(Q.InBody->Copies, 0);
  std::vector<TSectionBase*> Registered(Doc.Positions->begin(), Doc.Positions->end());
  EXPECT_EQ(Registered, (std::vector<TSectionBase*>{Q.Hidden, Q.InBox, Q.InAbsolute, Q.InBody}));
  // A dropped box takes the registrations of what it holds along.
  TBlock* Body = Q.Page.Body();
  Doc.Delete(Doc.IndexOf(Body));
  Doc.ForgetSection(Body);
  EXPECT_TRUE(Doc.Positions->Empty());
  delete Body;
}

}  // namespace
