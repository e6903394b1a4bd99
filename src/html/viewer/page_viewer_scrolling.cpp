// Scrolling: the vertical offset in the document and the bars, reading positions
// that survive a re-layout, anchors, the wheel and the keys, and the arrangement of
// the surface and the bars after every layout.
#include <algorithm>
#include <cstdlib>

#include "html/document/section_list.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/paint_panel.h"
#include "html/viewer/scroll_arrangement.h"
#include "html/viewer/scroll_bar32.h"
#include "platform/code_page.h"

// Keeps the vertical offset, held both by the bar's thumb and by the document's ScrollTop, in step
// while the page is scrolled, laid out or resized. Most moves go through ScrollToY, which clamps
// the target and writes both; the keys write both themselves to choose a cheaper repaint. Reading
// positions are stored as a section and an offset into it, so they still fit after sections have
// moved. ArrangeScrollBars needs the document size from the layout before it, since the scroll
// limits follow from that size and the surface.
int TPageViewer::SurfaceHeight() const {
  return paint_panel_->Height();
}

int TPageViewer::SurfaceWidth() const {
  return paint_panel_->Width();
}

void TPageViewer::ScrollToY(int Y) {
  const int y = ClampScrollTop(Y, doc_height_, SurfaceHeight());
  vscroll_->SetThumbPos(y);
  document_->SetScrollTop(y);
  Invalidate();
}

int TPageViewer::ScrollY() const {
  return vscroll_->Position32();
}

// A move to the present offset is skipped. With a document 300 high on a surface of 500 the upper
// limit is -200, which the last max turns into 0.
void TPageViewer::SetScrollY(int Y) {
  int64_t y = std::max(Y, 0);
  y = std::min<int64_t>(y, int64_t{doc_height_} - SurfaceHeight());
  if (y != ScrollY()) ScrollToY(static_cast<int>(std::max<int64_t>(y, 0)));
}

void TPageViewer::VScrollTo(int oldPos, int newPos) {
  // The document gets the new offset first, so that the strip uncovered by the shift is painted at
  // the right place. Going from 100 to 130 shifts the pixels by -30, that is, upwards.
  document_->SetScrollTop(newPos);
  if (oldPos != newPos) {
    paint_panel_->ScrollContents(0, oldPos - newPos);
    paint_panel_->Update();
  }
}

int TPageViewer::HScrollPos() const {
  return hscroll_->Position();
}

void TPageViewer::SetHScrollPos(int Pos) {
  // With a Max of 800 and a surface of 600 the position stops at 200; a negative limit becomes 0.
  hscroll_->SetPosition(std::max(0, std::min(Pos, hscroll_->Max() - SurfaceWidth())));
}

void TPageViewer::HScrollChanged(int& ScrollPos) {
  SetFocus();
  // ScrollPos is a reference, so the clamped value goes back to the caller.
  ScrollPos = std::max(0, std::min(ScrollPos, hscroll_->Max() - SurfaceWidth()));
  paint_panel_->Invalidate();
}

int TPageViewer::SectionAtY(int Y) const {
  int found = -1;
  if (!document_->Positions) return -1;
  const int n = document_->Positions->Count();
  for (int i = 0; i < n; ++i) {
    // The last section starting at or above Y wins. The result is -1 when Y lies above them all or
    // there are none.
    if (document_->Positions->Items(i)->DocumentY() <= Y) found = i;
  }
  return found;
}

TViewPosition TPageViewer::ViewPosition() const {
  const int y = ScrollY();
  const int index = SectionAtY(y);
  if (index < 0) return y;
  const int64_t offset = int64_t{y} - document_->Positions->Items(index)->DocumentY();
  // The upper half holds the index plus one, so 0 there marks a plain offset without a section. At
  // y 1030, section 4 starting at 1000 gives 5 above and 30 below.
  return (static_cast<int64_t>(index + 1) << 32) | static_cast<uint32_t>(offset);
}

void TPageViewer::SetViewPosition(TViewPosition V) {
  const int64_t upper = V >> 32;
  const uint32_t lower = static_cast<uint32_t>(V & 0xFFFFFFFF);
  if (upper <= 0) {
    ScrollToY(static_cast<int>(std::min<uint32_t>(lower, INT32_MAX)));
    return;
  }
  const int64_t index = upper - 1;
  // A section that no longer exists leaves the view where it is.
  if (!document_->Positions || index >= document_->Positions->Count()) return;
  // The section's present top is used: if section 4 now starts at 1400, the saved 30 leads to
  // 1430.
  const int64_t y =
      int64_t{document_->Positions->Items(static_cast<int>(index))->DocumentY()} + lower;
  ScrollToY(static_cast<int>(std::min<int64_t>(y, INT32_MAX)));
}

