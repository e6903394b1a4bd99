#pragma once
// TPreFormated: the text of a PRE line (and of a plain-text page) kept exactly as
// delivered: blanks are not collapsed and a line never wraps.

#include "html/document/text_section.h"

// A PRE section takes no more characters once it holds this many; the run that
// crosses the limit is still taken whole.
inline constexpr int MaxPreformattedChars = 20000;
// The narrowest a PRE line asks its container for, however long it is.
inline constexpr int MaxPreformattedMinWidth = 2000;

class TPreFormated : public TSection {
 public:
  TPreFormated(TSectionList* document, TAttributeList* attributes, TProperties* style,
               TUrlTarget* link, TCellBasic* cell);
  TPreFormated(TSectionList* document, const TPreFormated& source);

  TSectionBase* CreateDuplicate(TSectionList* document) const override;
  void AppendTextRun(TokenObj& token) override;
  int ComputeLayout(TCanvas* canvas, int x, int y, int horzRef, int vertRef, int width, int height,
                    IndentManager* indents, int& maxWidth, int& curs) override;
  void MeasureWidths(TCanvas* canvas, int& minimum, int& maximum) override;
};
