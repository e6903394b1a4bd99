/*
 * Wraps each control around a Qt widget and keeps the widget's geometry, the parent's list of
 * children and the layout of aligned children in step. An event filter set up in Init passes Qt's
 * events to the virtual handlers, whose defaults fire the events, while widgets created here paint
 * through ControlImpl::PaintCustom. Positions are relative to the parent's client area, so its
 * border is added on the way to Qt and taken off on the way back. Parents delete their children,
 * and a control freed inside its own handler leaves its widget to be deleted later.
 */
#include "platform/control.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

#include "platform/canvas_impl.h"
#include "platform/code_page.h"
#include "platform/control_impl.h"
#include "platform/handler_guard.h"
#include "platform/qt_bridge.h"

namespace {

// Not owned; the destructor clears it when the capturing control goes, so it cannot dangle.
TControl* gCapture = nullptr;

// The widget of controls that draw themselves.
class ControlWidget : public QWidget {
 public:
  ControlWidget(platform::ControlImpl* d, QWidget* parent) : QWidget(parent), d_(d) {
    // With these two attributes Qt does not clear the background before paintEvent; erasing is
    // left to PaintCustom, which fills its buffer and copies the finished picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt would send moves only while a button is down.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // Qt does not support exceptions leaving an event handler, so whatever PaintCustom throws is
    // posted instead.
    try {
      d_->PaintCustom(event);
    } catch (...) {
      platform::PostHandlerError(std::current_exception());
    }
  }
  bool focusNextPrevChild(bool next) override {
    // A control that takes Tab itself keeps the focus; the controls it holds pass it on.
    if (d_->owner && d_->owner->WantAllKeys && hasFocus()) return false;
    return QWidget::focusNextPrevChild(next);
  }

 private:
  platform::ControlImpl* d_;
};

}  // namespace

// ---------------------------------------------------------------- TControl

TControl::TControl(TWinControl* parent) : d_(std::make_unique<platform::ControlImpl>()) {
  Init(parent, nullptr);
}

TControl::TControl(TWinControl* parent, QWidget* widget)
    : d_(std::make_unique<platform::ControlImpl>()) {
  Init(parent, widget);
}

void TControl::Init(TWinControl* parent, QWidget* widget) {
  d_->owner = this;
  if (widget == nullptr) {
    widget = new ControlWidget(d_.get(), nullptr);
    // Dispatch later consumes mouse and key events only for such widgets; a widget passed in by a
    // subclass still gets them itself.
    d_->ownPaint = true;
  }
  d_->widget = widget;
  d_->filter = std::make_unique<platform::ControlEventFilter>(d_.get());
  widget->installEventFilter(d_->filter.get());
  widget->resize(100, 40);
  d_->visible = parent != nullptr;
  font_.SetColor(clWindowText);
  if (parent) SetParent(parent);
}

TControl::~TControl() {
  // From here on Dispatch and SizeChanged find no owner and return at once.
  d_->owner = nullptr;
  if (gCapture == this) gCapture = nullptr;
  if (parent_) {
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    TWinControl* p = parent_;
    // The control is off the list and has no parent before the layout runs, so its siblings take
    // its space and nothing places a half-destroyed control.
    parent_ = nullptr;
    if (align_ != alNone) {
      d_->widget->hide();
      p->AlignControls();
    }
  }
  QWidget* w = d_->widget;
  if (w && d_->dispatching > 0) {
    // Freed by one of its own handlers: Qt is still inside the widget's event, so the widget
    // and this state go once the event is over.
    platform::ControlImpl* impl = d_.release();
    w->hide();
    // The signal comes from the QObject destructor, after the derived widget parts are gone, so
    // the state and the filter it owns outlast them.
    QObject::connect(w, &QObject::destroyed, [impl] { delete impl; });
    w->deleteLater();
    return;
  }
  d_->widget = nullptr;
  if (w) {
    // The state still exists while the widget is deleted, since both the filter and ControlWidget
    // hold plain pointers to it.
    w->removeEventFilter(d_->filter.get());
    delete w;
  }
}

