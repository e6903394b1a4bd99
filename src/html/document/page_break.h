#pragma once
// TPage: a forced page break. It takes no room on screen; a printed page that
// reaches it ends there.

#include "html/document/section_base.h"

// A break this close below the top of a printed page would leave the page empty:
// it is passed over.
inline constexpr int PageBreakTopGap = 5;

class TPage : public TSectionBase {
 public:
  explicit TPage(TSectionList* ADocument) : TSectionBase(ADocument) {}
  TPage(TSectionList* ADocument, const TPage& Source) : TSectionBase(ADocument, Source) {}

  TSectionBase* CreateDuplicate(TSectionList* ADocument) const override;
  int PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X, int HorzRef,
                   int VertRef) override;
};
