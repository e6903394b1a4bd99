#pragma once
// Controls placed with pixel geometry: TControl (every control is a window here),
// TWinControl (holds child controls) and TCustomControl (paints itself on a Canvas).
// A parent frees its child controls when it is freed; freeing a child first removes it from
// its parent.

#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/types.h"

class QWidget;
class TWinControl;

namespace platform {
struct ControlImpl;
}

class TControl : public TObject {
 public:
  // A control on parent (null: a top-level window, hidden until shown).
  explicit TControl(TWinControl* parent = nullptr);
  ~TControl() override;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const;
  // The area inside the border.
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int v);
  void SetClientHeight(int v);
  TRect ClientRect() const;
  TPoint ScreenToClient(TPoint p) const;
  TPoint ClientToScreen(TPoint p) const;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  bool Visible() const;
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and every parent visible.
  bool Showing() const;
  bool Enabled() const;
  void SetEnabled(bool v);

  TColor Color() const { return color_; }
  virtual void SetColor(TColor color);
  // Takes the parent's colour (and follows it while set).
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  TFont* Font() { return &font_; }
  const TFont* Font() const { return &font_; }
  void SetFont(const TFont& font);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  // windows-1251 bytes.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v);
  const std::string& Caption() const { return caption_; }
  virtual void SetCaption(const std::string& caption);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v);
  int Tag = 0;

  // Asks for a repaint later; Repaint paints at once; Update paints what is pending.
  void Invalidate();
  void InvalidateRect(const TRect& r);
  void Repaint();
  void Update();
  void SetFocus();
  bool Focused() const;
  bool CanFocus() const;
  void BringToFront();
  void SendToBack();
  // While set, the control receives every mouse event, also outside it.
  bool MouseCapture() const;
  void SetMouseCapture(bool v);
  // Moves the pixels of the client area (or of r) by (dx, dy) and repaints what is uncovered.
  void ScrollContents(int dx, int dy, const TRect* r = nullptr);
  // Width of the single-line border (0 without one); the client area lies inside it.
  virtual int BorderWidth() const { return 0; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnResize;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // The Qt widget; platform internals, not for use outside src/platform/.
  QWidget* Widget() const;
  platform::ControlImpl* Impl() const { return d_.get(); }

  // Handlers called by the window system; the defaults fire the events. Overrides normally
  // call the inherited handler.
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // Returns true when handled.
  virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char& key);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  // After the size changed (after child controls were aligned).
  virtual void Resize();
  virtual void DoEnter();
  virtual void DoExit();
  // Whether the control wants the arrow, tab and page keys itself instead of focus moves.
  bool WantAllKeys = false;

 protected:
  // For subclasses that present a Qt widget of their own (made by the subclass, owned here).
  TControl(TWinControl* parent, QWidget* widget);

 private:
  friend class TWinControl;
  friend struct platform::ControlImpl;
  void Init(TWinControl* parent, QWidget* widget);
  TWinControl* parent_ = nullptr;
  TAlign align_ = alNone;
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  TFont font_;
  TCursor cursor_ = crDefault;
  std::string hint_;
  bool showHint_ = false;
  std::string caption_;
  bool tabStop_ = false;
  std::unique_ptr<platform::ControlImpl> d_;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TWinControl* parent = nullptr);
  ~TWinControl() override;

  int ControlCount() const { return int(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(size_t(index)); }
  // Places aligned children (alTop, alBottom, alLeft, alRight, then alClient) in the client
  // area; runs on every resize.
  virtual void AlignControls();

 protected:
  TWinControl(TWinControl* parent, QWidget* widget);

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
};

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TWinControl* parent = nullptr);
  ~TCustomControl() override;

  // Valid during Paint; clipped to the area being painted, client coordinates.
  TCanvas* Canvas() { return &canvas_; }
  // bsSingle draws a one-pixel dark frame around the client area.
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  int BorderWidth() const override { return borderStyle_ == bsSingle ? 1 : 0; }
  // Whether Color fills the area before Paint (the default); a control that paints every
  // pixel itself can turn it off.
  bool EraseBackground = true;

  // Draws the control on Canvas, after EraseBackground filled it with Color; the default
  // fires OnPaint.
  virtual void Paint();
  TNotifyEvent OnPaint;

 private:
  friend struct platform::ControlImpl;
  TCanvas canvas_;
  TBorderStyle borderStyle_ = bsNone;
};

namespace platform {
// The control that captured the mouse, or null.
TControl* GetCapture();
void ReleaseCapture();
// Current modifier keys and mouse buttons.
TShiftState KeyboardShiftState();
// Mouse position in screen coordinates.
TPoint CursorPos();
// From now on CursorPos answers this point: input simulation moves the pointer so.
void SetSimulatedCursorPos(TPoint ScreenPos);
// Whether the window under a screen point is the control's own (not a child's, nor another
// window's).
bool IsWindowAtPoint(const TControl* Control, TPoint ScreenPos);
}  // namespace platform
