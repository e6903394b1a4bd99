/*
 * Builds Qt events by hand and delivers them with sendEvent, so handlers have run by the time a
 * call returns. Mouse points arrive in client coordinates; the border width is added to reach
 * widget coordinates, and the global point is derived from those. Clicks and drags are complete
 * gestures that state their own button masks. The step functions for down, move and up instead
 * share one mask of held buttons, so each down needs a matching up, or later steps on any control
 * still report that button.
 */
#include "platform/input_simulation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/code_page.h"
#include "platform/control.h"

namespace platform {

namespace {

// Digits and letters map by offset: 'C' is two past 'A' and gives Key_A + 2, which is Key_C. Codes
// not covered become Key_unknown, and SimulateKey still sends them.
int QtKeyOf(uint16_t vk) {
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  switch (vk) {
    case VK_BACK:
      return Qt::Key_Backspace;
    case VK_TAB:
      return Qt::Key_Tab;
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_SPACE:
      return Qt::Key_Space;
    case VK_PRIOR:
      return Qt::Key_PageUp;
    case VK_NEXT:
      return Qt::Key_PageDown;
    case VK_END:
      return Qt::Key_End;
    case VK_HOME:
      return Qt::Key_Home;
    case VK_LEFT:
      return Qt::Key_Left;
    case VK_UP:
      return Qt::Key_Up;
    case VK_RIGHT:
      return Qt::Key_Right;
    case VK_DOWN:
      return Qt::Key_Down;
    case VK_DELETE:
      return Qt::Key_Delete;
    case VK_INSERT:
      return Qt::Key_Insert;
    default:
      return Qt::Key_unknown;
  }
}

}  // namespace

void SimulateKey(TControl* Target, uint16_t Key, char Text, TShiftState Shift) {
  const int qtKey = QtKeyOf(Key);
  QString text;
  // A given Text wins over the Backspace and Delete defaults; other keys without Text carry an
  // empty string.
  if (Text != 0)
    text = QString(QChar(DecodeByte(uint8_t(Text))));
  else if (Key == VK_BACK)
    text = QString(QChar(8));
  else if (Key == VK_DELETE)
    text = QString(QChar(0x7F));  // as the window system gives it
  Qt::KeyboardModifiers modifiers;
  if (Shift.Contains(ssShift)) modifiers |= Qt::ShiftModifier;
  if (Shift.Contains(ssCtrl)) modifiers |= Qt::ControlModifier;
  if (Shift.Contains(ssAlt)) modifiers |= Qt::AltModifier;
  QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
  QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
  QApplication::sendEvent(Target->Widget(), &press);
  // The widget is fetched from Target again, so Target must outlive the handlers of the press.
  QApplication::sendEvent(Target->Widget(), &release);
}

namespace {

// A press of the left button (a plain one, or the second of a double click) and its release.
void PressAndRelease(TControl* Target, int X, int Y, QEvent::Type Press) {
  // With a border of 2, client point (10, 5) becomes widget point (12, 7).
  const int b = Target->BorderWidth();
  const QPointF local(X + b, Y + b);
  const QPointF global = Target->Widget()->mapToGlobal(local);
  QMouseEvent press(Press, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // Qt's button mask describes the state after the event: the press includes the left button, the
  // release no longer does.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(Target->Widget(), &press);
  QApplication::sendEvent(Target->Widget(), &release);
}

}  // namespace

void SimulateClick(TControl* Target, int X, int Y) {
  PressAndRelease(Target, X, Y, QEvent::MouseButtonPress);
}

void SimulateDoubleClick(TControl* Target, int X, int Y) {
  // The window system turns the second press into a double click; like a press, it gives
  // the focus to a control that takes it by clicks.
  PressAndRelease(Target, X, Y, QEvent::MouseButtonPress);
  QWidget* widget = Target->Widget();
  // ClickFocus is tested as a bit because StrongFocus and WheelFocus contain it too; a control
  // with TabFocus alone keeps out.
  if ((widget->focusPolicy() & Qt::ClickFocus) != 0) widget->setFocus(Qt::MouseFocusReason);
  PressAndRelease(Target, X, Y, QEvent::MouseButtonDblClick);
}

void SimulateDrag(TControl* Target, int X, int Y, int DX, int DY) {
  const int b = Target->BorderWidth();
  const QPointF local(X + b, Y + b);
  const QPointF global = Target->Widget()->mapToGlobal(local);
  const QPointF delta(DX, DY);
  // Each event is made just before it is sent: events of one device share their point, so
  // making the next one moves the one before.
  {
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Target->Widget(), &press);
  }
  {
    // A move changes no button, hence NoButton, while the mask says the left one is held. From
    // (10, 10) with DX 5 and DY -3 it lands on (15, 7).
    QMouseEvent move(QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Target->Widget(), &move);
  }
  QMouseEvent release(QEvent::MouseButtonRelease, local + delta, global + delta, Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Target->Widget(), &release);
}

namespace {

// Buttons pressed by SimulateMouseDown and not yet released.
Qt::MouseButtons gHeldButtons = Qt::NoButton;

Qt::MouseButton QtButtonOf(TMouseButton Button) {
  switch (Button) {
    case mbRight:
      return Qt::RightButton;
    case mbMiddle:
      return Qt::MiddleButton;
    // The left button and any value not listed end up here.
    default:
      return Qt::LeftButton;
  }
}

void SendMouse(TControl* Target, QEvent::Type Type, Qt::MouseButton Button, int X, int Y) {
  const int b = Target->BorderWidth();
  const QPointF local(X + b, Y + b);
  const QPointF global = Target->Widget()->mapToGlobal(local);
  const QPoint at = global.toPoint();
  // The cursor moves before the event goes out, so a handler that asks for its position finds the
  // event's point, rounded to whole pixels.
  SetSimulatedCursorPos({at.x(), at.y()});
  QMouseEvent event(Type, local, global, Button, gHeldButtons, Qt::NoModifier);
  QApplication::sendEvent(Target->Widget(), &event);
}

}  // namespace

void SimulateMouseDown(TControl* Target, TMouseButton Button, int X, int Y) {
  const Qt::MouseButton button = QtButtonOf(Button);
  // Set before sending, so the press reports itself: right pressed while left is held carries
  // both.
  gHeldButtons |= button;
  SendMouse(Target, QEvent::MouseButtonPress, button, X, Y);
}

void SimulateMouseMove(TControl* Target, int X, int Y) {
  SendMouse(Target, QEvent::MouseMove, Qt::NoButton, X, Y);
}

void SimulateMouseUp(TControl* Target, TMouseButton Button, int X, int Y) {
  const Qt::MouseButton button = QtButtonOf(Button);
  // Cleared before sending, so the release reports only what remains held.
  gHeldButtons &= ~button;
  SendMouse(Target, QEvent::MouseButtonRelease, button, X, Y);
}

void SimulateHover(TControl* Target) {
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(Target->Widget(), &enter);
  // This point is in widget coordinates, with no border added.
  const QPoint local(1, 1);
  QHelpEvent tip(QEvent::ToolTip, local, Target->Widget()->mapToGlobal(local));
  QApplication::sendEvent(Target->Widget(), &tip);
}

void SimulateLeave(TControl* Target) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Target->Widget(), &leave);
}

void SimulateWindowClose(TControl* Window) {
  // A close event starts out accepted and a handler may ignore it; that answer is not read here.
  QCloseEvent close;
  QApplication::sendEvent(Window->Widget(), &close);
}

}  // namespace platform
