#pragma once
// TScrollBar with 32-bit values: positions of 65536 and more are kept exactly.

#include "platform/control.h"

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
enum TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};
// ScrollPos is the position the scroll bar will take; a handler may change it.
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

namespace platform {
struct ScrollBarImpl;
}

class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TWinControl* parent = nullptr, TScrollBarKind kind = sbHorizontal);
  ~TScrollBar() override;

  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind kind);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  int PageSize() const { return pageSize_; }
  int SmallChange() const { return smallChange_; }
  int LargeChange() const { return largeChange_; }
  void SetMin(int v) { SetParams(position_, v, max_); }
  void SetMax(int v) { SetParams(position_, min_, v); }
  // Clamped to Min .. Max - PageSize + 1 (Max when PageSize is 0); fires OnChange.
  void SetPosition(int v) { SetParams(v, min_, max_); }
  // Clamped to 0 .. Max - Min + 1.
  void SetPageSize(int v);
  void SetSmallChange(int v);
  void SetLargeChange(int v);
  // Max below Min is raised to Min.
  void SetParams(int position, int min, int max);
  // Largest position the thumb can take.
  int MaxPosition() const;
  // Width of a vertical bar (height of a horizontal one) in pixels.
  static int SystemSize();

  TScrollEvent OnScroll;
  TNotifyEvent OnChange;

  // Runs a scroll action as the user's: computes the new position, fires OnScroll (which may
  // change it) and moves there. scTrack and scPosition take pos.
  void Scroll(TScrollCode code, int pos = 0);
  // Ends a click on an arrow or the track with scEndScroll, as the window system does.
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  friend struct platform::ScrollBarImpl;
  void UpdateWidget();
  TScrollBarKind kind_;
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int pageSize_ = 0;
  int smallChange_ = 1;
  int largeChange_ = 1;
  std::unique_ptr<platform::ScrollBarImpl> s_;
};
