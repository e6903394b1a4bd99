#pragma once
// The class library's push button, check box and radio button, drawn here in pixels. Each
// takes the focus from the keyboard; Space presses the focused one.

#include "platform/pressable_control.h"

class TButton : public TPressableControl {
 public:
  explicit TButton(TWinControl* Parent = nullptr);
  void SetCaption(const std::string& Caption) override;
  void Paint() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;
};

// A box with a check mark; a click (or Space) turns the mark over before OnClick.
class TCheckBox : public TPressableControl {
 public:
  explicit TCheckBox(TWinControl* Parent = nullptr);
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  void Click() override;
  void Paint() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  bool checked_ = false;
};

// A round button; a click (or Space) checks it before OnClick. Unchecking the others of a
// group is its owner's business.
class TRadioButton : public TPressableControl {
 public:
  explicit TRadioButton(TWinControl* Parent = nullptr);
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  void Click() override;
  void Paint() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  bool checked_ = false;
};
