// Push buttons, check boxes, radio buttons, the typing memo and list boxes of several
// selections, and Tab between controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/control_snapshot.h"
#include "platform/button_controls.h"
#include "platform/forms.h"
#include "platform/input_simulation.h"
#include "platform/std_controls.h"

namespace {

TEST(ButtonControls, ClicksAndSpaceToggleAndPress) {
  TForm form;
  auto* button = new TButton(&form);
  auto* box = new TCheckBox(&form);
  auto* radio = new TRadioButton(&form);
  button->SetBounds(0, 0, 80, 24);
  box->SetBounds(0, 30, 13, 13);
  radio->SetBounds(0, 50, 13, 14);
  std::vector<std::string> clicks;
  button->OnClick = [&](TObject*) { clicks.push_back("button"); };
  box->OnClick = [&](TObject*) { clicks.push_back(box->Checked() ? "box on" : "box off"); };
  radio->OnClick = [&](TObject*) { clicks.push_back(radio->Checked() ? "radio on" : "radio off"); };
  form.Show();
  platform::SimulateClick(button, 10, 10);
  platform::SimulateClick(box, 5, 5);
  platform::SimulateKey(box, VK_SPACE, ' ');
  platform::SimulateClick(radio, 5, 5);
  platform::SimulateClick(radio, 5, 5);  // a checked radio button stays checked
  platform::SimulateKey(button, VK_SPACE, ' ');
  EXPECT_EQ(clicks, (std::vector<std::string>{"button", "box on", "box off", "radio on",
                                                "radio on", "button"}));
}

TEST(ButtonControls, TabMovesTheFocusInCreationOrder) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto* first = new TEdit(&form);
  auto* second = new TEdit(&form);
  auto* button = new TButton(&form);
  first->SetBounds(0, 0, 100, 20);
  second->SetBounds(0, 30, 100, 20);
  button->SetBounds(0, 60, 80, 24);
  form.Show();
  platform::ProcessMessages();
  first->SetFocus();
  platform::ProcessMessages();
  ASSERT_TRUE(first->Focused());
  platform::SimulateKey(first, VK_TAB);
  platform::ProcessMessages();
  EXPECT_TRUE(second->Focused());
  EXPECT_EQ(first->Text(), "");  // Tab types nothing
  platform::SimulateKey(second, VK_TAB);
  platform::ProcessMessages();
  EXPECT_TRUE(button->Focused());
  platform::SimulateKey(button, VK_TAB, 0, TShiftState{ssShift});
  platform::ProcessMessages();
  EXPECT_TRUE(second->Focused());

  // Inside a control that takes Tab itself (a page viewer), the controls it holds still pass
  // the focus on; the control keeps it when it has it.
  TForm other;
  other.SetBounds(0, 0, 300, 200);
  auto* holder = new TCustomControl(&other);
  holder->SetBounds(0, 0, 300, 200);
  holder->WantAllKeys = true;
  holder->SetTabStop(true);
  auto* inner1 = new TEdit(holder);
  auto* inner2 = new TEdit(holder);
  inner1->SetBounds(0, 0, 100, 20);
  inner2->SetBounds(0, 30, 100, 20);
  other.Show();
  platform::ProcessMessages();
  inner1->SetFocus();
  platform::ProcessMessages();
  platform::SimulateKey(inner1, VK_TAB);
  platform::ProcessMessages();
  EXPECT_TRUE(inner2->Focused());
  holder->SetFocus();
  platform::ProcessMessages();
  ASSERT_TRUE(holder->Focused());
  platform::SimulateKey(holder, VK_TAB);
  platform::ProcessMessages();
  EXPECT_TRUE(holder->Focused());
}

TEST(ButtonControls, MemoTypingBreaksAndJoinsLines) {
  TForm form;
  auto* memo = new TMemo(&form);
  memo->SetBounds(0, 0, 200, 80);
  memo->Lines()->Add("ab");
  memo->Lines()->Add("cd");
  memo->SetSelStart(1);  // between a and b
  platform::SimulateKey(memo, VK_RETURN, '\r');
  platform::SimulateKey(memo, 'X', 'x');
  platform::SimulateKey(memo, VK_DOWN);
  platform::SimulateKey(memo, VK_END);
  platform::SimulateKey(memo, VK_DELETE);  // joins "cd" to the line above it
  std::vector<std::string> lines;
  for (int i = 0; i < memo->Lines()->Count(); ++i) lines.push_back(memo->Lines()->Strings(i));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "xb", "cd"}));
  memo->SetSelStart(0);
  platform::SimulateKey(memo, VK_DOWN);
  platform::SimulateKey(memo, VK_HOME);
  platform::SimulateKey(memo, VK_BACK);
  lines.clear();
  for (int i = 0; i < memo->Lines()->Count(); ++i) lines.push_back(memo->Lines()->Strings(i));
  EXPECT_EQ(lines, (std::vector<std::string>{"axb", "cd"}));
  EXPECT_EQ(memo->SelStart(), 1);
}

