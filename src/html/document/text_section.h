#pragma once
// TSection: one paragraph of inline content. Text, line breaks, pictures, panels
// and form controls each take one character of the buffer; font runs say how each
// stretch is drawn; the lines come from the line breaker.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "html/core/html_symbols.h"
#include "html/document/font_runs.h"
#include "html/document/inline_objects.h"
#include "html/document/section_base.h"
#include "html/document/text_markers.h"

class IndentManager;
class TAttributeList;
class TCellBasic;
class TMyFont;
class TProperties;
class TokenObj;

// A run of consecutive source positions starting at a buffer offset.
struct IndexObj {
  int DocOffset;
  int SourceStart;
};

// One laid-out line.
struct LineRec {
  int LineStart = 0;
  int SpaceAbove = 0;
  int SpaceBelow = 0;
  int LineTextHeight = 0;
  int DrawnHeight = 0;
  int CharCount = 0;
  int LineDescent = 0;
  int LineIndent = 0;
  int DrawnX = 0;
  int LineWidth = 0;
  int TextTop = 0;
  int TotalHeight() const { return SpaceAbove + LineTextHeight + SpaceBelow; }
};

// A page may ask for any line height; it is held within this, so that the sums
// of line heights stay in range.
inline constexpr int MaxLineHeight = 32000;
// The room of a preformatted line, which is never wrapped, and of a stretch
// of text painted in one go.
inline constexpr int UnboundedLineWidth = 32000;

class TSection : public TSectionBase {
 public:
  TSection(TSectionList* document, TAttributeList* attributes, TProperties* style, TUrlTarget* link,
           TCellBasic* cell);
  // The copy for a print copy of the document.
  TSection(TSectionList* document, const TSection& source);
  ~TSection() override;

  TSectionBase* CreateDuplicate(TSectionList* document) const override;

  std::string TextBuffer;
  std::vector<int> SourcePositions;  // one per character, only while the section is built
  int SourceCapacity = 0;
  TFontList FontRuns;
  TImageObjList InlineObjects;
  TFormControlList SectionControls;
  std::vector<IndexObj> SourceIndex;
  std::vector<LineRec> Lines;
  std::unique_ptr<TMyFont> SectionFont;
  THorzAlign Alignment = haLeft;
  TClearKind ClearKind = ckNone;
  int StyleLineHeight = 0;
  int PaintLeft = 0;
  bool HasAnchor = false;
  // How the reader is reading where it appends: inside SUB or SUP (a new
  // section starts normal), and inside a no-break run.
  TScriptShift SubSupState = scNormal;
  bool NoWrapMode = false;

  // Building.
  virtual void AppendChar(char ch, int sourcePos);
  virtual void AppendTextRun(TokenObj& token);
  void EnsureNotEmpty(int sourcePos);
  void SwitchFont(TProperties* style);
  void BeginLink(THtmlSymbol symbol, TSectionList* document, TUrlTarget* link, TProperties* style);
  TImageObj* AppendImage(TAttributeList* attributes, TCellBasic* cell, int sourcePos);
  TPanelObj* AppendPanel(TSectionList* document, TAttributeList* attributes, TCellBasic* cell,
                         int sourcePos);
  TFormControlObj* AppendFormControl(THtmlSymbol symbol, TSectionList* document,
                                     TAttributeList* attributes, TCellBasic* cell, int sourcePos);
  void ReleaseLinkFonts() override;
  void BuildSourceIndex() override;
  bool IsEmptyParagraph() const override;
  void CollectHeldObjects(THeldObjects& held) const override;

  // Layout, widths and painting.
  int ComputeLayout(TCanvas* canvas, int x, int y, int horzRef, int vertRef, int width, int height,
                    IndentManager* indents, int& maxWidth, int& curs) override;
  int PaintContent(TCanvas* canvas, const TRect& clip, IndentManager* indents, int x, int horzRef,
                   int vertRef) override;
  void MeasureWidths(TCanvas* canvas, int& minimum, int& maximum) override;

  // Hit tests, positions, search and copy, from the last layout and painting.
  bool LinkAt(TCanvas* canvas, int x, int y, TUrlTarget*& link, TFormControlObj*& control) override;
  bool ObjectAt(int x, int y, TObject*& obj, int& xInside, int& yInside) override;
  int PositionAt(TCanvas* canvas, int x, int y, int& caretX, int& caretY, int& caretHeight,
                 bool& inText) override;
  int SearchText(int start, const std::string& pattern, bool matchCase) override;
  int DocToSourcePos(int pos) override;
  int SourceToDocPos(int sourcePos, bool previous) override;
  bool PositionToXY(TCanvas* canvas, int pos, int& x, int& y) override;
  bool CharAt(int pos, char& ch, TObject*& obj) override;
  void CopySelection() override;

  int FitCharCount(TCanvas* canvas, int start, std::vector<TFloatingObj*>& laterFloats,
                   int& floatHeight, IndentManager* indents, int y, int x, int n);
  int SpanWidth(TCanvas* canvas, int start, bool trim, int count);
  int CountUpToX(TCanvas* canvas, int xOffset, int count, int start);

 protected:
  bool Preformatted = false;  // set by the preformatted kind: no collapsing, no wrapping
  // Its controls, owned by their forms.
  TPtrList<TFormControlObj> HeldControls;

  void AppendSourcePositions(const std::vector<int32_t>& positions);
  // Starts a run for the style, or gives the empty last run the new font.
  TFontObj* StartRun(std::unique_ptr<TMyFont> font);
  void AddToLinkRuns(TFontObj* run);
  // Hover and visited fonts from the style, and a place in the document's link runs.
  void GiveLinkLooks(TFontObj* run, TProperties* style);
  void SelectRunFont(TCanvas* canvas, int offset, TFontObj*& run);
  // Width of a text stretch in the canvas font.
  int TextExtent(TCanvas* canvas, int start, int count);

 private:
  struct LayoutState;
  void MeasureTextWidths(TCanvas* canvas, int& minimum, int& maximum);
  int Clearance(IndentManager* indents, int y) const;
  // FitCharCount with the layout's memory of floats already placed.
  int FitChars(TCanvas* canvas, int start, std::vector<TFloatingObj*>& laterFloats,
               int& floatHeight, IndentManager* indents, int y, int n, LayoutState* state);
  void FinishLine(TCanvas* canvas, LayoutState& state, int k);
  void AddEmptyLine(LayoutState& state, int height);
  void PaintLine(TCanvas* canvas, LineRec& line, int textBottom, IndentManager* indents,
                 int selStart, int selEnd);
  // The most of the m characters from start that fit into room, and the extent of those.
  int FitTextChars(TCanvas* canvas, int start, int m, int room, int overhang,
                   int* extent = nullptr);
};
