/*
 * Creates the controls of HTML forms around platform windows, sizes them for layout, draws them
 * for print and gathers their values. A control enters itself in the document's and the current
 * form's lists while it is constructed, then hands its window to HostWindow, which keeps it hidden
 * until it is placed or parked. Initial values are kept beside the window and copied into it by
 * RestoreInitialValue. Submitting runs from a button, the Return key or a clicked image to the
 * form, which asks its controls for name=value pairs and passes the list to the document's
 * SubmitRequest.
 */
#include "html/document/form_controls.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "html/core/attributes.h"
#include "html/core/draw_helpers.h"
#include "html/document/document_host.h"
#include "html/document/id_names.h"
#include "html/document/inline_objects.h"
#include "html/document/section_list.h"
#include "html/style/lengths.h"
#include "html/style/properties.h"
#include "html/style/style_text.h"
#include "platform/button_controls.h"
#include "platform/canvas.h"
#include "platform/code_page.h"
#include "platform/panel.h"
#include "platform/std_controls.h"
#include "platform/string_list.h"

namespace {

// Percentages in a control's style are taken of this width.
constexpr int StyleBaseWidth = 200;
constexpr int ControlFontSize = 10;
constexpr int EditStartWidth = 120;
// Also the least height of an input, since its FitControlSize does not go below the height it has.
constexpr int EditStartHeight = 20;
constexpr int CheckSize = 13;
constexpr int RadioWidth = 13;
constexpr int RadioHeight = 14;
// A specified size smaller than this is taken as no size.
constexpr int MinSpecifiedSize = 10;
// A list without SIZE shows its options, within these.
constexpr int MinDefaultRows = 1;
constexpr int MaxDefaultRows = 8;

// A null list gives null like a missing attribute, so the constructors need no check of their own.
TAttribute* Find(TAttributeList* attributes, THtmlSymbol symbol) {
  TAttribute* attribute = nullptr;
  if (attributes && attributes->FindAttribute(symbol, attribute)) return attribute;
  return nullptr;
}

// At least 1, so that a row count times this height is not zero.
int TextHeightOf(const TFont& font) {
  return std::max(1, font.Metrics().tmHeight);
}

int TextWidthOf(const TFont& font, std::string_view text) {
  return font.TextWidth(text);
}

// SIZE, ROWS and COLS: a positive number, held within the limit; 0 when not one.
int CountAttribute(const TAttribute* attribute, int limit) {
  if (!attribute || attribute->IntValue <= 0) return 0;
  return std::min(int(attribute->IntValue), limit);
}

// A leading number of a text such as "30,1": 0 when there is none.
int LeadingCount(const std::string& text, int limit) {
  // Digits have to fill the text apart from blanks around them: "30 " gives 30, while "30,1" and
  // "30x" give 0. The caller therefore cuts the text at the comma first.
  int64_t n = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t start = i;
  // The cap is applied at each digit, so a number of any length cannot overflow the 64-bit sum.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    n = std::min<int64_t>(n * 10 + (text[i] - '0'), int64_t(INT_MAX));
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == start || i != text.size()) return 0;
  return int(std::min<int64_t>(n, limit));
}

// Negative margins are kept, unlike in ObjectSpace; the bound keeps later sums in range.
int ClampSpace(int32_t value) {
  return std::clamp<int32_t>(value, -MaxObjectSize, MaxObjectSize);
}

// Draws Text clipped to Clip at (X, Y), leaving what lies behind it (the
// lines drawn before it among them).
void ClippedText(TCanvas* canvas, const TRect& clip, int x, int y, const std::string& text) {
  // The insets of a small control can turn the rectangle inside out: a width of 10 with insets 4
  // and 8 gives a right edge left of the left one. Nothing is drawn then.
  if (clip.Right <= clip.Left || clip.Bottom <= clip.Top) return;
  const TBrushStyle saved = canvas->Brush()->Style;
  canvas->Brush()->Style = bsClear;
  canvas->TextRect(clip, x, y, text);
  canvas->Brush()->Style = saved;
}

}  // namespace

// ---------------------------------------------------------------- ThtmlForm

ThtmlForm::ThtmlForm(TSectionList* ADocument, TAttributeList* Attributes) : Document(ADocument) {
  // Listed before the attributes are looked at, so that a form made without them, as for a control
  // outside any form, is known to the document too.
  if (Document && Document->Forms) Document->Forms->Add(this);
  if (!Attributes) return;
  for (TAttribute* attribute : *Attributes) {
    switch (attribute->Symbol) {
      case symMethod:
        // Cut to four characters, which is enough for "get" and "post". The case stays as the page
        // wrote it.
        Method = attribute->Value.substr(0, 4);
        break;
      case symAction:
        Action = attribute->Value;
        break;
      case symTarget:
        Target = attribute->Value;
        break;
      case symEncType:
        EncType = attribute->Value;
        break;
      default:
        break;
    }
  }
}

ThtmlForm::~ThtmlForm() = default;

void ThtmlForm::RegisterControl(TFormControlObj* Control) {
  ControlList.Add(Control);
}

// The group is made of the radio buttons in this form with the same name, compared without case. A
// nameless button belongs to no group and changes nothing.
void ThtmlForm::UncheckGroup(TRadioButtonFormControlObj* Radio) {
  if (Radio->Name.empty()) return;
  for (TFormControlObj* control : ControlList) {
    auto* other = dynamic_cast<TRadioButtonFormControlObj*>(control);
    if (other && other != Radio && platform::SameText1251(other->Name, Radio->Name))
      other->SetChecked(false);
  }
}

