/*
 * Draws a label, a one-line edit, a memo, a list box and a combo box on canvases of their own and
 * handles their mouse and keys. Input methods move a caret or selection held in member fields and
 * then call Invalidate; the Paint methods draw from those fields. The memo and the list box keep
 * their text in a string list that calls back on each change, so that scroll bars and selection
 * follow edits made from outside. The combo box keeps its entries in a pop-up list box and copies
 * the entry picked there into its own index. User handlers such as OnChange run after the state
 * has been updated.
 */
#include "platform/std_controls.h"

#include <QWidget>
#include <algorithm>

#include "platform/cursors.h"
#include "platform/parent_background.h"

namespace {

// Text drawn without filling behind it, in the control's font.
void PrepareText(TCanvas* canvas, const TFont& font) {
  // The font and the background mode go together: glyphs are drawn over whatever the caller has
  // already filled, so the fill must come first.
  canvas->SetFont(font);
  canvas->SetBkMode(TRANSPARENT);
}

}  // namespace

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(TWinControl* Parent) : TCustomControl(Parent) {
  SetParentColor(true);
}

void TLabel::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  Invalidate();
}

void TLabel::SetTransparent(bool Value) {
  transparent_ = Value;
  // A transparent label must not have its background erased, since Paint draws the parent's
  // background there instead.
  EraseBackground = !Value;
  Invalidate();
}

void TLabel::SetAutoSize(bool Value) {
  autoSize_ = Value;
  AdjustSize();
}

void TLabel::SetCaption(const std::string& Caption) {
  TCustomControl::SetCaption(Caption);
  AdjustSize();
  Invalidate();
}

// Fits the control to its caption and leaves the top left corner where it is. Turning AutoSize off
// keeps the last size. An empty caption still gives a label one pixel wide and one text line high.
void TLabel::AdjustSize() {
  if (!autoSize_) return;
  const int width = Font()->TextWidth(Caption());
  const TTextMetric tm = Font()->Metrics();
  SetBounds(Left(), Top(), std::max(width, 1), std::max(tm.tmHeight, 1));
}

void TLabel::Paint() {
  TCanvas* c = Canvas();
  if (transparent_) {
    PaintParentBackground(this);
  } else {
    c->Brush()->Color = Color();
    c->Brush()->Style = bsSolid;
    c->FillRect(ClientRect());
  }
  PrepareText(c, *Font());
  const int width = c->TextWidth(Caption());
  int x = 0;
  // Left alignment keeps x at 0. A caption wider than the label gets a negative x: 120 pixels in a
  // label of 100 start at -10 when centred and at -20 when right-justified.
  if (alignment_ == taCenter) x = (ClientWidth() - width) / 2;
  if (alignment_ == taRightJustify) x = ClientWidth() - width;
  c->TextOut(x, 0, Caption());
}

// ---------------------------------------------------------------- TEdit

TEdit::TEdit(TWinControl* Parent) : TCustomControl(Parent) {
  SetTabStop(true);
  SetColor(clWindow);
  SetCursor(crIBeam);
}

// Setting the text it already has does nothing, so an OnChange handler may write the same text
// back without starting a loop. A new text drops the selection, puts the caret at the end and
// fires OnChange, just as typing does. MaxLength is not checked here.
void TEdit::SetText(const std::string& Text) {
  if (Text == text_) return;
  text_ = Text;
  caret_ = anchor_ = text_.size();
  Changed();
}

// The selection lies between anchor_, where it began, and caret_, its moving end, in either order.
// With the anchor at 5 and the caret at 2 it starts at 2 and is 3 characters long.
int TEdit::SelStart() const {
  return int(std::min(caret_, anchor_));
}

int TEdit::SelLength() const {
  return int(caret_ > anchor_ ? caret_ - anchor_ : anchor_ - caret_);
}

std::string TEdit::SelText() const {
  return text_.substr(size_t(SelStart()), size_t(SelLength()));
}

// The caret goes to the end and the anchor to the start, so Shift with Left then shortens the
// selection from its right end.
void TEdit::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
  Invalidate();
}

void TEdit::Changed() {
  Invalidate();
  if (OnChange) OnChange(this);
}

// One mask character stands for each character of the text, so an offset into the shown string is
// also an offset into text_. Paint and BoundaryAt rely on that. A zero PasswordChar shows the text
// itself.
std::string TEdit::Shown() const {
  return PasswordChar ? std::string(text_.size(), PasswordChar) : text_;
}

void TEdit::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->Color = Color();
  c->Brush()->Style = bsSolid;
  c->FillRect(ClientRect());
  PrepareText(c, *Font());
  // Measuring a fixed sample with a tall letter and a descender keeps the line at the same height
  // whatever the text is, even when it is empty.
  const int height = c->TextHeight("Wg");
  const int y = std::max(0, (ClientHeight() - height) / 2);
  const std::string shown = Shown();
  const std::string_view text(shown);
  c->TextOut(1, y, shown);
  // The whole text is already drawn; the selected part is painted over it, and only while the edit
  // has the focus. Both edges are measured from the start of the text, so they meet the characters
  // drawn before.
  if (SelLength() > 0 && Focused()) {
    // The selected characters again, light on the highlight colour.
    const int x0 = 1 + c->TextWidth(text.substr(0, size_t(SelStart())));
    const int x1 = 1 + c->TextWidth(text.substr(0, size_t(SelStart() + SelLength())));
    c->Brush()->Color = clHighlight;
    c->FillRect(Rect(x0, y, x1, y + height));
    // The highlight colour goes into a separate font, which leaves the control's own font and its
    // colour as they were.
    TFont selected;
    selected.Assign(*Font());
    selected.SetColor(clHighlightText);
    PrepareText(c, selected);
    c->TextOut(x0, y, std::string(text.substr(size_t(SelStart()), size_t(SelLength()))));
  }
  // The caret is a line drawn as part of the control, so whatever moves it has to call Invalidate.
  if (Focused()) {
    const int x = 1 + c->TextWidth(text.substr(0, caret_));
    c->Pen()->Color = Font()->Color();
    c->MoveTo(x, y);
    c->LineTo(x, y + height);
  }
}

