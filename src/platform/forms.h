#pragma once
// Forms and the application object: top-level windows placed in pixels (never scaled), with
// the form events the windows of the reader use, and the message loop that runs them.

#include <functional>
#include <vector>

#include "platform/control.h"

enum TFormStyle : uint8_t { fsNormal, fsStayOnTop };
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum TPosition : uint8_t { poDesigned, poScreenCenter };
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TForm : public TCustomControl {
 public:
  // Owner: a form this one stays above (null: none).
  explicit TForm(TForm* Owner = nullptr);
  ~TForm() override;

  // bsNone: no title bar and no frame; any other style lets the window system frame it.
  TBorderStyle BorderStyle() const { return formBorder_; }
  void SetBorderStyle(TBorderStyle Style);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle Style);
  TWindowState WindowState() const;
  void SetWindowState(TWindowState State);
  // poScreenCenter centres the form on the screen each time it is shown.
  TPosition Position() const { return position_; }
  void SetPosition(TPosition Value) { position_ = Value; }
  // When set, the form's KeyDown and KeyUp see key presses before the focused control; a
  // handler that sets the key to 0 keeps it from the control.
  bool KeyPreview = false;
  // A window made with the disabled style: it never takes input or the focus, and clicks on
  // it go to what lies under it.
  void SetDisabledStyle(bool Value);
  // The window title (the task bar shows it; borderless forms have no title bar).
  void SetCaption(const std::string& Caption) override;

  // Fires OnShow, places the form and shows it; Hide fires OnHide.
  void Show();
  void Hide();
  // Asks OnClose what to do (caHide by default). Closing the main form ends the message loop.
  void Close();
  // Brings the form to the front and gives it the input focus.
  void BringToFront();
  void CenterOnScreen();

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;

  TForm* Owner() const { return owner_; }

 protected:
  // Fires OnCreate; a form calls it at the end of its constructor, once its controls exist.
  void DoCreate();

 private:
  void ApplyWindowFlags();
  TForm* owner_;
  TBorderStyle formBorder_ = bsSizeable;
  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  bool disabledStyle_ = false;
  bool closing_ = false;
};

class TApplication : public TObject {
 public:
  TApplication();
  ~TApplication() override;

  // The application's main window: shown when Run starts; closing it ends the loop.
  TForm* MainForm() const { return mainForm_; }
  void SetMainForm(TForm* Form) { mainForm_ = Form; }
  // When false, Run does not show the main window.
  bool ShowMainForm = true;

  // Runs the message loop until Terminate (returns at once once terminated).
  void Run();
  // Ends every running loop; Run returns and Terminated stays set.
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Handles what is pending now and returns.
  void ProcessMessages();
  // Waits for messages and handles them (one batch).
  void HandleMessage();

  // Minimises every shown form of the application; Restore shows them again.
  void Minimize();
  void Restore();
  bool Minimized() const;
  // Raises the main window (or the first shown form) and gives it the focus.
  void BringToFront();

  // The forms that exist, in creation order.
  const std::vector<TForm*>& Forms() const { return forms_; }

  // A fresh start for a new run in the same process (the program's tests run it often).
  void Reset();

 private:
  friend class TForm;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  int loopDepth_ = 0;
  std::vector<TForm*> forms_;
  class QObject* keyPreview_ = nullptr;
};

// The one application object (made on first use of a form).
extern TApplication* Application;

namespace platform {
// Turns off the window system's scaling, so that a pixel of a form is a pixel of the screen
// (the windows are laid out in pixels); call before the application object is made.
void KeepDevicePixels();
}  // namespace platform