void ThtmlForm::ResetAllControls() {
  for (TFormControlObj* control : ControlList) control->RestoreInitialValue();
}

void ThtmlForm::EditKeyPress(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  // Submits without an extra pair, as no submit button was pressed.
  if (Key == VK_RETURN && dynamic_cast<TEdit*>(Sender)) CollectAndSubmit(std::string());
}

// Asks a control for index 0, 1, 2 and so on until it answers false. True with an empty text means
// nothing to send at this index but more may follow: a list of three with the second chosen
// answers "", "n=b", "" and adds one line. Extra carries the pressed button's own pair and comes
// last.
void ThtmlForm::CollectAndSubmit(const std::string& Extra) {
  if (!Document || !Document->SubmitRequest) return;
  auto results = std::make_unique<TStringList>();
  for (TFormControlObj* control : ControlList) {
    std::string text;
    for (int index = 0; control->SubmissionPair(index, text); ++index)
      if (!text.empty()) results->Add(text);
  }
  if (!Extra.empty()) results->Add(Extra);
  TObject* sender = Document->Host ? Document->Host->EventSender() : nullptr;
  // The list is released to the handler, which has to free it.
  Document->SubmitRequest(sender, Action, Target, EncType, Method, results.release());
}

void ThtmlForm::AdjustControls(TCanvas* Canvas) {
  for (TFormControlObj* control : ControlList) control->FitControlSize(Canvas);
}

// ---------------------------------------------------------------- TFormControlObj

TFormControlObj::TFormControlObj(TSectionList* document, TAttributeList* attributes, int position)
    : TextPosition(position), Document(document) {
  // Inputs, lists and text areas work out their width as a character count times the width of "A",
  // which suits a font with equal widths.
  ControlFont.SetName(document && !document->FixedFontName.empty() ? document->FixedFontName
                                                                    : "Courier New");
  ControlFont.SetSize(ControlFontSize);
  if (document) {
    // A control outside any form gets a form without attributes. It stays current, so the controls
    // that follow join it instead of getting one each.
    if (!document->CurrentForm) document->CurrentForm = new ThtmlForm(document, nullptr);
    Form = document->CurrentForm;
    if (document->Controls) document->Controls->Add(this);
  }
  if (TAttribute* a = Find(attributes, symValue)) Value = a->Value;
  if (TAttribute* a = Find(attributes, symName)) Name = a->Value;
  if (TAttribute* a = Find(attributes, symOnClick)) ClickText = a->Value;
  if (attributes && document && document->Names) {
    const std::string id = attributes->IdValue();
    if (!id.empty()) document->Names->AddObject(id, this);
  }
  Alignment = ABottom;
  // The derived part of the control does not exist yet. RegisterControl may store the pointer but
  // must not call a virtual method on it.
  if (Form) Form->RegisterControl(this);
}

TFormControlObj::~TFormControlObj() {
  // Freeing a window that has the focus moves the focus on: nothing of this
  // control may answer any more.
  DetachFocusHandlers();
  window_.reset();
}

// Works through HostedControl, because the part that takes the focus may be a child of the hosted
// window.
void TFormControlObj::DetachFocusHandlers() {
  if (TControl* focusable = HostedControl()) {
    focusable->OnEnter = nullptr;
    focusable->OnExit = nullptr;
  }
}

// Takes the window over. HostedWidth and HostedHeight are read here, so constructors set their
// starting size before the call. The focusable part must not be null; it is the window itself or,
// for a radio button, a child of it.
void TFormControlObj::HostWindow(std::unique_ptr<TControl> window, TControl* focusable) {
  window_ = std::move(window);
  window_->Hide();
  window_->SetBounds(HostedLeft, HiddenControlTop, HostedWidth, HostedHeight);
  // The handlers hold a plain pointer to this control, which is why the destructor detaches them
  // before the window goes.
  focusable->OnEnter = [this](TObject*) { EnterControl(); };
  focusable->OnExit = [this](TObject*) { ExitControl(); };
}

// Changes the size and leaves the window where it is, hidden, parked or placed.
void TFormControlObj::SetHostedSize(int width, int height) {
  HostedWidth = std::clamp(width, 0, MaxObjectSize);
  HostedHeight = std::clamp(height, 0, MaxObjectSize);
  if (window_) window_->SetBounds(window_->Left(), window_->Top(), HostedWidth, HostedHeight);
}

void TFormControlObj::ApplyStyle(TProperties* style) {
  if (!style) return;
  TBoxValueArray values;
  style->BoxVariantArray(values);
  TBoxArray box;
  // Preset so that a slot the style leaves out can be told from a margin of 0.
  for (int slot : {int(piMarginLeft), int(piMarginRight), int(piWidth), int(piHeight)})
    box[slot] = UnsetLength;
  // Percentages have a fixed base because the line's width plays no part here: a width of 50%
  // comes to 100 pixels.
  ResolveInlineBoxArray(values, StyleBaseWidth, style->EmPixels, style->ExPixels, box);
  if (box[piMarginLeft] != UnsetLength && box[piMarginLeft] != AutoLength)
    LeftSpace = ClampSpace(box[piMarginLeft]);
  if (box[piMarginRight] != UnsetLength && box[piMarginRight] != AutoLength)
    RightSpace = ClampSpace(box[piMarginRight]);
  // Sizes count when above zero, while margins may be zero or negative.
  if (box[piWidth] > 0) SpecifiedWidth = std::min<int32_t>(box[piWidth], MaxObjectSize);
  if (box[piHeight] > 0) SpecifiedHeight = std::min<int32_t>(box[piHeight], MaxObjectSize);
  ObjectAlignment align;
  // Without a vertical alignment in the style, the one from the constructor stays, such as
  // ABaseline for a check box.
  if (style->VerticalAlignment(align)) Alignment = align;
}