bool TPageViewer::GoToAnchor(const std::string& Name) {
  if (Name.empty()) return false;
  std::string key = Name[0] == '#' ? Name.substr(1) : Name;
  // The lookup uses the upper-case form, while the visited link below keeps the case as given.
  key = platform::UpperCase1251(key);
  int index = -1;
  if (!names_ || !names_->Find(key, index)) return false;
  // A name found with another kind of object still counts as reached, but the vertical offset
  // stays.
  if (TIDObject* target = dynamic_cast<TIDObject*>(names_->Objects(index))) {
    ScrollToY(target->DocumentY());
  }
  SetHScrollPos(0);
  RecordVisitedLink(page_file_name_ + "#" + (Name[0] == '#' ? Name.substr(1) : Name));
  return true;
}

void TPageViewer::MouseWheelScroll(TObject*, TShiftState, int WheelDelta, TPoint, bool& Handled) {
  // A positive delta scrolls towards the top: 120 moves the page up by 60.
  SetScrollY(ScrollY() - WheelDelta / 2);
  Handled = true;
}

void TPageViewer::KeyDown(uint16_t& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // While panning, a key press only ends the panning and does not scroll.
  if (panning_) {
    EndPanning();
    return;
  }
  if (Shift.Contains(ssCtrl) && (Key == 'C' || Key == VK_INSERT)) {
    CopyToClipboard();
    return;
  }
  TScrollKey scrollKey;
  switch (Key) {
    case VK_PRIOR:
      scrollKey = TScrollKey::PageUp;
      break;
    case VK_NEXT:
      scrollKey = TScrollKey::PageDown;
      break;
    case VK_END:
      scrollKey = TScrollKey::End;
      break;
    case VK_HOME:
      scrollKey = TScrollKey::Home;
      break;
    case VK_UP:
      scrollKey = TScrollKey::LineUp;
      break;
    case VK_DOWN:
      scrollKey = TScrollKey::LineDown;
      break;
    case VK_LEFT:
      SetHScrollPos(HScrollPos() - hscroll_->SmallChange());
      paint_panel_->Invalidate();
      return;
    case VK_RIGHT:
      SetHScrollPos(HScrollPos() + hscroll_->SmallChange());
      paint_panel_->Invalidate();
      return;
    default:
      return;
  }
  const int old = ScrollY();
  const int pos =
      KeyScrollTarget(scrollKey, old, vscroll_->LargeChange(), doc_height_, SurfaceHeight());
  vscroll_->SetThumbPos(pos);
  document_->SetScrollTop(pos);
  // A move of exactly one line shifts the pixels already drawn; other moves repaint the whole
  // surface.
  if (std::abs(old - pos) == vscroll_->SmallChange()) {
    paint_panel_->ScrollContents(0, old - pos);
    paint_panel_->Update();
  } else {
    paint_panel_->Invalidate();
  }
}

void TPageViewer::ArrangeScrollBars() {
  TScrollArrangementInput in;
  in.ViewerWidth = Width();
  in.ViewerHeight = Height();
  in.BarWidth = scroll_width_;
  in.DocWidth = doc_width_;
  in.DocHeight = doc_height_;
  in.ScrollBars = scroll_bars_;
  in.ShowVScroll = ht_options_.Contains(htShowVScroll);
  in.NoBorder = border_style_ == htNone;
  const TScrollArrangement a = ArrangeScrollGeometry(in);
  // The arranged width replaces the laid out one and is the input if the bars are arranged again
  // before the next layout.
  doc_width_ = a.DocWidth;

  border_panel_->SetVisible(false);
  if (a.Border != 0) border_panel_->SetVisible(true);
  paint_panel_->SetBounds(a.Surface.Left, a.Surface.Top, a.Surface.Width, a.Surface.Height);

  hscroll_->SetVisible(a.HVisible);
  hscroll_->SetLargeChange(a.HLargeChange);
  hscroll_->SetBounds(a.HBounds.Left, a.HBounds.Top, a.HBounds.Width, a.HBounds.Height);
  hscroll_->SetParams(hscroll_->Position(), 0, a.HMax);
  hscroll_->SetPageSize(a.HPage);

  vscroll_->SetBounds(a.VBounds.Left, a.VBounds.Top, a.VBounds.Width, a.VBounds.Height);
  vscroll_->SetLargeChange(a.VLargeChange);
  vscroll_->SetVisible(a.VVisible);
  vscroll_->SetEnabled(a.VEnabled);
  vscroll_->ApplyScrollInfo(vscroll_->Position32(), a.VPage, 0, a.VMax);
}

void TPageViewer::Resize() {
  TWinControl::Resize();
  if (!document_) return;
  // During a load or re-layout the document is not laid out again from here; only the surface and
  // bars are fitted to the new size.
  if (!processing_) {
    Relayout();
  } else {
    ArrangeScrollBars();
  }
  // A page shorter than the surface goes back to the top; otherwise the offset is clamped again to
  // the new height.
  if (SurfaceHeight() > doc_height_) {
    SetViewPosition(0);
  } else {
    ScrollToY(ScrollY());
  }
  SetHScrollPos(HScrollPos());
}
