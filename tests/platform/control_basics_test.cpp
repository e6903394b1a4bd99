/*
 * Runs the platform layer's controls on real Qt widgets and checks the resulting positions,
 * pixels, translated input and order of calls. Input is mostly made by hand: a Qt event is sent
 * straight to a control's widget, and the test reads what the control's handlers recorded.
 * Painting is checked by grabbing the widget into an image, which runs Paint on the spot. Timers,
 * posted calls and delayed error boxes need the event queue to be pumped, so where a test pumps is
 * part of what it checks. Tests that replace the global message handler put it back at the end.
 */
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/forms.h"

namespace {

// Pumps events until done() or the time is up.
bool PumpUntil(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    platform::ProcessMessages();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
  // Asks once more after the loop, so a condition that came true in the last pass counts even if
  // the time ran out meanwhile.
  return done();
}

// A probe control: it paints a red 10 x 10 square at its client origin and records what Paint and
// MouseDown were given, for the tests to read afterwards.
class Painted : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  void Paint() override {
    Canvas()->Brush()->Color = clRed;
    Canvas()->FillRect(Rect(0, 0, 10, 10));
    // The clip is copied during the paint because the canvas has no handle outside it.
    clip = Canvas()->ClipRect();
    ++paints;
  }
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    downAt = {x, y};
    // The inherited handling must still run, since tests also set OnMouseDown and OnClick on this
    // class.
    TCustomControl::MouseDown(b, s, x, y);
  }
  TRect clip;
  int paints = 0;
  // Starts outside the client area, so a press at (0, 0) can be told from no press at all.
  TPoint downAt{-1, -1};
};

}  // namespace

TEST(ScrollBar, ValuesAreThirtyTwoBit) {
  TScrollBar bar(nullptr, sbVertical);
  bar.SetParams(100000, 0, 5000000);
  EXPECT_EQ(bar.Position(), 100000);
  // 65536 is the first value that needs more than 16 bits; cut to 16 bits it would read back as 0.
  bar.SetPosition(65536);
  EXPECT_EQ(bar.Position(), 65536);
  bar.SetPageSize(1000);
  // The last position is the one whose page ends exactly on the maximum: 4999001 with a page of
  // 1000 covers 4999001 to 5000000.
  EXPECT_EQ(bar.MaxPosition(), 5000000 - 1000 + 1);
  bar.SetPosition(99999999);
  EXPECT_EQ(bar.Position(), bar.MaxPosition());
  bar.SetPosition(-5);
  EXPECT_EQ(bar.Position(), 0);
  // The maximum is raised to the minimum, which leaves the range 50 to 50, and the requested
  // position 10 is pulled up into it.
  bar.SetParams(10, 50, 20);  // max below min
  EXPECT_EQ(bar.Max(), 50);
  EXPECT_EQ(bar.Position(), 50);
}

TEST(ScrollBar, ScrollActionsReportCodesAndMayBeChanged) {
  TScrollBar bar(nullptr, sbHorizontal);
  bar.SetParams(100000, 0, 300000);
  bar.SetSmallChange(16);
  bar.SetLargeChange(400);
  std::vector<std::pair<TScrollCode, int>> seen;
  int changes = 0;
  // Attached after SetParams, so only the moves made by the cases below are counted.
  bar.OnChange = [&](TObject*) { ++changes; };
  bar.OnScroll = [&](TObject*, TScrollCode code, int& pos) {
    seen.push_back({code, pos});
    // The position comes by reference and what the handler leaves in it is where the bar goes. The
    // requested value has been recorded before this change.
    if (code == scTrack) pos = 123456;  // the handler decides
  };
  // The cases share one bar and depend on their order, as each starts where the one before left
  // it: 100000 + 16 = 100016, back to 100000, + 400 = 100400, back again.
  struct Case {
    TScrollCode code;
    int arg;
    int expected;
  } cases[] = {
      {scLineDown, 0, 100016}, {scLineUp, 0, 100000},    {scPageDown, 0, 100400},
      {scPageUp, 0, 100000},   {scTrack, 70000, 123456}, {scTop, 0, 0},
      {scLineUp, 0, 0},        {scBottom, 0, 300000},    {scPosition, 200001, 200001},
  };
  for (const Case& c : cases) {
    bar.Scroll(c.code, c.arg);
    EXPECT_EQ(bar.Position(), c.expected) << int(c.code);
  }
  // OnScroll runs for each action, even the one that cannot move the bar, while OnChange runs only
  // for real moves: nine actions, eight changes.
  ASSERT_EQ(seen.size(), std::size(cases));
  EXPECT_EQ(seen[4].second, 70000);
  EXPECT_EQ(changes, 8);  // scLineUp at 0 changes nothing
}

