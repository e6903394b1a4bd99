/*
 * Fills a control with its parent's colour, or its own without a parent, and then draws an image
 * layer's picture shifted by the control's position, so that it lines up with the parent.
 */
#include "platform/parent_background.h"

#include "platform/design_controls.h"

void PaintParentBackground(TCustomControl* Control) {
  TCanvas* c = Control->Canvas();
  TWinControl* parent = Control->Parent();
  c->Brush()->Style = bsSolid;
  c->Brush()->Color = parent != nullptr ? parent->Color() : Control->Color();
  c->FillRect(Control->ClientRect());
  auto* layer = dynamic_cast<TImageLayer*>(parent);
  if (layer == nullptr || layer->Picture()->Empty()) return;
  // The layer's picture, placed as the layer places it, seen from this control.
  const int dx = -Control->Left(), dy = -Control->Top();
  TBitmap* picture = layer->Picture();
  // Stretch wins over Center. For centring, a layer 400 wide, a picture 100 wide and a control at
  // Left 30 give x = -30 + 150 = 120.
  if (layer->Stretch) {
    c->StretchDraw(Bounds(dx, dy, layer->ClientWidth(), layer->ClientHeight()), picture);
  } else if (layer->Center) {
    c->Draw(dx + (layer->ClientWidth() - picture->Width()) / 2,
            dy + (layer->ClientHeight() - picture->Height()) / 2, picture);
  } else {
    c->Draw(dx, dy, picture);
  }
}
