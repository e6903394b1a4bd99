/*
 * These tests drive the platform's controls with simulated keys, clicks, drags and hovers, then
 * check the text, selection, events and painted pixels that result. Most build a local form, hang
 * heap-made controls on it, set bounds and contents, and only then send input, because hit
 * positions depend on those sizes. Handlers are lambdas that record into local variables.
 * Application and the message handler are shared beyond a single test, so the tests that touch
 * them put them back at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/control_snapshot.h"
#include "platform/design_controls.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/flat_controls.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/input_simulation.h"
#include "platform/std_controls.h"

namespace {

// Traces one text through insertion and deletion: "ab" becomes "abc", two Lefts put the caret
// after "a", the typed letter goes in there, and End with Backspace removes "c".
TEST(Edit, TypingEditsTheTextAtTheCaret) {
  TForm form;
  auto* edit = new TEdit(&form);
  edit->SetBounds(0, 0, 100, 20);
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->SetText("ab");
  platform::SimulateKey(edit, 'C', 'c');
  platform::SimulateKey(edit, VK_LEFT);
  platform::SimulateKey(edit, VK_LEFT);
  platform::SimulateKey(edit, 'X', '\xDF');  // Я
  platform::SimulateKey(edit, VK_END);
  platform::SimulateKey(edit, VK_BACK);
  // The literal is split because a hex escape takes every hex digit that follows, so "\xDFb" would
  // be read as one oversized character.
  EXPECT_EQ(edit->Text(),
            "a\xDF"
            "b");
  // The four changes are SetText, the two typed letters and Backspace. Left and End move the caret
  // without counting.
  EXPECT_EQ(changes, 4);
}

// Keys on an edit holding some text, the caret at its end.
TEST(Edit, KeysMoveTheCaretSelectAndReplace) {
  struct TStep {
    uint16_t key;
    // The character the key types, in windows-1251, or 0 for a key that types nothing.
    char text;
    bool shift;
  };
  struct TCase {
    const char* what;
    const char* start;
    std::vector<TStep> steps;
    const char* text;
    // With no selection this is the caret position, so a case that ends in typing expects the
    // index after the typed character.
    int selStart;
    int selLength;
  };
  // In the arrow case the two Shift+Lefts select "cd", from 2 to 4. The plain Left then drops the
  // selection and leaves the caret at 2 instead of moving on to 1, so "x" goes in between "b" and
  // "c" and the caret ends at 3.
  const TCase cases[] = {
      {"Delete takes the character after the caret and types nothing",
       "abc",
       {{VK_HOME, 0, false}, {VK_DELETE, 0, false}, {VK_DELETE, 0, false}},
       "c",
       0,
       0},
      {"Shift+Home selects back to the start; what is typed takes its place",
       "\xCF\xEE\xE8\xF1\xEA",  // Поиск
       {{VK_HOME, 0, true}, {'L', '\xEB', false}},
       "\xEB",
       1,
       0},
      {"Backspace takes the selection",
       "abcd",
       {{VK_LEFT, 0, true}, {VK_LEFT, 0, true}, {VK_BACK, 0, false}},
       "ab",
       2,
       0},
      {"Delete takes the selection",
       "abcd",
       {{VK_HOME, 0, false}, {VK_RIGHT, 0, true}, {VK_DELETE, 0, false}},
       "bcd",
       0,
       0},
      {"An arrow without Shift ends the selection at its own side",
       "abcd",
       {{VK_LEFT, 0, true}, {VK_LEFT, 0, true}, {VK_LEFT, 0, false}, {'X', 'x', false}},
       "abxcd",
       3,
       0},
      {"Shift+End after Home selects everything",
       "abcd",
       {{VK_HOME, 0, false}, {VK_END, 0, true}},
       "abcd",
       0,
       4},
  };
  // Each case gets a new form and edit, so no caret or selection carries over from the case
  // before.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TForm form;
    auto* edit = new TEdit(&form);
    edit->SetBounds(0, 0, 100, 20);
    edit->SetText(c.start);
    for (const TStep& step : c.steps) {
      TShiftState shift;
      if (step.shift) shift.Include(ssShift);
      platform::SimulateKey(edit, step.key, step.text, shift);
    }
    EXPECT_EQ(edit->Text(), c.text);
    EXPECT_EQ(edit->SelStart(), c.selStart);
    EXPECT_EQ(edit->SelLength(), c.selLength);
  }
}

TEST(Edit, TheMouseSelectsAndKeyboardFocusSelectsAllWhenAsked) {
  TForm form;
  form.SetBounds(0, 0, 300, 100);
  auto* edit = new TEdit(&form);
  edit->SetBounds(0, 0, 290, 20);
  edit->SetText("one two three");
  // An x position just after "one t", measured with the edit's own font so that it holds for
  // whatever font is in use. It falls inside "two" and corresponds to caret index 5.
  const int twoMiddle = 1 + edit->Font()->TextWidth("one t");
  platform::SimulateDoubleClick(edit, twoMiddle, 5);
  EXPECT_EQ(edit->SelText(), "two");
  // A drag from the start of "one" to past its end.
  platform::SimulateDrag(edit, 1, 5, edit->Font()->TextWidth("one") + 1, 0);
  EXPECT_EQ(edit->SelText(), "one");
  // The click has to drop the selection left by the drag as well as place the caret.
  platform::SimulateClick(edit, twoMiddle, 5);
  EXPECT_EQ(edit->SelLength(), 0);
  EXPECT_EQ(edit->SelStart(), 5);

  // Entered from the keyboard, an edit that selects on entry has all of its text selected.
  for (const bool autoSelect : {true, false}) {
    // The second pass starts with all 13 characters selected by the first, so with AutoSelect off,
    // entering must clear that selection and leave the caret at the end.
    edit->AutoSelect = autoSelect;
    edit->DoEnter();
    EXPECT_EQ(edit->SelLength(), autoSelect ? 13 : 0);
    EXPECT_EQ(edit->SelStart() + edit->SelLength(), 13);
  }
}

// The selection of a list stays with its entry while others come and go, and goes with it.
TEST(ListBox, TheSelectionFollowsItsEntry) {
  struct TCase {
    const char* what;
    std::function<void(TStrings*)> change;
    const char* selected;  // nullptr: nothing selected
  };
  // Every case starts with "c" selected at index 2, and the indexes in the lambdas are relative to
  // that.
  const TCase cases[] = {
      {"the chosen entry deleted", [](TStrings* s) { s->Delete(2); }, nullptr},
      {"an entry before it deleted", [](TStrings* s) { s->Delete(0); }, "c"},
      {"an entry after it deleted", [](TStrings* s) { s->Delete(3); }, "c"},
      {"an entry put in before it", [](TStrings* s) { s->Insert(1, "z"); }, "c"},
      {"an entry put in after it", [](TStrings* s) { s->Insert(3, "z"); }, "c"},
      {"an entry put at its place", [](TStrings* s) { s->Insert(2, "z"); }, "c"},
      {"the list cleared and filled again",
       [](TStrings* s) {
         // The refilled list has a "c" at index 2 again, yet nothing may be selected: the
         // selection belongs to the entry, not to its text or position.
         s->Clear();
         for (const char* e : {"a", "b", "c", "d"}) s->Add(e);
       },
       nullptr},
  };
  for (const bool sorted : {false, true}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (sorted ? ", sorted" : ""));
      TForm form;
      auto* list = new TListBox(&form);
      list->SetSorted(sorted);
      for (const char* e : {"a", "b", "c", "d"}) list->Items()->Add(e);
      list->SetItemIndex(2);
      // The word "put" in a case's name decides this branch, so renaming a case can change what it
      // tests. In a sorted list all three insertion cases become the same Add, which moves "c"
      // from index 2 to 3.
      if (sorted && std::string(c.what).find("put") != std::string::npos) {
        list->Items()->Add("b2");  // a sorted list puts it in its place, before "c"
      } else {
        c.change(list->Items());
      }
      if (c.selected == nullptr) {
        EXPECT_EQ(list->ItemIndex(), -1);
      } else {
        // Stops the test here when nothing is selected, so that Strings is not called with -1.
        ASSERT_GE(list->ItemIndex(), 0);
        EXPECT_EQ(list->Items()->Strings(list->ItemIndex()), c.selected);
      }
    }
  }
}

TEST(ListBox, SortsClicksAndScrolls) {
  TForm form;
  auto* list = new TListBox(&form);
  list->SetBounds(0, 0, 100, 50);
  list->SetBorderStyle(bsNone);
  // Without a border, rows of 16 pixels start at the top: y 20 is in row 1, y 40 in row 2, and y
  // 200 lies below the four rows, which end at 64.
  list->SetItemHeight(16);
  list->SetSorted(true);
  for (const char* s : {"beta", "Alpha", "\xE1\xF3\xEA", "\xC0\xE7"}) list->Items()->Add(s);
  // Без учёта регистра, windows-1251: Alpha, beta, Аз, бук.
  ASSERT_EQ(list->Count(), 4);
  EXPECT_EQ(list->Items()->Strings(0), "Alpha");
  EXPECT_EQ(list->Items()->Strings(2), "\xC0\xE7");
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  platform::SimulateClick(list, 10, 20);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list->ItemAtPos(Point(5, 40), true), 2);
  EXPECT_EQ(list->ItemAtPos(Point(5, 200), true), -1);
  // Below the last entry: nothing is chosen.
  list->Items()->Clear();
  list->Items()->Add("one");
  EXPECT_EQ(list->ItemIndex(), -1);
  platform::SimulateClick(list, 10, 40);
  EXPECT_EQ(list->ItemIndex(), -1);
}

// Updates nest: four changes made two levels deep give one call of the callback, at the outer
// EndUpdate.
TEST(ListBox, ChangesInsideAnUpdateAreAnnouncedOnceAtItsEnd) {
  int changes = 0;
  TListBoxStrings strings([&] { ++changes; });
  strings.BeginUpdate();
  strings.BeginUpdate();
  for (int i = 0; i < 3; ++i) strings.Add("x");
  strings.Delete(0);
  strings.EndUpdate();
  EXPECT_EQ(changes, 0);
  strings.EndUpdate();
  EXPECT_EQ(changes, 1);
  // The surplus call must neither announce anything nor upset the nesting, which the empty update
  // and the single Add after it check.
  strings.EndUpdate();  // one too many
  strings.BeginUpdate();
  strings.EndUpdate();  // nothing changed
  EXPECT_EQ(changes, 1);
  strings.Add("y");
  EXPECT_EQ(changes, 2);

  // A hundred thousand entries: the chosen last one scrolls into view and is painted there.
  TForm form;
  auto* list = new TListBox(&form);
  list->SetBounds(0, 0, 100, 80);
  list->SetBorderStyle(bsNone);
  list->SetItemHeight(16);
  list->Items()->BeginUpdate();
  for (int i = 0; i < 100000; ++i) list->Items()->Add("+Book --> " + std::to_string(i + 1));
  list->SetItemIndex(50);
  list->Items()->Clear();
  EXPECT_EQ(list->ItemIndex(), -1);  // the entry it named is gone, even before the update ends
  for (int i = 0; i < 100000; ++i) list->Items()->Add("+Book --> " + std::to_string(i + 1));
  list->Items()->EndUpdate();
  list->SetItemIndex(99999);
  // The list is 80 pixels high and shows five rows of 16, so the top entry is 99995 and the last
  // one fills y 64 to 79. That is why y 70 hits it and the pixel at y 65 is highlighted, while y
  // 49, one row up, is not.
  EXPECT_EQ(list->TopIndex(), 100000 - 5);
  EXPECT_EQ(list->ItemAtPos(Point(5, 70), true), 99999);
  TBitmap shot;
  platform::SnapshotControl(list, &shot);
  EXPECT_EQ(shot.Canvas()->Pixels(1, 4 * 16 + 1), ColorToRGB(clHighlight));
  EXPECT_NE(shot.Canvas()->Pixels(1, 3 * 16 + 1), ColorToRGB(clHighlight));
}

TEST(ButtonLayer, LetsThePictureUnderItShow) {
  TForm form;
  form.SetBounds(0, 0, 60, 30);
  auto* layer = new TImageLayer(&form);
  layer->SetBounds(0, 0, 60, 30);
  layer->Picture()->SetSize(60, 30);
  layer->Picture()->Canvas()->Brush()->Color = RGB(10, 200, 30);
  layer->Picture()->Canvas()->FillRect(Rect(0, 0, 60, 30));
  layer->Picture()->Canvas()->Brush()->Color = RGB(200, 0, 0);
  layer->Picture()->Canvas()->FillRect(Rect(20, 10, 30, 20));
  // The button covers x 15 to 44 and y 5 to 24, so both pixels checked below lie under it: (25,
  // 15) in the red square and (17, 7) in the green around it.
  auto* button = new TButtonLayer(layer);
  button->SetBounds(15, 5, 30, 20);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  TBitmap shot;
  platform::SnapshotControl(&form, &shot);
  EXPECT_EQ(shot.Canvas()->Pixels(25, 15), RGB(200, 0, 0));
  EXPECT_EQ(shot.Canvas()->Pixels(17, 7), RGB(10, 200, 30));
  platform::SimulateClick(button, 3, 3);
  EXPECT_EQ(clicks, 1);
}

TEST(FlatGauge, FillsItsShareOfTheBar) {
  TFlatGauge gauge;
  gauge.SetBounds(0, 0, 102, 10);
  gauge.SetMaxValue(3);
  gauge.SetProgress(1);
  // A full bar is 100 pixels in a gauge 102 wide, and a third of that is rounded down to 33.
  EXPECT_EQ(gauge.FilledWidth(), 33);
  gauge.SetProgress(9);
  EXPECT_EQ(gauge.Progress(), 3);
  EXPECT_EQ(gauge.FilledWidth(), 100);
  // A maximum of zero must give an empty bar, not a division by zero.
  gauge.SetMaxValue(0);
  EXPECT_EQ(gauge.FilledWidth(), 0);
}

// Makes the drop-down list reachable, so that a test can send clicks and keys straight to it.
class TOpenCombo : public TFlatComboBox {
 public:
  using TFlatComboBox::TFlatComboBox;
  TListBox* OpenList() const { return List(); }
};

TEST(ComboBox, PickingAnItemFiresOnChange) {
  TForm form;
  auto* combo = new TOpenCombo(&form);
  combo->SetBounds(0, 0, 100, 19);
  combo->Items()->Add("Ya");
  combo->Items()->Add("Go");
  std::string chosen;
  // The text is read inside the handler, so the new choice must already be in place when OnChange
  // fires.
  combo->OnChange = [&](TObject* sender) { chosen = static_cast<TComboBox*>(sender)->Text(); };
  combo->SetDroppedDown(true);
  EXPECT_TRUE(combo->DroppedDown());
  platform::SimulateClick(combo->OpenList(), 5, 13 + 3);
  EXPECT_EQ(chosen, "Go");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_FALSE(combo->DroppedDown());

  // A press anywhere outside the open list, or Escape, closes it without a choice.
  chosen.clear();
  struct TCase {
    const char* what;
    std::function<void()> act;
  };
  // Positions are relative to the list, so a negative y is above it and x 300 is far to the right
  // of the 100-pixel combo.
  const TCase closers[] = {
      {"a press above the list", [&] { platform::SimulateClick(combo->OpenList(), 5, -40); }},
      {"a press beside the list", [&] { platform::SimulateClick(combo->OpenList(), 300, 5); }},
      {"Escape", [&] { platform::SimulateKey(combo->OpenList(), VK_ESCAPE); }},
  };
  for (const TCase& c : closers) {
    SCOPED_TRACE(c.what);
    // Each closer shuts the list, so it is opened again for every case.
    combo->SetDroppedDown(true);
    ASSERT_TRUE(combo->DroppedDown());
    c.act();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(combo->ItemIndex(), 1);
  }
}

// Setting the key to 0 in the form's handler keeps it from the edit. Left puts the caret between
// "a" and "b"; Delete would remove "b" but is swallowed, and Backspace then removes "a".
TEST(Form, KeyPreviewSeesKeysFirst) {
  TForm form;
  form.KeyPreview = true;
  auto* edit = new TEdit(&form);
  std::vector<uint16_t> seen;
  form.OnKeyUp = [&](TObject*, uint16_t& key, TShiftState) { seen.push_back(key); };
  form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_DELETE) key = 0;  // kept from the edit
  };
  edit->SetText("ab");
  platform::SimulateKey(edit, VK_LEFT);
  platform::SimulateKey(edit, VK_DELETE);
  EXPECT_EQ(edit->Text(), "ab");
  platform::SimulateKey(edit, VK_BACK);
  EXPECT_EQ(edit->Text(), "b");
  // Delete is still seen on its way up, although its key-down was set to 0.
  EXPECT_EQ(seen, (std::vector<uint16_t>{VK_LEFT, VK_DELETE, VK_BACK}));
}

TEST(Form, CloseAsksOnCloseAndTheMainFormEndsTheLoop) {
  // The application object is global and may already exist from another test, so it is made only
  // once and reset both before and after use.
  if (Application == nullptr) Application = new TApplication();
  Application->Reset();
  TForm form;
  form.Show();
  TCloseAction answer = caNone;
  // The handler reads answer by reference, so changing the variable changes what the next Close
  // does.
  form.OnClose = [&](TObject*, TCloseAction& action) { action = answer; };
  form.Close();
  EXPECT_TRUE(form.Visible());
  answer = caHide;
  form.Close();
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(Application->Terminated());
  // The same close with the same answer ended nothing a moment ago; being the main form is what
  // makes it end the loop.
  Application->SetMainForm(&form);
  form.Show();
  form.Close();
  EXPECT_TRUE(Application->Terminated());
  // A run after the end returns at once.
  Application->Run();
  Application->Reset();
}

TEST(FlatHint, ShowsTheHintOfAnAttachedControl) {
  TForm form;
  auto* button = new TButtonLayer(&form);
  button->SetBounds(0, 0, 20, 20);
  button->SetHint("\xC4\xE0\xEB\xFC\xF8\xE5 \xEF\xF3\xF1\xF2\xEE");  // Дальше пусто
  auto* silent = new TButtonLayer(&form);
  silent->SetHint("name");
  silent->SetShowHint(false);
  TFlatHint hint;
  hint.Attach(button);
  hint.Attach(silent);
  platform::SimulateHover(button);
  EXPECT_FALSE(hint.HintShowing());  // ShowHint is off
  // The flag is changed after Attach and still counts, so it has to be looked at when the pointer
  // arrives, not when the control is attached.
  button->SetShowHint(true);
  platform::SimulateHover(button);
  EXPECT_TRUE(hint.HintShowing());
  EXPECT_EQ(hint.HintText(), button->Hint());
  platform::SimulateLeave(button);
  EXPECT_FALSE(hint.HintShowing());
  platform::SimulateHover(silent);
  EXPECT_FALSE(hint.HintShowing());
}

TEST(Application, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
  std::vector<std::string> shown;
  platform::SetMessageHandler([&](const std::string& text) { shown.push_back(text); });
  TForm form;
  auto* button = new TFlatSpeedButton(&form);
  button->SetBounds(0, 0, 20, 20);
  button->OnClick = [](TObject*) { throw EInOutError("Can't locate file: x.htm"); };
  platform::SimulateClick(button, 5, 5);
  EXPECT_FALSE(button->Pressed());  // let go all the same
  bool ran = false;
  // EAbort ends its own call without a message, and the call posted after it must still run.
  platform::PostCall([] { throw EAbort(); });
  platform::PostCall([&] { ran = true; });
  platform::ProcessMessages();
  // The handler holds a reference to the local list, so it is removed before that list goes out of
  // scope.
  platform::SetMessageHandler(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"Can't locate file: x.htm"}));
  EXPECT_TRUE(ran);
}

}  // namespace
