/*
 * Paints the picture layer, the picture button and the rows of the icon list. Each Paint lays down
 * its background first and then the picture, if there is one; DrawItem fills the row, then draws
 * icon and text over it.
 */
#include "platform/design_controls.h"

#include "platform/parent_background.h"

TImageLayer::TImageLayer(TWinControl* Parent)
    : TCustomControl(Parent), picture_(std::make_unique<TBitmap>()) {}

TImageLayer::~TImageLayer() = default;

void TImageLayer::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->Style = bsSolid;
  c->Brush()->Color = Color();
  c->FillRect(ClientRect());
  if (picture_->Empty()) return;
  if (Stretch) {
    c->StretchDraw(ClientRect(), picture_.get());
  } else if (Center) {
    // A picture larger than the layer starts at a negative offset: 140 wide in a layer of 100
    // starts at -20, losing 20 pixels on both sides.
    c->Draw((ClientWidth() - picture_->Width()) / 2, (ClientHeight() - picture_->Height()) / 2,
            picture_.get());
  } else {
    c->Draw(0, 0, picture_.get());
  }
}

TButtonLayer::TButtonLayer(TWinControl* Parent)
    : TPressableControl(Parent), picture_(std::make_unique<TBitmap>()) {
  EraseBackground = false;
  SetCursor(crHandPoint);
}

TButtonLayer::~TButtonLayer() = default;

void TButtonLayer::Paint() {
  TCanvas* c = Canvas();
  PaintParentBackground(this);
  if (!picture_->Empty()) c->Draw(0, 0, picture_.get());
  if (!MouseOver() || !Enabled()) return;
  c->Brush()->Style = bsSolid;
  c->Brush()->Color = Pressed() ? RGB(120, 100, 90) : RGB(255, 230, 174);
  c->FrameRect(ClientRect());
}

TDesignListBox::TDesignListBox(TWinControl* Parent) : TListBox(Parent) {}

void TDesignListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  TCanvas* c = Canvas();
  c->FillRect(Rect);
  if (Images != nullptr) {
    Images->Draw(c, Rect.Left, Rect.Top + (Rect.Height() - Images->Height) / 2, Index);
  }
  c->SetFont(*Font());
  c->SetBkMode(TRANSPARENT);
  if (State.Contains(odSelected)) c->Font()->SetColor(clHighlightText);
  // Measuring a fixed text with a tall letter and a descender, not the entry itself, keeps the
  // text at the same height in each row.
  const int y = Rect.Top + (Rect.Height() - c->TextHeight("Wg")) / 2;
  c->TextOut(Rect.Left + TextOffset, y, Items()->Strings(Index));
}
