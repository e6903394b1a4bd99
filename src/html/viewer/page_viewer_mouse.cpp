// The mouse over the drawing surface: links and pictures under it, selection by dragging
// with scrolling past the edges, following a clicked link, the right-click report and
// middle-button panning.
#include <algorithm>
#include <cstdlib>

#include "html/document/inline_objects.h"
#include "html/document/section_list.h"
#include "html/images/standard_pictures.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/page_viewer_scopes.h"
#include "html/viewer/paint_panel.h"
#include "html/viewer/scroll_arrangement.h"
#include "html/viewer/scroll_bar32.h"
#include "platform/application.h"
#include "platform/control.h"

namespace {

// Panning starts to scroll once the mouse is this far above or below where it began, and
// scrolls faster beyond the second distance.
constexpr int kPanDeadZone = 20;
constexpr int kPanFarZone = 60;
constexpr int kPanSlowStep = 8;
constexpr int kPanFastStep = 32;
// A selection dragged this far past an edge scrolls eight lines a step instead of one.
constexpr int kFarBeyondEdge = 15;
constexpr int kFastLines = 8;

}  // namespace

int TPageViewer::PositionAtPoint(int X, int Y, bool& InText) {
  int caretX = 0, caretY = 0, caretHeight = 0;
  InText = false;
  return document_->PositionAt(paint_panel_->Canvas(), X, Y + document_->ScrollTop, caretX, caretY,
                               caretHeight, InText);
}

bool TPageViewer::LinkAtPoint(int X, int Y, std::unique_ptr<TUrlTarget>& Link,
                              TFormControlObj*& Control) {
  TUrlTarget* link = nullptr;
  Control = nullptr;
  const bool found =
      document_->LinkAt(paint_panel_->Canvas(), X, Y + document_->ScrollTop, link, Control);
  // An image input answers with its control alone.
  Link.reset(Control ? nullptr : link);
  if (Control) delete link;
  return found;
}

void TPageViewer::PanelMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  MouseDown(Button, Shift, X, Y);
  SetFocus();
  link_just_followed_ = false;
  if (panning_) {
    EndPanning();
    return;
  }
  if (Button == mbMiddle) {
    panning_ = true;
    pan_start_y_ = Y;
    paint_panel_->SetCursor(UpDownCursor);
    return;
  }
  if (Button != mbLeft) return;
  left_pressed_ = true;
  selecting_ = true;
  bool inText = false;
  const int p = PositionAtPoint(X, Y, inText);
  sel_anchor_ = p;
  if (p < 0) return;
  if (document_->SelectionStart < document_->SelectionEnd) paint_panel_->Invalidate();
  document_->SelectionStart = p;
  document_->SelectionEnd = p;
  caret_index_ = p;
}

void TPageViewer::PanelMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  MouseMove(Shift, X, Y);
  if (panning_) {
    if (!auto_scrolling_ && std::abs(Y - pan_start_y_) > kPanDeadZone) StartAutoScroll();
    return;
  }
  TCursor cursor = crArrow;
  std::string url, target;
  std::unique_ptr<TUrlTarget> link;
  TFormControlObj* control = nullptr;
  if (LinkAtPoint(X, Y, link, control)) {
    cursor = HandCursor;
    if (link) {
      url = link->Url;
      target = link->Target;
    }
  }
  TObject* picture = nullptr;
  int pictureX = 0, pictureY = 0;
  if ((OnImageClick || OnImageOver) &&
      document_->ObjectAt(X, Y + document_->ScrollTop, picture, pictureX, pictureY)) {
    if (OnImageOver) OnImageOver(this, picture, Shift, pictureX, pictureY);
  } else {
    bool inText = false;
    if (PositionAtPoint(X, Y, inText) >= 0 && inText && cursor != HandCursor) cursor = Cursor();
  }
  paint_panel_->SetCursor(cursor);
  // Only while something is hovered is the mouse watched for leaving the surface.
  hover_timer_->SetEnabled(cursor == HandCursor || document_->HoverImage != nullptr);
  if (url != active_url_ || target != active_target_) {
    active_url_ = url;
    active_target_ = target;
    if (OnHotSpotCovered) OnHotSpotCovered(this, url);
  }
  if (!Shift.Contains(ssLeft)) return;
  if (!auto_scrolling_ && (Y <= 0 || Y >= Height())) StartAutoScroll();
  if (!no_select_) ExtendSelection(X, Y);
}