void TFormControlObj::PaintForPrint(TCanvas* canvas, int x, int y) {
  DrawControlFrame(canvas, x, y, x + HostedWidth, y + HostedHeight, false);
}

// Leaves the font and the transparent background mode set on the canvas, so the text drawn next
// uses them. Call it before drawing the content.
void TFormControlObj::PrintFrame(TCanvas* canvas, int x, int y, bool raised) const {
  canvas->SetFont(ControlFont);
  DrawControlFrame(canvas, x, y, x + HostedWidth, y + HostedHeight, raised);
  canvas->SetBkMode(TRANSPARENT);
}

void TFormControlObj::PlaceHostedControl(int x, int y) {
  // Moving a window control repaints it and what was under it: only on a change.
  if (x != HostedLeft || y != HostedTop) {
    HostedLeft = x;
    HostedTop = y;
    ++HostedMoves;
    if (window_) window_->SetBounds(x, y, HostedWidth, HostedHeight);
  }
  // HostWindow hides the window without touching HostedVisible, so the flag alone does not tell
  // whether the window shows.
  if (!HostedVisible || (window_ && !window_->Visible())) {
    HostedVisible = true;
    if (window_) window_->Show();
  }
}

// Moves the window aside but keeps it visible, because a hidden window cannot take the focus.
// Kinds without a window have nothing to park.
void TFormControlObj::ParkHostedControl() {
  if (!HasHostedControl) return;
  // Every focus change parks all unpainted controls: those already parked stay as they are.
  if (HostedLeft == ParkedControlLeft && HostedVisible && (!window_ || window_->Visible())) return;
  // With HostedLeft changed, the next PlaceHostedControl sees a new position and moves the window
  // back.
  HostedLeft = ParkedControlLeft;
  HostedVisible = true;
  if (window_) {
    window_->SetLeft(ParkedControlLeft);
    window_->Show();
  }
}

void TFormControlObj::HideHostedControl() {
  HostedVisible = false;
  if (window_) window_->Hide();
}

bool TFormControlObj::HasFocus() const {
  TControl* focusable = HostedControl();
  return focusable && focusable->Focused();
}

// Painting may pass the same colour again and again; the early return avoids a repaint for each of
// them.
void TFormControlObj::SetPanelColor(TColor color) {
  if (color == PanelColor) return;
  PanelColor = color;
  ++PanelRepaints;
  // Called while the document paints: the panel repaints later, on its own turn.
  if (window_) {
    window_->SetColor(color);
    window_->Invalidate();
  }
}

// Controls that are not on view are parked once one has the focus. Their windows are then visible
// to the platform and can take the focus next.
void TFormControlObj::EnterControl() {
  if (!Document) return;
  if (Document->ControlEntered) Document->ControlEntered(this);
  if (!Document->Controls) return;
  for (TFormControlObj* control : *Document->Controls)
    if (!control->Shown && control->Window()) control->ParkHostedControl();
}

void TFormControlObj::ExitControl() {
  if (Document) Document->SyncControlVisibility();
}

// The text of the ONCLICK attribute is handed to the handler as it stands; nothing here runs it.
void TFormControlObj::FireClick() {
  if (!Document || !Document->OnObjectClick) return;
  TObject* sender = Document->Host ? Document->Host->EventSender() : nullptr;
  Document->OnObjectClick(sender, this, ClickText);
}

// ---------------------------------------------------------------- text inputs

TEditFormControlObj::TEditFormControlObj(TSectionList* document, TAttributeList* attributes,
                                         int position, const std::string& type)
    : TFormControlObj(document, attributes, position) {
  Kind = fcEdit;
  TypeText = type;
  if (TAttribute* size = Find(attributes, symSize)) {
    // A SIZE such as "30,1" may not count as a positive number. Then the part before the first
    // blank or comma is tried, here "30". If that fails too, EditSize keeps its default.
    int n = CountAttribute(size, MaxControlChars);
    if (n == 0) {
      const std::size_t cut = size->Value.find_first_of(" ,");
      if (cut != std::string::npos) n = LeadingCount(size->Value.substr(0, cut), MaxControlChars);
    }
    if (n > 0) EditSize = n;
  }
  HostedWidth = EditStartWidth;
  HostedHeight = EditStartHeight;
  Password = type == "password";
  // From here on the document must not be null, although the base constructor accepts that.
  auto edit = std::make_unique<TEdit>(document->FormControlParent());
  edit->SetFont(ControlFont);
  edit->SetBorderStyle(bsSingle);
  edit->SetText(Value);
  if (TAttribute* max = Find(attributes, symMaxLength))
    edit->MaxLength = std::max(0, int(max->IntValue));
  if (Password) edit->PasswordChar = '*';
  edit->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) {
    if (Form) Form->EditKeyPress(sender, key, shift);
  };
  edit->OnClick = [this](TObject*) { FireClick(); };
  TEdit* focusable = edit.get();
  HostWindow(std::move(edit), focusable);
}

TEdit* TEditFormControlObj::Edit() const {
  // The cast holds because the constructor hosts a TEdit and the window is not replaced later.
  return static_cast<TEdit*>(window_.get());
}

void TEditFormControlObj::RestoreInitialValue() {
  Edit()->SetText(Value);
}

