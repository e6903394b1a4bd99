#pragma once
// The viewer's drawing surface: it paints the exposed rectangle through an off-screen
// bitmap, so that scrolling and repainting never flicker.

#include <functional>

#include "platform/canvas.h"
#include "platform/controls.h"

class TPageViewer;

class TPaintPanel : public TCustomControl {
 public:
  TPaintPanel(TWinControl* parent, TPageViewer* viewer);

  // Called while painting, with the work canvas bound (the viewer's PaintDocument).
  TNotifyEvent OnPaint;
  // The canvas to draw on during OnPaint; null outside a paint.
  TCanvas* WorkCanvas() { return work_canvas_; }

  // Paints the surface's rectangle r onto target at the same place, through a buffer of
  // r's size; the window's own paint does this for the exposed rectangle.
  void PaintRectTo(TCanvas* target, const TRect& r);
  // Fills the paint rectangle with the surface colour or the document's tiled background.
  void PaintBackground(TCanvas* canvas);
  // The second press of a left double click selects a word; it is no press of its own.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  void Paint() override;

 private:
  bool TileBackground(TCanvas* canvas, const TRect& r, int y0);

  TPageViewer* viewer_;
  TCanvas* work_canvas_ = nullptr;
  TRect paint_rect_;
};
