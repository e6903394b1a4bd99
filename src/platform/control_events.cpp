// Qt events of controls turned into the handlers and events of the class library.

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>

#include "platform/canvas_impl.h"
#include "platform/code_page.h"
#include "platform/control.h"
#include "platform/control_impl.h"
#include "platform/handler_guard.h"
#include "platform/qt_bridge.h"

namespace {

// Buttons other than right and middle are reported as mbLeft, but Dispatch makes a click only of
// the real left button.
TMouseButton ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton:
      return mbRight;
    case Qt::MiddleButton:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

}  // namespace

namespace platform {

TShiftState ShiftStateOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  TShiftState s;
  if (m & Qt::ShiftModifier) s.Include(ssShift);
  if (m & Qt::ControlModifier) s.Include(ssCtrl);
  if (m & Qt::AltModifier) s.Include(ssAlt);
  if (b & Qt::LeftButton) s.Include(ssLeft);
  if (b & Qt::RightButton) s.Include(ssRight);
  if (b & Qt::MiddleButton) s.Include(ssMiddle);
  return s;
}

// Returns 0 for a key without a counterpart, and Dispatch then calls neither KeyDown nor KeyUp.
// Digits and letters map to their ASCII codes, so Key_7 gives '0' + 7 = 0x37. The arithmetic signs
// get the VK_ codes below wherever they were typed.
uint16_t VirtualKeyOf(int k) {
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return uint16_t('0' + (k - Qt::Key_0));
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return uint16_t('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return uint16_t(VK_F1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace:
      return VK_BACK;
    // Qt reports Shift+Tab as Key_Backtab; the direction remains visible in the shift state.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Pause:
      return VK_PAUSE;
    case Qt::Key_CapsLock:
      return VK_CAPITAL;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Print:
      return VK_SNAPSHOT;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Help:
      return VK_HELP;
    case Qt::Key_Menu:
      return VK_APPS;
    case Qt::Key_NumLock:
      return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
      return VK_SCROLL;
    case Qt::Key_Asterisk:
      return VK_MULTIPLY;
    case Qt::Key_Plus:
      return VK_ADD;
    case Qt::Key_Minus:
      return VK_SUBTRACT;
    case Qt::Key_Slash:
      return VK_DIVIDE;
    default:
      return 0;
  }
}

// Gives 0 for a top-level window and once the owner is gone.
int ControlImpl::ParentBorder() const {
  return owner && owner->Parent() ? owner->Parent()->BorderWidth() : 0;
}

// Returning true stops the event before the widget sees it. Events pass untouched when they belong
// to another object.
bool ControlEventFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != d_->widget) return false;
  bool consumed = true;  // an event whose handler failed goes no further
  CallGuarded([&] { consumed = d_->Dispatch(event); });
  return consumed;
}

