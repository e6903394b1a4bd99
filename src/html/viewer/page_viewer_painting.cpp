// The drawing surface: painting the document and the border.
#include "html/document/section_list.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/paint_panel.h"
#include "html/viewer/scroll_arrangement.h"

void TPageViewer::Invalidate() {
  TWinControl::Invalidate();
  paint_panel_->Invalidate();
}

void TPageViewer::PaintDocument(TObject*) {
  if (in_layout_) return;
  TCanvas* canvas = paint_panel_->WorkCanvas();
  if (!canvas) return;
  const TRect clip = Rect(0, 1, paint_panel_->Width(), paint_panel_->Height());
  document_->PaintContent(canvas, clip, MaxScrollWidth, -HScrollPos(), 0, 0, 0);
}

void TPageViewer::UpdateBorder() {
  const bool single = (Focused() && border_style_ == htFocused) || border_style_ == htSingle;
  const TBorderStyle style = single ? bsSingle : bsNone;
  // Every paint of the surface asks for this: repainting the border only when it
  // changes keeps the two from asking each other for paints for ever.
  if (border_panel_->BorderStyle() == style) return;
  border_panel_->SetBorderStyle(style);
  border_panel_->Invalidate();
}

void TPageViewer::DoEnter() {
  TWinControl::DoEnter();
  UpdateBorder();
}

void TPageViewer::DoExit() {
  TWinControl::DoExit();
  UpdateBorder();
}