// The rows of a memo that hold dark pixels, one flag per text row.
std::string InkedRows(TMemo* memo, int rows) {
  TBitmap shot;
  platform::SnapshotControl(memo, &shot);
  const int height = memo->Font()->Metrics().tmHeight;
  std::string out;
  for (int r = 0; r < rows; ++r) {
    bool ink = false;
    for (int y = 1 + r * height; y < 1 + (r + 1) * height && y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) {
        const TColor p = shot.Canvas()->Pixels(x, y);
        if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 300) ink = true;
      }
    out += ink ? '1' : '0';
  }
  return out;
}

TEST(ButtonControls, MemoWrapsLongLinesOnlyWhenAsked) {
  TForm form;
  auto* memo = new TMemo(&form);
  memo->SetBounds(0, 0, memo->Font()->TextWidth("wide wide") + 8, 100);
  memo->Lines()->Add("wide wide wide");
  memo->Lines()->Add("x");
  memo->WordWrap = false;
  EXPECT_EQ(InkedRows(memo, 4), "1100");
  memo->WordWrap = true;
  memo->Invalidate();
  // "wide wide " fits, "wide" goes on the next row, then the second line.
  EXPECT_EQ(InkedRows(memo, 4), "1110");
  // A word longer than the row is broken where the row ends.
  memo->Lines()->Clear();
  memo->Lines()->Add(std::string(40, 'w'));
  EXPECT_EQ(InkedRows(memo, 4).substr(0, 2), "11");
}

// Whether a box of a memo's snapshot holds dark pixels.
bool Inked(TMemo* memo, int x0, int y0, int x1, int y1) {
  TBitmap shot;
  platform::SnapshotControl(memo, &shot);
  for (int y = y0; y < y1 && y < shot.Height(); ++y)
    for (int x = x0; x < x1 && x < shot.Width(); ++x) {
      const TColor p = shot.Canvas()->Pixels(x, y);
      if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 300) return true;
    }
  return false;
}

// The leftmost dark column of a memo's first text row, left of the vertical bar; -1 for none.
int FirstInkedColumn(TMemo* memo) {
  TBitmap shot;
  platform::SnapshotControl(memo, &shot);
  const int right = memo->ClientWidth() - TScrollBar::SystemSize();
  for (int x = 0; x < right; ++x)
    for (int y = 1; y < 1 + memo->Font()->Metrics().tmHeight; ++y) {
      const TColor p = shot.Canvas()->Pixels(x, y);
      if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 300) return x;
    }
  return -1;
}

TEST(ButtonControls, MemoShowsTheScrollBarsItAsksFor) {
  struct Case {
    TMemoScrollBars bars;
    bool wordWrap;
    int lines;
    size_t lineLength;
    bool vertical, horizontal;
    int verticalMax;  // the rows that do not fit in the three shown
  };
  const Case cases[] = {
      {msVertical, true, 10, 3, true, false, 7},
      {msVertical, true, 2, 3, true, false, 0},     // greyed, nothing to scroll
      {msNone, false, 10, 200, false, false, 0},    // no bar, however much is hidden
      {msBoth, true, 10, 3, true, false, 7},        // wrapped lines need no horizontal bar
      {msHorizontal, false, 1, 200, false, true, 0},
      {msBoth, false, 10, 200, true, true, 7},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(::testing::Message() << "bars " << int(t.bars) << " wrap " << t.wordWrap
                                      << " lines " << t.lines);
    TForm form;
    auto* memo = new TMemo(&form);
    memo->ScrollBars = t.bars;
    memo->WordWrap = t.wordWrap;
    const int h = memo->Font()->Metrics().tmHeight;
    memo->SetBounds(0, 0, 200, 3 * h + 2 + (t.horizontal ? TScrollBar::SystemSize() : 0));
    for (int i = 0; i < t.lines; ++i) memo->Lines()->Add(std::string(t.lineLength, 'x'));
    EXPECT_EQ(memo->VertScrollBar()->Visible(), t.vertical);
    EXPECT_EQ(memo->HorzScrollBar()->Visible(), t.horizontal);
    if (t.vertical) {
      EXPECT_EQ(memo->VertScrollBar()->Max(), t.verticalMax);
      EXPECT_EQ(memo->VertScrollBar()->Enabled(), t.verticalMax > 0);
    }
    if (t.horizontal) {
      EXPECT_GT(memo->HorzScrollBar()->Max(), 0);
    }
  }
}