// Turns a mouse position into a caret offset by measuring longer and longer prefixes of the shown
// text, which begins at pixel 1. With characters 8 pixels wide the boundaries are at 1, 9 and 17:
// X = 4 gives offset 0, while X = 5, midway, gives 1. A position past the last boundary gives the
// end of the text.
size_t TEdit::BoundaryAt(int X) const {
  // The first boundary at or right of X, or the one before it when that is nearer.
  int previous = 1;
  const std::string shown = Shown();
  for (size_t i = 0; i <= shown.size(); ++i) {
    const int x = 1 + Font()->TextWidth(std::string_view(shown).substr(0, i));
    if (x >= X) return i > 0 && X - previous < x - X ? i - 1 : i;
    previous = x;
  }
  return text_.size();
}

// To is cut to the text length, so a caller may pass caret_ + 1 at the end. It is unsigned, so a
// caller moving left has to stop at 0 itself. Without Extend the anchor follows and the selection
// is dropped.
void TEdit::MoveCaret(size_t To, bool Extend) {
  caret_ = std::min(To, text_.size());
  if (!Extend) anchor_ = caret_;
  Invalidate();
}

// Returns whether there was a selection to remove. It does not call Changed: the caller does so
// after its whole edit, so that typing over a selection fires OnChange once.
bool TEdit::DeleteSelection() {
  if (caret_ == anchor_) return false;
  const size_t from = std::min(caret_, anchor_);
  text_.erase(from, size_t(SelLength()));
  caret_ = anchor_ = from;
  return true;
}

void TEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The press of a double click keeps the word the double click selected.
  const bool place = Button == mbLeft && !Shift.Contains(ssDouble);
  // This has to be set before SetFocus: DoEnter sees the flag and leaves the caret and the
  // selection alone instead of moving them to the end of the text.
  if (place) dragging_ = true;
  SetFocus();
  if (place) MoveCaret(BoundaryAt(X), Shift.Contains(ssShift));
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TEdit::MouseMove(TShiftState Shift, int X, int Y) {
  // Dragging with the button held selects from where it was pressed.
  if (dragging_ && Shift.Contains(ssLeft)) MoveCaret(BoundaryAt(X), true);
  TCustomControl::MouseMove(Shift, X, Y);
}

void TEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) dragging_ = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

// Widens from the caret in both directions up to a blank or an end of the text. In "one two" a
// caret at 5 selects 4 to 7; a caret with blanks on both sides selects nothing.
void TEdit::DblClick() {
  // The word under the caret: the run of characters between blanks.
  size_t from = caret_, to = caret_;
  while (from > 0 && text_[from - 1] != ' ') --from;
  while (to < text_.size() && text_[to] != ' ') ++to;
  anchor_ = from;
  caret_ = to;
  // With the drag ended, moving the mouse while the button is still down does not change the
  // selected word.
  dragging_ = false;
  Invalidate();
  TCustomControl::DblClick();
}

void TEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The inherited method gets the key by reference and runs first, so the switch below acts on the
  // value it leaves in Key.
  TCustomControl::KeyDown(Key, Shift);
  const bool extend = Shift.Contains(ssShift);
  switch (Key) {
    case VK_BACK:
      if (DeleteSelection()) {
        Changed();
      } else if (caret_ > 0) {
        // The caret steps back before the erase, so the character to its left goes; the anchor
        // must follow or a selection would appear.
        text_.erase(--caret_, 1);
        anchor_ = caret_;
        Changed();
      }
      break;
    case VK_DELETE:
      if (DeleteSelection()) {
        Changed();
      } else if (caret_ < text_.size()) {
        // With no selection the caret and the anchor are equal, and both stay valid because the
        // character removed lies to their right.
        text_.erase(caret_, 1);
        Changed();
      }
      break;
    case VK_LEFT:
      // Without Shift, an arrow first collapses a selection to its end on that side and does not
      // move any further.
      if (!extend && caret_ != anchor_)
        MoveCaret(size_t(SelStart()), false);
      else
        MoveCaret(caret_ > 0 ? caret_ - 1 : 0, extend);
      break;
    case VK_RIGHT:
      if (!extend && caret_ != anchor_)
        MoveCaret(size_t(SelStart() + SelLength()), false);
      else
        MoveCaret(caret_ + 1, extend);
      break;
    case VK_HOME:
      MoveCaret(0, extend);
      break;
    case VK_END:
      MoveCaret(text_.size(), extend);
      break;
    default:
      break;
  }
}

void TEdit::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  // The cast matters where char is signed: letters from the upper half of the code page would be
  // negative and be dropped as controls. A Key set to zero by the inherited call is dropped here
  // too.
  if (static_cast<unsigned char>(Key) < 0x20) return;  // Backspace and controls: KeyDown.
  // What is typed takes the place of the selection.
  if (MaxLength > 0 && text_.size() - size_t(SelLength()) >= size_t(MaxLength)) return;
  // The length check above leaves out the selected characters, because they go first: a full text
  // of 5 with 2 selected counts as 3, so one more character still fits under a MaxLength of 5.
  DeleteSelection();
  text_.insert(caret_++, 1, Key);
  anchor_ = caret_;
  Changed();
}

