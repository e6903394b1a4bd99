/*
 * Draws a TDesignListBox and a TBI_PlasmaButton into bitmaps and checks them by reading single
 * pixels. The list test looks for icon colours and for the leftmost text pixel, and the button
 * test compares brightness at rest, under the mouse and after it leaves. A new snapshot is needed
 * after each simulated event, because the bitmap does not follow the control.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/control_snapshot.h"
#include "platform/design_controls.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/image_controls.h"
#include "platform/input_simulation.h"
#include "platform/plasma_button.h"

namespace {

// Columns of a snapshot row that hold Colour.
std::vector<int> ColumnsOf(TBitmap& shot, int y, TColor colour) {
  std::vector<int> xs;
  for (int x = 0; x < shot.Width(); ++x) {
    if (shot.Canvas()->Pixels(x, y) == colour) xs.push_back(x);
  }
  return xs;
}

TEST(DesignListBox, DrawsEachEntrysIconAtItsLeftEdgeAndTheTextBeyondIt) {
  TForm form;
  form.SetBounds(0, 0, 200, 40);
  auto* list = new TDesignListBox(&form);
  list->SetBounds(0, 0, 200, 32);
  list->SetBorderStyle(bsNone);
  list->SetItemHeight(16);
  // Black ground, white text and red and blue icons share no colour, so a white pixel can only
  // belong to the text.
  list->SetColor(clBlack);
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-13);
  font.SetStyle({fsBold});
  font.SetColor(clWhite);
  list->SetFont(font);
  TImageList icons;
  icons.Width = 20;
  icons.Height = 16;
  TBitmap red;
  red.SetSize(20, 16);
  red.Canvas()->Brush()->Color = clRed;
  red.Canvas()->FillRect(Rect(0, 0, 20, 16));
  TBitmap blue;
  blue.SetSize(20, 16);
  blue.Canvas()->Brush()->Color = clBlue;
  blue.Canvas()->FillRect(Rect(0, 0, 20, 16));
  icons.Add(&red);
  icons.Add(&blue);
  // Entry 0 is expected to show image 0 (red) and entry 1 image 1 (blue), so the order of the Add
  // calls matters.
  list->Images = &icons;
  list->Items()->Add("WWW");
  list->Items()->Add("MMM");

  TBitmap shot;
  platform::SnapshotControl(list, &shot);
  struct Row {
    int top;
    TColor icon;
  } rows[] = {{0, clRed}, {16, clBlue}};
  for (const Row& r : rows) {
    // Columns 0 and 19 are the first and last of a 20 pixel wide icon, read halfway down the 16
    // pixel row.
    EXPECT_EQ(shot.Canvas()->Pixels(0, r.top + 8), r.icon) << r.top;
    EXPECT_EQ(shot.Canvas()->Pixels(19, r.top + 8), r.icon) << r.top;
    // Any of the 16 lines may hold the leftmost point of a glyph, so white columns are gathered
    // from the whole row.
    std::vector<int> text;
    for (int y = r.top; y < r.top + 16; ++y) {
      for (int x : ColumnsOf(shot, y, clWhite)) text.push_back(x);
    }
    ASSERT_FALSE(text.empty()) << r.top;
    // The text starts 22 pixels from the entry's left edge (a glyph may start a pixel in).
    const int first = *std::min_element(text.begin(), text.end());
    EXPECT_GE(first, 22) << r.top;
    EXPECT_LE(first, 24) << r.top;
  }
}

TEST(PlasmaButton, GlowsUnderTheMouseAndClicks) {
  TForm form;
  form.SetBounds(0, 0, 100, 30);
  auto* button = new TBI_PlasmaButton(&form);
  button->SetBounds(0, 0, 100, 30);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  TBitmap shot;
  platform::SnapshotControl(button, &shot);
  const TColor rest = shot.Canvas()->Pixels(3, 15);
  // Darker at the edges than in the middle.
  EXPECT_LT(GetRValue(shot.Canvas()->Pixels(3, 1)), GetRValue(rest));
  platform::SimulateHover(button);
  platform::SnapshotControl(button, &shot);
  EXPECT_GT(GetRValue(shot.Canvas()->Pixels(3, 15)), GetRValue(rest));
  platform::SimulateLeave(button);
  platform::SnapshotControl(button, &shot);
  // Leaving must bring back exactly the resting colour, not just a darker one.
  EXPECT_EQ(shot.Canvas()->Pixels(3, 15), rest);
  platform::SimulateClick(button, 50, 15);
  // Counting began before the hover, so exactly one also shows that hovering and leaving do not
  // click.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
