/*
 * Paints a background, the parent's or the control's own colour, and then a picture that is
 * stretched, centred or placed at the corner; setters store a flag and invalidate so that Paint
 * runs again. Lists keep their own 32-bit copies scaled to one size.
 */
#include "platform/image_controls.h"

#include <algorithm>

#include "platform/parent_background.h"

TImage::TImage(TWinControl* Parent)
    : TCustomControl(Parent), picture_(std::make_unique<TBitmap>()) {
  SetParentColor(true);
}

TImage::~TImage() = default;

void TImage::SetStretch(bool Value) {
  stretch_ = Value;
  Invalidate();
}

void TImage::SetCenter(bool Value) {
  center_ = Value;
  Invalidate();
}

void TImage::SetTransparent(bool Value) {
  transparent_ = Value;
  EraseBackground = !Value;
  Invalidate();
}

void TImage::LoadFromFile(const std::string& FileName) {
  picture_->LoadFromFile(FileName);
  Invalidate();
}

void TImage::Paint() {
  TCanvas* c = Canvas();
  if (transparent_) {
    PaintParentBackground(this);
  } else {
    c->Brush()->Style = bsSolid;
    c->Brush()->Color = Color();
    c->FillRect(ClientRect());
  }
  if (picture_->Empty()) return;
  if (stretch_) {
    c->StretchDraw(ClientRect(), picture_.get());
  } else if (center_) {
    // A picture 40 wide in a control 100 wide starts at 30; one larger than the control gets a
    // negative offset, so its middle shows.
    c->Draw((ClientWidth() - picture_->Width()) / 2, (ClientHeight() - picture_->Height()) / 2,
            picture_.get());
  } else {
    c->Draw(0, 0, picture_.get());
  }
}

TImageList::~TImageList() = default;

int TImageList::Add(TBitmap* Image) {
  auto copy = std::make_unique<TBitmap>();
  copy->SetPixelFormat(pf32bit);
  copy->SetSize(std::max(1, Width), std::max(1, Height));
  // A null or empty picture still adds an entry with nothing drawn on it, so indexes keep step
  // with the calls to Add.
  if (Image != nullptr && !Image->Empty()) {
    copy->Canvas()->StretchDraw(Bounds(0, 0, Width, Height), Image);
    copy->SetTransparent(Image->Transparent());
  }
  images_.push_back(std::move(copy));
  return Count() - 1;
}

void TImageList::Clear() {
  images_.clear();
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index) const {
  if (Index < 0 || Index >= Count()) return;
  Canvas->Draw(X, Y, images_[size_t(Index)].get());
}
