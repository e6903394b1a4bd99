/*
 * Keeps a list of sections and lays them out, paints them and searches them as one column. Layout
 * stacks the sections, gives each its place and its range of character positions, and has to come
 * before painting and the lookups, which use both. The lookups ask the sections in turn and stop
 * at the first that answers. A cell with its own indent manager adds the handling of floats, and
 * the cell of a block also gathers the extent its sections paint. Sections handed over belong to
 * the list, and one that fails in layout is removed and deleted.
 */
#include "html/document/cells.h"

#include <algorithm>

#include "html/core/process_error.h"
#include "html/document/document_parts.h"
#include "html/document/section_list.h"

namespace {

// The bottom row is excluded, so where one section ends at 120 and the next begins there, row 120
// belongs to the second alone.
bool PaintsAt(const TSectionBase* Section, int Y) {
  return Section->PaintTop <= Y && Y < Section->PaintBottom;
}

}  // namespace

TCellBasic::TCellBasic(TSectionList* ADocument) : Document(ADocument) {}

TCellBasic::TCellBasic(TSectionList* ADocument, const TCellBasic& Source) : Document(ADocument) {
  CopySectionsFrom(Source);
}

// The duplicates are made for this cell's document and pass through AddSection like new ones, so
// empty paragraphs are left out here too.
void TCellBasic::CopySectionsFrom(const TCellBasic& Source) {
  OwnerTag = Source.OwnerTag;
  for (TSectionBase* Section : Source) AddSection(Section->CreateDuplicate(Document));
}

// The document drops its references while the section still exists; the section is freed last,
// once neither the document nor the list points to it.
void TCellBasic::DropSection(int Index) {
  TSectionBase* Section = Items(Index);
  if (Document) Document->ForgetSection(Section);
  Delete(Index);
  delete Section;
}

// Places each section at the sum of the heights before it: from Y = 50, heights of 20 and 30 put
// the sections at 50 and 70 and return 50. MaxWidth is the widest section, and Curs runs on
// through all of them, so the cell's positions are contiguous.
int TCellBasic::ComputeLayout(TCanvas* Canvas, int Y, int Width, int Height, int& MaxWidth,
                              int& Curs) {
  StartY = Y;
  FirstPos = Curs;
  MaxWidth = 0;
  int Total = 0;
  int I = 0;
  while (I < Count()) {
    TSectionBase* Section = Items(I);
    int SectionWidth = 0;
    try {
      int H =
          Section->ComputeLayout(Canvas, 0, Y + Total, CellPositionReference, CellPositionReference,
                                 Width, Height, Indents, SectionWidth, Curs);
      Total += H;
      MaxWidth = std::max(MaxWidth, SectionWidth);
      ++I;
    } catch (const EProcessError& E) {
      // The user hears of it once layout is over; the section goes and the
      // next one moves into its place.
      if (Document) Document->ReportLayoutError(E.Message);
      DropSection(I);
    }
  }
  PosCount = Curs - FirstPos;
  return Total;
}

// Sections stand one below the other, so the cell needs the largest of their widths and not the
// sum.
void TCellBasic::MeasureWidths(TCanvas* Canvas, int& Minimum, int& Maximum) {
  Minimum = 0;
  Maximum = 0;
  for (TSectionBase* Section : *this) {
    int Min = 0;
    int Max = 0;
    try {
      Section->MeasureWidths(Canvas, Min, Max);
    } catch (const EProcessError&) {
      // The section cannot be laid out either: its layout reports and drops it.
      Min = Max = 0;
    }
    Minimum = std::max(Minimum, Min);
    Maximum = std::max(Maximum, Max);
  }
}

// Returns what the last section returned, or Y for a cell without sections.
int TCellBasic::PaintContent(TCanvas* Canvas, const TRect& Clip, int ClipWidth, int X, int Y,
                             int HorzRef, int VertRef) {
  int Result = Y;
  // Every section is asked; each one tests the clip rectangle itself.
  for (TSectionBase* Section : *this)
    Result = Section->PaintContent(Canvas, Clip, Indents, X, HorzRef, VertRef);
  return Result;
}

// Both results are cleared first, so a miss leaves null in them. A section that covers the row but
// has nothing at the point does not end the search; floats and positioned boxes can share rows
// with their neighbours.
bool TCellBasic::LinkAt(TCanvas* Canvas, int X, int Y, TUrlTarget*& Link,
                        TFormControlObj*& Control) {
  Link = nullptr;
  Control = nullptr;
  for (TSectionBase* Section : *this)
    if (PaintsAt(Section, Y) && Section->LinkAt(Canvas, X, Y, Link, Control)) return true;
  return false;
}

