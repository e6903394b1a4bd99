#pragma once
// Forms and their controls. A form records where and how it submits and owns
// its controls; each control but the hidden input hosts a window control on
// the document's drawing surface, which waits out of sight until a paint
// places it. The text section that holds a control keeps a marker character
// for it and lays it out as an inline object.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "html/core/free_list.h"
#include "html/core/id_objects.h"
#include "html/core/layout_kinds.h"
#include "platform/font.h"
#include "platform/types.h"

class TAttributeList;
class TButton;
class TCanvas;
class TCellBasic;
class TCheckBox;
class TComboBox;
class TControl;
class TEdit;
class TImageObj;
class TListBox;
class TMemo;
class TPanel;
class TProperties;
class TRadioButton;
class TSectionList;
class TFormControlObj;
class TRadioButtonFormControlObj;

// Where unshown controls stay while a control of the page has the focus, so
// that Tab reaches all of them.
inline constexpr int ParkedControlLeft = -4000;
// SIZE, ROWS and COLS are held within these, so that sizes stay in range.
inline constexpr int MaxControlChars = 1000;
inline constexpr int MaxControlRows = 1000;
// Option texts and values keep at most this many characters.
inline constexpr std::size_t MaxOptionLength = 255;

class ThtmlForm : public TObject {
 public:
  // Joins the document's forms; Attributes may be null.
  ThtmlForm(TSectionList* ADocument, TAttributeList* Attributes = nullptr);
  ~ThtmlForm() override;

  TSectionList* Document;
  std::string Method = "Get";  // at most 4 characters
  std::string Action;
  std::string Target;
  std::string EncType;
  TFreeList<TFormControlObj> ControlList;  // in page order

  void RegisterControl(TFormControlObj* Control);
  // Unchecks the other radio buttons of the form with the same name, case aside.
  void UncheckGroup(TRadioButtonFormControlObj* Radio);
  void ResetAllControls();
  // Key-down handler of text inputs: Enter submits the form.
  void EditKeyPress(TObject* Sender, uint16_t& Key, TShiftState Shift);
  // The name=value texts of every control in order, then Extra, handed to
  // the document's SubmitRequest; nothing happens without one. Nothing is
  // escaped: the texts go to the host as they are.
  void CollectAndSubmit(const std::string& Extra);
  // Fits every control to its content before a layout.
  void AdjustControls(TCanvas* Canvas);
};

// The kinds of form control an element makes.
enum TFormControlKind : uint8_t {
  fcEdit,
  fcButton,
  fcRadioButton,
  fcCheckBox,
  fcHidden,
  fcImage,
  fcListBox,
  fcCombo,
  fcTextArea,
};

class TFormControlObj : public TIDObject {
 public:
  // Joins the document's current form (made when there is none) and its
  // control list; takes VALUE, NAME, ONCLICK and ID.
  TFormControlObj(TSectionList* document, TAttributeList* attributes, int position);
  ~TFormControlObj() override;
  int32_t DocumentY() override { return YValue; }

  int YValue = 0;        // document Y, set by line layout
  int TextPosition = 0;  // buffer offset of its marker
  TSectionList* Document = nullptr;
  ThtmlForm* Form = nullptr;
  std::string Value;
  std::string Name;
  std::string ClickText;  // ONCLICK
  ObjectAlignment Alignment = ABottom;
  int LeftSpace = 0;
  int RightSpace = 0;
  int SpecifiedWidth = 0;
  int SpecifiedHeight = 0;
  bool Shown = false;  // painted since the scroll position last changed
  TCellBasic* Cell = nullptr;
  TFormControlKind Kind = fcEdit;
  std::string TypeText;  // the input's type, for the edit and button kinds
  TColor PanelColor = clNone;
  int PanelRepaints = 0;       // repaints asked for the radio button's panel
  TImageObj* Image = nullptr;  // the picture of an image input
  // Where the picture of an image input was last hit, inside the picture.
  int HitX = 0;
  int HitY = 0;

  bool HasHostedControl = true;
  int HostedLeft = 0;
  int HostedTop = HiddenControlTop;
  int HostedWidth = 60;
  int HostedHeight = 20;
  bool HostedVisible = false;
  int HostedMoves = 0;  // times the hosted control changed place

  // The window control placed on the surface, and the one that takes the
  // focus (the radio button on its panel); null for hidden and image inputs.
  TControl* Window() const { return window_.get(); }
  virtual TControl* HostedControl() const { return window_.get(); }
  TFont ControlFont;

  virtual void ApplyStyle(TProperties* style);
  virtual void AddOption(const std::string& text, const std::string& value, bool selected) {}
  virtual void AddLine(const std::string& text) {}
  virtual void RestoreInitialValue() {}
  // The name=value text of pair Index; false once there are no more.
  virtual bool SubmissionPair(int index, std::string& text) { return false; }
  virtual void FitControlSize(TCanvas* canvas) {}
  // The control's look on a printer canvas at the hosted control's size.
  virtual void PaintForPrint(TCanvas* canvas, int x, int y);
  // The left button went up over the picture of an image input, at the
  // stored hit point; other kinds take no such clicks.
  virtual void ImageButtonClick() {}

  // Moves and shows the hosted control, touching it only when its place changes.
  void PlaceHostedControl(int x, int y);
  // Out of sight but reachable by Tab, or hidden.
  void ParkHostedControl();
  void HideHostedControl();
  bool HasFocus() const;
  // The radio button's panel takes the colour behind it; a change asks for a repaint.
  void SetPanelColor(TColor color);

  void EnterControl();
  void ExitControl();
  // From now on the window control's focus changes reach nothing here.
  void DetachFocusHandlers();
  // The document's object-click event with the control and its ONCLICK text.
  void FireClick();

