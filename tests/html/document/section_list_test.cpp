/*
 * Drives the document's section list with stub sections whose character count and height are
 * chosen by the test, so that positions, Y values and totals can be worked out by hand. Sections
 * go in through AddSection, a layout hands each one its first position and Y, and only then do
 * position queries, painting and animation have something to work on. Much of the rest concerns
 * shared state: names, link runs, awaited images and the hover link refer to sections by pointer,
 * and those entries must go when a section does. Cells, block cells and print copies are checked
 * for where they differ from the live document.
 */
#include "html/document/section_list.h"

#include <gtest/gtest.h>

#include "../images/gif_fixtures.h"
#include "html/document/test_sections.h"
#include "html/images/gif_image.h"
#include "platform/memory_stream.h"
#include "platform/string_list.h"

namespace {

// The document-wide lists only compare these pointers; they are never used.
TFontObj* FakeRun(int& Slot) {
  // Each caller's own int gives a distinct address, which is all the lists need to tell runs
  // apart. Dereferencing the result would be undefined.
  return reinterpret_cast<TFontObj*>(&Slot);
}

// Gives each test a new document with its own host. Tests add sections, set their public fields to
// steer the stub, and then lay out.
class Document : public ::testing::Test {
 protected:
  // Declared before the document, so it is built first and destroyed last; the document is
  // constructed with its address.
  TTestDocumentHost Host;
  TSectionList Doc{&Host};

