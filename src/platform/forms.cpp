/*
 * Wraps Qt top-level widgets as forms that register themselves with one application object in
 * creation order. A filter turns the window system's close request into Close, where OnClose may
 * choose another outcome; closing the main form terminates the application. An application-wide
 * filter shows key events to a form's preview handlers ahead of the focused control. Run shows the
 * main form and enters an event loop, and Terminate stops the loops listed as running. Qt's
 * application object must exist before the first form is built.
 */
#include "platform/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/handler_guard.h"
#include "platform/qt_bridge.h"

TApplication* Application = nullptr;

namespace {

// Pointers to loops on the stack of Run calls: Run adds its loop before exec and removes it before
// the loop goes out of scope, so that Terminate does not reach a dead one.
std::vector<QEventLoop*>& RunningLoops() {
  static std::vector<QEventLoop*> loops;
  return loops;
}

TApplication& App() {
  if (Application == nullptr) Application = new TApplication();
  return *Application;
}

// Turns the window system's close request into the form's own Close, which asks OnClose.
class TFormEvents : public QObject {
 public:
  explicit TFormEvents(TForm* form) : QObject(form->Widget()), form_(form) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && watched == form_->Widget()) {
      // Ignored first, so that Qt does not hide the window by itself; Close then decides, and
      // CallGuarded keeps an error from OnClose out of Qt's event code.
      event->ignore();
      platform::CallGuarded([this] { form_->Close(); });
      return true;
    }
    return false;
  }

 private:
  TForm* form_;
};

// Key preview: a form sees the keys of its controls first.
class TKeyPreview : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || Application == nullptr)
      return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A key event is offered again to each parent it propagates to: preview it once.
    if (key == last_ && key->timestamp() == lastTime_ && type == lastType_) return false;
    // last_ is compared as an address and not followed, as the event is gone by the next call;
    // time and type tell apart a new event at the same address.
    last_ = key;
    lastTime_ = key->timestamp();
    lastType_ = type;
    for (TForm* form : Application->Forms()) {
      // The form's own widget gets the key through its own handlers anyway.
      if (!form->KeyPreview || form->Widget() != widget->window() || form->Widget() == widget)
        continue;
      uint16_t vk = platform::VirtualKeyOf(key->key());
      if (vk == 0) return false;
      const TShiftState shift = platform::ShiftStateOf(key->modifiers(), Qt::NoButton);
      // The loop ends with this form whatever the handler did, so a handler that adds or destroys
      // forms cannot upset the iteration over Forms().
      const bool done = platform::CallGuarded([&] {
        if (type == QEvent::KeyPress) {
          form->KeyDown(vk, shift);
        } else {
          form->KeyUp(vk, shift);
        }
      });
      // A key the preview took (set to 0), or whose preview failed, goes no further.
      return !done || vk == 0;
    }
    return false;
  }

 private:
  const QKeyEvent* last_ = nullptr;
  quint64 lastTime_ = 0;
  QEvent::Type lastType_ = QEvent::None;
};

}  // namespace

TForm::TForm(TForm* Owner) : TCustomControl(nullptr), owner_(Owner) {
  App().forms_.push_back(this);
  Widget()->installEventFilter(new TFormEvents(this));
  // A form is placed in pixels; the layout of its controls never follows the screen's scale.
  Widget()->setAttribute(Qt::WA_DeleteOnClose, false);
  ApplyWindowFlags();
}

TForm::~TForm() {
  if (Application != nullptr) {
    auto& forms = Application->forms_;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (Application->mainForm_ == this) Application->mainForm_ = nullptr;
  }
}

