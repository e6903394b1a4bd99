#include "html/document/inline_objects.h"

#include <algorithm>
#include <cstdlib>

#include "html/core/attributes.h"
#include "html/core/draw_helpers.h"
#include "html/core/html_symbols.h"
#include "html/core/path_helpers.h"
#include "html/document/map_item_placeholder.h"
#include "html/document/section_list.h"
#include "html/style/properties.h"
#include "platform/canvas.h"

namespace {

// Index of the first entry whose text position is at or after the position.
template <class List>
int FirstIndexAtOrAfter(const List& list, int position) {
  auto it = std::lower_bound(list.begin(), list.end(), position,
                             [](const auto* item, int pos) { return item->TextPosition < pos; });
  return int(it - list.begin());
}

}  // namespace

TFormControlObj::TFormControlObj(TSectionList* document, TAttributeList* attributes, int position)
    : TextPosition(position), Document(document) {}

void TFormControlObj::PlaceHostedControl(int x, int y) {
  // Moving a window control repaints it and what was under it: only on a change.
  if (x != HostedLeft || y != HostedTop) {
    HostedLeft = x;
    HostedTop = y;
    ++HostedMoves;
    if (Hosted) Hosted->SetBounds(x, y, HostedWidth, HostedHeight);
  }
  if (!HostedVisible || (Hosted && !Hosted->Visible())) {
    HostedVisible = true;
    if (Hosted) Hosted->Show();
  }
}

void TFormControlObj::SetPanelColor(TColor color) {
  if (color == PanelColor) return;
  PanelColor = color;
  ++PanelRepaints;
  // Called while the document paints: the control repaints later, on its own turn.
  if (Hosted) {
    Hosted->SetColor(color);
    Hosted->Invalidate();
  }
}

void TFormControlObj::PaintForPrint(TCanvas* canvas, int x, int y) {
  DrawControlFrame(canvas, x, y, x + HostedWidth, y + HostedHeight, false);
}

int TFormControlList::FirstAtOrAfter(int position) const {
  return FirstIndexAtOrAfter(*this, position);
}

TFormControlObj* TFormControlList::ControlAtPosition(int position) const {
  const int i = FirstAtOrAfter(position);
  return i < Count() && Items(i)->TextPosition == position ? Items(i) : nullptr;
}

int TFormControlList::DistanceToNextControl(int position) const {
  const int i = FirstAtOrAfter(position);
  return i < Count() ? Items(i)->TextPosition - position : NoFurtherObject;
}