  // The document takes ownership. The returned pointer is good until the section is dropped by a
  // failed layout or by clearing the document.
  TTestSection* Add(int Chars, int Height, int SourceStart = 0, const std::string& Tag = "") {
    auto* S = new TTestSection(&Doc, Chars, Height, SourceStart, Tag);
    Doc.AddSection(S);
    return S;
  }
  // Starts at Y 0 and position 0 and returns the total height. Tests that need the widest width or
  // the end position call ComputeLayout themselves.
  int Layout(int Width = 500) {
    int MaxWidth = 0;
    int Curs = 0;
    return Doc.ComputeLayout(nullptr, 0, Width, 400, MaxWidth, Curs);
  }
};

TEST_F(Document, StartsEmptyWithItsListsAndNoTimer) {
  EXPECT_TRUE(Doc.ImagesShown);
  EXPECT_FALSE(Doc.IsPrintCopy);
  EXPECT_EQ(Doc.ScrollTop, 0);
  EXPECT_EQ(Doc.Document, &Doc);
  EXPECT_NE(Doc.Indents, nullptr);
  EXPECT_TRUE(Doc.Names && Doc.Controls && Doc.LinkRuns && Doc.Styles && Doc.Positions);
  EXPECT_TRUE(Doc.Forms && Doc.AnimatedImages && Doc.ImageMaps && Doc.AwaitedImages && Doc.Panels &&
              Doc.DrawQueue);
  // The clock does not exist until the first layout.
  EXPECT_FALSE(Doc.HasAnimationClock);
  EXPECT_EQ(Doc.Count(), 0);
}

TEST_F(Document, SetDefaultsStoresColoursAndCallsBackgroundChanged) {
  int Calls = 0;
  TObject* Sender = nullptr;
  Doc.BackgroundChanged = [&](TObject* S) {
    ++Calls;
    Sender = S;
  };
  Doc.SetDefaults("Times New Roman", std::string(40, 'f'), 12, clBlack, clBlue, clPurple, clRed,
                  clYellow, true, true, DEFAULT_CHARSET, 5, 10);
  // The 40 letters passed in are cut to 33, the longest name kept.
  EXPECT_EQ(Doc.FixedFontName, std::string(33, 'f'));
  EXPECT_EQ(Doc.LinkColor, clBlue);
  EXPECT_EQ(Doc.VisitedColor, clPurple);
  EXPECT_EQ(Doc.HoverColor, clRed);
  EXPECT_TRUE(Doc.HoverLinksActive);
  EXPECT_EQ(Doc.BackgroundColor, clYellow);
  // Setting the defaults sets several colours but must announce the background just once.
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(Sender, &Doc);
  Doc.SetBackgroundColor(clGreen);
  EXPECT_EQ(Calls, 2);
  Doc.BackgroundChanged = nullptr;
  Doc.SetBackgroundColor(clWhite);  // unassigned callbacks are skipped
  EXPECT_EQ(Doc.BackgroundColor, clWhite);
}

TEST_F(Document, ClearDocumentEmptiesEverythingButScrollAndBackground) {
  bool Freed = false;
  TTestSection* S = Add(3, 20);
  // The stub sets this flag when it is destroyed, which is how a test sees the deletion without
  // touching the freed object.
  S->FreedFlag = &Freed;
  Doc.Names->AddPositionName("top", 0);
  int Slot = 0;
  Doc.LinkRuns->Add(FakeRun(Slot));
  Doc.HoverLink = FakeRun(Slot);
  Doc.AwaitedImages->AddObject("a.gif", S);
  Doc.SelectionStart = 1;
  Doc.SelectionEnd = 2;
  Doc.BackgroundImageName = "back.gif";
  // Creates the clock and fills Positions, so that clearing has both to undo.
  Layout();
  Doc.SetScrollTop(40);
  Doc.SetBackgroundColor(clAqua);
  ASSERT_TRUE(Doc.HasAnimationClock);
  ASSERT_EQ(Doc.Positions->Count(), 1);

  Doc.ClearDocument();
  EXPECT_TRUE(Freed);
  EXPECT_EQ(Doc.Count(), 0);
  EXPECT_EQ(Doc.Names->Count(), 0);
  EXPECT_EQ(Doc.Positions->Count(), 0);
  EXPECT_EQ(Doc.LinkRuns->Count(), 0);
  EXPECT_EQ(Doc.AwaitedImages->Count(), 0);
  EXPECT_EQ(Doc.HoverLink, nullptr);
  EXPECT_FALSE(Doc.HasAnimationClock);
  EXPECT_EQ(Doc.SelectionStart, 0);
  EXPECT_EQ(Doc.SelectionEnd, 0);
  EXPECT_EQ(Doc.BackgroundImageName, "");
  EXPECT_FALSE(Doc.BackgroundFetched);
  EXPECT_EQ(Doc.ScrollTop, 40);
  EXPECT_EQ(Doc.BackgroundColor, clAqua);
}

TEST_F(Document, AddSectionDropsAnEmptyParagraphWithoutDanglingEntries) {
  bool Freed = false;
  auto* Empty = new TTestSection(&Doc, 0, 0);
  Empty->Empty = true;
  Empty->FreedFlag = &Freed;
  // RunA and RunB belong to the paragraph; Other stands for a run of some other section and must
  // survive.
  int RunA = 0, RunB = 0, Other = 0;
  Empty->Runs = {FakeRun(RunA), FakeRun(RunB)};
  // What building the paragraph registered: an id, link runs, a wait.
  Doc.Names->AddObject("para", Empty);
  // An entry with a position and no section behind it, so dropping the paragraph must leave it.
  Doc.Names->AddPositionName("kept", 7);
  Doc.LinkRuns->Add(FakeRun(Other));
  Doc.LinkRuns->Add(FakeRun(RunA));
  Doc.LinkRuns->Add(FakeRun(RunB));
  Doc.HoverLink = FakeRun(RunB);
  Doc.AwaitedImages->AddObject("a.gif", Empty);

  // Converted while the object still exists, since AddSection deletes it. Afterwards the pointer
  // is used only as an address to look for.
  const TObject* EmptyObject = Empty;
  Doc.AddSection(Empty);
  EXPECT_TRUE(Freed);
  EXPECT_EQ(Doc.Count(), 0);
  EXPECT_EQ(Doc.Names->Count(), 1);
  EXPECT_EQ(Doc.Names->IndexOf("para"), -1);
  EXPECT_FALSE(Doc.Names->HoldsObject(EmptyObject));
  ASSERT_EQ(Doc.LinkRuns->Count(), 1);
  EXPECT_EQ(Doc.LinkRuns->Items(0), FakeRun(Other));
  EXPECT_EQ(Doc.HoverLink, nullptr);
  EXPECT_EQ(Doc.AwaitedImages->Count(), 0);

  Doc.AddSection(nullptr);         // ignored
  // The stub's Empty flag is not set here, so holding no characters is not enough to have a
  // section dropped.
  TTestSection* Kept = Add(0, 5);  // not a paragraph: kept though it holds nothing
  EXPECT_EQ(Doc.Count(), 1);
  EXPECT_EQ(Kept->Document, &Doc);
}

TEST_F(Document, LayoutPassesPositionsAndYThroughTheSections) {
  TTestSection* A = Add(5, 20);
  TTestSection* B = Add(0, 7);
  TTestSection* C = Add(3, 30);
  int MaxWidth = 0;
  // A start other than 0 shows that positions continue from the caller's value: 100 + 5 + 0 + 3
  // ends at 108. The heights add up in the same way, 20 + 7 + 30 = 57.
  int Curs = 100;
  int Height = Doc.ComputeLayout(nullptr, 0, 500, 400, MaxWidth, Curs);
  EXPECT_EQ(Height, 57);
  EXPECT_EQ(Curs, 108);
  // The widest section has five characters, and the stub counts ten pixels for each.
  EXPECT_EQ(MaxWidth, 50);
  EXPECT_EQ(Doc.FirstPos, 100);
  EXPECT_EQ(Doc.PosCount, 8);
  EXPECT_EQ(A->FirstPos, 100);
  EXPECT_EQ(B->FirstPos, 105);
  // B holds no characters, so C begins at the same position as B.
  EXPECT_EQ(C->FirstPos, 105);
  EXPECT_EQ(A->TopY, 0);
  EXPECT_EQ(B->TopY, 20);
  EXPECT_EQ(C->TopY, 27);
  EXPECT_EQ(C->BottomY, 57);
  EXPECT_EQ(C->PaintTop, 27);
  EXPECT_EQ(C->PaintBottom, 57);
  EXPECT_EQ(C->DocumentY(), 27);
  // The first layout registers the top-level sections once.
  ASSERT_EQ(Doc.Positions->Count(), 3);
  EXPECT_EQ(Doc.Positions->Items(2), C);

  // Queries go to the sections in order; the first that answers wins.
  EXPECT_EQ(Doc.SourceToDocPos(1, false), 101);
  EXPECT_EQ(Doc.DocToSourcePos(101), 1);
  int X = 0, Y = 0;
  // Position 106 is the second character of C, whose top is at 27.
  ASSERT_TRUE(Doc.PositionToXY(nullptr, 106, X, Y));
  EXPECT_EQ(Y, 27);
  char Ch = 0;
  TObject* Obj = nullptr;
  ASSERT_TRUE(Doc.CharAt(108, Ch, Obj));  // just past the last section
  EXPECT_EQ(Ch, '$');
  EXPECT_EQ(Obj, C);
  EXPECT_FALSE(Doc.CharAt(109, Ch, Obj));
  int CaretX = 0, CaretY = 0, CaretH = 0;
  bool InText = false;
  // Y 30 falls in C, which covers 27 up to but not including 57. The bottom edge itself therefore
  // finds nothing.
  EXPECT_EQ(Doc.PositionAt(nullptr, 0, 30, CaretX, CaretY, CaretH, InText), 105);
  EXPECT_EQ(Doc.PositionAt(nullptr, 0, 57, CaretX, CaretY, CaretH, InText), -1);

  // Laying out again must not register the same sections a second time.
  Layout();
  EXPECT_EQ(Doc.Positions->Count(), 3);
}

TEST_F(Document, SourceToDocPosWithPreviousAsksFromTheLast) {
  Add(2, 10, 50);
  Add(2, 10, 50);  // the same source range again, as a copy of it would
  Layout();
  // Both sections cover source offset 51, one character in. The first begins at position 0 and
  // gives 1, the last begins at 2 and gives 3. Offset 99 lies in neither.
  EXPECT_EQ(Doc.SourceToDocPos(51, false), 1);
  EXPECT_EQ(Doc.SourceToDocPos(51, true), 3);
  EXPECT_EQ(Doc.SourceToDocPos(99, true), -1);
}

TEST(Cell, EmptyCellAnswersNothing) {
  TSectionList Doc;
  TCell Cell(&Doc);
  // Values that the cell must either overwrite or keep: the width is reset to 0, while the
  // position stays at 4 because no characters were added.
  int MaxWidth = 9, Curs = 4;
  EXPECT_EQ(Cell.ComputeLayout(nullptr, 33, 200, 100, MaxWidth, Curs), 0);
  EXPECT_EQ(MaxWidth, 0);
  EXPECT_EQ(Curs, 4);
  // With nothing to paint, the 77 passed in comes back unchanged.
  EXPECT_EQ(Cell.PaintContent(nullptr, TRect{0, 0, 100, 100}, 6000, 0, 77, 0, 0), 77);
  // Deliberately not null, so the checks below prove that LinkAt clears both results even when it
  // finds nothing. The pointers are never followed.
  TUrlTarget* Link = reinterpret_cast<TUrlTarget*>(&Curs);
  TFormControlObj* Control = reinterpret_cast<TFormControlObj*>(&Curs);
  EXPECT_FALSE(Cell.LinkAt(nullptr, 1, 1, Link, Control));
  EXPECT_EQ(Link, nullptr);
  EXPECT_EQ(Control, nullptr);
  int A = 0, B = 0, C = 0;
  bool InText = false;
  EXPECT_EQ(Cell.PositionAt(nullptr, 1, 1, A, B, C, InText), -1);
  EXPECT_EQ(Cell.SearchText(0, "x", false), -1);
  EXPECT_EQ(Cell.SourceToDocPos(0, true), -1);
  EXPECT_FALSE(Cell.PositionToXY(nullptr, 0, A, B));
  int Min = 5, Max = 5;
  Cell.MeasureWidths(nullptr, Min, Max);
  EXPECT_EQ(Min, 0);
  EXPECT_EQ(Max, 0);
}

TEST_F(Document, DropLastBottomMarginGoesToTheLastBoxInTheFlow) {
  TTestSection* First = Add(1, 10);
  First->Block = true;
  TTestSection* Box = Add(1, 10);
  Box->Block = true;
  TTestSection* Floating = Add(1, 10);
  Floating->Block = true;
  Floating->Absolute = true;
  Add(1, 10);  // another kind after it is passed over
  // Seen from the end, the plain section is not a box and Floating is outside the flow, so Box is
  // the one that loses its margin. First must not be touched as well.
  Doc.DropLastBottomMargin();
  EXPECT_EQ(Box->MarginDrops, 1);
  EXPECT_EQ(First->MarginDrops, 0);
  EXPECT_EQ(Floating->MarginDrops, 0);
}

TEST_F(Document, CopySelectionAsksOnlyTheSectionsInTheSelection) {
  TTestSection* A = Add(5, 10);  // 0..5
  TTestSection* B = Add(5, 10);  // 5..10
  TTestSection* C = Add(5, 10);  // 10..15
  TTestSection* D = Add(5, 10);  // 15..20
  Layout();
  // The selection ends where C begins and starts where A ends. Merely touching a section does not
  // count, so B alone is asked.
  Doc.SelectionStart = 5;
  Doc.SelectionEnd = 10;
  Doc.CopySelection();
  EXPECT_EQ(A->Copies + B->Copies + C->Copies + D->Copies, 1);
  EXPECT_EQ(B->Copies, 1);
  // Now it reaches two characters into A and one into C. The counters are not reset, so B stands
  // at 2.
  Doc.SelectionStart = 3;
  Doc.SelectionEnd = 11;
  Doc.CopySelection();
  EXPECT_EQ(A->Copies, 1);
  EXPECT_EQ(B->Copies, 2);
  EXPECT_EQ(C->Copies, 1);
  EXPECT_EQ(D->Copies, 0);
  // The end now equals the start, so the count for A must stay at 1.
  Doc.SelectionEnd = 3;  // nothing selected
  Doc.CopySelection();
  EXPECT_EQ(A->Copies, 1);
}

TEST(BlockCell, LayoutGathersExtentsOfTheFlowOnly) {
  TSectionList Doc;
  TBlockCell Cell(&Doc);
  Cell.Indents = Doc.Indents;  // lent by the box
  auto* A = new TTestSection(&Doc, 2, 30);
  auto* Abs = new TTestSection(&Doc, 1, 500);
  Abs->Absolute = true;
  Cell.AddSection(A);
  Cell.AddSection(Abs);
  int MaxWidth = 0, Curs = 7;
  // The returned height is 30 + 500 because the stub reports its height even when absolute.
  // LowestBottom follows the flow only, 100 + 30 = 130, while the painted range takes in both and
  // ends at 100 + 530 = 630.
  EXPECT_EQ(Cell.LayoutBlockCell(nullptr, 15, 100, 0, 0, 300, 200, MaxWidth, Curs), 530);
  EXPECT_EQ(Cell.ContentHeight, 530);
  EXPECT_EQ(Cell.FirstPos, 7);
  EXPECT_EQ(Cell.PosCount, 3);
  EXPECT_EQ(Cell.LowestBottom, 130);  // the absolute box does not count
  EXPECT_EQ(Cell.PaintTop, 100);
  EXPECT_EQ(Cell.PaintBottom, 630);
  EXPECT_EQ(MaxWidth, 20);
}

TEST_F(Document, ProcessErrorDropsTheSectionAndIsShownAfterLayout) {
  TTestSection* A = Add(2, 10);
  auto* Bad = new TTestSection(&Doc, 4, 10);
  Doc.AddSection(Bad);
  TTestSection* C = Add(3, 10);
  bool Freed = false;
  Bad->FreedFlag = &Freed;
  // Makes the stub's layout fail. The section sits between two good ones, so the test also shows
  // that the layout goes on after it.
  Bad->Fail = true;
  int Run = 0;
  Bad->Runs = {FakeRun(Run)};
  Doc.Names->AddObject("table", Bad);
  Doc.AwaitedImages->AddObject("x.gif", Bad);
  Doc.LinkRuns->Add(FakeRun(Run));

  // Just the two good sections count, 10 + 10. C moves up into the gap: it starts at position 2
  // and Y 10, as though the failed section had never been added.
  EXPECT_EQ(Layout(), 20);
  EXPECT_TRUE(Freed);
  ASSERT_EQ(Doc.Count(), 2);
  EXPECT_EQ(Doc.Items(0), A);
  EXPECT_EQ(Doc.Items(1), C);
  EXPECT_EQ(C->FirstPos, 2);
  EXPECT_EQ(C->TopY, 10);
  EXPECT_EQ(Doc.Names->Count(), 0);
  EXPECT_EQ(Doc.LinkRuns->Count(), 0);
  EXPECT_EQ(Doc.AwaitedImages->Count(), 0);
  // The section is already freed; its old address is only compared.
  EXPECT_EQ(Doc.Positions->IndexOf(Bad), -1);
  EXPECT_EQ(Host.LayoutErrors, std::vector<std::string>{"Table has too many Columns"});
  Layout();
  EXPECT_EQ(Host.LayoutErrors.size(), 1u);  // reported once
}

TEST_F(Document, ScrollOffsetsAreThirtyTwoBit) {
  Doc.SetScrollTop(70000);
  EXPECT_EQ(Doc.ScrollTop, 70000);
  EXPECT_TRUE(Doc.ControlsNeedSync);
  Doc.ControlsNeedSync = false;
  Doc.SetScrollTop(70000);  // the same offset again changes nothing
  EXPECT_FALSE(Doc.ControlsNeedSync);
  // This offset differs from the last by exactly 65536, so the two have the same low 16 bits. A
  // comparison in 16 bits would take them for equal and ignore the change.
  Doc.SetScrollTop(70000 + 65536);
  EXPECT_EQ(Doc.ScrollTop, 135536);

  // Sections far below 65536 are found and painted at their own Y.
  Add(1, 65536 + 100, 0, "top");
  TTestSection* Low = Add(4, 50, 0, "low");
  Layout();
  EXPECT_EQ(Low->TopY, 65636);
  int CaretX = 0, CaretY = 0, CaretH = 0;
  bool InText = false;
  EXPECT_EQ(Doc.PositionAt(nullptr, 0, 65640, CaretX, CaretY, CaretH, InText), 1);
  EXPECT_EQ(CaretY, 65636);
  // 65640 - 65536 is 104, which lies in the first section. The two points must give different
  // answers.
  EXPECT_EQ(Doc.PositionAt(nullptr, 0, 65640 - 65536, CaretX, CaretY, CaretH, InText), 0);
  std::vector<std::string> Painted;
  Low->PaintLog = &Painted;
  Doc.SetScrollTop(65600);
  int Bottom = Doc.PaintContent(nullptr, TRect{0, 1, 300, 200}, 6000, 0, 0, 0, 0);
  // The view starts at 65600 and is 200 high, so it ends at 65800. The lowest painted section ends
  // at 65636 + 50 = 65686, which is the value returned.
  EXPECT_EQ(Doc.PageBreakY, 65800);
  EXPECT_EQ(Bottom, 65686);
  EXPECT_EQ(Painted, std::vector<std::string>{"low"});
}

// A picture of three frames, 10 ms apart.
std::unique_ptr<TGIFImage> ThreeFrames() {
  fixtures::gif::Picture picture;
  picture.Width = 2;
  picture.Height = 2;
  picture.GlobalTable = {clRed, clLime, clBlue, clWhite};
  for (uint8_t i = 0; i < 3; ++i) {
    // Each frame is filled with its own colour index, so the frames are red, lime and blue.
    picture.Frames.push_back(fixtures::gif::SolidFrame(0, 0, 2, 2, i));
    picture.Frames.back().Delay = 1;
  }
  const std::string bytes = fixtures::gif::Encode(picture);
  TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  bool single = true;
  return MakeGifFromStream(single, &stream);
}

TEST_F(Document, AnimationTimerRunsOnlyWithAnimatedPictures) {
  Add(1, 10);
  Layout();
  ASSERT_TRUE(Doc.HasAnimationClock);
  EXPECT_FALSE(Doc.AnimationClockRunning);
  EXPECT_FALSE(Host.ClockRunning);
  std::unique_ptr<TGIFImage> Gif = ThreeFrames();
  ASSERT_NE(Gif, nullptr);
  // Leaves the picture on its last frame, so that the return to frame 1 by the layout can be seen.
  Gif->ShowFrame(3);
  // The list borrows the picture, which this test owns.
  Doc.AnimatedImages->Add(Gif.get());
  Layout();
  EXPECT_TRUE(Doc.AnimationClockRunning);
  EXPECT_TRUE(Host.ClockRunning);
  EXPECT_EQ(Host.ClockInterval, 50u);
  EXPECT_EQ(Gif->CurrentFrame, 1);
  EXPECT_TRUE(Gif->Animating);
  // Only pictures drawn since the last paint began take a step; the first step that is due
  // only ends the showing of frame 1.
  Doc.PaintContent(nullptr, TRect{0, 1, 100, 100}, 6000, 0, 0, 0, 0);
  EXPECT_FALSE(Gif->DrawnInLastPaint);
  // Moves the last step into the past, so the next one is due at once and the test need not wait.
  Gif->LastStepTime -= 1000;
  Doc.AnimateTick();
  // The picture has not been drawn since the paint began, so the tick passes it over and the
  // pending skip remains.
  EXPECT_TRUE(Gif->SkipNextStep);
  Gif->DrawnInLastPaint = true;
  Doc.AnimateTick();
  // This due step uses up the skip and leaves the frame alone, so nothing is repainted. The next
  // due step moves on to frame 2.
  EXPECT_FALSE(Gif->SkipNextStep);
  EXPECT_EQ(Gif->CurrentFrame, 1);
  EXPECT_TRUE(Host.RepaintedAreas.empty());
  Gif->LastStepTime -= 1000;
  Doc.AnimateTick();
  EXPECT_EQ(Gif->CurrentFrame, 2);
  // The new frame is painted where the picture was drawn.
  ASSERT_EQ(Host.RepaintedAreas.size(), 1u);
  EXPECT_EQ(Host.RepaintedAreas[0], Gif->DrawnRect());
  // The picture is a local and is destroyed before the fixture's document, so its pointer is
  // removed first.
  Doc.AnimatedImages->Clear();
  Doc.ClearDocument();
  EXPECT_FALSE(Doc.HasAnimationClock);
  EXPECT_FALSE(Host.ClockRunning);
}

TEST_F(Document, PrintCopyHasNoRegistriesAndNeverAnimates) {
  Add(2, 10);
  Add(3, 15);
  Doc.SetScrollTop(123);
  Doc.SetBackgroundColor(clTeal);
  Doc.LinkColor = clRed;
  Doc.PrintBackgrounds = true;
  Doc.BackgroundImageName = "b.gif";
  TSectionList Copy(&Doc);
  // Set before the layout below, which must create no clock for a print copy.
  Copy.IsPrintCopy = true;
  EXPECT_EQ(Copy.Count(), 2);
  // The copied sections must point to their new document, not to the one they came from.
  EXPECT_EQ(Copy.Items(0)->Document, &Copy);
  EXPECT_EQ(Copy.Items(1)->FlowHeight, 15);
  EXPECT_EQ(Copy.ScrollTop, 123);
  EXPECT_EQ(Copy.BackgroundColor, clTeal);
  EXPECT_EQ(Copy.LinkColor, clRed);
  EXPECT_TRUE(Copy.PrintBackgrounds);
  // Colours and scroll offset carry over, but the name of the background image does not.
  EXPECT_EQ(Copy.BackgroundImageName, "");
  EXPECT_FALSE(Copy.Names || Copy.Controls || Copy.LinkRuns || Copy.Styles || Copy.Positions);
  int MaxWidth = 0, Curs = 0;
  EXPECT_EQ(Copy.ComputeLayout(nullptr, 0, 300, 300, MaxWidth, Curs), 25);
  EXPECT_FALSE(Copy.HasAnimationClock);
  // Clearing has to work although the copy's registries are null, and must leave the sections of
  // the original alone.
  Copy.ClearDocument();
  EXPECT_EQ(Copy.Count(), 0);
  EXPECT_EQ(Doc.Count(), 2);
}

}  // namespace
