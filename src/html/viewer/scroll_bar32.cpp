/*
 * Turns what the user does to the vertical bar into a document position and scrolls the viewer
 * there. Each request computes a 64-bit target, clamps it with ClampScrollTop, stores it through
 * ApplyScrollInfo and then tells the viewer the old and new positions.
 */
#include "html/viewer/scroll_bar32.h"

#include "html/viewer/page_viewer.h"
#include "html/viewer/scroll_arrangement.h"

T32ScrollBar::T32ScrollBar(TWinControl* parent, TPageViewer* viewer)
    : TScrollBar(parent, sbVertical), viewer_(viewer) {
  OnScroll = [this](TObject*, TScrollCode code, int& scrollPos) {
    ScrollRequested(code, scrollPos);
    // Hands back the clamped position instead of the one the bar proposed.
    scrollPos = position_;
  };
}

void T32ScrollBar::ApplyScrollInfo(int position, int page, int minimum, int maximum) {
  if (position == position_ && page == page_ && minimum == minimum_ && maximum == maximum_) {
    return;
  }
  // Range first, then page, then position, so that the bar never clamps the position
  // against a stale page.
  SetParams(Position(), minimum, maximum);
  SetPageSize(page);
  SetPosition(position);
  position_ = position;
  page_ = page;
  minimum_ = minimum;
  maximum_ = maximum;
}

void T32ScrollBar::SetThumbPos(int position) {
  ApplyScrollInfo(position, page_, minimum_, maximum_);
}

void T32ScrollBar::ScrollRequested(TScrollCode code, int trackPos) {
  viewer_->SetFocus();
  const int old = position_;
  const int docHeight = viewer_->DocHeight();
  const int surfaceHeight = viewer_->SurfaceHeight();
  int64_t target = old;
  switch (code) {
    case scTrack:
    case scPosition:
      target = trackPos;
      break;
    case scLineUp:
      target = int64_t{old} - SmallChange();
      break;
    case scLineDown:
      target = int64_t{old} + SmallChange();
      break;
    case scPageUp:
      target = int64_t{old} - LargeChange();
      break;
    case scPageDown:
      target = int64_t{old} + LargeChange();
      break;
    case scTop:
      target = 0;
      break;
    case scBottom:
      target = int64_t{docHeight} - surfaceHeight;
      break;
    case scEndScroll:
      // The target stays at the old position, yet it is still clamped below in case the document
      // has become shorter.
      break;
  }
  // With a document of 1000 and a surface of 300, a step of 16 down from 690 asks for 706 and gets
  // 700.
  const int pos = ClampScrollTop(target, docHeight, surfaceHeight);
  SetThumbPos(pos);
  viewer_->VScrollTo(old, pos);
}
