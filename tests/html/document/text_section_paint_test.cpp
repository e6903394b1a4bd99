/*
 * Paints laid-out sections into a 200 by 40 white bitmap and judges the result by its pixels, or
 * by the state left in form controls and the document's draw queue. SetUp lays a default section
 * out on a throwaway canvas, and Paint then draws the lines that layout stored. Scroll position,
 * selection and print settings are read from the document while painting, so tests change them
 * between two paints without a new layout. A test that replaces the section must run ComputeLayout
 * before it paints.
 */
#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/panel.h"
#include "text_section_fixture.h"

namespace {

// "Привет abc" in windows-1251.
const std::string kText = "\xCF\xF0\xE8\xE2\xE5\xF2 abc";

// Paint and Reference work on the current Section, so a test can swap it and keep using the
// helpers.
class TextSectionPaint : public ::testing::Test, public TextSectionFixture {
 protected:
  // Wide enough for kText on one line, which the first test asserts.
  static constexpr int W = 200, H = 40;
  IndentManager Indents;
  std::unique_ptr<TSection> Section;

  void SetUp() override {
    // The bytes of kText are windows-1251, so the charset must be in the style before the font is
    // built for measuring or drawing.
    Style.FontCharset = RUSSIAN_CHARSET;
    Section = NewSection();
    Append(*Section, kText, 0);
    // Used for measuring only and gone when SetUp returns; painting goes to another canvas.
    TBitmap measure;
    measure.SetSize(4, 4);
    Indents.SetLimits(0, W);
    int maxWidth = 0, curs = 0;
    Section->ComputeLayout(measure.Canvas(), 0, 0, 1000, 1000, W, 0, &Indents, maxWidth, curs);
  }

  // Sizes and whitens the bitmap each time, so one bitmap can be painted repeatedly without old
  // ink being counted.
  static void Clear(TBitmap& b) {
    b.SetSize(W, H);
    b.Canvas()->Brush()->Color = clWhite;
    b.Canvas()->Brush()->Style = bsSolid;
    b.Canvas()->FillRect({0, 0, W, H});
  }
  void Paint(TBitmap& b) {
    Clear(b);
    Indents.SetLimits(0, W);
    Section->PaintContent(b.Canvas(), {0, 0, W, H}, &Indents, 0, 0, 0);
  }
  // The text as the canvas itself draws it at the line's baseline.
  void Reference(TBitmap& b, int dy) {
    Clear(b);
    TCanvas* c = b.Canvas();
    c->SetFont(*Style.BuildFont());
    c->SetTextAlign(TA_BASELINE);
    c->SetBkMode(TRANSPARENT);
    c->SetTextColor(clBlack);
    const LineRec& line = Section->Lines[0];
    // With baseline alignment the y given is the baseline itself: text height less descent, moved
    // up by the scroll. Space above the line is not added, so this suits only a first line without
    // any.
    c->ExtTextOut(line.LineIndent, line.LineTextHeight - line.LineDescent - dy, 0, nullptr, kText);
  }
  static int Dark(TBitmap& b, const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        const TColor p = b.Canvas()->Pixels(x, y);
        // A pixel is dark when its channels average below 96, which leaves out white and the pale
        // edges of smoothed letters. Right and bottom are exclusive.
        if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 96) ++n;
      }
    return n;
  }
  static int Differences(TBitmap& a, TBitmap& b) {
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (a.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(x, y)) ++n;
    return n;
  }
  // Measures on a bitmap of its own, so the canvas under test keeps its state.
  int TextWidth(const std::string& text) {
    TBitmap b;
    b.SetSize(4, 4);
    b.Canvas()->SetFont(*Style.BuildFont());
    return b.Canvas()->TextWidth(text);
  }
};

TEST_F(TextSectionPaint, DrawsItsTextAtTheLineBaseline) {
  ASSERT_EQ(Section->Lines.size(), 1u);
  TBitmap painted, expected;
  Paint(painted);
  Reference(expected, 0);
  // The word is six letters of one byte each in windows-1251, so six bytes cover it.
  const int cyrillic = TextWidth(kText.substr(0, 6));
  const LineRec& line = Section->Lines[0];
  // Two blank bitmaps would also show no differences, so this first makes sure that there is ink.
  EXPECT_GT(Dark(painted, {0, 0, cyrillic, line.LineTextHeight}), 30);
  EXPECT_EQ(Dark(painted, {TextWidth(kText) + 2, 0, W, H}), 0);
  EXPECT_EQ(Differences(painted, expected), 0);
  EXPECT_EQ(line.DrawnX, 0);
  EXPECT_EQ(line.TextTop, 0);
}

