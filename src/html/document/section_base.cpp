/*
 * Supplies the defaults for a section with no content: layout records its place using the
 * FlowHeight it already holds, and painting draws nothing and returns the bottom edge. TPage keeps
 * this layout and replaces only the painting.
 */
#include "html/document/section_base.h"

#include "html/document/document_parts.h"
#include "html/document/section_list.h"

TSectionBase::TSectionBase(TSectionList* ADocument) : Document(ADocument) {}

// Only height and stacking order are copied; the coordinates are set when the copy is laid out.
TSectionBase::TSectionBase(TSectionList* ADocument, const TSectionBase& Source)
    : Document(ADocument), FlowHeight(Source.FlowHeight), ZIndex(Source.ZIndex) {}

TSectionBase* TSectionBase::CreateDuplicate(TSectionList* ADocument) const {
  return new TSectionBase(ADocument, *this);
}

int TSectionBase::ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int Width,
                                int Height, IndentManager* Indents, int& MaxWidth, int& Curs) {
  FirstPos = Curs;
  MaxWidth = Indents ? Indents->Width : 0;
  TopY = Y;
  PaintTop = Y;
  LayoutY = Y;
  // With nothing overflowing, the painted extent equals the flow height, so BottomY and
  // PaintBottom agree.
  ExtentHeight = FlowHeight;
  BottomY = Y + FlowHeight;
  PaintBottom = Y + ExtentHeight;
  return FlowHeight;
}

int TSectionBase::PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X,
                               int HorzRef, int VertRef) {
  return LayoutY + FlowHeight;
}

void TSectionBase::RegisterPositions() {
  if (Document && Document->Positions) Document->Positions->Add(this);
}

void TSectionBase::CollectHeldObjects(THeldObjects& Held) const {
  Held.Named.push_back(this);
  Held.Sections.push_back(this);
}
