#include "html/viewer/scroll_arrangement.h"

#include <algorithm>

TScrollArrangement ArrangeScrollGeometry(const TScrollArrangementInput& in) {
  TScrollArrangement a;
  const int wv = in.ViewerWidth;
  const int hv = in.ViewerHeight;
  const int s = in.BarWidth;
  const int dh = in.DocHeight;
  a.DocWidth = std::min(in.DocWidth, MaxScrollWidth);
  const int dw = a.DocWidth;
  const int b = in.NoBorder ? 0 : 1;
  a.Border = b;

  const bool vAllowed = in.ScrollBars == ssVertical || in.ScrollBars == ssBoth;
  if (vAllowed) {
    a.VNeeded = dh >= hv - 2 || in.ShowVScroll ||
                (in.ScrollBars == ssBoth && dh >= hv - 2 - s && dw > wv - s);
    a.HNeeded =
        in.ScrollBars == ssBoth && (dw > wv || ((a.VNeeded || in.ShowVScroll) && dw > wv - s));
  } else {
    a.VNeeded = false;
    a.HNeeded = in.ScrollBars == ssHorizontal && dw > wv;
  }

  const int ws = (a.VNeeded || (in.ShowVScroll && vAllowed)) ? wv - s : wv;
  a.Surface.Left = b;
  a.Surface.Top = b;
  a.Surface.Width = std::max(0, ws - 2 * b);
  a.Surface.Height = std::max(0, a.HNeeded ? hv - 2 * b - s : hv - 2 * b);

  a.HVisible = a.HNeeded;
  a.HLargeChange = std::max(1, ws - 20);
  a.HBounds = {b, hv - s - b, std::max(0, ws - b), s};
  a.HMax = std::max(dw, ws - 2 * b);
  // Like the vertical bar's, the page is one more than the surface, so that the thumb
  // reaches exactly the last surface-wide view of the document.
  a.HPage = a.Surface.Width + 1;

  a.VBounds = {wv - s - b, b, s, std::max(0, hv - 2 * b)};
  // A surface lower than one line would give a page step below one.
  a.VLargeChange = std::max(1, a.Surface.Height - VScrollSmallChange);
  if (in.ShowVScroll) {
    // The option makes the bar always needed; it can only scroll when the document
    // is taller than the surface.
    a.VVisible = vAllowed;
    a.VEnabled = a.VNeeded && dh > a.Surface.Height;
  } else {
    a.VVisible = a.VNeeded;
    a.VEnabled = true;
  }
  a.VPage = a.Surface.Height + 1;
  a.VMax = std::max(0, dh);
  return a;
}

int ClampScrollTop(int64_t y, int docHeight, int surfaceHeight) {
  const int64_t limit = static_cast<int64_t>(docHeight) - surfaceHeight;
  return static_cast<int>(std::max<int64_t>(std::min<int64_t>(y, limit), 0));
}

int KeyScrollTarget(TScrollKey key, int oldPos, int largeChange, int docHeight, int surfaceHeight) {
  int64_t target = oldPos;
  switch (key) {
    case TScrollKey::PageUp:
      target = static_cast<int64_t>(oldPos) - largeChange;
      break;
    case TScrollKey::PageDown:
      target = static_cast<int64_t>(oldPos) + largeChange;
      break;
    case TScrollKey::End:
      target = docHeight;
      break;
    case TScrollKey::Home:
      target = 0;
      break;
    case TScrollKey::LineUp:
      target = static_cast<int64_t>(oldPos) - VScrollSmallChange;
      break;
    case TScrollKey::LineDown:
      target = static_cast<int64_t>(oldPos) + VScrollSmallChange;
      break;
  }
  return ClampScrollTop(std::max<int64_t>(target, 0), docHeight, surfaceHeight);
}
