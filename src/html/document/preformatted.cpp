/*
 * Text is gathered run by run into one buffer that stays on a single line, so its width is the
 * span of the whole buffer. ComputeLayout reports that width after the base layout, and
 * MeasureWidths gives it to the container beforehand.
 */
#include "html/document/preformatted.h"

#include <algorithm>
#include <cstdlib>

#include "html/core/token_obj.h"
#include "html/document/section_list.h"
#include "html/style/fonts.h"

TPreFormated::TPreFormated(TSectionList* document, TAttributeList* attributes, TProperties* style,
                           TUrlTarget* link, TCellBasic* cell)
    : TSection(document, attributes, style, link, cell) {
  Preformatted = true;
}

TPreFormated::TPreFormated(TSectionList* document, const TPreFormated& source)
    : TSection(document, source) {}

TSectionBase* TPreFormated::CreateDuplicate(TSectionList* document) const {
  return new TPreFormated(document, *this);
}

void TPreFormated::AppendTextRun(TokenObj& token) {
  // The test sees the length before the run: at exactly 20000 characters another run is still
  // taken, at 20001 it is dropped.
  if (token.Text.empty() || int(TextBuffer.size()) > MaxPreformattedChars) return;
  // Missing positions are filled with -1 so that each character has an entry.
  if (token.Positions.size() < token.Text.size()) token.Positions.resize(token.Text.size(), -1);
  TextBuffer += token.Text;
  AppendSourcePositions(token.Positions);
}

int TPreFormated::ComputeLayout(TCanvas* canvas, int x, int y, int horzRef, int vertRef, int width,
                                int height, IndentManager* indents, int& maxWidth, int& curs) {
  if (TextBuffer.empty()) {
    // An empty line of the text still takes the room of its font.
    Lines.clear();
    // PosCount stays 0 and curs is not advanced, as an empty line holds no characters.
    FirstPos = curs;
    PosCount = 0;
    LayoutY = TopY = PaintTop = y;
    FlowHeight = ExtentHeight = SectionFont ? std::max(0, SectionFont->Size()) : 0;
    BottomY = PaintBottom = y + FlowHeight;
    maxWidth = 0;
    return FlowHeight;
  }
  TSection::ComputeLayout(canvas, x, y, horzRef, vertRef, width, height, indents, maxWidth, curs);
  // The pictures are sized by the layout: measured as they stand.
  maxWidth = SpanWidth(canvas, 0, false, int(TextBuffer.size()));
  return FlowHeight;
}

void TPreFormated::MeasureWidths(TCanvas* canvas, int& minimum, int& maximum) {
  minimum = maximum = 0;
  if (TextBuffer.empty()) return;
  for (TFloatingObj* object : InlineObjects) {
    int index;
    object->ResolveSize(Document, canvas, 0, FontRuns.RunAt(object->TextPosition, index));
  }
  maximum = SpanWidth(canvas, 0, false, int(TextBuffer.size()));
  minimum = std::min(MaxPreformattedMinWidth, maximum);
}