void TEdit::DoEnter() {
  // A click that gives the focus places the caret itself.
  if (!dragging_) {
    caret_ = text_.size();
    // With AutoSelect the anchor at 0 and the caret at the end select the whole text; otherwise
    // there is just a caret at the end.
    anchor_ = AutoSelect ? 0 : caret_;
  }
  Invalidate();
  TCustomControl::DoEnter();
}

void TEdit::DoExit() {
  // The caret and the highlight are drawn only with the focus, so losing it needs a repaint.
  Invalidate();
  TCustomControl::DoExit();
}

// ---------------------------------------------------------------- TMemo

TMemo::TMemo(TWinControl* Parent)
    : TCustomControl(Parent), lines_(std::make_unique<TListBoxStrings>([this] {
        // Runs for changes made through Lines() as well as for those made by the key handlers. It
        // does not fire OnChange.
        UpdateScrollBars();
        Invalidate();
      })) {
  SetColor(clWindow);
  SetCursor(crIBeam);
  vBar_ = new TScrollBar(this, sbVertical);
  vBar_->Hide();
  vBar_->OnChange = [this](TObject*) {
    // UpdateScrollBars sets the bars' positions itself; while it does, their events must not write
    // back into topLine_ or leftPixel_.
    if (updating_) return;
    topLine_ = vBar_->Position();
    Invalidate();
  };
  hBar_ = new TScrollBar(this, sbHorizontal);
  hBar_->Hide();
  hBar_->OnChange = [this](TObject*) {
    if (updating_) return;
    leftPixel_ = hBar_->Position();
    Invalidate();
  };
}

TMemo::~TMemo() = default;

// The memo keeps ownership of the list; callers edit it in place.
TStringList* TMemo::Lines() { return lines_.get(); }

// Room for a bar is set aside by the ScrollBars setting alone, even when there is nothing to
// scroll. The width therefore does not depend on the number of rows, which itself depends on the
// width when lines wrap.
int TMemo::TextAreaWidth() const {
  const bool v = ScrollBars == msVertical || ScrollBars == msBoth;
  return ClientWidth() - (v ? TScrollBar::SystemSize() : 0);
}

int TMemo::TextAreaHeight() const {
  const bool h = !WordWrap && (ScrollBars == msHorizontal || ScrollBars == msBoth);
  return ClientHeight() - (h ? TScrollBar::SystemSize() : 0);
}

// At least 1, because UpdateScrollBars and MouseDown divide by it.
int TMemo::RowHeight() const { return std::max(1, Font()->Metrics().tmHeight); }

// Brings topLine_ and leftPixel_ into range, scrolls to the caret if CaretMoved asked for it, and
// then sets both bars to match. updating_ stops it from being entered again and silences the bars'
// OnChange meanwhile.
void TMemo::UpdateScrollBars() {
  if (updating_) return;
  updating_ = true;
  const std::vector<TRow> rows = Rows();
  // Counts whole rows only; the first one starts at pixel 1. A height of 100 with rows of 16 gives
  // 99 / 16 = 6.
  const int visible = std::max(1, (TextAreaHeight() - 1) / RowHeight());
  const int textWidth = std::max(1, TextAreaWidth() - 4);
  // The caret's row is the last row of its line that starts at or before the caret column. In a
  // line wrapped at column 10, a caret at column 10 belongs to the second row.
  int caretRow = 0;
  for (int r = 0; r < int(rows.size()); ++r)
    if (rows[size_t(r)].Line == caretLine_ && rows[size_t(r)].Start <= caretColumn_) caretRow = r;
  // Only a caret move scrolls to the caret; otherwise dragging a bar would jump straight back.
  // With 6 rows visible, a caret in row 12 makes row 7 the top one.
  if (followCaret_) {
    if (caretRow < topLine_) topLine_ = caretRow;
    if (caretRow >= topLine_ + visible) topLine_ = caretRow - visible + 1;
  }
  // Also the largest allowed top row: 20 rows with 6 visible give 14.
  const int hiddenRows = std::max(0, int(rows.size()) - visible);
  topLine_ = std::clamp(topLine_, 0, hiddenRows);
  int widest = 0;
  const bool horizontal = !WordWrap && (ScrollBars == msHorizontal || ScrollBars == msBoth);
  if (horizontal)
    for (const TRow& row : rows)
      widest = std::max(
          widest, Font()->TextWidth(std::string_view((*lines_)[row.Line]).substr(row.Start, row.Length)));
  if (followCaret_ && horizontal && !rows.empty()) {
    const TRow& row = rows[size_t(caretRow)];
    const std::string& line = (*lines_)[row.Line];
    const int x = Font()->TextWidth(
        std::string_view(line).substr(row.Start, std::min(caretColumn_, line.size()) - row.Start));
    if (x < leftPixel_) leftPixel_ = x;
    if (x >= leftPixel_ + textWidth) leftPixel_ = x - textWidth + 1;
  }
  // The extra pixel leaves room for the caret after the longest row: 300 pixels of text in an area
  // of 200 can scroll by 101. Without a horizontal bar the range is 0, which puts leftPixel_ back
  // to 0.
  const int hiddenPixels = horizontal ? std::max(0, widest + 1 - textWidth) : 0;
  leftPixel_ = std::clamp(leftPixel_, 0, hiddenPixels);
  followCaret_ = false;

  const int w = TScrollBar::SystemSize();
  const bool vertical = ScrollBars == msVertical || ScrollBars == msBoth;
  if (vertical) {
    vBar_->SetBounds(ClientWidth() - w, 0, w, TextAreaHeight());
    vBar_->SetParams(topLine_, 0, hiddenRows);
    vBar_->SetLargeChange(visible);
    // A bar with nothing to scroll stays in place but disabled. The state is set only when it
    // differs, since this method also runs on every paint.
    if (vBar_->Enabled() != (hiddenRows > 0)) vBar_->SetEnabled(hiddenRows > 0);
  }
  if (vertical != vBar_->Visible()) vBar_->SetVisible(vertical);
  if (horizontal) {
    hBar_->SetBounds(0, ClientHeight() - w, TextAreaWidth(), w);
    hBar_->SetParams(leftPixel_, 0, hiddenPixels);
    hBar_->SetSmallChange(std::max(1, Font()->TextWidth("x")));
    hBar_->SetLargeChange(textWidth);
    if (hBar_->Enabled() != (hiddenPixels > 0)) hBar_->SetEnabled(hiddenPixels > 0);
  }
  if (horizontal != hBar_->Visible()) hBar_->SetVisible(horizontal);
  updating_ = false;
}