TEST(ButtonControls, MemoScrollBarsMoveThePaintedText) {
  TForm form;
  auto* memo = new TMemo(&form);
  memo->ScrollBars = msVertical;
  const int h = memo->Font()->Metrics().tmHeight;
  memo->SetBounds(0, 0, 200, 3 * h + 2);
  // Ink on lines 0 and 5 only.
  for (int i = 0; i < 10; ++i) memo->Lines()->Add(i == 0 || i == 5 ? "WWW" : "");
  const int textRight = memo->ClientWidth() - TScrollBar::SystemSize();
  EXPECT_TRUE(Inked(memo, 0, 1, textRight, 1 + h));
  memo->VertScrollBar()->Scroll(scTrack, 4);
  EXPECT_EQ(memo->TopLine(), 4);
  EXPECT_FALSE(Inked(memo, 0, 1, textRight, 1 + h));  // line 4 is on top, line 5 below it
  EXPECT_TRUE(Inked(memo, 0, 1 + h, textRight, 1 + 2 * h));

  // The caret going down to the last line takes the bar with it, and back up again.
  memo->SetSelStart(0);
  EXPECT_EQ(memo->VertScrollBar()->Position(), 0);
  for (int i = 0; i < 9; ++i) platform::SimulateKey(memo, VK_DOWN);
  EXPECT_EQ(memo->VertScrollBar()->Position(), 7);
  EXPECT_EQ(memo->TopLine(), 7);
  // Typing a new line past the end scrolls on.
  platform::SimulateKey(memo, VK_RETURN, '\r');
  EXPECT_EQ(memo->VertScrollBar()->Max(), 8);
  EXPECT_EQ(memo->VertScrollBar()->Position(), 8);

  // A long line without wrap: the horizontal bar shifts it left.
  TForm other;
  auto* wide = new TMemo(&other);
  wide->ScrollBars = msBoth;
  wide->WordWrap = false;
  wide->SetBounds(0, 0, 200, 3 * h + 2 + TScrollBar::SystemSize());
  wide->Lines()->Add("WW" + std::string(80, ' ') + "WW");
  ASSERT_TRUE(wide->HorzScrollBar()->Visible());
  EXPECT_LT(FirstInkedColumn(wide), 6);
  wide->HorzScrollBar()->Scroll(scBottom);
  EXPECT_EQ(wide->LeftPixel(), wide->HorzScrollBar()->Max());
  EXPECT_GT(FirstInkedColumn(wide), 100);  // the start is off, the end shows at the right
  // End takes the caret, and the view, to the end of the line; Home back.
  wide->HorzScrollBar()->Scroll(scTop);
  platform::SimulateKey(wide, VK_END);
  EXPECT_EQ(wide->LeftPixel(), wide->HorzScrollBar()->Max());
  platform::SimulateKey(wide, VK_HOME);
  EXPECT_EQ(wide->LeftPixel(), 0);
}

TEST(ButtonControls, ComboArrowsChooseTheNeighbouringItem) {
  TForm form;
  auto* combo = new TComboBox(&form);
  combo->SetBounds(0, 0, 100, 20);
  for (const char* s : {"a", "b", "c"}) combo->Items()->Add(s);
  combo->SetItemIndex(1);
  int changes = 0;
  combo->OnChange = [&](TObject*) { ++changes; };
  platform::SimulateKey(combo, VK_DOWN);
  EXPECT_EQ(combo->Text(), "c");
  platform::SimulateKey(combo, VK_DOWN);  // already the last
  EXPECT_EQ(combo->Text(), "c");
  platform::SimulateKey(combo, VK_UP);
  platform::SimulateKey(combo, VK_UP);
  platform::SimulateKey(combo, VK_UP);
  EXPECT_EQ(combo->Text(), "a");
  EXPECT_EQ(changes, 3);
}

TEST(ButtonControls, ListBoxesOfSeveralSelections) {
  TForm form;
  auto* list = new TListBox(&form);
  list->SetBounds(0, 0, 100, 80);
  list->SetItemHeight(16);
  list->MultiSelect = true;
  list->ExtendedSelect = true;
  for (const char* s : {"a", "b", "c", "d"}) list->Items()->Add(s);
  form.Show();
  auto marks = [&] {
    std::string out;
    for (int i = 0; i < list->Count(); ++i) out += list->Selected(i) ? '1' : '0';
    return out;
  };
  platform::SimulateClick(list, 5, 20);  // b
  EXPECT_EQ(marks(), "0100");
  list->SetSelected(3, true);
  EXPECT_EQ(marks(), "0101");
  // Entries put in or taken out keep the others' marks with them.
  list->Items()->Insert(0, "z");
  EXPECT_EQ(marks(), "00101");
  list->Items()->Delete(2);
  EXPECT_EQ(marks(), "0001");
  list->Items()->Clear();
  list->Items()->Add("x");
  EXPECT_EQ(marks(), "0");

  // Keys: an arrow selects the one entry it reaches, Space turns the current one over.
  for (const char* s : {"y", "z"}) list->Items()->Add(s);
  list->SetItemIndex(0);
  platform::SimulateKey(list, VK_DOWN);
  EXPECT_EQ(marks(), "010");
  platform::SimulateKey(list, VK_DOWN, 0, TShiftState{ssCtrl});
  platform::SimulateKey(list, VK_SPACE, ' ');
  EXPECT_EQ(marks(), "011");
  platform::SimulateKey(list, VK_SPACE, ' ');
  EXPECT_EQ(marks(), "010");
}

}  // namespace