// An empty input still sends "name=", which is not an empty text and so reaches the list.
bool TEditFormControlObj::SubmissionPair(int index, std::string& text) {
  if (index != 0) return false;
  text = Name + "=" + Edit()->Text();
  return true;
}

void TEditFormControlObj::FitControlSize(TCanvas*) {
  // The height can grow but not shrink: a specified 12 leaves the starting 20. Without a usable
  // width, EditSize 20 and a letter 8 wide give 8 * 20 + 5 = 165.
  const int height = std::max(HostedHeight, SpecifiedHeight);
  const int width = SpecifiedWidth >= MinSpecifiedSize
                        ? SpecifiedWidth
                        : TextWidthOf(ControlFont, "A") * EditSize + 5;
  SetHostedSize(width, height);
}

void TEditFormControlObj::PaintForPrint(TCanvas* canvas, int x, int y) {
  const int w = HostedWidth, h = HostedHeight;
  PrintFrame(canvas, x, y, false);
  const std::string& text = Edit()->Text();
  // A password is printed as one star per byte of its text, so the page shows nothing of it but
  // the length.
  const std::string shown = Password ? std::string(text.size(), '*') : text;
  ClippedText(canvas, Rect(x + 4, y, x + w - 8, y + h), x + 4,
              y + (h - TextHeightOf(ControlFont)) / 2, shown);
}

// ---------------------------------------------------------------- buttons

TButtonFormControlObj::TButtonFormControlObj(TSectionList* document, TAttributeList* attributes,
                                             int position, const std::string& type)
    : TFormControlObj(document, attributes, position) {
  Kind = fcButton;
  TypeText = type;
  std::string caption = "Button";
  if (type == "submit") {
    ButtonKind = bkSubmit;
    caption = "Submit";
  } else if (type == "reset") {
    ButtonKind = bkReset;
    caption = "Reset";
  }
  // The caption doubles as the value sent: a submit button named "go" without VALUE sends
  // "go=Submit".
  if (Value.empty()) Value = caption;
  auto button = std::make_unique<TButton>(document->FormControlParent());
  button->SetFont(ControlFont);
  button->SetCaption(Value);
  button->OnClick = [this](TObject*) { ButtonPressed(); };
  TButton* focusable = button.get();
  HostWindow(std::move(button), focusable);
}

TButton* TButtonFormControlObj::Button() const {
  return static_cast<TButton*>(window_.get());
}

void TButtonFormControlObj::FitControlSize(TCanvas*) {
  const int letter = TextHeightOf(ControlFont);
  // A specified height that would cut the letters is ignored. With letters 16 high, a height of 12
  // gives 24 and a height of 20 stays 20.
  const int height = SpecifiedHeight >= letter ? SpecifiedHeight : letter + 8;
  const int width =
      SpecifiedWidth >= MinSpecifiedSize ? SpecifiedWidth : TextWidthOf(ControlFont, Value) + 20;
  SetHostedSize(width, height);
}

void TButtonFormControlObj::PaintForPrint(TCanvas* canvas, int x, int y) {
  const int w = HostedWidth, h = HostedHeight;
  PrintFrame(canvas, x, y, true);
  // A caption wider than the button starts left of x, and the clip rectangle cuts it on both
  // sides.
  const int tx = x + w / 2 - TextWidthOf(ControlFont, Value) / 2;
  ClippedText(canvas, Rect(x, y, x + w, y + h), tx, y + (h - TextHeightOf(ControlFont)) / 2, Value);
}

void TButtonFormControlObj::ButtonPressed() {
  // The click is reported before the form acts, so the handler still finds the values as they were
  // before a reset.
  FireClick();
  if (!Form) return;
  if (ButtonKind == bkReset)
    Form->ResetAllControls();
  else if (ButtonKind == bkSubmit)
    Form->CollectAndSubmit(Name.empty() ? std::string() : Name + "=" + Value);
}

// ---------------------------------------------------------------- check boxes

TCheckBoxFormControlObj::TCheckBoxFormControlObj(TSectionList* document,
                                                 TAttributeList* attributes, int position)
    : TFormControlObj(document, attributes, position) {
  Kind = fcCheckBox;
  // A box without VALUE sends "name=on" when checked.
  if (Value.empty()) Value = "on";
  Alignment = ABaseline;
  // The mere presence of CHECKED counts, whatever its value.
  InitiallyChecked = Find(attributes, symChecked) != nullptr;
  HostedWidth = CheckSize;
  HostedHeight = CheckSize;
  auto box = std::make_unique<TCheckBox>(document->FormControlParent());
  // Set before OnClick is assigned, so the starting state cannot be reported as a click.
  box->SetChecked(InitiallyChecked);
  box->OnClick = [this](TObject*) { FireClick(); };
  TCheckBox* focusable = box.get();
  HostWindow(std::move(box), focusable);
}

TCheckBox* TCheckBoxFormControlObj::CheckBox() const {
  return static_cast<TCheckBox*>(window_.get());
}

void TCheckBoxFormControlObj::RestoreInitialValue() {
  CheckBox()->SetChecked(InitiallyChecked);
}

bool TCheckBoxFormControlObj::SubmissionPair(int index, std::string& text) {
  // An unchecked box ends the query at once and sends nothing, not even its name.
  if (index != 0 || !CheckBox()->Checked()) return false;
  text = Name + "=" + Value;
  return true;
}

