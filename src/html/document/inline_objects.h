#pragma once
// The inline objects of a text section as line breaking and painting see them:
// pictures and panels (one marker character and a box on a line, maybe floated)
// and form controls (one marker character and a hosted window control).
//
// Pictures and panels are in image_obj.h and panel_obj.h; the form controls
// here are the smallest form the text sections need, until the form-control code
// replaces them (same names and fields).

#include <cstdint>
#include <string>

#include "html/core/free_list.h"
#include "html/core/id_objects.h"
#include "html/core/layout_kinds.h"
#include "html/document/floating_obj.h"
#include "html/document/image_obj.h"
#include "html/document/panel_obj.h"
#include "platform/types.h"

class TAttributeList;
class TCanvas;
class TProperties;
class TCellBasic;
class TFontObj;
class TFormControlObj;
class TMapItem;
class TSectionList;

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

// The window control that shows a form control on screen; the form-control
// code has it made for the control and keeps it.
class THostedControl {
 public:
  virtual ~THostedControl() = default;
  virtual void SetBounds(int Left, int Top, int Width, int Height) = 0;
  virtual bool Visible() const = 0;
  virtual void Show() = 0;
  virtual void SetColor(TColor Color) = 0;
  // Paints itself again on its own turn.
  virtual void Invalidate() = 0;
};

// A form control with its hosted window control's place and size.
class TFormControlObj : public TIDObject {
 public:
  TFormControlObj(TSectionList* document, TAttributeList* attributes, int position);
  ~TFormControlObj() override = default;
  int32_t DocumentY() override { return YValue; }

  int YValue = 0;        // document Y, set by line layout
  int TextPosition = 0;  // buffer offset of its marker
  TSectionList* Document = nullptr;
  ObjectAlignment Alignment = ABottom;
  int LeftSpace = 0;
  int RightSpace = 0;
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
  THostedControl* Hosted = nullptr;  // when one is made (not owned here)
  int HostedLeft = -4000;
  int HostedTop = -4000;
  int HostedWidth = 60;
  int HostedHeight = 20;
  bool HostedVisible = false;
  int HostedMoves = 0;  // times the hosted control changed place

  // What the reader hands a control while it reads the element; kept by the
  // form-control code.
  virtual void ApplyStyle(TProperties* style) {}
  virtual void AddOption(const std::string& text, const std::string& value, bool selected) {}
  virtual void AddLine(const std::string& text) {}
  virtual void RestoreInitialValue() {}

  // Moves and shows the hosted control, touching it only when its place changes.
  void PlaceHostedControl(int x, int y);
  // The radio button's panel takes the colour behind it; a change asks for a repaint.
  void SetPanelColor(TColor color);
  virtual void PaintForPrint(TCanvas* canvas, int x, int y);
  // The left button was released over the picture of an image input, at HitX, HitY.
  virtual void ImageButtonClick() {}
};

class TFormControlList : public TPtrList<TFormControlObj> {
 public:
  TFormControlObj* ControlAtPosition(int position) const;
  int DistanceToNextControl(int position) const;
  int FirstAtOrAfter(int position) const;
};