TEST_F(TextSectionPaint, ScrollMovesTheTextUp) {
  Doc.ScrollTop = 5;
  TBitmap painted, expected;
  Paint(painted);
  // Scrolling by 5 raises the baseline by 5, with the lines from SetUp unchanged.
  Reference(expected, 5);
  EXPECT_EQ(Differences(painted, expected), 0);
  // Scrolled out of the clip: nothing is drawn.
  Doc.ScrollTop = 100;
  Paint(painted);
  EXPECT_EQ(Dark(painted, {0, 0, W, H}), 0);
}

TEST_F(TextSectionPaint, SelectionSwapsColours) {
  Doc.SelectionStart = 0;
  Doc.SelectionEnd = 6;
  TBitmap painted;
  Paint(painted);
  const int cyrillic = TextWidth(kText.substr(0, 6));
  const LineRec& line = Section->Lines[0];
  const int area = cyrillic * line.LineTextHeight;
  const int dark = Dark(painted, {0, 0, cyrillic, line.LineTextHeight});
  // The swapped background fills the selection, so more than 60 percent must be dark: over 360
  // pixels in an area of 40 by 15. Ordinary text stays below half, as the check on the rest shows.
  EXPECT_GT(dark, area * 6 / 10);
  EXPECT_LT(dark, area);  // the letters show in the background colour
  // The unselected rest is drawn as usual, on white.
  const int rest = TextWidth(kText.substr(0, 7));
  EXPECT_LT(Dark(painted, {rest, 0, TextWidth(kText), line.LineTextHeight}),
            (TextWidth(kText) - rest) * line.LineTextHeight / 2);
}

// Words are drawn where the lines put them: beside a float band, then below it.
TEST_F(TextSectionPaint, WordsLandBesideAndBelowFloats) {
  Section = NewSection();
  Append(*Section, "abc def ghi", 0);
  TBitmap measure;
  measure.SetSize(4, 4);
  // Two words fit beside the 60 pixel band, so "ghi" has to go to the second line.
  const int lineWidth = TextWidth("abc def ") + 2;
  Indents.SetLimits(0, lineWidth + 60);
  auto font = Style.BuildFont();
  const int span = font->Metrics().tmHeight + font->Metrics().tmExternalLeading;
  Indents.AddLeftBand({60, 0, span, nullptr, false});
  int maxWidth = 0, curs = 0;
  Section->ComputeLayout(measure.Canvas(), 0, 0, 1000, 1000, lineWidth + 60, 0, &Indents, maxWidth,
                         curs);
  ASSERT_EQ(Section->Lines.size(), 2u);
  TBitmap painted;
  Paint(painted);
  // Finds the leftmost column with ink between two heights. It returns -1 when there is none,
  // which the lower bounds below reject.
  auto firstInk = [&](int top, int bottom) {
    for (int x = 0; x < W; ++x)
      if (Dark(painted, {x, top, x + 1, bottom}) > 0) return x;
    return -1;
  };
  const int first = firstInk(0, span);
  EXPECT_GE(first, 60);
  // Two pixels are allowed for the blank margin a letter may have on its left.
  EXPECT_LE(first, 62);
  const int second = firstInk(span, 2 * span);
  EXPECT_GE(second, 0);
  EXPECT_LE(second, 2);
  // "def" ends the first line: nothing of it is drawn below.
  EXPECT_EQ(Dark(painted, {60 + TextWidth("abc def") + 1, 0, W, span}), 0);
}

TEST_F(TextSectionPaint, DummyCaretMarksAnEmptySelection) {
  Doc.DummyCaret = true;
  Doc.SelectionStart = Doc.SelectionEnd = 6;  // before the space
  TBitmap painted;
  Paint(painted);
  const int x = TextWidth(kText.substr(0, 6));
  const LineRec& line = Section->Lines[0];
  // The caret is one column wide right after the sixth letter and spans the line, give or take two
  // pixels.
  EXPECT_GE(Dark(painted, {x, 0, x + 1, line.LineTextHeight}), line.LineTextHeight - 2);
  Doc.DummyCaret = false;
  Paint(painted);
  EXPECT_EQ(Dark(painted, {x + 1, 0, x + 2, line.LineTextHeight}), 0);
}

