#pragma once
// TPanel: a plain container with bevels or a single-line border.

#include "platform/control.h"

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

class TPanel : public TCustomControl {
 public:
  explicit TPanel(TWinControl* parent = nullptr);

  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut v);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut v);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int v);
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  int BorderWidth() const override;

  // Fills with Color, draws the bevels or border and the caption.
  void Paint() override;

 private:
  TBevelCut bevelInner_ = bvNone;
  TBevelCut bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  bool ctl3D_ = true;
  TAlignment alignment_ = taCenter;
};