TEST(Timer, FiresWhileEnabled) {
  TTimer timer;
  timer.SetInterval(10);
  int fired = 0;
  timer.OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    // The timer is switched off from inside its own handler, so the third call has to be the last.
    if (++fired == 3) timer.SetEnabled(false);
  };
  EXPECT_TRUE(PumpUntil([&] { return fired >= 3; }));
  int after = fired;
  // Waits six intervals' worth of time, enough for a timer that was still running to show itself.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 60) platform::ProcessMessages();
  EXPECT_EQ(fired, after);  // disabled: no more calls
}

TEST(PostedCalls, RunAfterTheCurrentHandlerAndSkipFreedTargets) {
  std::vector<int> order;
  // Posted before the 1 is added directly, yet expected after it: a posted call waits for the
  // event queue.
  platform::PostCall([&] { order.push_back(2); });
  order.push_back(1);
  auto* c = new TPanel(nullptr);
  // This call is tied to the panel, which is deleted before the queue is pumped, so 99 must not
  // turn up.
  platform::PostCall(c, [&] { order.push_back(99); });
  delete c;
  EXPECT_TRUE(PumpUntil([&] { return !order.empty() && order.back() == 2; }));
  // One more pass gives the dropped call a chance to appear before the order is compared.
  platform::ProcessMessages();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Controls, GeometryAlignAndParents) {
  TPanel form(nullptr);
  // Without the bevel the client area is the full 300 x 200, which keeps the numbers below free of
  // border widths.
  form.SetBevelOuter(bvNone);
  form.SetBounds(0, 0, 300, 200);
  auto* top = new TPanel(&form);
  top->SetHeight(30);
  top->SetAlign(alTop);
  auto* left = new TPanel(&form);
  left->SetWidth(50);
  left->SetAlign(alLeft);
  auto* client = new TCustomControl(&form);
  client->SetBorderStyle(bsSingle);
  client->SetAlign(alClient);
  EXPECT_EQ(form.ControlCount(), 3);
  // Alignment hands out the space in turn: the top panel takes the full width, the left one the
  // height below it, and the client control what remains.
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 30));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 50, 200));
  EXPECT_EQ(client->BoundsRect(), Rect(50, 30, 300, 200));
  // The single border takes one pixel on each side: 250 - 2 = 248 wide and 170 - 2 = 168 high.
  EXPECT_EQ(client->ClientWidth(), 248);
  EXPECT_EQ(client->ClientHeight(), 168);
  form.SetBounds(0, 0, 400, 100);
  EXPECT_EQ(client->BoundsRect(), Rect(50, 30, 400, 100));
  // A child inside a bordered parent is placed in the parent's client area.
  auto* inner = new TPanel(client);
  inner->SetBounds(0, 0, 10, 10);
  // Left counts from the parent's client area, while the Qt widget's x also includes the parent's
  // one-pixel border.
  EXPECT_EQ(inner->Left(), 0);
  EXPECT_EQ(inner->Widget()->x(), 1);
  int resized = 0;
  client->OnResize = [&](TObject*) { ++resized; };
  form.SetBounds(0, 0, 500, 100);
  EXPECT_GE(resized, 1);
  delete left;  // a freed child leaves its parent's list
  EXPECT_EQ(form.ControlCount(), 2);
  // The freed panel's 50 columns go to the client control without any call to realign.
  EXPECT_EQ(client->BoundsRect(), Rect(0, 30, 500, 100));
}

TEST(Controls, PaintGivesAClippedCanvasInClientCoordinates) {
  Painted c(nullptr);
  c.SetBorderStyle(bsSingle);
  c.SetColor(clWhite);
  c.SetBounds(0, 0, 40, 30);
  QImage shot = c.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_GE(c.paints, 1);
  // The clip is in client coordinates, so the 40 x 30 control with its border gives 38 x 28
  // starting at zero.
  EXPECT_EQ(c.clip, Rect(0, 0, 38, 28));
  EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0));      // the border
  EXPECT_EQ(shot.pixel(1, 1), qRgb(255, 0, 0));    // client (0,0)
  EXPECT_EQ(shot.pixel(10, 10), qRgb(255, 0, 0));  // client (9,9)
  EXPECT_EQ(shot.pixel(11, 11), qRgb(255, 255, 255));
  EXPECT_EQ(c.Canvas()->HandleAllocated(), false);  // only during painting
}