void TMemo::CaretMoved() {
  // The flag has to be set first: UpdateScrollBars reads it and clears it.
  followCaret_ = true;
  UpdateScrollBars();
  Invalidate();
}

void TMemo::Resize() {
  UpdateScrollBars();
  TCustomControl::Resize();
}

// Offsets count each line break as two characters, like CR LF in one joined text. With the lines
// "ab" and "cde", a caret in the second line at column 1 gives 2 + 2 + 1 = 5.
int TMemo::SelStart() const {
  int offset = 0;
  for (int i = 0; i < caretLine_ && i < lines_->Count(); ++i) offset += int((*lines_)[i].size()) + 2;
  return offset + int(caretColumn_);
}

void TMemo::SetSelStart(int Offset) {
  caretLine_ = 0;
  caretColumn_ = 0;
  int rest = std::max(0, Offset);
  // Takes off one line and its break at a time. For "ab" and "cde", offset 5 leaves 1 in the
  // second line. Offset 3 falls inside the first break and stays in the first line, where
  // ClampCaret cuts it to column 2.
  while (caretLine_ < lines_->Count() && rest > int((*lines_)[caretLine_].size()) + 1) {
    rest -= int((*lines_)[caretLine_].size()) + 2;
    ++caretLine_;
  }
  caretColumn_ = size_t(rest);
  ClampCaret();
  CaretMoved();
}

// Lines can be changed from outside without the caret being moved, so the key handlers call this
// before they use caretLine_ as an index.
void TMemo::ClampCaret() {
  if (lines_->Count() == 0) {
    caretLine_ = 0;
    caretColumn_ = 0;
    return;
  }
  caretLine_ = std::clamp(caretLine_, 0, lines_->Count() - 1);
  caretColumn_ = std::min(caretColumn_, (*lines_)[caretLine_].size());
}

// Ends each edit made with the keys: the caret is scrolled into view before OnChange runs.
void TMemo::Changed() {
  CaretMoved();
  if (OnChange) OnChange(this);
}

// Splits the lines into the rows shown on screen, each given by its line, start and length. The
// rows of a line follow each other without gaps, and an empty line still gives one row because the
// loop body runs once before its test.
std::vector<TMemo::TRow> TMemo::Rows() const {
  std::vector<TRow> rows;
  const int width = TextAreaWidth() - 4;
  for (int i = 0; i < lines_->Count(); ++i) {
    const std::string& line = (*lines_)[i];
    size_t start = 0;
    do {
      size_t length = line.size() - start;
      if (WordWrap && width > 0 &&
          Font()->TextWidth(std::string_view(line).substr(start, length)) > width) {
        // The longest piece that fits, ending after a blank when one is in it.
        size_t fit = 1;
        // The piece begins with one character, so the loop moves on even when a single character
        // is wider than the area.
        while (start + fit < line.size() &&
               Font()->TextWidth(std::string_view(line).substr(start, fit + 1)) <= width)
          ++fit;
        // If 9 characters of "one two three" fit, the last blank among them is at 7, so the row is
        // "one two " with 8 characters and the next one starts at "three". A blank before start
        // belongs to an earlier row and does not count.
        const size_t blank = line.rfind(' ', start + fit - 1);
        length = blank != std::string::npos && blank >= start ? blank + 1 - start : fit;
      }
      rows.push_back({i, start, length});
      start += length;
    } while (start < line.size());
  }
  return rows;
}