QWidget* TControl::Widget() const {
  return d_->widget;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // Read while the old parent still counts, because its border is part of the widget's position:
  // left 10 under a border of 1 is widget x 11, and becomes x 10 under a parent without one.
  int l = Left(), t = Top();
  if (parent_) {
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->controls_.push_back(this);
    d_->widget->setParent(parent_->Widget());
  } else {
    d_->widget->setParent(nullptr);
  }
  SetBounds(l, t, Width(), Height());
  // Qt hides a widget when its parent changes, so the wanted state is applied again.
  d_->widget->setVisible(d_->visible);
  if (parentColor_ && parent_) SetColor(parent_->Color());
  if (parent_) parent_->AlignControls();
}

int TControl::Left() const {
  return d_->widget->x() - d_->ParentBorder();
}
int TControl::Top() const {
  return d_->widget->y() - d_->ParentBorder();
}
int TControl::Width() const {
  return d_->widget->width();
}
int TControl::Height() const {
  return d_->widget->height();
}
void TControl::SetLeft(int v) {
  SetBounds(v, Top(), Width(), Height());
}
void TControl::SetTop(int v) {
  SetBounds(Left(), v, Width(), Height());
}
void TControl::SetWidth(int v) {
  SetBounds(Left(), Top(), v, Height());
}
void TControl::SetHeight(int v) {
  SetBounds(Left(), Top(), Width(), v);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  int b = d_->ParentBorder();
  // Qt's widget coordinates end near 2^24; controls placed beyond stay at the edge.
  constexpr int kLimit = (1 << 24) - 1;
  left = std::clamp(left, -kLimit, kLimit);
  top = std::clamp(top, -kLimit, kLimit);
  width = std::clamp(width, 0, kLimit);
  height = std::clamp(height, 0, kLimit);
  QRect g(left + b, top + b, width, height);
  // This return also ends the recursion with AlignControls: placing an aligned child lands here,
  // the child asks its parent to align again, and that second pass finds the geometry already
  // right.
  if (d_->widget->geometry() == g) return;
  d_->widget->setGeometry(g);
  // Hidden widgets get their resize events only when shown: align at once.
  d_->SizeChanged();
  if (parent_ && align_ != alNone) parent_->AlignControls();
}

TRect TControl::BoundsRect() const {
  return Bounds(Left(), Top(), Width(), Height());
}
int TControl::ClientWidth() const {
  // A control narrower than its two borders has a client width of 0, not a negative one.
  return std::max(0, Width() - 2 * BorderWidth());
}
int TControl::ClientHeight() const {
  return std::max(0, Height() - 2 * BorderWidth());
}
void TControl::SetClientWidth(int v) {
  SetWidth(v + 2 * BorderWidth());
}
void TControl::SetClientHeight(int v) {
  SetHeight(v + 2 * BorderWidth());
}
TRect TControl::ClientRect() const {
  return Rect(0, 0, ClientWidth(), ClientHeight());
}

TPoint TControl::ScreenToClient(TPoint p) const {
  // Client (0, 0) is widget pixel (1, 1) when the border is 1, hence the shift after mapping.
  QPoint q = d_->widget->mapFromGlobal(QPoint(p.x, p.y)) - QPoint(BorderWidth(), BorderWidth());
  return {q.x(), q.y()};
}

TPoint TControl::ClientToScreen(TPoint p) const {
  QPoint q = d_->widget->mapToGlobal(QPoint(p.x + BorderWidth(), p.y + BorderWidth()));
  return {q.x(), q.y()};
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->AlignControls();
}

bool TControl::Visible() const {
  return d_->visible;
}

// Keeps the control's own wish apart from what Qt shows: under a hidden parent Visible() is true
// while Showing() is false. Hiding an aligned control gives its space back to the others.
void TControl::SetVisible(bool v) {
  d_->visible = v;
  d_->widget->setVisible(v);
  if (parent_ && align_ != alNone) parent_->AlignControls();
}

bool TControl::Showing() const {
  return d_->widget->isVisible();
}
bool TControl::Enabled() const {
  return d_->widget->isEnabled();
}
void TControl::SetEnabled(bool v) {
  d_->widget->setEnabled(v);
}

// Goes down the tree through children that follow their parent's colour; a child that does not
// follow keeps its own, and so does its subtree. The call is virtual, so overrides run at each
// level.
void TControl::SetColor(TColor color) {
  color_ = color;
  if (auto* w = dynamic_cast<TWinControl*>(this))
    for (int i = 0; i < w->ControlCount(); ++i)
      if (w->Controls(i)->ParentColor()) w->Controls(i)->SetColor(color);
  Invalidate();
}

