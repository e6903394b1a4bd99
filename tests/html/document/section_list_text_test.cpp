// The document with real text sections: what building registers must go
// when a section is dropped, and hover looks must be taken back.
#include <gtest/gtest.h>

#include "html/document/font_runs.h"
#include "html/document/form_controls.h"
#include "html/document/section_list.h"
#include "html/document/test_sections.h"
#include "html/document/text_section.h"
#include "html/document/text_section_fixture.h"
#include "platform/bitmap.h"

namespace {

using Fixture = TextSectionFixture;

// Building a section already registers its id and its link run with the document, before
// AddSection has seen it. Dropping the empty paragraph therefore has to undo work done in its
// constructor.
TEST(DocumentText, AnEmptyParagraphWithAnIdInALinkLeavesNothingBehind) {
  Fixture F;
  TUrlTarget Link;
  Link.SetLink("next.htm", "", F.Serials);
  auto Attrs = Fixture::Attributes({{symID, "Empty"}});
  // Ownership is given up here because AddSection takes the raw pointer and deletes the section
  // when it is empty. It must not be used after that call.
  TSection* Empty = F.NewSection(Attrs.get(), &Link).release();
  ASSERT_EQ(F.Doc.Names->Count(), 1);
  ASSERT_EQ(F.Doc.LinkRuns->Count(), 1);

  F.Doc.AddSection(Empty);
  EXPECT_EQ(F.Doc.Count(), 0);
  EXPECT_EQ(F.Doc.Names->Count(), 0);
  EXPECT_EQ(F.Doc.LinkRuns->Count(), 0);

  // A paragraph with text stays, with its registrations.
  auto Attrs2 = Fixture::Attributes({{symID, "Full"}});
  // Uses the same link as the dropped paragraph, so the single run counted below is the new one
  // and no remnant of the old.
  auto Full = F.NewSection(Attrs2.get(), &Link);
  Fixture::Append(*Full, "word", 10);
  TSection* Kept = Full.release();
  F.Doc.AddSection(Kept);
  ASSERT_EQ(F.Doc.Count(), 1);
  EXPECT_EQ(F.Doc.Names->Count(), 1);
  EXPECT_EQ(F.Doc.LinkRuns->Count(), 1);
  int MaxWidth = 0, Curs = 0;
  F.Doc.ComputeLayout(platform::ScreenCanvas(), 0, 400, 300, MaxWidth, Curs);
  EXPECT_EQ(Kept->FirstPos, 0);
  // The four characters of "word", counted from position 0.
  EXPECT_EQ(Curs, 4);

  // Clearing the document takes the rest.
  F.Doc.ClearDocument();
  EXPECT_EQ(F.Doc.Names->Count(), 0);
  EXPECT_EQ(F.Doc.LinkRuns->Count(), 0);
}

// Forgetting removes only what the document's lists hold about the section. The section itself
// stays in the document, which still owns it.
TEST(DocumentText, ForgetSectionTakesTheRunsAndTheHoverOfASection) {
  Fixture F;
  TUrlTarget Link;
  Link.SetLink("a.htm", "", F.Serials);
  auto S = F.NewSection(nullptr, &Link);
  Fixture::Append(*S, "link", 0);
  TSection* Section = S.release();
  F.Doc.AddSection(Section);
  ASSERT_EQ(F.Doc.LinkRuns->Count(), 1);
  TFontObj* Run = F.Doc.LinkRuns->Items(0);
  // The document points at a run inside the section. If it were left set after the section was
  // deleted, it would dangle.
  F.Doc.HoverLink = Run;
  F.Doc.ForgetSection(Section);
  EXPECT_EQ(F.Doc.LinkRuns->Count(), 0);
  EXPECT_EQ(F.Doc.HoverLink, nullptr);
}

TEST(DocumentText, ClearHoverTakesTheHoverLookFromEveryRunOfTheLink) {
  Fixture F;
  TUrlTarget Link;
  Link.SetLink("a.htm", "", F.Serials);
  auto S = F.NewSection(nullptr, &Link);
  Fixture::Append(*S, "one ", 0);
  // Starts another run in the same section. The first text is four characters long, so the next
  // one is appended with source offset 4.
  S->SwitchFont(&F.Style);  // a second run of the same link
  Fixture::Append(*S, "two", 4);
  TSection* Section = S.release();
  F.Doc.AddSection(Section);
  ASSERT_EQ(F.Doc.LinkRuns->Count(), 2);
  TFontObj* First = F.Doc.LinkRuns->Items(0);
  TFontObj* Second = F.Doc.LinkRuns->Items(1);
  // Setting the look through one run must reach the other run of the same link. The assertion on
  // Second makes sure there is something to take back.
  TFontObj::SetHoverForLink(First, F.Doc.LinkRuns.get(), true);
  ASSERT_TRUE(Second->IsHovered);
  // The document remembers a single run, yet clearing must also reset the others that belong to
  // its link.
  F.Doc.HoverLink = First;
  F.Doc.ClearHover();
  EXPECT_EQ(F.Doc.HoverLink, nullptr);
  EXPECT_FALSE(First->IsHovered);
  EXPECT_FALSE(Second->IsHovered);
}

TEST(DocumentText, LinkAtMovesTheHoverLookFromLinkToLink) {
  Fixture F;
  TUrlTarget LinkA, LinkB;
  LinkA.SetLink("a.htm", "", F.Serials);
  LinkB.SetLink("b.htm", "", F.Serials);
  auto A = F.NewSection(nullptr, &LinkA);
  Fixture::Append(*A, "a", 0);
  auto B = F.NewSection(nullptr, &LinkB);
  Fixture::Append(*B, "b", 1);
  F.Doc.AddSection(A.release());
  F.Doc.AddSection(B.release());
  TFontObj* RunA = F.Doc.LinkRuns->Items(0);
  TFontObj* RunB = F.Doc.LinkRuns->Items(1);
  // A stub that answers LinkAt with whatever run it is given, so the test can choose the link
  // under the mouse without working out where text was drawn. It holds no characters and is 100
  // pixels high.
  auto* Probe = new TTestSection(&F.Doc, 0, 100);
  F.Doc.AddSection(Probe);
  int MaxWidth = 0, Curs = 0;
  F.Doc.ComputeLayout(platform::ScreenCanvas(), 0, 400, 300, MaxWidth, Curs);

  // Points one pixel below the top of the stub, so the real text sections above are not hit. The
  // target returned is deleted here; on a miss it stays null and the delete does nothing.
  auto Hover = [&](TFontObj* Run, bool Active) {
    F.Doc.HoverLinksActive = Active;
    Probe->HoverRun = Run;
    TUrlTarget* Link = nullptr;
    TFormControlObj* Control = nullptr;
    bool Hit = F.Doc.LinkAt(nullptr, 5, Probe->PaintTop + 1, Link, Control);
    delete Link;
    return Hit;
  };
  EXPECT_TRUE(Hover(RunA, true));
  EXPECT_EQ(F.Doc.HoverLink, RunA);
  EXPECT_TRUE(RunA->IsHovered);
  // Moving straight from one link to the next must take the look from the first, with no miss in
  // between.
  EXPECT_TRUE(Hover(RunB, true));
  EXPECT_FALSE(RunA->IsHovered);
  EXPECT_TRUE(RunB->IsHovered);
  // The mouse is over no link, so both the remembered run and its look must go.
  EXPECT_FALSE(Hover(nullptr, true));
  EXPECT_EQ(F.Doc.HoverLink, nullptr);
  EXPECT_FALSE(RunB->IsHovered);
  // Without the hover option the run is tracked but keeps its look.
  Hover(RunA, false);
  EXPECT_EQ(F.Doc.HoverLink, RunA);
  EXPECT_FALSE(RunA->IsHovered);
}

TEST(DocumentText, ScrollingClearsThePaintedFlagsOfControlsAndPanels) {
  Fixture F;
  // The control joins the form of the page (made for it) and is owned there.
  auto* Control = new TFormControlObj(&F.Doc, nullptr, 0);
  ASSERT_EQ(F.Doc.Forms->Count(), 1);
  ASSERT_EQ(F.Doc.Forms->Items(0)->ControlList.Items(0), Control);
  // Lives on the stack, so the document does not own it and must not be left holding its address.
  TPanelObj Panel(&F.Doc, 0, nullptr);
  // Adds the panel only when it is not listed yet, so that it never appears twice.
  if (F.Doc.Panels->IndexOf(&Panel) < 0) F.Doc.Panels->Add(&Panel);
  Control->Shown = true;
  Panel.Painted = true;
  // A new document is already at 0, so this call must leave the flags set.
  F.Doc.SetScrollTop(0);  // the same offset: nothing changes
  EXPECT_TRUE(Control->Shown);
  EXPECT_TRUE(Panel.Painted);
  F.Doc.SetScrollTop(100000);
  EXPECT_FALSE(Control->Shown);
  EXPECT_FALSE(Panel.Painted);
  EXPECT_TRUE(F.Doc.ControlsNeedSync);
  // The panel is destroyed before the fixture, so it is taken off the list while it still exists.
  F.Doc.Panels->Clear();
}

// Rows of the bitmap that hold any pixel other than white.
std::vector<int> InkRows(TBitmap& B) {
  // The inner loop stops at the first coloured pixel, so a row is listed once. Rows are in
  // ascending order, so front and back are the top and bottom of the ink.
  std::vector<int> Rows;
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X)
      if ((B.Canvas()->Pixels(X, Y) & 0xFFFFFF) != clWhite) {
        Rows.push_back(Y);
        break;
      }
  return Rows;
}

