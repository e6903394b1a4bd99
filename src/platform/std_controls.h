#pragma once
// The standard controls of the class library that the reader's windows hold: label, edit,
// memo, list box and combo box. All are drawn here on the control's canvas in pixels.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/panel.h"
#include "platform/scroll_bar.h"
#include "platform/string_list.h"

class TListBox;
class TComboBox;

class TLabel : public TCustomControl {
 public:
  explicit TLabel(TWinControl* Parent = nullptr);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  // A transparent label shows what lies under it.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);
  // When set, the label takes the size of its caption.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value);
  void SetCaption(const std::string& Caption) override;
  void Paint() override;

 private:
  void AdjustSize();
  TAlignment alignment_ = taLeftJustify;
  bool transparent_ = false;
  bool autoSize_ = false;
};

// A one-line text box: typing, Backspace, Delete, arrows, Home and End.
class TEdit : public TCustomControl {
 public:
  explicit TEdit(TWinControl* Parent = nullptr);

  const std::string& Text() const { return text_; }
  // Replaces the text; the caret goes to its end, nothing selected.
  void SetText(const std::string& Text);
  // Whether the whole text is selected when the edit takes the focus from the keyboard; a
  // click puts the caret where it lands either way.
  bool AutoSelect = true;
  // Typing stops at this many characters (0: no limit).
  int MaxLength = 0;
  // When set, each character shows as this one.
  char PasswordChar = 0;
  TNotifyEvent OnChange;

  // The selection: SelLength characters from SelStart (the caret is at one of its ends).
  int SelStart() const;
  int SelLength() const;
  std::string SelText() const;
  void SelectAll();

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  void Changed();
  // The text as drawn.
  std::string Shown() const;
  // The character boundary nearest X of the client area.
  size_t BoundaryAt(int X) const;
  // Moves the caret; with Extend the selection's other end stays where it was.
  void MoveCaret(size_t To, bool Extend);
  // Takes the selected characters out; false when none were selected.
  bool DeleteSelection();
  std::string text_;
  size_t caret_ = 0;
  size_t anchor_ = 0;  // the other end of the selection; equal to caret_ when there is none
  bool dragging_ = false;
};

enum TMemoScrollBars : uint8_t { msNone, msHorizontal, msVertical, msBoth };

class TListBoxStrings;

// Lines of text; the reader keeps config.ini in one, hidden. Typing edits the lines: Enter
// splits a line, Backspace and Delete join them, the arrows, Home and End move the caret.
// The scroll bars that ScrollBars asks for stay shown, greyed while everything fits; the
// horizontal one only without WordWrap.
class TMemo : public TCustomControl {
 public:
  explicit TMemo(TWinControl* Parent = nullptr);
  ~TMemo() override;
  TStringList* Lines();
  bool WordWrap = true;
  TMemoScrollBars ScrollBars = msNone;
  // The first row shown and the pixels scrolled off the left.
  int TopLine() const { return topLine_; }
  int LeftPixel() const { return leftPixel_; }
  TScrollBar* VertScrollBar() const { return vBar_; }
  TScrollBar* HorzScrollBar() const { return hBar_; }
  // The caret as a character offset into the lines joined with CR LF; setting it drops the
  // selection.
  int SelStart() const;
  void SetSelStart(int Offset);
  int SelLength() const { return 0; }
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoEnter() override;
  void DoExit() override;
  void Resize() override;
  TNotifyEvent OnChange;

 private:
  // One row on screen: Length characters of line Line from Start. With WordWrap a line
  // runs on over as many rows as the width needs, broken after blanks.
  struct TRow {
    int Line;
    size_t Start, Length;
  };
  std::vector<TRow> Rows() const;
  // The client area less the scroll bars.
  int TextAreaWidth() const;
  int TextAreaHeight() const;
  int RowHeight() const;
  // Places the bars and sets their ranges; with followCaret_ the caret scrolls into view.
  void UpdateScrollBars();
  void CaretMoved();
  void ClampCaret();
  void Changed();
  std::unique_ptr<TListBoxStrings> lines_;
  int caretLine_ = 0;
  size_t caretColumn_ = 0;
  int topLine_ = 0;
  int leftPixel_ = 0;
  bool followCaret_ = false;
  bool updating_ = false;
  TScrollBar* vBar_ = nullptr;
  TScrollBar* hBar_ = nullptr;
};

enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed };
enum TOwnerDrawStateItem : uint8_t { odSelected, odFocused };
using TOwnerDrawState = TSmallSet<TOwnerDrawStateItem>;
using TDrawItemEvent =
    std::function<void(TObject* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;

// The items of a list box, which repaints when they change. Shifted, when given, hears of
// entries put in (Delta > 0 entries at At) or taken out (-Delta entries from At), so that the
// list's selection stays with its entry.
class TListBoxStrings : public TStringList {
 public:
  explicit TListBoxStrings(std::function<void()> Changed,
                           std::function<void(int At, int Delta)> Shifted = nullptr)
      : changed_(std::move(Changed)), shifted_(std::move(Shifted)) {}
  void SetStrings(int index, const std::string& s) override;
  int AddObject(const std::string& s, TObject* object) override;
  void InsertObject(int index, const std::string& s, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;
  void Exchange(int index1, int index2) override;

 protected:
  void SetUpdateState(bool Updating) override;

 private:
  void Changed();
  void Shifted(int At, int Delta);
  std::function<void()> changed_;
  std::function<void(int At, int Delta)> shifted_;
  bool pending_ = false;
};

class TListBox : public TCustomControl {
 public:
  explicit TListBox(TWinControl* Parent = nullptr);
  ~TListBox() override;

  TStrings* Items() { return &items_; }
  const TStrings* Items() const { return &items_; }
  int Count() const { return items_.Count(); }
  // -1 when no entry is selected.
  int ItemIndex() const { return itemIndex_ < items_.Count() ? itemIndex_ : -1; }
  void SetItemIndex(int Index);
  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int Index);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int Height);
  // Sorted lists keep their entries in alphabetical order without regard to case.
  bool Sorted() const { return items_.Sorted(); }
  void SetSorted(bool Value);
  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle Value);
  // Whole items only: the list shows no partly visible last entry.
  bool IntegralHeight = false;
  // Several entries may be selected at once: a click selects one, a click with Ctrl turns
  // one over.
  bool MultiSelect = false;
  bool ExtendedSelect = false;
  bool Selected(int Index) const;
  void SetSelected(int Index, bool Value);
  // The entry at a point of the client area; -1 (Existing) or Count (not Existing) when the
  // point lies below the last entry.
  int ItemAtPos(TPoint Pos, bool Existing) const;
  TRect ItemRect(int Index) const;

  TDrawItemEvent OnDrawItem;

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Resize() override;

 protected:
  // Draws entry Index in Rect when no OnDrawItem handler draws it.
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  int VisibleRows() const;
  int TextWidthArea() const;

 private:
  void ItemsChanged();
  void ItemsShifted(int At, int Delta);
  void UpdateScrollBar();
  TListBoxStrings items_;
  std::vector<char> selected_;  // per entry, for multiple selection
  int itemIndex_ = -1;
  int topIndex_ = 0;
  int itemHeight_ = 13;
  TListBoxStyle style_ = lbStandard;
  TScrollBar* scrollBar_ = nullptr;
};

enum TComboBoxStyle : uint8_t { csDropDownList, csOwnerDrawFixed };

// A closed box showing the chosen item; a click opens the list below it (or above it near the
// bottom of the screen).
class TComboBox : public TCustomControl {
 public:
  explicit TComboBox(TWinControl* Parent = nullptr);
  ~TComboBox() override;

  TStrings* Items();
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int Index);
  // The chosen item's text, or empty.
  std::string Text() const;
  TComboBoxStyle Style = csDropDownList;
  int ItemHeight = 13;
  int DropDownCount = 8;
  bool DroppedDown() const;
  void SetDroppedDown(bool Value);
  TNotifyEvent OnChange;
  TDrawItemEvent OnDrawItem;

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Up and Down choose the item before or after the chosen one; Alt+Down or F4 opens the list.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;

 protected:
  // The look of the closed box; the flat combo box draws its own.
  virtual void PaintBox();
  TListBox* List() const { return list_.get(); }

 private:
  void ListPicked();
  std::unique_ptr<TListBox> list_;
  int itemIndex_ = -1;
};
