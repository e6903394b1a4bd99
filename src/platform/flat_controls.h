#pragma once
// The flat-style control pack: flat buttons, a flat combo box, a gauge and flat hint windows.

#include <memory>
#include <vector>

#include "platform/control.h"
#include "platform/pressable_control.h"
#include "platform/std_controls.h"

// A flat button: Color at rest, ColorFocused under the mouse, ColorDown while pressed, a
// one-pixel frame in ColorBorder (top, left) and ColorShadow (bottom, right), the caption
// centred in the button's font.
class TFlatSpeedButton : public TPressableControl {
 public:
  explicit TFlatSpeedButton(TWinControl* Parent = nullptr);

  TColor ColorFocused = clBtnFace;
  TColor ColorDown = clBtnFace;
  TColor ColorBorder = clWhite;
  TColor ColorShadow = clBtnShadow;
  // The colour the button shows now.
  TColor FaceColor() const;

  void SetCaption(const std::string& Caption) override;
  void Paint() override;
};

// The same look; it takes the input focus like a push button.
class TFlatButton : public TFlatSpeedButton {
 public:
  explicit TFlatButton(TWinControl* Parent = nullptr);
};

class TFlatComboBox : public TComboBox {
 public:
  explicit TFlatComboBox(TWinControl* Parent = nullptr);
  TColor ColorBorder = clGray;
  TColor ColorArrow = clBlack;

 protected:
  void PaintBox() override;
};

// A progress bar from MinValue to MaxValue.
class TFlatGauge : public TCustomControl {
 public:
  explicit TFlatGauge(TWinControl* Parent = nullptr);

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  int Progress() const { return progress_; }
  void SetMinValue(int Value);
  void SetMaxValue(int Value);
  // Clamped to MinValue .. MaxValue.
  void SetProgress(int Value);
  TColor BarColor() const { return barColor_; }
  void SetBarColor(TColor Value);
  TColor BorderColor = clBlack;
  bool ShowText = true;
  // Width in pixels of the filled part of the bar.
  int FilledWidth() const;

  void Paint() override;

 private:
  int min_ = 0;
  int max_ = 100;
  int progress_ = 0;
  TColor barColor_ = clNavy;
};

// Flat hint windows: the hint of a control handed to Attach shows beside the mouse while it
// rests on that control (for controls whose ShowHint is set).
class TFlatHint : public TObject {
 public:
  TFlatHint();
  ~TFlatHint() override;
  TFlatHint(const TFlatHint&) = delete;
  TFlatHint& operator=(const TFlatHint&) = delete;

  TFont* Font();
  TColor Color = RGB(255, 230, 174);
  TColor ColorBorder = RGB(65, 22, 38);
  void Attach(TControl* Control);
  // Shows Text with its top-left corner at a screen point; HideHint takes it away.
  void ShowHintAt(const std::string& Text, TPoint ScreenPos);
  void HideHint();
  bool HintShowing() const;
  const std::string& HintText() const;

 private:
  class THintWindow;
  std::unique_ptr<THintWindow> window_;
  std::vector<std::unique_ptr<TObject>> watchers_;
};