void TControl::SetParentColor(bool v) {
  parentColor_ = v;
  if (v && parent_) SetColor(parent_->Color());
}

void TControl::SetFont(const TFont& font) {
  font_.Assign(font);
  if (!d_->ownPaint) d_->widget->setFont(platform::QtFont(font_));
  Invalidate();
}

void TControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (cursor == crDefault)
    d_->widget->unsetCursor();
  else
    d_->widget->setCursor(platform::QtCursor(cursor));
}

void TControl::SetHint(const std::string& hint) {
  hint_ = hint;
  d_->widget->setToolTip(showHint_ ? platform::ToQString(hint_) : QString());
}

void TControl::SetShowHint(bool v) {
  showHint_ = v;
  // Passes the stored hint through SetHint again so that the tooltip appears or goes.
  SetHint(hint_);
}

void TControl::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (parent_ == nullptr) d_->widget->setWindowTitle(platform::ToQString(caption));
  Invalidate();
}

void TControl::SetTabStop(bool v) {
  tabStop_ = v;
  // StrongFocus accepts Tab and clicks; without a tab stop the control can still be focused by
  // clicking. A widget supplied by a subclass keeps its own policy.
  if (d_->ownPaint) d_->widget->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

void TControl::Invalidate() {
  d_->widget->update();
}

void TControl::InvalidateRect(const TRect& r) {
  d_->widget->update(platform::ToQRect(r).translated(BorderWidth(), BorderWidth()));
}

void TControl::Repaint() {
  d_->widget->repaint();
}
void TControl::Update() {
  // Paints what is pending for the window now instead of at the next turn of the loop.
  QCoreApplication::sendPostedEvents(d_->widget->window(), QEvent::UpdateRequest);
}

void TControl::SetFocus() {
  d_->widget->setFocus(Qt::OtherFocusReason);
}
bool TControl::Focused() const {
  return d_->widget->hasFocus();
}
bool TControl::CanFocus() const {
  return d_->widget->isVisible() && d_->widget->isEnabled() &&
         d_->widget->focusPolicy() != Qt::NoFocus;
}
void TControl::BringToFront() {
  d_->widget->raise();
}
void TControl::SendToBack() {
  d_->widget->lower();
}

bool TControl::MouseCapture() const {
  return gCapture == this;
}

// At most one control holds the capture, so the previous holder lets go first. Releasing from a
// control that is not the holder does nothing, which keeps it from ending another's capture.
void TControl::SetMouseCapture(bool v) {
  if (v) {
    if (gCapture && gCapture != this) gCapture->SetMouseCapture(false);
    gCapture = this;
    // Qt lets only visible widgets grab the mouse.
    if (d_->widget->isVisible()) d_->widget->grabMouse();
  } else if (gCapture == this) {
    gCapture = nullptr;
    d_->widget->releaseMouse();
  }
}

// The area leaves out the border, so the frame stays put. Qt's scroll with a rectangle moves
// pixels only and leaves child widgets where they are.
void TControl::ScrollContents(int dx, int dy, const TRect* r) {
  QRect area =
      r ? platform::ToQRect(*r).translated(BorderWidth(), BorderWidth())
        : d_->widget->rect().adjusted(BorderWidth(), BorderWidth(), -BorderWidth(), -BorderWidth());
  d_->widget->scroll(dx, dy, area);
}

void TControl::Click() {
  platform::CallEvent(OnClick, this);
}
void TControl::DblClick() {
  platform::CallEvent(OnDblClick, this);
}
void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  platform::CallEvent(OnMouseDown, this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
  platform::CallEvent(OnMouseMove, this, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  platform::CallEvent(OnMouseUp, this, button, shift, x, y);
}
// Stays false unless a handler sets it; Dispatch then lets the wheel event travel on.
bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool handled = false;
  platform::CallEvent(OnMouseWheel, this, shift, wheelDelta, mousePos, handled);
  return handled;
}
void TControl::MouseEnter() {
  platform::CallEvent(OnMouseEnter, this);
}
void TControl::MouseLeave() {
  platform::CallEvent(OnMouseLeave, this);
}
// The key goes by reference: a handler that sets it to 0 also stops the KeyPress that Dispatch
// would make of the same event.
void TControl::KeyDown(uint16_t& key, TShiftState shift) {
  platform::CallEvent(OnKeyDown, this, key, shift);
}
void TControl::KeyPress(char& key) {
  platform::CallEvent(OnKeyPress, this, key);
}
void TControl::KeyUp(uint16_t& key, TShiftState shift) {
  platform::CallEvent(OnKeyUp, this, key, shift);
}
void TControl::Resize() {
  platform::CallEvent(OnResize, this);
}
void TControl::DoEnter() {
  platform::CallEvent(OnEnter, this);
}
void TControl::DoExit() {
  platform::CallEvent(OnExit, this);
}

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TWinControl* parent) : TControl(parent) {}
TWinControl::TWinControl(TWinControl* parent, QWidget* widget) : TControl(parent, widget) {}