TEST(DocumentText, PaintingBelow65536ShowsTheParagraphAtItsScrolledPlace) {
  Fixture F;
  // Pushes the paragraph down to Y 70000, beyond the 16-bit range.
  F.Doc.AddSection(new TTestSection(&F.Doc, 0, 70000));  // a very tall first section
  auto P = F.NewSection();
  Fixture::Append(*P, "WWWW", 0);
  TSection* Para = P.release();
  F.Doc.AddSection(Para);
  int MaxWidth = 0, Curs = 0;
  int Height = F.Doc.ComputeLayout(platform::ScreenCanvas(), 0, 300, 100, MaxWidth, Curs);
  ASSERT_EQ(Para->TopY, 70000);
  ASSERT_GT(Height, 70000);

  TBitmap B;
  B.SetPixelFormat(pf24bit);
  B.SetSize(300, 100);
  // The bitmap is filled with white before every paint; otherwise ink from the previous call would
  // be counted again.
  auto PaintAt = [&](int ScrollTop) {
    B.Canvas()->Brush()->Color = clWhite;
    B.Canvas()->Brush()->Style = bsSolid;
    B.Canvas()->FillRect(Rect(0, 0, 300, 100));
    F.Doc.SetScrollTop(ScrollTop);
    F.Doc.PaintContent(B.Canvas(), TRect{0, 1, 300, 100}, 6000, 0, 0, 0, 0);
    return InkRows(B);
  };
  // Scrolled to 69980, the paragraph should begin at row 20 of the bitmap. All of its ink must lie
  // between there and its own height further down.
  std::vector<int> Rows = PaintAt(70000 - 20);
  ASSERT_FALSE(Rows.empty());
  EXPECT_GE(Rows.front(), 20);
  EXPECT_LT(Rows.back(), 20 + Para->FlowHeight);
  // 65536 pixels higher the paragraph is out of view: nothing wraps.
  EXPECT_TRUE(PaintAt(70000 - 20 - 65536).empty());
  // The view began at 4444, which has the same low 16 bits as 69980, so a wrapped offset would
  // have shown the paragraph again. The page break is 4444 + 100.
  EXPECT_EQ(F.Doc.PageBreakY, 70000 - 20 - 65536 + 100);
}

TEST(DocumentText, PrintCopyDuplicatesTextSections) {
  Fixture F;
  auto S = F.NewSection();
  Fixture::Append(*S, "printed", 0);
  F.Doc.AddSection(S.release());
  // Copies the sections of the source document. Changes to the copy's layout therefore need not
  // touch the live page.
  TSectionList Copy(&F.Doc);
  ASSERT_EQ(Copy.Count(), 1);
  // The cast shows that the copy made a real text section and not just a general one.
  auto* Text = dynamic_cast<TSection*>(Copy.Items(0));
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Text->TextBuffer, "printed");
  EXPECT_EQ(Text->Document, &Copy);
}

}  // namespace