TEST_F(TextSectionPaint, ControlsMoveOnlyWhenTheirPlaceChanges) {
  auto s = NewSection();
  Append(*s, "ab ", 0);
  TFormControlObj* control = s->AppendFormControl(symInput, &Doc, nullptr, nullptr, 3);
  TBitmap b;
  Clear(b);
  Indents.SetLimits(0, W);
  int maxWidth = 0, curs = 0;
  s->ComputeLayout(b.Canvas(), 0, 0, 1000, 1000, W, 0, &Indents, maxWidth, curs);
  s->PaintContent(b.Canvas(), {0, 0, W, H}, &Indents, 0, 0, 0);
  s->PaintContent(b.Canvas(), {0, 0, W, H}, &Indents, 0, 0, 0);
  // Two paints at the same place move the control once. The scroll below changes its place and
  // brings the second move.
  EXPECT_EQ(control->HostedMoves, 1);
  EXPECT_TRUE(control->HostedVisible);
  EXPECT_EQ(control->HostedLeft, TextWidth("ab "));
  Doc.ScrollTop = 3;
  s->PaintContent(b.Canvas(), {0, 0, W, H}, &Indents, 0, 0, 0);
  EXPECT_EQ(control->HostedMoves, 2);

  // A radio button's panel takes the colour behind it; painting asks for its repaint once.
  auto radio = Attributes({{symType, "radio"}});
  TFormControlObj* button = s->AppendFormControl(symInput, &Doc, radio.get(), nullptr, 4);
  ASSERT_NE(button->Window(), nullptr);
  TControl& panel = *button->Window();
  // The lines from the first layout do not include the new button, so the section is laid out
  // again before painting.
  s->ComputeLayout(b.Canvas(), 0, 0, 1000, 1000, W, 0, &Indents, maxWidth, curs);
  Doc.BackgroundColor = clYellow;
  s->PaintContent(b.Canvas(), {0, 0, W, H}, &Indents, 0, 0, 0);
  s->PaintContent(b.Canvas(), {0, 0, W, H}, &Indents, 0, 0, 0);
  EXPECT_EQ(panel.Color(), clYellow);
  // The second paint finds the colour already set and asks for no further repaint.
  EXPECT_EQ(button->PanelRepaints, 1);
  EXPECT_EQ(button->HostedMoves, 1);
  // The place recorded in the object and the real position of the panel must agree.
  EXPECT_EQ(panel.Left(), button->HostedLeft);
  EXPECT_EQ(panel.Top(), button->HostedTop);
  EXPECT_TRUE(panel.Visible());
}

TEST_F(TextSectionPaint, FloatingPicturesAreQueued) {
  auto left = Attributes({{symAlign, "left"}, {symWidth, "20"}, {symHeight, "20"}});
  auto s = NewSection();
  s->AppendImage(left.get(), nullptr, 0);
  Append(*s, "abc", 1);
  TBitmap b;
  Clear(b);
  Indents.SetLimits(0, W);
  int maxWidth = 0, curs = 0;
  s->ComputeLayout(b.Canvas(), 0, 0, 1000, 1000, W, 0, &Indents, maxWidth, curs);
  Indents.SetLimits(0, W);
  // Emptied first, so that the count covers this paint alone.
  Doc.DrawQueue->Clear();
  s->PaintContent(b.Canvas(), {0, 0, W, H}, &Indents, 0, 0, 0);
  ASSERT_EQ(Doc.DrawQueue->Count(), 1);
  EXPECT_EQ(Doc.DrawQueue->Items(0)->X, 3);
  EXPECT_EQ(Doc.DrawQueue->Items(0)->TopY, 0);
  // The picture's 20 plus a margin of 3 on each side; the queued X of 3 is the left margin.
  EXPECT_EQ(s->Lines[0].LineIndent, 26);
}

// Darkest channel sum of the ink, or 3 * 255 when nothing was drawn.
int Darkest(TBitmap& b) {
  int best = 3 * 255;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TColor p = b.Canvas()->Pixels(x, y);
      best = std::min(best, GetRValue(p) + GetGValue(p) + GetBValue(p));
    }
  return best;
}

// Adds a way to lay the section out again at another width, since SetUp has already done so at the
// full width.
class TextSectionPrint : public TextSectionPaint {
 protected:
  void LayoutAt(int width) {
    TBitmap measure;
    measure.SetSize(4, 4);
    Indents.SetLimits(0, width);
    int maxWidth = 0, curs = 0;
    Section->ComputeLayout(measure.Canvas(), 0, 0, 1000, 1000, width, 0, &Indents, maxWidth, curs);
  }
};