void TMemo::Paint() {
  // Lines, WordWrap or the font may have changed since the bars were last set.
  UpdateScrollBars();
  TCanvas* c = Canvas();
  c->Brush()->Color = Color();
  c->Brush()->Style = bsSolid;
  c->FillRect(ClientRect());
  PrepareText(c, *Font());
  const int height = RowHeight();
  const std::vector<TRow> rows = Rows();
  int caretRow = 0;
  for (int r = 0; r < int(rows.size()); ++r)
    if (rows[size_t(r)].Line == caretLine_ && rows[size_t(r)].Start <= caretColumn_) caretRow = r;
  const int left = 2 - leftPixel_;
  // The first row is the one scrolled to, and a last row that fits only in part is still drawn.
  for (int r = topLine_, y = 1; r < int(rows.size()) && y < TextAreaHeight(); ++r, y += height) {
    const TRow& row = rows[size_t(r)];
    c->TextOut(left, y, std::string_view((*lines_)[row.Line]).substr(row.Start, row.Length));
  }
  if (Focused() && !rows.empty()) {
    const TRow& row = rows[size_t(caretRow)];
    const std::string& line = (*lines_)[row.Line];
    const int x = left + c->TextWidth(std::string_view(line).substr(
                             row.Start, std::min(caretColumn_, line.size()) - row.Start));
    const int y = 1 + (caretRow - topLine_) * height;
    if (caretRow >= topLine_ && y < TextAreaHeight()) {
      c->Pen()->Color = Font()->Color();
      c->MoveTo(x, y);
      c->LineTo(x, y + height);
    }
  } else if (Focused()) {
    // Without lines the caret stands where the first row would begin.
    c->Pen()->Color = Font()->Color();
    c->MoveTo(2, 1);
    c->LineTo(2, 1 + height);
  }
  // The square between the two bars.
  if (vBar_->Visible() && hBar_->Visible()) {
    // Filled last, so it covers any text that ran into the corner.
    c->Brush()->Color = clBtnFace;
    c->FillRect(Rect(TextAreaWidth(), TextAreaHeight(), ClientWidth(), ClientHeight()));
  }
}

void TMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  SetFocus();
  const std::vector<TRow> rows = Rows();
  if (Button == mbLeft && !rows.empty()) {
    const int height = RowHeight();
    // A click below the text takes the last row. With topLine_ = 3 and rows of 16 pixels, Y = 40
    // gives 3 + 39 / 16 = row 5.
    const int r = std::min(int(rows.size()) - 1, topLine_ + std::max(0, Y - 1) / height);
    const TRow& row = rows[size_t(r)];
    const std::string& line = (*lines_)[row.Line];
    size_t column = 0;
    // Passes each character whose right edge is at or left of X, so a click inside a character
    // puts the caret before it.
    while (column < row.Length &&
           2 - leftPixel_ + Font()->TextWidth(std::string_view(line).substr(row.Start, column + 1)) <=
               X)
      ++column;
    caretLine_ = row.Line;
    caretColumn_ = row.Start + column;
    CaretMoved();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TMemo::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // An empty memo gets one empty line first, so that the code below has a line to work on.
  if (lines_->Count() == 0) lines_->Add("");
  ClampCaret();
  // A copy: the cases edit it and put it back with SetStrings, which is what reports the change.
  // Return also needs the uncut text for the second half after the first has been stored.
  std::string line = (*lines_)[caretLine_];
  switch (Key) {
    case VK_RETURN:
      lines_->SetStrings(caretLine_, line.substr(0, caretColumn_));
      lines_->Insert(caretLine_ + 1, line.substr(caretColumn_));
      ++caretLine_;
      caretColumn_ = 0;
      Changed();
      break;
    case VK_BACK:
      if (caretColumn_ > 0) {
        line.erase(--caretColumn_, 1);
        lines_->SetStrings(caretLine_, line);
        Changed();
      } else if (caretLine_ > 0) {
        // The length of the line above, before joining, is where the caret goes: Backspace at the
        // start of "cd" below "ab" gives "abcd" with the caret at 2.
        const std::string above = (*lines_)[caretLine_ - 1];
        lines_->SetStrings(caretLine_ - 1, above + line);
        lines_->Delete(caretLine_);
        --caretLine_;
        caretColumn_ = above.size();
        Changed();
      }
      break;
    case VK_DELETE:
      if (caretColumn_ < line.size()) {
        line.erase(caretColumn_, 1);
        lines_->SetStrings(caretLine_, line);
        Changed();
      } else if (caretLine_ + 1 < lines_->Count()) {
        lines_->SetStrings(caretLine_, line + (*lines_)[caretLine_ + 1]);
        lines_->Delete(caretLine_ + 1);
        Changed();
      }
      break;
    case VK_LEFT:
      if (caretColumn_ > 0) {
        --caretColumn_;
      } else if (caretLine_ > 0) {
        --caretLine_;
        caretColumn_ = (*lines_)[caretLine_].size();
      }
      CaretMoved();
      break;
    case VK_RIGHT:
      if (caretColumn_ < line.size()) {
        ++caretColumn_;
      } else if (caretLine_ + 1 < lines_->Count()) {
        ++caretLine_;
        caretColumn_ = 0;
      }
      CaretMoved();
      break;
    case VK_UP:
      // Up and Down go by lines of text, not by wrapped rows. ClampCaret shortens the column to
      // the new line, and the earlier column is not remembered.
      if (caretLine_ > 0) --caretLine_;
      ClampCaret();
      CaretMoved();
      break;
    case VK_DOWN:
      if (caretLine_ + 1 < lines_->Count()) ++caretLine_;
      ClampCaret();
      CaretMoved();
      break;
    case VK_HOME:
      caretColumn_ = 0;
      CaretMoved();
      break;
    case VK_END:
      caretColumn_ = line.size();
      CaretMoved();
      break;
    default:
      break;
  }
}

void TMemo::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (static_cast<unsigned char>(Key) < 0x20) return;  // Enter and controls: KeyDown.
  if (lines_->Count() == 0) lines_->Add("");
  ClampCaret();
  std::string line = (*lines_)[caretLine_];
  line.insert(caretColumn_++, 1, Key);
  lines_->SetStrings(caretLine_, line);
  Changed();
}

void TMemo::DoEnter() {
  Invalidate();
  TCustomControl::DoEnter();
}

