#pragma once
// The geometry of the viewer's drawing surface and its two scroll bars, and the
// scroll positions that keys ask for, computed apart from any window so that the
// arithmetic can be checked on its own.

#include <cstdint>

#include "html/viewer/viewer_types.h"

// The widest document the horizontal bar scrolls over.
constexpr int MaxScrollWidth = 6000;
// The vertical bar's small change: one line of the arrow keys and arrows.
constexpr int VScrollSmallChange = 16;
// The horizontal bar's small change.
constexpr int HScrollSmallChange = 15;

struct TBarBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

struct TScrollArrangementInput {
  int ViewerWidth = 0;   // Wv
  int ViewerHeight = 0;  // Hv
  int BarWidth = 0;      // S
  int DocWidth = 0;      // DW, the widest line of the last layout
  int DocHeight = 0;     // DH
  TScrollStyle ScrollBars = ssBoth;
  bool ShowVScroll = false;  // htShowVScroll
  bool NoBorder = false;     // BorderStyle htNone
};

struct TScrollArrangement {
  int DocWidth = 0;  // DW limited to MaxScrollWidth
  int Border = 0;    // b: 0 without a border, 1 with
  TBarBounds Surface;
  bool VNeeded = false;
  bool HNeeded = false;
  // Horizontal bar.
  bool HVisible = false;
  TBarBounds HBounds;
  int HLargeChange = 1;
  int HMax = 0;
  int HPage = 0;
  // Vertical bar.
  bool VVisible = false;
  bool VEnabled = false;
  TBarBounds VBounds;
  int VLargeChange = 0;
  int VPage = 0;
  int VMax = 0;
};

// Where the surface and the bars go and which bars show, after a layout.
TScrollArrangement ArrangeScrollGeometry(const TScrollArrangementInput& in);

// Keys that scroll the document vertically.
enum class TScrollKey { PageUp, PageDown, End, Home, LineUp, LineDown };

// The vertical position a key asks for, limited to the document.
int KeyScrollTarget(TScrollKey key, int oldPos, int largeChange, int docHeight, int surfaceHeight);

// Limits a vertical position to 0 .. docHeight - surfaceHeight (0 when the document is shorter).
int ClampScrollTop(int64_t y, int docHeight, int surfaceHeight);