TEST_F(TextSectionPrint, LineCutByThePageEndsThePageAtItsTop) {
  // Room for the first word and its space, so "abc" becomes the second line.
  LayoutAt(TextWidth(kText.substr(0, 7)) + 1);  // two lines
  ASSERT_EQ(Section->Lines.size(), 2u);
  const int second = Section->Lines[0].TotalHeight();
  Doc.IsPrintCopy = true;
  Doc.PageBreakY = second + 3;
  TBitmap painted;
  Paint(painted);
  EXPECT_EQ(Doc.PageBreakY, second);
  EXPECT_GT(Dark(painted, {0, 0, W, second}), 0);
  EXPECT_EQ(Dark(painted, {0, second, W, H}), 0);
  // The next page starts there and shows the second line only.
  Doc.ScrollTop = second;
  Doc.PageBreakY = second + H;
  Paint(painted);
  EXPECT_GT(Dark(painted, {0, 0, W, second}), 0);
  // The break is in document coordinates, so the second page ends at its scroll position plus H.
  // No line crosses that point and it stays put.
  EXPECT_EQ(Doc.PageBreakY, second + H);
}

TEST_F(TextSectionPrint, LightTextPrintsGreyUnlessBackgroundsPrint) {
  Style.Slots[piColor] = TPropertyValue::Integer(int32_t(RGB(0xF0, 0xF0, 0xF0)));
  Section = NewSection();
  Append(*Section, kText, 0);
  LayoutAt(W);
  Doc.IsPrintCopy = true;
  // Far below the text, so the page end plays no part here.
  Doc.PageBreakY = 1000;
  TBitmap painted;
  Paint(painted);
  const int grey = Darkest(painted);
  // Each channel comes out near 0xA0, with 2 of tolerance per channel, or 6 for the sum of three.
  EXPECT_LE(grey, 3 * 0xA0 + 6);
  EXPECT_GE(grey, 3 * 0xA0 - 6);
  Doc.PrintBackgrounds = true;
  Paint(painted);
  EXPECT_GE(Darkest(painted), 3 * 0xE0);
  // Selection is not shown in print.
  Doc.SelectionStart = 0;
  Doc.SelectionEnd = 6;
  Paint(painted);
  // A shown selection would paint a dark background and pull the darkest value down.
  EXPECT_GE(Darkest(painted), 3 * 0xE0);
}

TEST_F(TextSectionPaint, ScriptShiftsRaiseAndLowerText) {
  struct Case {
    TScriptShift State;
    int Shift;  // of the ink against normal text, in the run's own metrics
  };
  auto font = Style.BuildFont();
  const TTextMetric tm = font->Metrics();
  const int span = tm.tmHeight + tm.tmExternalLeading;
  // Negative is upwards. With a span of 15 and a descent of 3, superscript rises by 5 and
  // subscript sinks by 3 / 2 + 1 = 2.
  for (Case c : {Case{scNormal, 0}, Case{scSuperscript, span / -3},
                 Case{scSubscript, tm.tmDescent / 2 + 1}}) {
    Section = NewSection();
    Append(*Section, "x", 0);
    Section->SubSupState = c.State;
    // The run takes its shift from the state at this call, so the state can be reset before the
    // text is appended.
    Section->SwitchFont(&Style);
    Section->SubSupState = scNormal;
    Append(*Section, "x", 1);
    Indents.SetLimits(0, W);
    TBitmap b;
    b.SetSize(4, 4);
    int maxWidth = 0, curs = 0;
    Section->ComputeLayout(b.Canvas(), 0, 10, 1000, 1000, W, 0, &Indents, maxWidth, curs);
    Doc.ScrollTop = 0;
    TBitmap painted;
    Paint(painted);
    const int xw = TextWidth("x");
    auto topOfInk = [&](int left) {
      for (int y = 0; y < H; ++y)
        if (Dark(painted, {left, y, left + xw, y + 1}) > 0) return y;
      return -1;
    };
    // Both runs hold the same letter in the same size, so the difference between their top rows is
    // the shift alone.
    EXPECT_EQ(topOfInk(xw) - topOfInk(0), c.Shift) << int(c.State);
  }
}

}  // namespace
