/*
 * Touches several basic platform parts once each: windows-1251 text, drawing, scroll bar, bitmap
 * limits and sorted lists.
 */
#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/code_page.h"
#include "platform/controls.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

TEST(Smoke, CyrillicCaseFolding) {
  // "Ёж" upper-cased is "ЁЖ".
  EXPECT_EQ(platform::UpperCase1251("\xB8\xE6"), "\xA8\xC6");
  EXPECT_TRUE(platform::SameText1251("\xA8\xC6", "\xB8\xE6"));
}

TEST(Smoke, CanvasDrawsCyrillicFromBytes) {
  TBitmap bmp;
  bmp.SetSize(40, 30);
  TCanvas* c = bmp.Canvas();
  c->Brush()->Color = clWhite;
  c->FillRect(Rect(0, 0, 40, 30));
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-20);
  c->Font()->SetColor(clBlack);
  // A clear brush keeps TextOut from filling the ground behind the letter.
  c->Brush()->Style = bsClear;
  c->TextOut(2, 2, "\xC6");  // Ж
  // The low byte of a TColor is red: 255 on the white ground, near 0 in the strokes.
  int dark = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if ((c->Pixels(x, y) & 0xFF) < 100) ++dark;
  EXPECT_GT(dark, 20);
  EXPECT_GT(c->TextWidth("\xC6"), 5);
}

TEST(Smoke, ScrollBarKeepsLargePositions) {
  TScrollBar bar(nullptr, sbVertical);
  // 100000 does not fit in 16 bits.
  bar.SetParams(100000, 0, 200000);
  EXPECT_EQ(bar.Position(), 100000);
}

TEST(Smoke, BitmapCapRefusesHugeSize) {
  TBitmap bmp;
  EXPECT_THROW(bmp.SetSize(100000, 100000), EOutOfResources);
  // The refused size must leave the bitmap as it was, empty.
  EXPECT_TRUE(bmp.Empty());
}

TEST(Smoke, SortedStringListFinds) {
  TStringList list;
  list.SetSorted(true);
  list.Add("b");
  list.Add("A");
  int i = -1;
  // The search ignores case, and "A" sorts before "b" although added later, hence index 0.
  EXPECT_TRUE(list.Find("a", i));
  EXPECT_EQ(i, 0);
}