 protected:
  // Puts a window control on the document's surface at the waiting place,
  // with the focus handlers; the control owns it from now on.
  void HostWindow(std::unique_ptr<TControl> window, TControl* focusable);
  void SetHostedSize(int width, int height);
  // The printed frame at the hosted control's size, the control's font set
  // for the text drawn inside it.
  void PrintFrame(TCanvas* canvas, int x, int y, bool raised) const;
  std::unique_ptr<TControl> window_;
};

class TEditFormControlObj : public TFormControlObj {
 public:
  TEditFormControlObj(TSectionList* document, TAttributeList* attributes, int position,
                      const std::string& type);
  int EditSize = 20;  // in characters
  bool Password = false;
  TEdit* Edit() const;
  void RestoreInitialValue() override;
  bool SubmissionPair(int index, std::string& text) override;
  void FitControlSize(TCanvas* canvas) override;
  void PaintForPrint(TCanvas* canvas, int x, int y) override;
};

enum TButtonKind : uint8_t { bkSubmit, bkReset, bkPlain };

class TButtonFormControlObj : public TFormControlObj {
 public:
  TButtonFormControlObj(TSectionList* document, TAttributeList* attributes, int position,
                        const std::string& type);
  TButtonKind ButtonKind = bkPlain;
  TButton* Button() const;
  void FitControlSize(TCanvas* canvas) override;
  void PaintForPrint(TCanvas* canvas, int x, int y) override;
  void ButtonPressed();
};

class TCheckBoxFormControlObj : public TFormControlObj {
 public:
  TCheckBoxFormControlObj(TSectionList* document, TAttributeList* attributes, int position);
  bool InitiallyChecked = false;
  TCheckBox* CheckBox() const;
  void RestoreInitialValue() override;
  bool SubmissionPair(int index, std::string& text) override;
  void PaintForPrint(TCanvas* canvas, int x, int y) override;
};

class TRadioButtonFormControlObj : public TFormControlObj {
 public:
  TRadioButtonFormControlObj(TSectionList* document, TAttributeList* attributes, int position,
                             TCellBasic* cell);
  ~TRadioButtonFormControlObj() override;
  bool InitiallyChecked = false;
  TRadioButton* Radio = nullptr;  // on the hosted panel
  TControl* HostedControl() const override;
  bool Checked() const;
  void SetChecked(bool value);
  void RestoreInitialValue() override;
  bool SubmissionPair(int index, std::string& text) override;
  void PaintForPrint(TCanvas* canvas, int x, int y) override;
  void RadioPressed();
};

class THiddenFormControlObj : public TFormControlObj {
 public:
  THiddenFormControlObj(TSectionList* document, TAttributeList* attributes, int position);
  bool SubmissionPair(int index, std::string& text) override;
};

class TImageFormControlObj : public TFormControlObj {
 public:
  TImageFormControlObj(TSectionList* document, TAttributeList* attributes, int position);
  int ClickX = -1;  // -1 while no click is pending
  int ClickY = 0;
  void ApplyStyle(TProperties* style) override;
  bool SubmissionPair(int index, std::string& text) override;
  void ImageButtonClick() override;
};

struct TOptionObj {
  std::string Text;
  std::string Value;  // may be empty
  bool Selected = false;
};

class TListBoxFormControlObj : public TFormControlObj {
 public:
  TListBoxFormControlObj(TSectionList* document, TAttributeList* attributes, int position);
  int Rows = -1;  // SIZE; -1 when absent
  int LongestOption = 3;
  bool Multiple = false;
  std::vector<TOptionObj> Options;
  TListBox* ListBox() const;
  void AddOption(const std::string& text, const std::string& value, bool selected) override;
  void RestoreInitialValue() override;
  bool SubmissionPair(int index, std::string& text) override;
  void FitControlSize(TCanvas* canvas) override;
  void PaintForPrint(TCanvas* canvas, int x, int y) override;

 protected:
  // The combo box makes its own window control.
  TListBoxFormControlObj(TSectionList* document, TAttributeList* attributes, int position,
                         bool makeList);
  // The submitted text of option Index.
  std::string OptionPair(int index) const;
};

class TComboFormControlObj : public TListBoxFormControlObj {
 public:
  TComboFormControlObj(TSectionList* document, TAttributeList* attributes, int position);
  TComboBox* Combo() const;
  void RestoreInitialValue() override;
  bool SubmissionPair(int index, std::string& text) override;
  void FitControlSize(TCanvas* canvas) override;
  void PaintForPrint(TCanvas* canvas, int x, int y) override;
};

class TTextAreaFormControlObj : public TFormControlObj {
 public:
  TTextAreaFormControlObj(TSectionList* document, TAttributeList* attributes, int position);
  int Rows = 5;
  int Cols = 30;
  bool WordWrap = false;
  std::vector<std::string> InitialLines;
  TMemo* Memo() const;
  void AddLine(const std::string& text) override;
  void RestoreInitialValue() override;
  bool SubmissionPair(int index, std::string& text) override;
  void FitControlSize(TCanvas* canvas) override;
  void PaintForPrint(TCanvas* canvas, int x, int y) override;
};

// The control an element makes: the kind from the tag and its TYPE, SIZE and
// MULTIPLE, as the text section appends it.
TFormControlObj* MakeFormControl(TFormControlKind kind, TSectionList* document,
                                 TAttributeList* attributes, int position,
                                 const std::string& type, TCellBasic* cell);

class TFormControlList : public TPtrList<TFormControlObj> {
 public:
  TFormControlObj* ControlAtPosition(int position) const;
  int DistanceToNextControl(int position) const;
  int FirstAtOrAfter(int position) const;
};