void TCheckBoxFormControlObj::PaintForPrint(TCanvas* canvas, int x, int y) {
  const int w = HostedWidth, h = HostedHeight;
  DrawControlFrame(canvas, x, y, x + w, y + h, false);
  if (!CheckBox()->Checked()) return;
  // The tick runs through three points around the middle row. In a box 13 high at (0, 0), m is 6
  // and the points are (3, 6), (5, 8) and (9, 4).
  const int m = y + h / 2;
  canvas->Pen()->Color = clBlack;
  canvas->MoveTo(x + 3, m);
  canvas->LineTo(x + 5, m + 2);
  canvas->LineTo(x + 9, m - 2);
}

// ---------------------------------------------------------------- radio buttons

TRadioButtonFormControlObj::TRadioButtonFormControlObj(TSectionList* document,
                                                       TAttributeList* attributes, int position,
                                                       TCellBasic* cell)
    : TFormControlObj(document, attributes, position) {
  Kind = fcRadioButton;
  Cell = cell;
  Alignment = ABaseline;
  InitiallyChecked = Find(attributes, symChecked) != nullptr;
  HostedWidth = RadioWidth;
  HostedHeight = RadioHeight;
  // The hosted window is a panel around the radio button. Position and colour go to the panel,
  // focus and checked state to the button inside.
  auto panel = std::make_unique<TPanel>(document->FormControlParent());
  panel->SetBevelOuter(bvNone);
  panel->SetBevelInner(bvNone);
  panel->SetParentColor(false);
  panel->SetCaption("");
  // A plain pointer to a child of the panel; it must not be used once window_ is gone.
  Radio = new TRadioButton(panel.get());
  Radio->SetBounds(0, 0, RadioWidth, RadioHeight);
  Radio->SetChecked(InitiallyChecked);
  Radio->OnClick = [this](TObject*) { RadioPressed(); };
  HostWindow(std::move(panel), Radio);
}

TRadioButtonFormControlObj::~TRadioButtonFormControlObj() {
  // In the base destructor, HostedControl no longer reaches this class's version, so the radio
  // button's handlers have to be detached here while Radio is still known.
  DetachFocusHandlers();
}

// Focus questions and handlers concern the button, not the panel around it.
TControl* TRadioButtonFormControlObj::HostedControl() const {
  return Radio;
}

bool TRadioButtonFormControlObj::Checked() const {
  return Radio->Checked();
}

void TRadioButtonFormControlObj::SetChecked(bool value) {
  Radio->SetChecked(value);
}

void TRadioButtonFormControlObj::RestoreInitialValue() {
  SetChecked(InitiallyChecked);
}

bool TRadioButtonFormControlObj::SubmissionPair(int index, std::string& text) {
  if (index != 0 || !Checked()) return false;
  text = Name + "=" + Value;
  return true;
}

void TRadioButtonFormControlObj::PaintForPrint(TCanvas* canvas, int x, int y) {
  // Pen and brush are saved here and put back at the end, because the drawing changes colour,
  // width and style several times.
  const TColor pen = canvas->Pen()->Color;
  const int penWidth = canvas->Pen()->Width;
  const TColor brush = canvas->Brush()->Color;
  const TBrushStyle brushStyle = canvas->Brush()->Style;
  // A device with one bit per pixel cannot show the grey shades, so the outline becomes a thin
  // black line there.
  const bool mono = canvas->GetDeviceCaps(BITSPIXEL) == 1;
  canvas->Brush()->Color = clWhite;
  canvas->Brush()->Style = bsSolid;
  canvas->Pen()->Color = clWhite;
  canvas->Ellipse(x, y, x + 14, y + 14);
  canvas->Pen()->Width = mono ? 1 : 2;
  // The outline in 32 steps: the upper-left half in shadow, the lower-right in silver.
  constexpr int Steps = 32;
  constexpr double Pi = 3.14159265358979;
  auto point = [x, y](int step) {
    // Starts at 45 degrees and turns counter-clockwise, as Y grows downwards and the sine is
    // subtracted. Step 0 lies at (x + 12, y + 2) and step 16 at (x + 2, y + 12), so the first 16
    // steps cover the upper-left half.
    const double angle = Pi / 4 + 2 * Pi * step / Steps;
    return Point(x + 7 + int(std::lround(6.5 * std::cos(angle))),
                 y + 7 - int(std::lround(6.5 * std::sin(angle))));
  };
  for (int step = 0; step < Steps; ++step) {
    canvas->Pen()->Color = mono ? clBlack : step < Steps / 2 ? clBtnShadow : clSilver;
    const TPoint from = point(step), to = point(step + 1);
    canvas->MoveTo(from.x, from.y);
    canvas->LineTo(to.x, to.y);
  }
  if (Checked()) {
    canvas->Pen()->Width = 1;
    canvas->Pen()->Color = clBlack;
    canvas->Brush()->Color = clBlack;
    // The dot spans 5 to 9 in both directions, centred on 7, the middle of the 14-pixel circle.
    canvas->Ellipse(x + 5, y + 5, x + 9, y + 9);
  }
  canvas->Pen()->Color = pen;
  canvas->Pen()->Width = penWidth;
  canvas->Brush()->Color = brush;
  canvas->Brush()->Style = brushStyle;
}

// Each radio button sits in a panel of its own, so the form has to keep the group to one choice.
// It does so before the click is reported, and the handler finds the group settled.
void TRadioButtonFormControlObj::RadioPressed() {
  if (Form) Form->UncheckGroup(this);
  FireClick();
}

// ---------------------------------------------------------------- hidden and image inputs

