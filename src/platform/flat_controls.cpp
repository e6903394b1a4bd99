/*
 * Paints flat controls straight onto their canvases and runs a hint window shared by the controls
 * attached to it. The buttons choose face colour and caption offset from the press and hover state
 * of their base class. The gauge's setters keep minimum <= progress <= maximum, and its drawing
 * relies on that. For hints, each attached control gets an event filter that turns Qt events into
 * calls on the hint object, which owns one window and replaces its text at each show.
 */
#include "platform/flat_controls.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>

#include "platform/handler_guard.h"

// ---------------------------------------------------------------- TFlatSpeedButton

TFlatSpeedButton::TFlatSpeedButton(TWinControl* Parent) : TPressableControl(Parent, true) {}

// A button held down while the mouse is off it shows its resting colour. The pressed test must
// come first, since a pressed button under the mouse passes the second test too.
TColor TFlatSpeedButton::FaceColor() const {
  if (Pressed() && MouseOver()) return ColorDown;
  if (MouseOver()) return ColorFocused;
  return Color();
}

void TFlatSpeedButton::SetCaption(const std::string& Caption) {
  TCustomControl::SetCaption(Caption);
  Invalidate();
}

void TFlatSpeedButton::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  c->Brush()->Style = bsSolid;
  c->Brush()->Color = FaceColor();
  c->FillRect(r);
  c->Pen()->Color = ColorBorder;
  c->MoveTo(r.Left, r.Bottom - 1);
  c->LineTo(r.Left, r.Top);
  c->LineTo(r.Right - 1, r.Top);
  c->Pen()->Color = ColorShadow;
  c->LineTo(r.Right - 1, r.Bottom - 1);
  c->LineTo(r.Left, r.Bottom - 1);
  c->SetFont(*Font());
  c->SetBkMode(TRANSPARENT);
  const TSize size = c->TextExtent(Caption());
  const int shift = Pressed() && MouseOver() ? 1 : 0;
  c->TextOut((r.Width() - size.cx) / 2 + shift, (r.Height() - size.cy) / 2 + shift, Caption());
}

TFlatButton::TFlatButton(TWinControl* Parent) : TFlatSpeedButton(Parent) {
  SetTabStop(true);
}

// ---------------------------------------------------------------- TFlatComboBox

TFlatComboBox::TFlatComboBox(TWinControl* Parent) : TComboBox(Parent) {}

void TFlatComboBox::PaintBox() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  c->Brush()->Style = bsSolid;
  c->Brush()->Color = Color();
  c->FillRect(r);
  c->Brush()->Color = ColorBorder;
  c->FrameRect(r);
  c->SetFont(*Font());
  c->SetBkMode(TRANSPARENT);
  c->TextOut(3, std::max(0, (r.Height() - c->TextHeight("Wg")) / 2), Text());
  // The arrow box at the right end.
  const int box = std::min(r.Height(), 16);
  c->Brush()->Color = ColorBorder;
  c->FrameRect(Rect(r.Right - box, r.Top, r.Right, r.Bottom));
  // The triangle is 6 wide, so x lies 3 left of the middle of the arrow box: a 16 pixel box puts
  // it from Right - 11 to Right - 5.
  const int x = r.Right - box / 2 - 3, y = r.Height() / 2 - 1;
  c->Brush()->Color = ColorArrow;
  c->Pen()->Color = ColorArrow;
  c->Polygon({Point(x, y), Point(x + 6, y), Point(x + 3, y + 3)});
}

// ---------------------------------------------------------------- TFlatGauge

TFlatGauge::TFlatGauge(TWinControl* Parent) : TCustomControl(Parent) {
  SetColor(clWhite);
}

// The maximum is pushed up before the clamp, which needs min_ <= max_. With 0..100 and progress
// 30, a minimum of 120 makes all three 120.
void TFlatGauge::SetMinValue(int Value) {
  min_ = Value;
  max_ = std::max(max_, min_);
  progress_ = std::clamp(progress_, min_, max_);
  Invalidate();
}

// A maximum below the minimum is raised to it, whereas SetMinValue moves the other bound. To go
// from 100..200 to 0..50, set the minimum first; the other order ends at 0..100.
void TFlatGauge::SetMaxValue(int Value) {
  max_ = std::max(Value, min_);
  progress_ = std::clamp(progress_, min_, max_);
  Invalidate();
}