// For self-painted controls, mouse and key events mostly return true, since QWidget's default
// handlers would ignore them and Qt would offer them to the parent; wrapped Qt widgets get false
// so that they react themselves. Any handler may free the control, so owner is tested again before
// c is used after a call. Members of this state, such as ownPaint, stay readable until the scope
// ends.
bool ControlImpl::Dispatch(QEvent* event) {
  TControl* c = owner;
  if (c == nullptr) return false;
  // A handler may free the control; this state then lives on until its widget goes.
  DispatchScope scope(this);
  // Handlers expect client coordinates: with a border of 1, widget point (10, 10) becomes (9, 9).
  QPoint origin(c->BorderWidth(), c->BorderWidth());
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      TShiftState s = ShiftStateOf(e->modifiers(), e->buttons());
      QPoint p = e->position().toPoint() - origin;
      // Qt sends the second press of a double click as this event instead of a press, so it goes
      // on to MouseDown as well, with ssDouble added, and its release can make a second Click.
      if (event->type() == QEvent::MouseButtonDblClick) {
        s.Include(ssDouble);
        if (e->button() == Qt::LeftButton) c->DblClick();
        if (owner == nullptr) return true;
      }
      // A pop-up (an open drop-down list) gets every press while it is up; one outside it
      // closes it and goes no further.
      if (widget->isWindow() && (widget->windowFlags() & Qt::Popup) == Qt::Popup &&
          !widget->rect().contains(e->position().toPoint())) {
        c->Hide();
        return true;
      }
      if (e->button() == Qt::LeftButton) leftPressed = true;
      c->MouseDown(ButtonOf(e->button()), s, p.x(), p.y());
      return ownPaint;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      TShiftState s = ShiftStateOf(e->modifiers(), e->buttons());
      QPoint p = e->position().toPoint() - origin;
      // A click needs the left press and the release on this widget; dragging out and letting go
      // outside makes none.
      bool click = e->button() == Qt::LeftButton && leftPressed &&
                   widget->rect().contains(e->position().toPoint());
      // Cleared before Click runs, so a failing handler leaves no stale press behind.
      if (e->button() == Qt::LeftButton) leftPressed = false;
      if (click && ownPaint) {
        try {
          c->Click();
        } catch (...) {
          // A click that failed still lets the button go, so that it does not stay pressed.
          if (owner != nullptr) c->MouseUp(ButtonOf(e->button()), s, p.x(), p.y());
          throw;
        }
      }
      if (owner == nullptr) return true;
      c->MouseUp(ButtonOf(e->button()), s, p.x(), p.y());
      return ownPaint;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      QPoint p = e->position().toPoint() - origin;
      c->MouseMove(ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
      return ownPaint;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      QPoint g = e->globalPosition().toPoint();
      bool handled = c->DoMouseWheel(ShiftStateOf(e->modifiers(), e->buttons()),
                                     e->angleDelta().y(), TPoint{g.x(), g.y()});
      if (handled) {
        e->accept();
        return true;
      }
      // An unhandled turn goes on to the widget, and from there to its parent if the widget
      // ignores it.
      return false;
    }
    case QEvent::Enter:
      c->MouseEnter();
      return false;
    case QEvent::Leave:
      c->MouseLeave();
      return false;
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      if (widget->isWindow() && (widget->windowFlags() & Qt::Popup) == Qt::Popup &&
          e->key() == Qt::Key_Escape) {
        c->Hide();  // Escape closes a pop-up
        return true;
      }
      uint16_t key = VirtualKeyOf(e->key());
      TShiftState s = ShiftStateOf(e->modifiers(), Qt::NoButton);
      if (key != 0) c->KeyDown(key, s);
      if (owner == nullptr) return true;
      // Tab moves the focus on, as in the system's dialogs, unless the control takes it itself.
      if (key == VK_TAB && !c->WantAllKeys &&
          !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
      // Tells a key that KeyDown set to 0 from one that had no code to begin with: the § key
      // starts at 0 and still types its character.
      bool swallowed = key == 0 && VirtualKeyOf(e->key()) != 0;
      QString text = e->text();
      // Text of several UTF-16 units, such as a surrogate pair, has no single byte and types
      // nothing.
      if (!swallowed && text.size() == 1) {
        char ch = 0;
        QChar q = text.at(0);
        // The Delete key comes with the DEL character, which types nothing.
        if (q.unicode() == '\r' || q.unicode() == 8 || q.unicode() == 27 || q.unicode() == 9 ||
            (q.unicode() >= 0x20 && q.unicode() != 0x7F)) {
          int b = EncodeChar(q.unicode(), CP_WINDOWS_1251);
          // Leaves out -1, given for characters windows-1251 lacks, and 0. Я (U+042F) gives 0xDF
          // and is passed on as that byte.
          if (b > 0) {
            ch = char(b);
            c->KeyPress(ch);
          }
        }
      }
      return ownPaint;
    }
    case QEvent::KeyRelease: {
      auto* e = static_cast<QKeyEvent*>(event);
      uint16_t key = VirtualKeyOf(e->key());
      if (key != 0) c->KeyUp(key, ShiftStateOf(e->modifiers(), Qt::NoButton));
      return ownPaint;
    }
    case QEvent::FocusIn:
      c->DoEnter();
      return false;
    case QEvent::FocusOut:
      c->DoExit();
      return false;
    case QEvent::Resize:
      SizeChanged();
      return false;
    default:
      return false;
  }
}