THiddenFormControlObj::THiddenFormControlObj(TSectionList* document, TAttributeList* attributes,
                                             int position)
    : TFormControlObj(document, attributes, position) {
  Kind = fcHidden;
  // No window is hosted, so ParkHostedControl returns at once and window_ stays null.
  HasHostedControl = false;
}

bool THiddenFormControlObj::SubmissionPair(int index, std::string& text) {
  if (index != 0) return false;
  text = Name + "=" + Value;
  return true;
}

TImageFormControlObj::TImageFormControlObj(TSectionList* document, TAttributeList* attributes,
                                           int position)
    : TFormControlObj(document, attributes, position) {
  Kind = fcImage;
  HasHostedControl = false;
}

void TImageFormControlObj::ApplyStyle(TProperties* style) {
  // The base reads the style into this control first; the results are then passed on to the
  // picture, which is what takes up room on the line. Sizes the style does not give leave those of
  // the picture alone.
  TFormControlObj::ApplyStyle(style);
  if (!Image) return;
  if (SpecifiedHeight > 0) Image->SpecifiedHeight = SpecifiedHeight;
  if (SpecifiedWidth > 0) Image->SpecifiedWidth = SpecifiedWidth;
  Image->Alignment = Alignment;
}

// Answers just after a click: a negative ClickX means there was none. A click at (12, 5) on a
// control named "n" sends "n.x=12" and then "n.y=5"; without a name they are "x=12" and "y=5".
bool TImageFormControlObj::SubmissionPair(int index, std::string& text) {
  if (ClickX < 0 || index > 1) return false;
  const std::string prefix = Name.empty() ? std::string() : Name + ".";
  if (index == 0) {
    text = prefix + "x=" + std::to_string(ClickX);
  } else {
    text = prefix + "y=" + std::to_string(ClickY);
    // Forgets the click once both parts are handed out, so a later submit by another control does
    // not send it again.
    ClickX = -1;
  }
  return true;
}

void TImageFormControlObj::ImageButtonClick() {
  FireClick();
  ClickX = HitX;
  ClickY = HitY;
  // No extra pair is needed: the form asks this control too, and SubmissionPair hands out the
  // coordinates just stored.
  if (Form) Form->CollectAndSubmit(std::string());
}

// ---------------------------------------------------------------- lists

TListBoxFormControlObj::TListBoxFormControlObj(TSectionList* document, TAttributeList* attributes,
                                               int position)
    : TListBoxFormControlObj(document, attributes, position, true) {}

TListBoxFormControlObj::TListBoxFormControlObj(TSectionList* document, TAttributeList* attributes,
                                               int position, bool makeList)
    : TFormControlObj(document, attributes, position) {
  Kind = fcListBox;
  // A SIZE of 0 or less is no size: the list shows its options.
  if (TAttribute* size = Find(attributes, symSize)) {
    const int n = CountAttribute(size, MaxControlRows);
    Rows = n > 0 ? n : -1;
  }
  Multiple = Find(attributes, symMultiple) != nullptr;
  // TComboFormControlObj passes false to share the option handling and hosts a combo box of its
  // own instead.
  if (!makeList) return;
  auto list = std::make_unique<TListBox>(document->FormControlParent());
  list->SetFont(ControlFont);
  // The same height is used for sizing and printing, so Rows rows fit the list exactly.
  list->SetItemHeight(TextHeightOf(ControlFont));
  list->MultiSelect = Multiple;
  list->ExtendedSelect = Multiple;
  list->OnClick = [this](TObject*) { FireClick(); };
  TListBox* focusable = list.get();
  HostWindow(std::move(list), focusable);
}

// A dynamic cast, as the derived combo hosts another kind of window. The result is null then, and
// the methods here check for it.
TListBox* TListBoxFormControlObj::ListBox() const {
  return dynamic_cast<TListBox*>(window_.get());
}

void TListBoxFormControlObj::AddOption(const std::string& text, const std::string& value,
                                       bool selected) {
  // Options are collected here and reach the window when RestoreInitialValue runs. LongestOption
  // counts bytes after the cut, so an overlong text cannot widen the list without limit.
  Options.push_back({text.substr(0, MaxOptionLength), value.substr(0, MaxOptionLength), selected});
  LongestOption = std::max(LongestOption, int(Options.back().Text.size()));
}

void TListBoxFormControlObj::RestoreInitialValue() {
  TListBox* list = ListBox();
  if (!list) return;
  list->Items()->BeginUpdate();
  list->Items()->Clear();
  for (const TOptionObj& option : Options) list->Items()->Add(option.Text);
  list->Items()->EndUpdate();
  // In a single-choice list the last option marked as selected wins: with the first and third
  // marked, the third is chosen. With none marked the first one is.
  int current = -1;
  for (int i = 0; i < int(Options.size()); ++i) {
    if (!Options[size_t(i)].Selected) continue;
    if (list->MultiSelect) list->SetSelected(i, true);
    current = i;
  }
  // A multiple list has its marks set in the loop above; just its item index is put on the first
  // entry.
  if (list->MultiSelect) current = -1;
  if (current < 0 && list->Count() > 0) current = 0;
  if (list->MultiSelect && list->ItemIndex() < 0 && list->Count() > 0) current = 0;
  list->SetItemIndex(current);
  list->SetTopIndex(0);
}

std::string TListBoxFormControlObj::OptionPair(int index) const {
  const TOptionObj& option = Options[size_t(index)];
  // An option without a value of its own sends its text.
  return Name + "=" + (option.Value.empty() ? option.Text : option.Value);
}

