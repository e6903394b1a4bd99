#pragma once
// TImage shows a picture; TImageList holds pictures of one size, drawn by index.

#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/control.h"

class TImage : public TCustomControl {
 public:
  explicit TImage(TWinControl* Parent = nullptr);
  ~TImage() override;

  // The picture; empty draws nothing (what lies under a transparent image shows).
  TBitmap* Picture() { return picture_.get(); }
  // Stretch fills the control with the picture; Center centres it; otherwise it sits at 0, 0.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Value);
  bool Center() const { return center_; }
  void SetCenter(bool Value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);
  // Raises EInvalidGraphic when the file is no picture.
  void LoadFromFile(const std::string& FileName);

  void Paint() override;

 private:
  std::unique_ptr<TBitmap> picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool transparent_ = false;
};

class TImageList : public TObject {
 public:
  TImageList() = default;
  ~TImageList() override;
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;

  int Width = 16;
  int Height = 16;
  int Count() const { return int(images_.size()); }
  // Adds a copy of the picture (stretched to the list's size); returns its index.
  int Add(TBitmap* Image);
  void Clear();
  // Draws picture Index with its top-left corner at X, Y; a bad index draws nothing.
  void Draw(TCanvas* Canvas, int X, int Y, int Index) const;

 private:
  std::vector<std::unique_ptr<TBitmap>> images_;
};