TEST(Controls, MouseEventsArriveInClientCoordinates) {
  Painted c(nullptr);
  c.SetBorderStyle(bsSingle);
  c.SetBounds(0, 0, 40, 30);
  int clicks = 0;
  c.OnClick = [&](TObject*) { ++clicks; };
  TShiftState shift;
  c.OnMouseUp = [&](TObject*, TMouseButton, TShiftState s, int, int) { shift = s; };
  // In widget coordinates; less the one-pixel border this is client point (10, 5).
  QPointF at(11, 6);
  QMouseEvent press(QEvent::MouseButtonPress, at, c.Widget()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::ShiftModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, c.Widget()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(c.Widget(), &press);
  QCoreApplication::sendEvent(c.Widget(), &release);
  EXPECT_EQ(c.downAt, Point(10, 5));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(shift.Contains(ssShift));
  // At the release the left button is already up, so Qt's button state no longer holds it and only
  // Shift is left.
  EXPECT_FALSE(shift.Contains(ssLeft));
}

TEST(Screen, HourGlassShowsApplicationWide) {
  Screen->SetCursor(crHourGlass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Screen->SetCursor(crDefault);
  // The default cursor removes the override altogether, so that each control's own cursor shows
  // again.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_GT(Screen->Width(), 0);
  TBitmap image, mask;
  image.SetMonochrome(true);
  image.SetSize(32, 32);
  mask.SetMonochrome(true);
  mask.SetSize(32, 32);
  // The number must be registered before a control uses it; the panel below then gets a bitmap
  // cursor through it.
  Screen->RegisterCursor(3, image, &mask, Point(15, 15));
  EXPECT_TRUE(Screen->HasCursor(3));
  TPanel p(nullptr);
  p.SetCursor(3);
  EXPECT_EQ(p.Widget()->cursor().shape(), Qt::BitmapCursor);
}

TEST(Controls, KeysArriveAsVirtualCodesAndWindows1251Bytes) {
  TPanel p(nullptr);
  std::vector<uint16_t> downs;
  std::string pressed;
  p.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { downs.push_back(key); };
  p.OnKeyPress = [&](TObject*, char& key) { pressed += key; };
  struct Case {
    int qtKey;
    const char* text;
  } cases[] = {
      {Qt::Key_PageDown, ""}, {Qt::Key_Home, ""},   {Qt::Key_F3, ""},
      {Qt::Key_A, "a"},       {0x0416, "\xD0\x96"},  // Ж typed on a Russian layout
      {Qt::Key_Return, "\r"},
  };
  for (const Case& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.qtKey, Qt::NoModifier, QString::fromUtf8(c.text));
    QCoreApplication::sendEvent(p.Widget(), &e);
  }
  // Six keys give five key-down codes: the Cyrillic letter has no virtual code here and arrives
  // only as a typed character, byte 0xC6. The navigation and function keys carry no text and so
  // add nothing to the pressed characters.
  EXPECT_EQ(downs, (std::vector<uint16_t>{VK_NEXT, VK_HOME, VK_F3, 'A', VK_RETURN}));
  EXPECT_EQ(pressed, "a\xC6\r");
}

TEST(Controls, PanelsDrawBevelsAndCaption) {
  TPanel p(nullptr);
  p.SetBounds(0, 0, 60, 30);
  p.SetBevelOuter(bvRaised);
  p.SetBevelInner(bvLowered);
  // Each bevel is one pixel wide, so two of them take 2 on each side and leave 60 - 4 = 56 for the
  // client.
  EXPECT_EQ(p.BorderWidth(), 2);
  EXPECT_EQ(p.ClientWidth(), 56);
  QImage shot = p.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 255, 255));    // raised: light top-left
  EXPECT_EQ(shot.pixel(59, 29), qRgb(128, 128, 128));  // dark bottom-right
  EXPECT_EQ(shot.pixel(1, 1), qRgb(128, 128, 128));    // lowered inside
  EXPECT_EQ(shot.pixel(30, 3), qRgb(192, 192, 192));   // button face
  p.SetCaption("\xCF\xF3\xF1\xF2\xEE");                // "Пусто"
  shot = p.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Counts dark pixels instead of comparing exact ones, because glyph shapes depend on the font.
  // The face and bevel colours are all 128 or lighter, so anything below 60 comes from the
  // caption.
  int dark = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      if (qGray(shot.pixel(x, y)) < 60) ++dark;
  EXPECT_GT(dark, 10);
}

