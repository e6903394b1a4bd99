/*
 * Draws a container whose bevels take room from its client area. BorderWidth adds the bevels to
 * the base border, so the setters that change a bevel realign the children before repainting.
 * Paint draws the bevel rings from the outside in, then the caption within the client area.
 */
#include "platform/panel.h"

TPanel::TPanel(TWinControl* parent) : TCustomControl(parent) {
  SetColor(clBtnFace);
}

void TPanel::SetBevelInner(TBevelCut v) {
  bevelInner_ = v;
  AlignControls();
  Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut v) {
  bevelOuter_ = v;
  AlignControls();
  Invalidate();
}

void TPanel::SetBevelWidth(int v) {
  // Keeps the width within 1 to 100; a bevel is turned off with bvNone, not with width 0.
  bevelWidth_ = v < 1 ? 1 : (v > 100 ? 100 : v);
  AlignControls();
  Invalidate();
}

void TPanel::SetCtl3D(bool v) {
  ctl3D_ = v;
  Invalidate();
}

void TPanel::SetAlignment(TAlignment v) {
  alignment_ = v;
  Invalidate();
}

int TPanel::BorderWidth() const {
  int w = TCustomControl::BorderWidth();
  if (bevelOuter_ != bvNone) w += bevelWidth_;
  if (bevelInner_ != bvNone) w += bevelWidth_;
  return w;
}

void TPanel::Paint() {
  TCanvas* c = Canvas();
  // The bevels lie outside the client area: draw them in the control's own coordinates.
  int single = TCustomControl::BorderWidth();
  TPoint oldOrg;
  c->SetViewportOrgEx(single, single, &oldOrg);
  c->SelectClipRect(nullptr);
  TRect r = Rect(0, 0, Width() - 2 * single, Height() - 2 * single);
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    TColor tl = cut == bvRaised ? clBtnHighlight : clBtnShadow;
    TColor br = cut == bvRaised ? clBtnShadow : clBtnHighlight;
    // A space bevel keeps its room but is drawn in the panel's own colour.
    if (cut == bvSpace) tl = br = Color();
    for (int i = 0; i < bevelWidth_; ++i) {
      c->Brush()->Style = bsSolid;
      c->Brush()->Color = tl;
      c->FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1));
      c->FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom));
      // Drawn second, so the top right and bottom left corners take this colour.
      c->Brush()->Color = br;
      c->FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
      c->FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
      // The rectangle is shared by both calls, so the inner bevel starts where the outer one
      // ended.
      InflateRect(r, -1, -1);
    }
  };
  bevel(bevelOuter_);
  bevel(bevelInner_);
  c->SetViewportOrgEx(oldOrg.x, oldOrg.y);
  if (!Caption().empty()) {
    c->Font()->Assign(*Font());
    c->Brush()->Style = bsClear;
    TSize s = c->TextExtent(Caption());
    // With a client width of 100 and a text 40 wide, x is 2, 58 or 30.
    int x = alignment_ == taLeftJustify    ? 2
            : alignment_ == taRightJustify ? ClientWidth() - s.cx - 2
                                           : (ClientWidth() - s.cx) / 2;
    c->TextOut(x, (ClientHeight() - s.cy) / 2, Caption());
    c->Brush()->Style = bsSolid;
  }
  TCustomControl::Paint();
}