void TMemo::DoExit() {
  Invalidate();
  TCustomControl::DoExit();
}

// ---------------------------------------------------------------- TListBox

void TListBoxStrings::Changed() {
  // Between the start and end of an update, changes are only noted; SetUpdateState then reports
  // them with a single callback.
  if (UpdateCount() > 0) {
    pending_ = true;
    return;
  }
  changed_();
}
void TListBoxStrings::SetUpdateState(bool Updating) {
  if (Updating || !pending_) return;
  pending_ = false;
  changed_();
}
void TListBoxStrings::SetStrings(int index, const std::string& s) {
  TStringList::SetStrings(index, s);
  Changed();
}
// Tells the owner at once, even during an update, that entries were put in (Delta above 0) or
// taken out (below 0) at At. It must come before Changed: ItemsChanged clears all selection marks
// when their number does not match the entries. A list without this callback, like the memo's,
// skips it.
void TListBoxStrings::Shifted(int At, int Delta) {
  if (shifted_ && Delta != 0) shifted_(At, Delta);
}
int TListBoxStrings::AddObject(const std::string& s, TObject* object) {
  const int before = Count();
  const int at = TStringList::AddObject(s, object);
  Shifted(at, Count() - before);  // a duplicate a sorted list ignores puts nothing in
  Changed();
  return at;
}
void TListBoxStrings::InsertObject(int index, const std::string& s, TObject* object) {
  TStringList::InsertObject(index, s, object);
  Shifted(index, 1);
  Changed();
}
void TListBoxStrings::Delete(int index) {
  TStringList::Delete(index);
  Shifted(index, -1);
  Changed();
}
void TListBoxStrings::Clear() {
  // Read before the entries go, as the shift reports how many were removed.
  const int before = Count();
  TStringList::Clear();
  Shifted(0, -before);
  Changed();
}
void TListBoxStrings::Exchange(int index1, int index2) {
  TStringList::Exchange(index1, index2);
  Changed();
}

TListBox::TListBox(TWinControl* Parent)
    : TCustomControl(Parent),
      items_([this] { ItemsChanged(); }, [this](int At, int Delta) { ItemsShifted(At, Delta); }) {
  SetColor(clWindow);
  SetTabStop(true);
  SetBorderStyle(bsSingle);
  // List boxes, like the class library's, sort without regard to case and keep duplicates.
  items_.SetDuplicates(dupAccept);
  scrollBar_ = new TScrollBar(this, sbVertical);
  scrollBar_->Hide();
  scrollBar_->OnChange = [this](TObject*) {
    topIndex_ = scrollBar_->Position();
    Invalidate();
  };
}

TListBox::~TListBox() = default;

// Whole rows only, but at least 1, so scrolling works in a box lower than one entry.
int TListBox::VisibleRows() const {
  return std::max(1, ClientHeight() / std::max(1, itemHeight_));
}

int TListBox::TextWidthArea() const {
  return ClientWidth() - (scrollBar_->Visible() ? scrollBar_->Width() : 0);
}

// A single-selection list answers from the item index, a multiple one from its marks. Marks
// missing at the end count as not selected.
bool TListBox::Selected(int Index) const {
  if (!MultiSelect) return Index >= 0 && Index == ItemIndex();
  return Index >= 0 && size_t(Index) < selected_.size() && selected_[size_t(Index)];
}

void TListBox::SetSelected(int Index, bool Value) {
  if (Index < 0 || Index >= items_.Count()) return;
  if (!MultiSelect) {
    if (Value) SetItemIndex(Index);
    else if (Index == itemIndex_) SetItemIndex(-1);
    return;
  }
  // The marks may be fewer than the entries while an update holds back ItemsChanged.
  selected_.resize(size_t(items_.Count()), 0);
  selected_[size_t(Index)] = Value;
  Invalidate();
}

void TListBox::ItemsChanged() {
  if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
  if (selected_.size() != size_t(items_.Count())) selected_.assign(size_t(items_.Count()), 0);
  UpdateScrollBar();
  Invalidate();
}

void TListBox::ItemsShifted(int At, int Delta) {
  // Selection marks go with their entries too.
  if (MultiSelect) {
    const size_t at = size_t(std::max(0, At));
    if (Delta > 0) {
      if (selected_.size() < at) selected_.resize(at, 0);
      selected_.insert(selected_.begin() + long(at), size_t(Delta), 0);
    } else if (at < selected_.size()) {
      selected_.erase(selected_.begin() + long(at),
                      selected_.begin() + long(std::min(selected_.size(), at + size_t(-Delta))));
    }
  }
  // As the system's list boxes do: the selection moves with its entry, and is gone with it.
  if (itemIndex_ < At) return;
  // With entry 5 chosen, removing entry 2 moves the choice to 4, removing entry 5 itself clears it
  // to -1, and inserting at 5 moves it to 6.
  if (Delta > 0)
    itemIndex_ += Delta;
  else if (itemIndex_ >= At - Delta)
    itemIndex_ += Delta;
  else
    itemIndex_ = -1;
}

void TListBox::UpdateScrollBar() {
  const int rows = VisibleRows();
  const int count = items_.Count();
  const int maxTop = std::max(0, count - rows);
  // Callers may set topIndex_ to any value; it is brought into range here, so 20 entries with 6
  // rows stop at 14.
  topIndex_ = std::clamp(topIndex_, 0, maxTop);
  const bool needed = count > rows;
  if (needed) {
    const int w = TScrollBar::SystemSize();
    scrollBar_->SetBounds(ClientWidth() - w, 0, w, ClientHeight());
    scrollBar_->SetParams(0, 0, count - 1);
    scrollBar_->SetPageSize(rows);
    scrollBar_->SetPosition(topIndex_);
  }
  if (needed != scrollBar_->Visible()) scrollBar_->SetVisible(needed);
}