bool TListBoxFormControlObj::SubmissionPair(int index, std::string& text) {
  TListBox* list = ListBox();
  // Both counts are checked because Options can be longer than the window's list until
  // RestoreInitialValue has copied it.
  if (!list || index >= list->Count() || index >= int(Options.size())) return false;
  const bool chosen = list->MultiSelect ? list->Selected(index) : list->ItemIndex() == index;
  // An option that is not chosen answers with an empty text and true, so that the form goes on to
  // the next index.
  text = chosen ? OptionPair(index) : std::string();
  return true;
}

void TListBoxFormControlObj::FitControlSize(TCanvas*) {
  TListBox* list = ListBox();
  const int letter = TextHeightOf(ControlFont);
  // Settled from the number of options at the first sizing and kept from then on: 20 options give
  // 8 rows, none gives 1.
  if (Rows < 0) Rows = std::clamp(int(Options.size()), MinDefaultRows, MaxDefaultRows);
  const int clientHeight = SpecifiedHeight >= MinSpecifiedSize ? SpecifiedHeight : letter * Rows;
  const int clientWidth = SpecifiedWidth >= MinSpecifiedSize
                              ? SpecifiedWidth
                              : TextWidthOf(ControlFont, "A") * LongestOption + 15;
  // The sizes above are for the inside, so the border is added on both sides. Four rows of 16 with
  // a border of 2 make 64 + 4 = 68.
  const int border = list ? 2 * list->BorderWidth() : 0;
  SetHostedSize(clientWidth + border, clientHeight + border);
}

void TListBoxFormControlObj::PaintForPrint(TCanvas* canvas, int x, int y) {
  const int w = HostedWidth, h = HostedHeight;
  PrintFrame(canvas, x, y, false);
  TListBox* list = ListBox();
  if (!list) return;
  const int letter = TextHeightOf(ControlFont);
  const TRect clip = Rect(x + 4, y + 4, x + w - 8, y + h - 8);
  // Prints from the row the list is scrolled to, for as many rows as it shows.
  const int top = std::max(0, list->TopIndex());
  for (int i = top, row = 0; i < list->Count() && row < std::max(Rows, 1); ++i, ++row)
    ClippedText(canvas, clip, x + 4, y + 4 + row * letter, list->Items()->Strings(i));
}

TComboFormControlObj::TComboFormControlObj(TSectionList* document, TAttributeList* attributes,
                                           int position)
    : TListBoxFormControlObj(document, attributes, position, false) {
  Kind = fcCombo;
  auto combo = std::make_unique<TComboBox>(document->FormControlParent());
  combo->SetFont(ControlFont);
  combo->ItemHeight = TextHeightOf(ControlFont);
  // The user picks from the options and cannot type a text, so the item index tells the whole
  // choice.
  combo->Style = csDropDownList;
  combo->OnClick = [this](TObject*) { FireClick(); };
  combo->OnChange = [this](TObject*) { FireClick(); };
  // FitControlSize falls back on this height when the style gives none, so it is set before the
  // window is hosted.
  HostedHeight = TextHeightOf(ControlFont) + 8;
  TComboBox* focusable = combo.get();
  HostWindow(std::move(combo), focusable);
}

TComboBox* TComboFormControlObj::Combo() const {
  return static_cast<TComboBox*>(window_.get());
}

void TComboFormControlObj::RestoreInitialValue() {
  TComboBox* combo = Combo();
  combo->Items()->BeginUpdate();
  combo->Items()->Clear();
  for (const TOptionObj& option : Options) combo->Items()->Add(option.Text);
  combo->Items()->EndUpdate();
  // As in a single-choice list, the last option marked wins, and the first is taken when none is.
  int current = -1;
  for (int i = 0; i < int(Options.size()); ++i)
    if (Options[size_t(i)].Selected) current = i;
  if (current < 0 && !Options.empty()) current = 0;
  combo->SetItemIndex(current);
}

bool TComboFormControlObj::SubmissionPair(int index, std::string& text) {
  TComboBox* combo = Combo();
  if (index >= combo->Items()->Count() || index >= int(Options.size())) return false;
  text = combo->ItemIndex() == index ? OptionPair(index) : std::string();
  return true;
}

void TComboFormControlObj::FitControlSize(TCanvas*) {
  const TFont screenFont;
  const int height = SpecifiedHeight > 9 ? SpecifiedHeight : HostedHeight;
  // A longest option of 10 characters and a letter 7 wide give 7 * 10 + 30 = 100.
  const int width = SpecifiedWidth >= MinSpecifiedSize
                        ? SpecifiedWidth
                        : TextWidthOf(screenFont, "A") * LongestOption + 30;
  SetHostedSize(width, height);
}

void TComboFormControlObj::PaintForPrint(TCanvas* canvas, int x, int y) {
  const int w = HostedWidth, h = HostedHeight;
  PrintFrame(canvas, x, y, false);
  // The closed box is what gets printed: the chosen text without the other options.
  ClippedText(canvas, Rect(x + 4, y + 4, x + w - 8, y + h - 6), x + 4, y + 4, Combo()->Text());
}

// ---------------------------------------------------------------- text areas