TWinControl::~TWinControl() {
  // Clearing the owner makes AlignControls return early, so children are not laid out again as
  // each one goes. Every child's destructor takes it off controls_, which is what ends the loop.
  // They must go before this widget, since Qt deletes child widgets along with their parent.
  Impl()->owner = nullptr;
  while (!controls_.empty()) delete controls_.back();
}

// Cuts strips off the client area in passes, each in the order the children were added, so an
// earlier child lies further out. In a 200 x 100 area, an alTop child 20 high leaves rows 20 to
// 100; an alLeft child 50 wide then gets 50 x 80 at (0, 20), and alClient gets 150 x 80 at (50,
// 20). Visible() rather than Showing() is tested, so the layout also works before the window is
// shown.
void TWinControl::AlignControls() {
  if (Impl()->owner == nullptr) return;
  TRect area = ClientRect();
  auto place = [](TControl* c, int l, int t, int w, int h) {
    c->SetBounds(l, t, std::max(0, w), std::max(0, h));
  };
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      if (c->Align() != pass || !c->Visible()) continue;
      int w = area.Right - area.Left, h = area.Bottom - area.Top;
      switch (pass) {
        case alTop:
          place(c, area.Left, area.Top, w, c->Height());
          area.Top += c->Height();
          break;
        case alBottom:
          place(c, area.Left, area.Bottom - c->Height(), w, c->Height());
          area.Bottom -= c->Height();
          break;
        case alLeft:
          place(c, area.Left, area.Top, c->Width(), h);
          area.Left += c->Width();
          break;
        case alRight:
          place(c, area.Right - c->Width(), area.Top, c->Width(), h);
          area.Right -= c->Width();
          break;
        default:
          // The area is not reduced here, so several alClient children share one rectangle.
          place(c, area.Left, area.Top, w, h);
          break;
      }
    }
  }
}

// ---------------------------------------------------------------- TCustomControl

TCustomControl::TCustomControl(TWinControl* parent) : TWinControl(parent) {}

// Paint may free the control while its canvas is still attached to the paint buffer; PaintCustom
// then no longer touches the canvas, so it is detached here.
TCustomControl::~TCustomControl() {
  platform::DetachCanvas(&canvas_);
}

// Styles other than bsSingle count as none. The border changes the client area, so aligned
// children are placed again.
void TCustomControl::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style == bsSingle ? bsSingle : bsNone;
  AlignControls();
  Invalidate();
}

void TCustomControl::Paint() {
  platform::CallEvent(OnPaint, this);
}

namespace platform {

TControl* GetCapture() {
  return gCapture;
}

void ReleaseCapture() {
  if (gCapture) gCapture->SetMouseCapture(false);
}

// Modifiers are asked of the window system at this moment, while the buttons are those known from
// events Qt has already handled.
TShiftState KeyboardShiftState() {
  return ShiftStateOf(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
}

namespace {
// Where simulated input last put the pointer; the window system's own pointer is not moved,
// since moving it makes the window system send moves of its own, later.
std::optional<TPoint> gSimulatedCursorPos;
}  // namespace

void SetSimulatedCursorPos(TPoint ScreenPos) {
  gSimulatedCursorPos = ScreenPos;
}

TPoint CursorPos() {
  if (gSimulatedCursorPos) return *gSimulatedCursorPos;
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

// widgetAt gives the innermost widget, or null where the program has none; testing Widget() first
// keeps null from matching null.
bool IsWindowAtPoint(const TControl* Control, TPoint ScreenPos) {
  return Control != nullptr && Control->Widget() != nullptr &&
         QApplication::widgetAt(QPoint(ScreenPos.x, ScreenPos.y)) == Control->Widget();
}

}  // namespace platform