// An index out of range clears the choice. It does not call Click; KeyDown does that itself for a
// choice made by the user.
void TListBox::SetItemIndex(int Index) {
  if (Index < -1 || Index >= items_.Count()) Index = -1;
  if (Index == itemIndex_) return;
  itemIndex_ = Index;
  // The chosen entry scrolls into view.
  if (Index >= 0) {
    // Scrolls only as far as needed: with 6 rows from entry 0, choosing entry 9 makes entry 4 the
    // top one.
    const int rows = VisibleRows();
    if (Index < topIndex_)
      SetTopIndex(Index);
    else if (Index >= topIndex_ + rows)
      SetTopIndex(Index - rows + 1);
  }
  Invalidate();
}

void TListBox::SetTopIndex(int Index) {
  topIndex_ = Index;
  UpdateScrollBar();
  Invalidate();
}

void TListBox::SetItemHeight(int Height) {
  itemHeight_ = std::max(1, Height);
  UpdateScrollBar();
  Invalidate();
}

void TListBox::SetSorted(bool Value) {
  items_.SetSorted(Value);
  ItemsChanged();
}

void TListBox::SetStyle(TListBoxStyle Value) {
  style_ = Value;
  Invalidate();
}

// A point outside the box or below the last entry gives -1 with Existing, otherwise the count,
// which is the index after the last entry. With topIndex_ = 4 and entries 16 high, y = 35 gives 4
// + 2 = 6.
int TListBox::ItemAtPos(TPoint Pos, bool Existing) const {
  if (Pos.x < 0 || Pos.x >= ClientWidth() || Pos.y < 0 || Pos.y >= ClientHeight())
    return Existing ? -1 : items_.Count();
  const int index = topIndex_ + Pos.y / itemHeight_;
  if (index >= items_.Count()) return Existing ? -1 : items_.Count();
  return index;
}

TRect TListBox::ItemRect(int Index) const {
  const int y = (Index - topIndex_) * itemHeight_;
  return Bounds(0, y, TextWidthArea(), itemHeight_);
}

void TListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  TCanvas* c = Canvas();
  // Fills with the brush Paint has set for this entry, highlighted or plain.
  c->FillRect(Rect);
  PrepareText(c, *Font());
  if (State.Contains(odSelected)) c->Font()->SetColor(clHighlightText);
  const int y = Rect.Top + (Rect.Height() - c->TextHeight("Wg")) / 2;
  c->TextOut(Rect.Left + 2, y, items_[Index]);
  // In a list of several selections the entry the keys act on shows a dotted frame.
  if (MultiSelect && State.Contains(odFocused)) {
    c->Brush()->Style = bsClear;
    c->Pen()->Color = clGray;
    c->Pen()->Style = psDot;
    c->Rectangle(Rect);
    // Pen and brush are put back, because the same canvas draws the entries that follow.
    c->Pen()->Style = psSolid;
    c->Brush()->Style = bsSolid;
  }
}

void TListBox::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->Style = bsSolid;
  c->Brush()->Color = Color();
  c->FillRect(ClientRect());
  // Without IntegralHeight one more entry is drawn, to fill the part of a row left at the bottom.
  const int rows = VisibleRows() + (IntegralHeight ? 0 : 1);
  for (int i = topIndex_; i < items_.Count() && i < topIndex_ + rows; ++i) {
    const TRect r = ItemRect(i);
    TOwnerDrawState state;
    const bool marked = MultiSelect ? Selected(i) : i == itemIndex_;
    if (marked) state.Include(odSelected);
    if (i == itemIndex_ && Focused()) state.Include(odFocused);
    // Brush and font are set again for each entry, as drawing the one before may have changed
    // them.
    c->Brush()->Style = bsSolid;
    c->Brush()->Color = marked ? clHighlight : Color();
    c->SetFont(*Font());
    if (style_ == lbOwnerDrawFixed && OnDrawItem) {
      OnDrawItem(this, i, r, state);
    } else {
      DrawItem(i, r, state);
    }
  }
}

void TListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    SetFocus();
    const int index = ItemAtPos(Point(X, Y), true);
    if (index >= 0) {
      if (MultiSelect) {
        const bool toggle = Shift.Contains(ssCtrl) || !ExtendedSelect;
        // Read before the marks are cleared, so that a toggle turns the entry's own earlier state
        // around.
        const bool was = Selected(index);
        if (!toggle) selected_.assign(size_t(items_.Count()), 0);
        SetSelected(index, toggle ? !was : true);
      }
      SetItemIndex(index);
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

bool TListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // One wheel notch of 120 scrolls three entries, upwards for a positive delta. SetTopIndex takes
  // care of going past either end.
  SetTopIndex(topIndex_ - WheelDelta / 40);
  return true;
}

void TListBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (items_.Count() == 0) return;
  int index = itemIndex_;
  if (MultiSelect && Key == VK_SPACE && index >= 0) {
    SetSelected(index, !Selected(index));
    Click();
    return;
  }
  if (Key == VK_UP)
    index = std::max(0, index - 1);
  else if (Key == VK_DOWN)
    index = std::min(items_.Count() - 1, index + 1);
  else
    return;
  // At either end of the list the index stays the same and no Click follows. With nothing chosen,
  // both Up and Down choose entry 0.
  if (index != itemIndex_) {
    // Without Ctrl an arrow in an extended list selects the one entry it reaches.
    if (MultiSelect && ExtendedSelect && !Shift.Contains(ssCtrl)) {
      selected_.assign(size_t(items_.Count()), 0);
      SetSelected(index, true);
    }
    SetItemIndex(index);
    Click();
  }
}