TTextAreaFormControlObj::TTextAreaFormControlObj(TSectionList* document,
                                                 TAttributeList* attributes, int position)
    : TFormControlObj(document, attributes, position) {
  Kind = fcTextArea;
  TMemoScrollBars bars = msBoth;
  // A missing, zero or negative COLS or ROWS leaves the default of the field.
  if (const int cols = CountAttribute(Find(attributes, symCols), MaxControlChars)) Cols = cols;
  if (const int rows = CountAttribute(Find(attributes, symRows), MaxControlRows)) Rows = rows;
  if (TAttribute* wrap = Find(attributes, symWrap)) {
    const std::string kind = LowerAscii(wrap->Value);
    // Lines that wrap need no horizontal bar. Other values of WRAP leave the memo without wrapping
    // and with both bars.
    if (kind == "soft" || kind == "hard") {
      bars = msVertical;
      WordWrap = true;
    }
  }
  auto memo = std::make_unique<TMemo>(document->FormControlParent());
  memo->SetFont(ControlFont);
  memo->SetBorderStyle(bsSingle);
  memo->SetTabStop(true);
  memo->ScrollBars = bars;
  memo->WordWrap = WordWrap;
  memo->OnClick = [this](TObject*) { FireClick(); };
  TMemo* focusable = memo.get();
  HostWindow(std::move(memo), focusable);
}

TMemo* TTextAreaFormControlObj::Memo() const {
  return static_cast<TMemo*>(window_.get());
}

void TTextAreaFormControlObj::AddLine(const std::string& text) {
  // Kept apart from the memo, so that a reset can bring the page's own text back after the user
  // has edited it.
  InitialLines.push_back(text);
}

void TTextAreaFormControlObj::RestoreInitialValue() {
  TStringList* lines = Memo()->Lines();
  lines->Clear();
  for (const std::string& line : InitialLines) lines->Add(line);
  // Puts the caret back at the start of the text.
  Memo()->SetSelStart(0);
  Memo()->Invalidate();
}

bool TTextAreaFormControlObj::SubmissionPair(int index, std::string& text) {
  // However many lines there are, they go out as one pair. Without word wrap, the lines are joined
  // by a carriage return and a line feed.
  if (index != 0) return false;
  TStringList* lines = Memo()->Lines();
  text = Name + "=";
  for (int i = 0; i < lines->Count(); ++i) {
    if (i > 0 && !WordWrap) text += "\r\n";
    text += lines->Strings(i);
  }
  return true;
}

void TTextAreaFormControlObj::FitControlSize(TCanvas*) {
  const int letter = TextHeightOf(ControlFont);
  const int clientHeight =
      SpecifiedHeight >= MinSpecifiedSize ? SpecifiedHeight : letter * Rows + 5;
  const int clientWidth = SpecifiedWidth >= MinSpecifiedSize
                              ? SpecifiedWidth
                              : TextWidthOf(ControlFont, "A") * Cols + 5;
  const int border = 2 * Memo()->BorderWidth();
  SetHostedSize(clientWidth + border, clientHeight + border);
}

void TTextAreaFormControlObj::PaintForPrint(TCanvas* canvas, int x, int y) {
  const int w = HostedWidth, h = HostedHeight;
  PrintFrame(canvas, x, y, false);
  TStringList* lines = Memo()->Lines();
  const int letter = TextHeightOf(ControlFont);
  const TRect clip = Rect(x + 4, y + 4, x + w - 8, y + h - 8);
  // Prints from the first line on, up to Rows lines, wherever the memo is scrolled to.
  for (int i = 0; i < std::min(lines->Count(), Rows); ++i)
    ClippedText(canvas, clip, x + 4, y + 4 + i * letter, lines->Strings(i));
}

// ---------------------------------------------------------------- making and finding

TFormControlObj* MakeFormControl(TFormControlKind kind, TSectionList* document,
                                 TAttributeList* attributes, int position,
                                 const std::string& type, TCellBasic* cell) {
  // The control returned is already in the lists of the document and its form. The type matters to
  // inputs and buttons alone, the cell to radio buttons alone. A kind outside the enumeration
  // gives null.
  switch (kind) {
    case fcEdit:
      return new TEditFormControlObj(document, attributes, position, type);
    case fcButton:
      return new TButtonFormControlObj(document, attributes, position, type);
    case fcRadioButton:
      return new TRadioButtonFormControlObj(document, attributes, position, cell);
    case fcCheckBox:
      return new TCheckBoxFormControlObj(document, attributes, position);
    case fcHidden:
      return new THiddenFormControlObj(document, attributes, position);
    case fcImage:
      return new TImageFormControlObj(document, attributes, position);
    case fcListBox:
      return new TListBoxFormControlObj(document, attributes, position);
    case fcCombo:
      return new TComboFormControlObj(document, attributes, position);
    case fcTextArea:
      return new TTextAreaFormControlObj(document, attributes, position);
  }
  return nullptr;
}

// Of several controls at one position the first is found. With positions 3, 8, 8 and 20, asking
// for 8 gives index 1 and asking for 21 gives 4, the count, which callers must check before using
// it as an index.
int TFormControlList::FirstAtOrAfter(int position) const {
  // Controls stand in text order.
  int lo = 0, hi = Count();
  // Controls below lo stand before the position, those from hi on at or after it. The range
  // shrinks on each pass, as mid is less than hi.
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (Items(mid)->TextPosition < position)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

TFormControlObj* TFormControlList::ControlAtPosition(int position) const {
  const int i = FirstAtOrAfter(position);
  return i < Count() && Items(i)->TextPosition == position ? Items(i) : nullptr;
}

// A control exactly at the position gives 0. When none follows, NoFurtherObject stands for a
// distance beyond the text at hand.
int TFormControlList::DistanceToNextControl(int position) const {
  const int i = FirstAtOrAfter(position);
  return i < Count() ? Items(i)->TextPosition - position : NoFurtherObject;
}
