/*
 * A break inside the painted band lowers PageBreakY to its own LayoutY, and PrintPage returns that
 * value once the page is painted.
 */
#include "html/document/page_break.h"

#include "html/document/section_list.h"

TSectionBase* TPage::CreateDuplicate(TSectionList* ADocument) const {
  return new TPage(ADocument, *this);
}

int TPage::PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X,
                        int HorzRef, int VertRef) {
  const int Result = LayoutY + FlowHeight;
  TSectionList* Doc = Document;
  if (!Doc || !Doc->IsPrintCopy) return Result;
  const int Y = LayoutY - Doc->ScrollTop;
  // The topmost break wins; with Clip.Top 100, Y 105 is passed over and 106 counts.
  if (Clip.Top + PageBreakTopGap < Y && Y < Clip.Bottom && LayoutY < Doc->PageBreakY)
    Doc->PageBreakY = LayoutY;
  return Result;
}

int TSectionList::PrintPage(TCanvas* Canvas, int PageTop, const TRect& Band, int X) {
  SetScrollTop(PageTop - Band.Top);
  PaintContent(Canvas, Band, Band.Right - Band.Left, X, 0, 0, 0);
  return PageBreakY;
}