void TFlatGauge::SetProgress(int Value) {
  progress_ = std::clamp(Value, min_, max_);
  Invalidate();
}

void TFlatGauge::SetBarColor(TColor Value) {
  barColor_ = Value;
  Invalidate();
}

int TFlatGauge::FilledWidth() const {
  const int inner = std::max(0, ClientWidth() - 2);
  if (max_ <= min_) return 0;
  // Worked in 64 bits because the product and the range can exceed int. It rounds down: inner 100,
  // range 0..200 and progress 50 give 25.
  return int(int64_t(inner) * (int64_t(progress_) - min_) / (int64_t(max_) - min_));
}

void TFlatGauge::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  c->Brush()->Style = bsSolid;
  c->Brush()->Color = Color();
  c->FillRect(r);
  c->Brush()->Color = barColor_;
  c->FillRect(Rect(1, 1, 1 + FilledWidth(), r.Bottom - 1));
  c->Brush()->Color = BorderColor;
  c->FrameRect(r);
  if (ShowText && max_ > min_) {
    const std::string text =
        std::to_string(int64_t(100) * (int64_t(progress_) - min_) / (int64_t(max_) - min_)) + "%";
    c->SetFont(*Font());
    c->SetBkMode(TRANSPARENT);
    const TSize size = c->TextExtent(text);
    c->TextOut((r.Width() - size.cx) / 2, (r.Height() - size.cy) / 2, text);
  }
}

// ---------------------------------------------------------------- TFlatHint

class TFlatHint::THintWindow : public TCustomControl {
 public:
  explicit THintWindow(TFlatHint* owner) : TCustomControl(nullptr), owner_(owner) {
    Widget()->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    Widget()->setAttribute(Qt::WA_ShowWithoutActivating);
  }
  void Paint() override {
    TCanvas* c = Canvas();
    c->Brush()->Style = bsSolid;
    c->Brush()->Color = owner_->Color;
    c->FillRect(ClientRect());
    c->Brush()->Color = owner_->ColorBorder;
    c->FrameRect(ClientRect());
    c->SetFont(*Font());
    c->SetBkMode(TRANSPARENT);
    c->TextOut(4, 2, text);
  }
  std::string text;

 private:
  TFlatHint* owner_;
};

namespace {

// Shows the control's hint when the window system asks for a tool tip over it.
class THintWatcher : public QObject, public TObject {
 public:
  THintWatcher(TFlatHint* hint, TControl* control) : hint_(hint), control_(control) {
    control->Widget()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      platform::CallGuarded([this] {
        if (control_->ShowHint() && !control_->Hint().empty()) {
          const TPoint p = platform::CursorPos();
          hint_->ShowHintAt(control_->Hint(), Point(p.x + 2, p.y + 20));
        }
      });
      // The tool-tip event is consumed even when no hint is shown, so Qt does not go on to handle
      // it; the events below are passed on to the control.
      return true;
    }
    if (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress ||
        event->type() == QEvent::Hide)
      platform::CallGuarded([this] { hint_->HideHint(); });
    return false;
  }

 private:
  TFlatHint* hint_;
  TControl* control_;
};

}  // namespace

TFlatHint::TFlatHint() : window_(std::make_unique<THintWindow>(this)) {}

// Defaulted here because unique_ptr needs the complete THintWindow to delete it. watchers_ is
// declared after window_ and so destroyed first, which means no filter can reach a hint whose
// window is gone.
TFlatHint::~TFlatHint() = default;

TFont* TFlatHint::Font() {
  return window_->Font();
}

void TFlatHint::Attach(TControl* Control) {
  watchers_.push_back(std::make_unique<THintWatcher>(this, Control));
}

void TFlatHint::ShowHintAt(const std::string& Text, TPoint ScreenPos) {
  window_->text = Text;
  const TSize size{window_->Font()->TextWidth(Text), window_->Font()->Metrics().tmHeight};
  // The extra 8 and 4 pixels are the margins around the text, which Paint draws at (4, 2): a text
  // 60 by 13 gets a window of 68 by 17.
  window_->SetBounds(ScreenPos.x, ScreenPos.y, size.cx + 8, size.cy + 4);
  window_->Invalidate();
  window_->Show();
}

void TFlatHint::HideHint() {
  window_->Hide();
}

bool TFlatHint::HintShowing() const {
  return window_->Visible();
}

const std::string& TFlatHint::HintText() const {
  return window_->text;
}
