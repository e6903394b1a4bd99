#pragma once
// The viewer's vertical scroll bar: it keeps its own 32-bit position and range, so
// that a document of any height scrolls to every pixel.

#include "platform/controls.h"

class TPageViewer;

class T32ScrollBar : public TScrollBar {
 public:
  T32ScrollBar(TWinControl* parent, TPageViewer* viewer);

  // Sets range, page and position in one go; nothing when all four are unchanged.
  void ApplyScrollInfo(int position, int page, int minimum, int maximum);
  void SetThumbPos(int position);

  int Position32() const { return position_; }
  int Maximum32() const { return maximum_; }
  int Page32() const { return page_; }

 private:
  void ScrollRequested(TScrollCode code, int trackPos);

  int position_ = 0;
  int minimum_ = 0;
  int maximum_ = 0;
  int page_ = 0;
  TPageViewer* viewer_;
};