TEST(Controls, PartialRepaintsDrawTheExposedAreaInPlace) {
  Painted c(nullptr);
  c.SetBorderStyle(bsSingle);
  c.SetColor(clWhite);
  c.SetBounds(0, 0, 4000, 3000);  // large: only the exposed part is buffered
  QImage shot =
      c.Widget()->grab(QRect(5, 5, 20, 20)).toImage().convertToFormat(QImage::Format_RGB32);
  // The grabbed area starts at widget (5, 5), which is client (4, 4), and is 20 pixels wide and
  // high, hence 4 to 24. Pixel (0, 0) of the image is that same corner.
  EXPECT_EQ(c.clip, Rect(4, 4, 24, 24));
  EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 0, 0));      // client (4,4)
  EXPECT_EQ(shot.pixel(5, 5), qRgb(255, 0, 0));      // client (9,9)
  EXPECT_EQ(shot.pixel(6, 6), qRgb(255, 255, 255));  // client (10,10)
}

TEST(Controls, HandlersMayFreeTheirOwnControl) {
  // A click handler that frees its control, as closing a window from its button does.
  auto* c = new Painted(nullptr);
  c->SetBounds(0, 0, 40, 30);
  bool freed = false;
  c->OnClick = [&](TObject* sender) {
    delete static_cast<Painted*>(sender);
    freed = true;
  };
  // Fetched before the events are sent, since the control can no longer be asked for it once the
  // release has freed it.
  QWidget* w = c->Widget();
  QPointF at(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QCoreApplication::sendEvent(w, &release);
  EXPECT_TRUE(freed);
  // Widgets left to deleteLater are destroyed here, so that trouble with a late deletion shows
  // inside this test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  platform::ProcessMessages();

  // A scroll bar freed by its OnScroll handler while Qt is inside its signal.
  auto* bar = new TScrollBar(nullptr, sbVertical);
  bar->SetParams(0, 0, 100);
  bar->OnScroll = [](TObject* sender, TScrollCode, int&) {
    delete static_cast<TScrollBar*>(sender);
  };
  // Triggers the action through Qt's slider, so the handler deletes the bar while Qt's own call is
  // still on the stack.
  static_cast<QAbstractSlider*>(bar->Widget())->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  platform::ProcessMessages();
  // There is no value to compare; getting this far without a crash is the result.
  SUCCEED();
}

TEST(PostedCalls, SkipAControlFreedByItsOwnHandler) {
  auto* c = new Painted(nullptr);
  bool ran = false;
  c->OnDblClick = [&](TObject* sender) {
    // The target is still alive when the call is posted and is freed on the next line, before the
    // queue can run it.
    platform::PostCall(static_cast<TControl*>(sender), [&] { ran = true; });
    delete static_cast<Painted*>(sender);
  };
  QPointF at(2, 2);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, c->Widget()->mapToGlobal(at), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(c->Widget(), &dbl);
  // Pumped both before and after the deferred deletes, so the call must stay dropped whether or
  // not the widget still exists.
  platform::ProcessMessages();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  platform::ProcessMessages();
  EXPECT_FALSE(ran);
}

TEST(Clock, MillisecondsAdvanceAndNeverGoBack) {
  int64_t a = platform::MilliSecondsNow();
  uint32_t t = timeGetTime();
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < 20) {
  }
  int64_t b = platform::MilliSecondsNow();
  // The lower bound is below the 20 ms waited, which leaves room for the different resolution of
  // the two clocks.
  EXPECT_GE(b - a, 15);
  EXPECT_LT(b - a, 5000);
  // The unsigned 32-bit difference stays right when the counter wraps: from 0xFFFFFFF0 to
  // 0x0000000A gives 26.
  EXPECT_GE(uint32_t(timeGetTime() - t), 15u);
}

namespace {

// Qt's own delivery, without the application object's last-resort catch: an error that
// leaves our handler comes out here.
bool QtDelivers(QObject* receiver, QEvent* event) {
  // Naming the class in the call bypasses virtual dispatch, so an override of notify in the
  // application object does not run.
  return static_cast<QApplication*>(QCoreApplication::instance())
      ->QApplication::notify(receiver, event);
}

class ThrowingPaint : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  void Paint() override {
    Canvas()->Brush()->Color = clRed;
    Canvas()->FillRect(Rect(0, 0, 10, 10));
    // Thrown after the fill, so a test can check that what was drawn before the error is kept.
    if (armed) throw EInOutError("paint");
  }
  bool armed = false;
};

}  // namespace

