// Form controls of a page in the viewer: their window controls on the drawing
// surface, where they wait, how the focus reaches them and brings them into view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "html/document/form_controls.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/paint_panel.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/input_simulation.h"
#include "platform/std_controls.h"
#include "platform/string_list.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

class FormControlsView : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetBounds(0, 0, 800, 600);
    viewer.SetBounds(0, 0, 360, 240);
    form.Show();
    std::string page = "<html><body><form action=find.htm><p>Top <input name=top value=t>";
    for (int i = 0; i < 30; ++i) page += "<p>Paragraph " + std::to_string(i) + " of the page.";
    page += "<p>Low <input name=low value=l></form></body></html>";
    viewer.OpenPage(folder.Write("page.htm", page));
    Snapshot(viewer);
    platform::ProcessMessages();
    top = dynamic_cast<TEditFormControlObj*>(viewer.DocumentControls()->Items(0));
    low = dynamic_cast<TEditFormControlObj*>(viewer.DocumentControls()->Items(1));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(low, nullptr);
  }

  TTempFolder folder;
  TWinControl form;
  TPageViewer viewer{&form};
  TEditFormControlObj* top = nullptr;
  TEditFormControlObj* low = nullptr;
};

TEST_F(FormControlsView, PaintedControlsStandInTheTextAndTheOthersWait) {
  // The window system may have given the first control the focus: take it away.
  viewer.SetFocus();
  platform::ProcessMessages();
  ASSERT_FALSE(top->HasFocus());
  TControl* edit = top->Window();
  EXPECT_EQ(edit->Parent(), viewer.PaintPanel());
  EXPECT_TRUE(edit->Visible());
  EXPECT_TRUE(top->Shown);
  // Right of "Top " on the first line, inside the view.
  EXPECT_GT(edit->Left(), 10);
  EXPECT_GE(edit->Top(), 0);
  EXPECT_LT(edit->Top() + edit->Height(), 60);
  EXPECT_EQ(edit->Width(), top->HostedWidth);
  // The control below the view was never painted: it waits out of sight.
  EXPECT_FALSE(low->Shown);
  EXPECT_FALSE(low->Window()->Visible());
  EXPECT_EQ(low->Window()->Top(), HiddenControlTop);

  // Scrolled, the first control moves up with its line.
  const int before = edit->Top();
  viewer.SetScrollY(15);
  Snapshot(viewer);
  EXPECT_EQ(edit->Top(), before - 15);
}

TEST_F(FormControlsView, FocusParksTheOthersAndTabBringsThemIntoView) {
  top->Window()->SetFocus();
  platform::ProcessMessages();
  ASSERT_TRUE(top->HasFocus());
  // While a control of the page has the focus, the unpainted ones are visible far left.
  EXPECT_TRUE(low->Window()->Visible());
  EXPECT_EQ(low->Window()->Left(), ParkedControlLeft);

  platform::SimulateKey(top->Window(), VK_TAB);
  platform::ProcessMessages();
  ASSERT_TRUE(low->HasFocus());
  // The view scrolled to the control, and the next paint puts it there.
  EXPECT_GT(viewer.ScrollY(), 0);
  Snapshot(viewer);
  EXPECT_TRUE(low->Shown);
  EXPECT_GE(low->Window()->Left(), 0);
  EXPECT_GE(low->Window()->Top(), 0);
  EXPECT_LT(low->Window()->Top(), viewer.ClientHeight());
}

TEST_F(FormControlsView, EnterInATextInputReachesOnFormSubmit) {
  std::string action, method;
  std::vector<std::string> results;
  viewer.SetOnFormSubmit([&](TObject*, const std::string& a, const std::string&,
                             const std::string&, const std::string& m, TStringList* list) {
    action = a;
    method = m;
    for (int i = 0; i < list->Count(); ++i) results.push_back(list->Strings(i));
    delete list;
  });
  top->Window()->SetFocus();
  platform::ProcessMessages();
  platform::SimulateKey(top->Window(), VK_END);
  platform::SimulateKey(top->Window(), 'X', 'x');
  platform::SimulateKey(top->Window(), VK_RETURN, '\r');
  // The event comes after the key that submitted the form.
  EXPECT_TRUE(results.empty());
  platform::ProcessMessages();
  EXPECT_EQ(action, "find.htm");
  EXPECT_EQ(method, "Get");
  EXPECT_EQ(results, (std::vector<std::string>{"top=tx", "low=l"}));
}

TEST_F(FormControlsView, AnotherPageTakesTheControlsAway) {
  ASSERT_EQ(viewer.PaintPanel()->ControlCount(), 2);
  top->Window()->SetFocus();
  platform::ProcessMessages();
  viewer.OpenPage(folder.Write("plain.htm", "<p>No form here."));
  Snapshot(viewer);
  platform::ProcessMessages();
  EXPECT_EQ(viewer.PaintPanel()->ControlCount(), 0);
  EXPECT_EQ(viewer.DocumentControls()->Count(), 0);
}

}  // namespace