void TPageViewer::PanelMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (panning_) {
    // A middle click that did not move switches panning on until the next click or key.
    if (Button != mbMiddle || Y != pan_start_y_) EndPanning();
    return;
  }
  MouseUp(Button, Shift, X, Y);
  if (OnImageClick || OnRightClick) {
    TObject* picture = nullptr;
    int pictureX = 0, pictureY = 0;
    bool found = document_->ObjectAt(X, Y + document_->ScrollTop, picture, pictureX, pictureY);
    if (OnImageClick && found) {
      OnImageClick(this, picture, Button, Shift, pictureX, pictureY);
      // The handler may have shown another page: the picture is looked for again.
      found = document_->ObjectAt(X, Y + document_->ScrollTop, picture, pictureX, pictureY);
    }
    if (Button == mbRight && OnRightClick) {
      TRightClickParameters parameters;
      if (found) {
        parameters.ClickedImage = dynamic_cast<TImageObj*>(picture);
        parameters.ImageHitX = pictureX;
        parameters.ImageHitY = pictureY;
      }
      std::unique_ptr<TUrlTarget> link;
      TFormControlObj* control = nullptr;
      if (LinkAtPoint(X, Y, link, control) && link) {
        parameters.LinkUrl = link->Url;
        parameters.LinkTarget = link->Target;
      }
      std::string word;
      int wordEnd = 0, beforeStart = 0;
      if (WordAtPoint(X, Y, word, wordEnd, beforeStart)) parameters.WordUnderMouse = word;
      OnRightClick(this, &parameters);
    }
  }
  if (Button != mbLeft) return;
  EndAutoScroll();
  ExtendSelection(X, Y);
  selecting_ = false;
  if (!left_pressed_) return;
  left_pressed_ = false;
  // A press and release that selected nothing is a click on what lies under it.
  if (document_->SelectionEnd > document_->SelectionStart) return;
  std::unique_ptr<TUrlTarget> link;
  TFormControlObj* control = nullptr;
  if (!LinkAtPoint(X, Y, link, control)) return;
  if (control) {
    control->ImageButtonClick();
  } else if (link) {
    link_just_followed_ = true;
    FollowClickedLink(link->Url, link->Target);
  }
}

void TPageViewer::HoverTimerTick() {
  if (platform::IsWindowAtPoint(paint_panel_, platform::CursorPos())) return;
  document_->ClearHover();
  hover_timer_->SetEnabled(false);
  if (active_url_.empty()) return;
  active_url_.clear();
  active_target_.clear();
  if (OnHotSpotCovered) OnHotSpotCovered(this, "");
}

// ---------------------------------------------------------------- panning and auto-scroll

void TPageViewer::EndPanning() {
  panning_ = false;
  paint_panel_->SetCursor(Cursor());
  EndAutoScroll();
}

void TPageViewer::StartAutoScroll() {
  auto_scrolling_ = true;
  if (auto_scroll_posted_) return;
  auto_scroll_posted_ = true;
  // The first step runs once the mouse handler that asked for it has returned, the next
  // ones on the timer: no handler ever runs inside another.
  platform::PostCall(this, [this] {
    auto_scroll_posted_ = false;
    if (!auto_scrolling_) return;
    AutoScrollTick();
    if (auto_scrolling_) auto_scroll_timer_->SetEnabled(true);
  });
}

void TPageViewer::EndAutoScroll() {
  auto_scrolling_ = false;
  auto_scroll_timer_->SetEnabled(false);
  if (panning_) paint_panel_->SetCursor(UpDownCursor);
}

bool TPageViewer::AutoScrollWanted(int Y) const {
  return (auto_scrolling_ && left_pressed_ && (Y <= 0 || Y > Height())) ||
         (panning_ && std::abs(Y - pan_start_y_) > kPanDeadZone);
}

void TPageViewer::AutoScrollTick() {
  if (in_auto_scroll_step_) return;
  TFlagScope stepping(in_auto_scroll_step_);
  const TPoint p = paint_panel_->ScreenToClient(platform::CursorPos());
  if (!AutoScrollWanted(p.y)) {
    EndAutoScroll();
    return;
  }
  const int old = ScrollY();
  int next = old;
  if (left_pressed_) {
    if (p.y < -kFarBeyondEdge)
      next = old - kFastLines * VScrollSmallChange;
    else if (p.y <= 0)
      next = old - VScrollSmallChange;
    else if (p.y > Height() + kFarBeyondEdge)
      next = old + kFastLines * VScrollSmallChange;
    else
      next = old + VScrollSmallChange;
  } else {
    const int d = p.y - pan_start_y_;
    if (d < -kPanFarZone)
      next = old - kPanFastStep;
    else if (d < -kPanDeadZone)
      next = old - kPanSlowStep;
    else if (d > kPanFarZone)
      next = old + kPanFastStep;
    else if (d > kPanDeadZone)
      next = old + kPanSlowStep;
    if (next < old) paint_panel_->SetCursor(UpOnlyCursor);
    if (next > old) paint_panel_->SetCursor(DownOnlyCursor);
  }
  next = std::max(std::min(next, doc_height_ - SurfaceHeight()), 0);
  document_->SetScrollTop(next);
  vscroll_->SetThumbPos(next);
  ExtendSelection(p.x, p.y);
  paint_panel_->Invalidate();
}