TEST(HandlerErrors, StopWhereQtCallsTheHandlerAndAreShownThere) {
  std::vector<std::string> shown;
  // Collects the texts in a list in place of showing boxes.
  platform::SetMessageHandler([&](const std::string& text) { shown.push_back(text); });
  Painted control(nullptr);
  control.SetBounds(0, 0, 40, 30);
  control.OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
    throw EInOutError("mouse");
  };
  control.OnKeyDown = [](TObject*, uint16_t&, TShiftState) { throw EConvertError("key"); };
  // A plain standard exception, to check that errors outside the platform's own classes are
  // stopped too.
  control.OnMouseEnter = [](TObject*) { throw std::runtime_error("enter"); };
  TForm form;
  form.OnClose = [](TObject*, TCloseAction&) { throw EInOutError("close"); };
  TScrollBar bar(nullptr, sbVertical);
  bar.SetParams(0, 0, 100);
  bar.OnScroll = [](TObject*, TScrollCode, int&) { throw EInOutError("scroll"); };
  TPanel silent(nullptr);
  // EAbort ends the handler quietly: the matching case expects no text at all.
  silent.OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { throw EAbort(); };

  const QPointF at(5, 5);
  struct Case {
    const char* name;
    std::function<void()> deliver;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"mouse",
       [&] {
         QMouseEvent press(QEvent::MouseButtonPress, at, control.Widget()->mapToGlobal(at),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
         QtDelivers(control.Widget(), &press);
       },
       {"mouse"}},
      {"key",
       [&] {
         QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
         QtDelivers(control.Widget(), &key);
       },
       {"key"}},
      {"enter",
       [&] {
         QEvent enter(QEvent::Enter);
         QtDelivers(control.Widget(), &enter);
       },
       {"enter"}},
      {"close",
       [&] {
         QCloseEvent close;
         QtDelivers(form.Widget(), &close);
       },
       {"close"}},
      {"scroll",
       [&] {
         // Goes through the slider's signal and not through an event, so this case does not need
         // QtDelivers.
         static_cast<QAbstractSlider*>(bar.Widget())
             ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
       },
       {"scroll"}},
      {"silent",
       [&] {
         QMouseEvent press(QEvent::MouseButtonPress, at, silent.Widget()->mapToGlobal(at),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
         QtDelivers(silent.Widget(), &press);
       },
       {}},
  };
  form.Show();
  for (const Case& c : cases) {
    // Emptied for each case, so a text shown by one cannot satisfy the next.
    shown.clear();
    EXPECT_NO_THROW(c.deliver()) << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
  }
  // The form whose close failed stays open, and closes at the next try.
  EXPECT_TRUE(form.Visible());
  form.OnClose = nullptr;
  QCloseEvent close;
  QtDelivers(form.Widget(), &close);
  EXPECT_FALSE(form.Visible());
  // The handler holds a reference to the local list, so it must be taken off before the test
  // returns.
  platform::SetMessageHandler(nullptr);
}

TEST(HandlerErrors, APaintThatFailsShowsItsBoxAfterThePaintAndPaintsAgain) {
  std::vector<std::string> shown;
  platform::SetMessageHandler([&](const std::string& text) { shown.push_back(text); });
  ThrowingPaint control(nullptr);
  control.SetColor(clWhite);
  control.SetBounds(0, 0, 40, 30);
  control.armed = true;
  QImage first;
  EXPECT_NO_THROW(first = control.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32));
  // What was drawn before the error is shown; the box waits until the paint is over, and a
  // second failure while it waits adds no second box.
  EXPECT_EQ(first.pixel(2, 2), qRgb(255, 0, 0));
  // The failed paint has returned but the queue has not been pumped, so no box may have been shown
  // yet.
  EXPECT_TRUE(shown.empty());
  control.Widget()->grab();
  platform::ProcessMessages();
  // Two paints failed before this pump, yet the text is there once.
  EXPECT_EQ(shown, (std::vector<std::string>{"paint"}));
  control.armed = false;
  const QImage again = control.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(again.pixel(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(again.pixel(20, 20), qRgb(255, 255, 255));
  // The canvas handle is released after the paint, so the earlier failures have not left the
  // canvas tied to a finished one.
  EXPECT_FALSE(control.Canvas()->HandleAllocated());
  platform::SetMessageHandler(nullptr);
}