// Reached both from SetBounds and from Qt's resize event; lastSize lets only the first of them act
// on a change. It is stored before the handlers run, so nested calls see the new size. Children
// are aligned first, and since their handlers may free this control, owner is tested again before
// Resize.
void ControlImpl::SizeChanged() {
  if (owner == nullptr || widget->size() == lastSize) return;
  lastSize = widget->size();
  if (auto* w = dynamic_cast<TWinControl*>(owner)) w->AlignControls();
  if (owner) owner->Resize();
}

// Draws into an image that covers the exposed box, then copies it to the widget. Three coordinate
// systems meet: the widget's, the buffer's (less offset) and the client's (inside the border).
void ControlImpl::PaintCustom(QPaintEvent* event) {
  auto* cc = dynamic_cast<TCustomControl*>(owner);
  if (cc == nullptr) return;
  DispatchScope scope(this);
  // Only the exposed part is buffered, so a very large control costs no more than the screen.
  QRect exposed = event->region().boundingRect().intersected(widget->rect());
  if (exposed.isEmpty()) return;
  // The buffer only grows: after 300 x 100, an exposed box of 200 x 150 makes it 300 x 150.
  if (buffer.width() < exposed.width() || buffer.height() < exposed.height()) {
    buffer = QImage(std::max(buffer.width(), exposed.width()),
                    std::max(buffer.height(), exposed.height()), QImage::Format_RGB32);
    // 3780 dots per metre is about 96 per inch (3780 x 0.0254), whatever the screen's own
    // resolution.
    buffer.setDotsPerMeterX(3780);
    buffer.setDotsPerMeterY(3780);
  }
  const QPoint offset = exposed.topLeft();
  int b = cc->BorderWidth();
  TCanvas* canvas = cc->Canvas();
  AttachCanvasToImage(canvas, &buffer);
  ResetCanvasState(canvas);
  QRect inner = widget->rect().adjusted(b, b, -b, -b);
  QRegion area = event->region().intersected(inner).translated(-offset);
  canvas->Impl()->st.clip = area;
  canvas->Impl()->st.hasClip = true;
  // Moves client (0, 0) to its place in the buffer. With a border of 1 and an exposed box starting
  // at (0, 40) the origin is (1, -39), so client row 50 lands on buffer row 11.
  canvas->SetViewportOrgEx(b - offset.x(), b - offset.y());
  if (cc->EraseBackground) {
    QPainter* p = canvas->Impl()->Painter();
    if (p) {
      // The rectangle is already in buffer coordinates, so the origin must not shift it again.
      p->resetTransform();
      p->fillRect(inner.translated(-offset), ToQColor(cc->Color()));
    }
  }
  // A failed Paint still hands the canvas back and shows what it drew; its box waits until the
  // paint is over.
  try {
    cc->Paint();
  } catch (...) {
    PostHandlerError(std::current_exception());
  }
  // The canvas was part of the freed control, so neither it nor cc may be touched from here on.
  if (owner == nullptr) return;  // freed by its own Paint
  // Comes before the frame is drawn, as Qt allows one active painter on an image at a time.
  DetachCanvas(canvas);
  if (cc->BorderStyle() == bsSingle) {
    QPainter bp(&buffer);
    bp.setPen(QColor(0, 0, 0));
    // drawRect covers one pixel more than the rectangle's width and height, hence the -1: a 100 x
    // 40 widget gets its frame on columns 0 and 99 and rows 0 and 39.
    bp.drawRect(widget->rect().adjusted(0, 0, -1, -1).translated(-offset));
  }
  QPainter wp(widget);
  // Copies just the exposed rectangles; the buffer between them was outside the clip and may hold
  // an older picture.
  for (const QRect& r : event->region()) wp.drawImage(r, buffer, r.translated(-offset));
}

}  // namespace platform
