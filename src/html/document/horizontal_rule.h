#pragma once
// THorzLine: the rule of an HR element, solid in a colour or drawn as a shaded
// groove. It sits alone in the content cell of a THRBlock, which sizes and aligns it.

#include "html/document/block.h"
#include "html/document/section_base.h"
#include "platform/types.h"

class TAttributeList;
class TProperties;

enum TRuleAlign : uint8_t { raLeft = 1, raCenter = 2, raRight = 3 };

inline constexpr int DefaultRuleThickness = 2;
inline constexpr int MaxRuleThickness = 20;

class THorzLine : public TSectionBase {
 public:
  // Reads the HR attributes; WIDTH, COLOR and SIZE also reach the style, unless a
  // rule of the page gave those slots already.
  THorzLine(TSectionList* ADocument, TAttributeList* Attributes, TProperties* Style);
  THorzLine(TSectionList* ADocument, const THorzLine& Source);

  int RuleThickness = DefaultRuleThickness;
  TColor RuleColor = clNone;  // clNone: the shaded look
  TRuleAlign RuleAlign = raCenter;
  bool NoShade = false;
  int RuleWidth = 0;
  int RuleLeft = 0;

  TSectionBase* CreateDuplicate(TSectionList* ADocument) const override;
  void CopySelection() override;
  int ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int Width, int Height,
                    IndentManager* Indents, int& MaxWidth, int& Curs) override;
  int PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X, int HorzRef,
                   int VertRef) override;

 private:
  // RuleLeft less the X the layout was given: painting places the rule from the X
  // it is given, so a box that moves also moves its rule.
  int FOffset = 0;
};

// The box of an HR: its width is the rule's, and its margins align the rule.
class THRBlock : public TBlock {
 public:
  THRBlock(TSectionList* ADocument, TProperties* Style, TCellBasic* AOwnerCell);
  // The copy keeps the alignment; its rule is found in its own cell when needed.
  THRBlock(TSectionList* ADocument, const THRBlock& Source);

  TRuleAlign Alignment = raCenter;
  // The only section of the content cell, which owns it; null in a print copy.
  THorzLine* Rule = nullptr;

  TSectionBase* CreateDuplicate(TSectionList* ADocument) const override;
  int ResolveContentWidth(TCanvas* Canvas, int W, int H, int AutoCount) override;
};