bool TCellBasic::ObjectAt(int X, int Y, TObject*& Obj, int& XInside, int& YInside) {
  Obj = nullptr;
  for (TSectionBase* Section : *this)
    if (PaintsAt(Section, Y) && Section->ObjectAt(X, Y, Obj, XInside, YInside)) return true;
  return false;
}

// A negative answer means that the section has no position at the point, and the next one covering
// the row is asked. The result is -1 when none has.
int TCellBasic::PositionAt(TCanvas* Canvas, int X, int Y, int& CaretX, int& CaretY,
                           int& CaretHeight, bool& InText) {
  for (TSectionBase* Section : *this) {
    if (!PaintsAt(Section, Y)) continue;
    int Pos = Section->PositionAt(Canvas, X, Y, CaretX, CaretY, CaretHeight, InText);
    if (Pos >= 0) return Pos;
  }
  return -1;
}

void TCellBasic::RegisterPositions() {
  for (TSectionBase* Section : *this) Section->RegisterPositions();
}

// Start goes to each section unchanged, and the sections stand in document order, so the first hit
// is the one returned.
int TCellBasic::SearchText(int Start, const std::string& Pattern, bool MatchCase) {
  for (TSectionBase* Section : *this) {
    int Pos = Section->SearchText(Start, Pattern, MatchCase);
    if (Pos >= 0) return Pos;
  }
  return -1;
}

int TCellBasic::DocToSourcePos(int Pos) {
  for (TSectionBase* Section : *this) {
    int Source = Section->DocToSourcePos(Pos);
    if (Source >= 0) return Source;
  }
  return -1;
}

// Searching backwards also walks the sections from the last to the first, so that the match
// nearest the end is found first.
int TCellBasic::SourceToDocPos(int SourcePos, bool Previous) {
  if (Previous) {
    for (int I = Count() - 1; I >= 0; --I) {
      int Pos = Items(I)->SourceToDocPos(SourcePos, true);
      if (Pos >= 0) return Pos;
    }
    return -1;
  }
  for (TSectionBase* Section : *this) {
    int Pos = Section->SourceToDocPos(SourcePos, false);
    if (Pos >= 0) return Pos;
  }
  return -1;
}

bool TCellBasic::PositionToXY(TCanvas* Canvas, int Pos, int& X, int& Y) {
  for (TSectionBase* Section : *this)
    if (Section->PositionToXY(Canvas, Pos, X, Y)) return true;
  return false;
}

// Ranges of neighbours meet at one position: a section with FirstPos 10 and PosCount 5 is asked
// for 10 to 15, and if it has no character at 15 the next section gets its turn.
bool TCellBasic::CharAt(int Pos, char& Ch, TObject*& Obj) {
  for (TSectionBase* Section : *this) {
    // The position just past a section is asked too.
    if (Pos < Section->FirstPos || Pos > Section->FirstPos + Section->PosCount) continue;
    if (Section->CharAt(Pos, Ch, Obj)) return true;
  }
  return false;
}

// The selection excludes its end. With a selection from 10 to 20, a section ending at 10 is passed
// over and one starting at 20 ends the loop, which relies on positions rising from section to
// section.
void TCellBasic::CopySelection() {
  if (!Document || Document->SelectionStart >= Document->SelectionEnd) return;
  for (TSectionBase* Section : *this) {
    if (Section->FirstPos + Section->PosCount <= Document->SelectionStart) continue;
    if (Section->FirstPos >= Document->SelectionEnd) break;
    Section->CopySelection();
  }
}

// Takes ownership in every case: an empty paragraph is deleted here, so the caller must not use
// the pointer afterwards. Before that its link fonts are released and the document forgets it.
// Null is ignored.
void TCellBasic::AddSection(TSectionBase* Section) {
  if (!Section) return;
  Section->BuildSourceIndex();
  if (Section->IsEmptyParagraph()) {
    Section->ReleaseLinkFonts();
    if (Document) Document->ForgetSection(Section);
    delete Section;
    return;
  }
  Add(Section);
  Section->Document = Document;
}

// Walks back past sections that have no margin to give up and stops at the first that drops one,
// so at most one margin goes.
void TCellBasic::DropLastBottomMargin() {
  for (int I = Count() - 1; I >= 0; --I)
    if (Items(I)->DropBottomMargin()) return;
}

