#pragma once
// The picture panels, picture buttons and the list with icons of the reader's windows.

#include <memory>

#include "platform/bitmap.h"
#include "platform/control.h"
#include "platform/image_controls.h"
#include "platform/pressable_control.h"
#include "platform/std_controls.h"

// A panel that shows a picture and holds other controls on it.
class TImageLayer : public TCustomControl {
 public:
  explicit TImageLayer(TWinControl* Parent = nullptr);
  ~TImageLayer() override;

  TBitmap* Picture() { return picture_.get(); }
  // Stretch fills the layer with the picture; Center centres it; otherwise it sits at 0, 0.
  bool Stretch = false;
  bool Center = false;
  void Paint() override;

 private:
  std::unique_ptr<TBitmap> picture_;
};

// A button whose face is part of the picture under it: it draws its own Picture when it has
// one, else nothing, and a light frame while the mouse is over it (darker while pressed).
class TButtonLayer : public TPressableControl {
 public:
  explicit TButtonLayer(TWinControl* Parent = nullptr);
  ~TButtonLayer() override;

  TBitmap* Picture() { return picture_.get(); }

  void Paint() override;

 private:
  std::unique_ptr<TBitmap> picture_;
};

// A list box that draws icon i of Images at the left edge of entry i and the text 22 pixels
// from that edge.
class TDesignListBox : public TListBox {
 public:
  explicit TDesignListBox(TWinControl* Parent = nullptr);
  TImageList* Images = nullptr;
  int TextOffset = 22;

 protected:
  void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
};