void TForm::ApplyWindowFlags() {
  QWidget* w = Widget();
  // setWindowFlags hides a shown widget, so its visibility is noted first and restored at the end.
  const bool shown = w->isVisible();
  Qt::WindowFlags flags = Qt::Window;
  if (formBorder_ == bsNone) flags |= Qt::FramelessWindowHint;
  if (formStyle_ == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  if (disabledStyle_) flags |= Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
  w->setWindowFlags(flags);
  if (shown) w->show();
}

void TForm::SetBorderStyle(TBorderStyle Style) {
  formBorder_ = Style;
  ApplyWindowFlags();
}

void TForm::SetDisabledStyle(bool Value) {
  disabledStyle_ = Value;
  SetEnabled(!Value);
  ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle Style) {
  formStyle_ = Style;
  ApplyWindowFlags();
}

TWindowState TForm::WindowState() const {
  const Qt::WindowStates s = Widget()->windowState();
  // Qt can hold both bits at once, as for a maximised window that was then minimised; testing the
  // minimised bit first reports that one as wsMinimized.
  if (s & Qt::WindowMinimized) return wsMinimized;
  if (s & Qt::WindowMaximized) return wsMaximized;
  return wsNormal;
}

void TForm::SetWindowState(TWindowState State) {
  QWidget* w = Widget();
  Qt::WindowStates s = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (State == wsMinimized) s |= Qt::WindowMinimized;
  if (State == wsMaximized) s |= Qt::WindowMaximized;
  w->setWindowState(s);
}

void TForm::SetCaption(const std::string& Caption) {
  TCustomControl::SetCaption(Caption);
  Widget()->setWindowTitle(platform::ToQString(Caption));
}

void TForm::CenterOnScreen() {
  // On a 1920 by 1080 screen an 800 by 600 form gets left 560 and top 240; a form larger than the
  // screen gets a negative corner.
  SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
}

void TForm::Show() {
  // OnShow runs before the centring, so a size the handler sets is the one that gets centred;
  // calling Show on a visible form skips OnShow but centres again.
  if (!Visible() && OnShow) OnShow(this);
  if (position_ == poScreenCenter) CenterOnScreen();
  SetVisible(true);
  if (WindowState() == wsMaximized) Widget()->showMaximized();
}

void TForm::Hide() {
  if (!Visible()) return;
  SetVisible(false);
  if (OnHide) OnHide(this);
}

void TForm::Close() {
  if (closing_) return;  // A close handler that closes again.
  closing_ = true;
  TCloseAction action = caHide;
  {
    // A handler that fails leaves the form open, and closable again.
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{closing_};
    if (OnClose) OnClose(this, action);
  }
  if (action == caNone) return;
  if (action == caMinimize) {
    SetWindowState(wsMinimized);
    return;
  }
  Hide();
  // Reached even when the form was hidden already and Hide did nothing, so closing a hidden main
  // form still ends the loops.
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

void TForm::BringToFront() {
  QWidget* w = Widget();
  if (w->windowState() & Qt::WindowMinimized)
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->raise();
  w->activateWindow();
}

void TForm::DoCreate() {
  // A failure stops the rest of the handler; the window is made with what was done.
  try {
    if (OnCreate) OnCreate(this);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    ShowMessage(e.Message);
  }
}

TApplication::TApplication() {
  // The reader decides itself when it ends; a closed last window must not end our loops.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    app->setQuitOnLastWindowClosed(false);
  // The filter is installed here once, so without a Qt application object at this moment the
  // application has no key preview.
  if (QCoreApplication::instance() != nullptr) {
    keyPreview_ = new TKeyPreview();
    QCoreApplication::instance()->installEventFilter(keyPreview_);
  }
}

TApplication::~TApplication() {
  delete keyPreview_;
  if (Application == this) Application = nullptr;
}

void TApplication::Run() {
  if (QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    app->setQuitOnLastWindowClosed(false);
  if (terminated_) return;
  if (ShowMainForm && mainForm_ != nullptr) mainForm_->Show();
  QEventLoop loop;
  RunningLoops().push_back(&loop);
  ++loopDepth_;
  // The main form's OnShow may have called Terminate already; exec clears an earlier exit request,
  // so a loop started now would run on.
  if (!terminated_) loop.exec();
  --loopDepth_;
  auto& loops = RunningLoops();
  loops.erase(std::remove(loops.begin(), loops.end(), &loop), loops.end());
}

void TApplication::Terminate() {
  terminated_ = true;
  for (QEventLoop* loop : RunningLoops()) loop->exit(0);
}

void TApplication::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleMessage() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::Minimize() {
  for (TForm* f : forms_) {
    if (f->Visible()) f->SetWindowState(wsMinimized);
  }
}

void TApplication::Restore() {
  for (TForm* f : forms_) {
    if (f->Visible() && f->WindowState() == wsMinimized) f->SetWindowState(wsNormal);
  }
}

bool TApplication::Minimized() const {
  for (TForm* f : forms_) {
    if (f->Visible() && f->WindowState() == wsMinimized) return true;
  }
  return false;
}

void TApplication::BringToFront() {
  TForm* target = mainForm_ != nullptr && mainForm_->Visible() ? mainForm_ : nullptr;
  for (size_t i = 0; target == nullptr && i < forms_.size(); ++i) {
    if (forms_[i]->Visible()) target = forms_[i];
  }
  if (target != nullptr) target->BringToFront();
}

void TApplication::Reset() {
  // Run returns at once while terminated_ is set, so a new run needs it cleared; forms_ is kept,
  // as those forms still exist.
  terminated_ = false;
  ShowMainForm = true;
  mainForm_ = nullptr;
}

namespace platform {

void KeepDevicePixels() {
  // A value already in the environment wins. Qt reads these variables when its application object
  // is built, so setting them later has no effect.
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "1");
}

}  // namespace platform