void TCellBasic::CollectHeldObjects(THeldObjects& Held) const {
  for (TSectionBase* Section : *this) Section->CollectHeldObjects(Held);
}

// ---------------------------------------------------------------- TCell

TCell::TCell(TSectionList* ADocument)
    : TCellBasic(ADocument), FOwnIndents(std::make_unique<IndentManager>()) {
  Indents = FOwnIndents.get();
}

// The base is built empty and the sections are copied here, because the copying base constructor
// would run before the indent manager exists.
TCell::TCell(TSectionList* ADocument, const TCell& Source)
    : TCellBasic(ADocument), FOwnIndents(std::make_unique<IndentManager>()) {
  Indents = FOwnIndents.get();
  CopySectionsFrom(Source);
}

TCell::~TCell() {
  // The sections go before the float bands they may still point into.
  TFreeList<TSectionBase>::Clear();
}

// Starts from cleared bands and opens one at each side for the cell itself, which are closed once
// the height is known. The indent manager works in the cell's own horizontal range, from 0 to
// Width; painting moves it to the real place.
int TCell::ComputeLayout(TCanvas* Canvas, int Y, int Width, int Height, int& MaxWidth, int& Curs) {
  Indents->ClearBands();
  Indents->SetLimits(0, Width);
  Indents->AvailableWidth = Width;
  const TObject* SavedOwner = Indents->CurrentOwner;
  Indents->CurrentOwner = this;
  int LeftBand = Indents->PushLeft(0, Y);
  int RightBand = Indents->PushRight(Width, Y);
  int H = 0;
  try {
    H = TCellBasic::ComputeLayout(Canvas, Y, Width, Height, MaxWidth, Curs);
  } catch (...) {
    // The owner is put back on failure too, since only EProcessError is handled per section and
    // anything else passes through here.
    Indents->CurrentOwner = SavedOwner;
    throw;
  }
  Indents->EndLeft(LeftBand, Y + H);
  Indents->EndRight(RightBand, Y + H);
  Indents->CurrentOwner = SavedOwner;
  // Floats that hang below the text make the cell taller.
  return std::max(H, Indents->FloatsBottom() - StartY);
}

int TCell::PaintContent(TCanvas* Canvas, const TRect& Clip, int ClipWidth, int X, int Y,
                        int HorzRef, int VertRef) {
  // The limits move from the layout's origin to X, while the width is the one the layout stored,
  // so a cell has to be laid out before it is painted.
  Indents->SetLimits(X, X + Indents->AvailableWidth);
  Indents->ClipWidth = ClipWidth;
  PaintY = Y;
  return TCellBasic::PaintContent(Canvas, Clip, ClipWidth, X, Y, HorzRef, VertRef);
}

// ---------------------------------------------------------------- TBlockCell

int TBlockCell::LayoutBlockCell(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int Width,
                                int Height, int& MaxWidth, int& Curs) {
  // Lays out like the plain cell, but with the block's X and reference points, and records how far
  // the sections reach. The extents are reset first, as a block may be laid out more than once.
  StartY = Y;
  FirstPos = Curs;
  MaxWidth = 0;
  LowestBottom = 0;
  // Starts from a sentinel so that the first section's top replaces it in the minimum below; a
  // cell without sections keeps it.
  PaintTop = NoPaintTop;
  PaintBottom = 0;
  int Total = 0;
  for (int I = 0; I < Count();) {
    TSectionBase* Section = Items(I);
    int SectionWidth = 0;
    int H = 0;
    try {
      H = Section->ComputeLayout(Canvas, X, Y + Total, HorzRef, VertRef, Width, Height, Indents,
                                 SectionWidth, Curs);
    } catch (const EProcessError& E) {
      // Only the box that cannot be laid out goes (a table with too many
      // columns), not the page around it.
      if (Document) Document->ReportLayoutError(E.Message);
      DropSection(I);
      continue;
    }
    ++I;
    Total += H;
    MaxWidth = std::max(MaxWidth, SectionWidth);
    // An absolutely positioned section does not stretch the content it stands in, but it still
    // counts for the painted extent below, which the hit tests and the clip need.
    if (!Section->IsAbsolutelyPositioned()) LowestBottom = std::max(LowestBottom, Section->BottomY);
    PaintTop = std::min(PaintTop, Section->PaintTop);
    PaintBottom = std::max(PaintBottom, Section->PaintBottom);
  }
  PosCount = Curs - FirstPos;
  ContentHeight = Total;
  return Total;
}