void TListBox::Resize() {
  UpdateScrollBar();
  TCustomControl::Resize();
}

// ---------------------------------------------------------------- TComboBox

TComboBox::TComboBox(TWinControl* Parent)
    : TCustomControl(Parent), list_(std::make_unique<TListBox>(nullptr)) {
  SetColor(clWindow);
  SetTabStop(true);
  // The open list is a pop-up window: a click outside it closes it.
  list_->Widget()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  // Owner drawing sends every entry of the list through the handler below. That handler looks at
  // the combo's Style each time, so a later change of Style takes effect.
  list_->SetStyle(lbOwnerDrawFixed);
  list_->OnClick = [this](TObject*) { ListPicked(); };
  list_->OnDrawItem = [this](TObject*, int Index, const TRect& Rect, TOwnerDrawState State) {
    if (Style == csOwnerDrawFixed && OnDrawItem) {
      OnDrawItem(this, Index, Rect, State);
      return;
    }
    TCanvas* c = list_->Canvas();
    c->FillRect(Rect);
    c->SetBkMode(TRANSPARENT);
    if (State.Contains(odSelected)) c->Font()->SetColor(clHighlightText);
    c->TextOut(Rect.Left + 2, Rect.Top, list_->Items()->Strings(Index));
  };
}

TComboBox::~TComboBox() = default;

TStrings* TComboBox::Items() {
  return list_->Items();
}

// Sets the choice from code without firing OnChange; picking from the list or using the arrows
// does fire it.
void TComboBox::SetItemIndex(int Index) {
  if (Index < -1 || Index >= list_->Count()) Index = -1;
  itemIndex_ = Index;
  Invalidate();
}

std::string TComboBox::Text() const {
  return itemIndex_ >= 0 ? list_->Items()->Strings(itemIndex_) : std::string();
}

bool TComboBox::DroppedDown() const {
  return list_->Visible();
}

void TComboBox::SetDroppedDown(bool Value) {
  if (!Value) {
    list_->Hide();
    return;
  }
  if (list_->Count() == 0) return;
  // Colour, font and entry height are taken over at each opening, so changes to the combo show the
  // next time it drops down.
  list_->SetColor(Color());
  list_->SetFont(*Font());
  list_->SetItemHeight(ItemHeight);
  const int rows = std::min(DropDownCount, list_->Count());
  const int height = rows * ItemHeight + 2;
  TPoint below = ClientToScreen(Point(0, Height()));
  // If the list would pass the bottom of the screen, it opens above the box. A box at y = 1000, 21
  // high, with a list of 130 on a screen of 1080 would end at 1151, so the list starts at 870.
  if (below.y + height > Screen->Height()) below = ClientToScreen(Point(0, -height));
  list_->SetBounds(below.x, below.y, Width(), height);
  list_->SetItemIndex(itemIndex_);
  list_->Show();
}

// The list is hidden before OnChange runs, so a handler finds it closed. Picking the entry already
// chosen fires OnChange as well.
void TComboBox::ListPicked() {
  const int picked = list_->ItemIndex();
  list_->Hide();
  if (picked < 0) return;
  itemIndex_ = picked;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TComboBox::PaintBox() {
  TCanvas* c = Canvas();
  c->Brush()->Color = Color();
  c->Brush()->Style = bsSolid;
  c->FillRect(ClientRect());
  PrepareText(c, *Font());
  c->TextOut(2, std::max(0, (ClientHeight() - c->TextHeight("Wg")) / 2), Text());
  // The drop-down arrow.
  const int x = ClientWidth() - 10, y = ClientHeight() / 2 - 2;
  c->Brush()->Color = Font()->Color();
  c->Pen()->Color = Font()->Color();
  c->Polygon({Point(x, y), Point(x + 6, y), Point(x + 3, y + 3)});
  if (Focused()) {
    // The focus shows as a dotted frame inside the box.
    c->Brush()->Style = bsClear;
    c->Pen()->Color = clGray;
    c->Pen()->Style = psDot;
    // The frame ends 13 pixels from the right edge, just short of the arrow, which starts at 10.
    c->Rectangle(1, 1, ClientWidth() - 13, ClientHeight() - 1);
    c->Pen()->Style = psSolid;
    c->Brush()->Style = bsSolid;
  }
}

void TComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_F4 || (Key == VK_DOWN && Shift.Contains(ssAlt))) {
    SetDroppedDown(!DroppedDown());
    return;
  }
  if (Key != VK_UP && Key != VK_DOWN) return;
  const int count = list_->Count();
  if (count == 0) return;
  // The arrows change the choice without opening the list. From no choice at all either key goes
  // to entry 0, and at an end nothing changes and OnChange stays silent.
  const int index = Key == VK_UP ? std::max(0, itemIndex_ - 1) : std::min(count - 1, itemIndex_ + 1);
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TComboBox::DoEnter() {
  Invalidate();
  TCustomControl::DoEnter();
}

void TComboBox::DoExit() {
  Invalidate();
  TCustomControl::DoExit();
}

void TComboBox::Paint() {
  PaintBox();
}

void TComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) SetDroppedDown(!DroppedDown());
  TCustomControl::MouseDown(Button, Shift, X, Y);
}
