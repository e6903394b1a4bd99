#pragma once
// The class library's push button, check box and radio button, drawn here in pixels. Each
// takes the focus from the keyboard; Space presses the focused one.

#include "platform/pressable_control.h"

// What the three share: a tab stop that repaints as the focus comes and goes, and Space
// that clicks it.
class TButtonControl : public TPressableControl {
 public:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;

 protected:
  explicit TButtonControl(TWinControl* Parent);
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TWinControl* Parent = nullptr);
  void SetCaption(const std::string& Caption) override;
  void Paint() override;
  // Enter presses a button too.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
};

// A control with a mark that its click sets or turns over.
class TCheckControl : public TButtonControl {
 public:
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);

 protected:
  using TButtonControl::TButtonControl;

 private:
  bool checked_ = false;
};

// A box with a check mark; a click (or Space) turns the mark over before OnClick.
class TCheckBox : public TCheckControl {
 public:
  explicit TCheckBox(TWinControl* Parent = nullptr);
  void Click() override;
  void Paint() override;
};

// A round button; a click (or Space) checks it before OnClick. Unchecking the others of a
// group is its owner's business.
class TRadioButton : public TCheckControl {
 public:
  explicit TRadioButton(TWinControl* Parent = nullptr);
  void Click() override;
  void Paint() override;
};
