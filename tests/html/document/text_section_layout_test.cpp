/*
 * Lays text sections out on a small bitmap canvas and checks the lines that come back: where they
 * start, how far they are indented, how tall they are and how wide the content is. A test builds a
 * section through the shared fixture, sets limits and float bands on the indent manager, runs
 * ComputeLayout and reads the section's Lines. Expected text widths come from measuring the same
 * strings in the same style font rather than from fixed pixel numbers. Bands stay in the indent
 * manager after a layout, so a test that needs a fresh room calls ClearBands first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "text_section_fixture.h"

namespace {

// GoogleTest builds a new object for each test, so style changes and bands made in one test do not
// reach the next.
class TextSectionLayout : public ::testing::Test, public TextSectionFixture {
 protected:
  TBitmap Bitmap;
  // Borrowed from Bitmap, which must live as long as this pointer is used.
  TCanvas* Canvas = nullptr;
  IndentManager Indents;

  // Ten by ten pixels are enough because these tests measure text and never look at the pixels.
  void SetUp() override {
    Bitmap.SetSize(10, 10);
    Canvas = Bitmap.Canvas();
  }

  // Lays the section out at Y in a cell of the width, as a cell would.
  int Layout(TSection& s, int width, int y = 0) {
    // The limits and the width passed to ComputeLayout describe the same room and have to agree.
    Indents.SetLimits(0, width);
    int maxWidth = 0, curs = 0;
    return s.ComputeLayout(Canvas, 0, y, 1000, 1000, width, 0, &Indents, maxWidth, curs);
  }
  // Returns the widest content that layout reports through its out parameter. It can exceed the
  // room: a picture 300 wide in a room of 100 gives 300.
  int LayoutMax(TSection& s, int width) {
    Indents.SetLimits(0, width);
    int maxWidth = 0, curs = 0;
    s.ComputeLayout(Canvas, 0, 0, 1000, 1000, width, 0, &Indents, maxWidth, curs);
    return maxWidth;
  }
  // Selects the style font first, so the result does not depend on the font a layout left on the
  // canvas.
  int Width(const std::string& text) {
    Canvas->SetFont(*Style.BuildFont());
    return Canvas->TextWidth(text);
  }
  // Height of a plain text line: the font height plus its external leading, with no extra space
  // from line height or pictures.
  int LineSpan() {
    auto font = Style.BuildFont();
    TTextMetric tm = font->Metrics();
    return tm.tmHeight + tm.tmExternalLeading;
  }
  // Starts are character offsets into the section's text. An empty gap line shows up as a repeated
  // offset, because the line after it starts at the same character.
  std::vector<int> Starts(const TSection& s) {
    std::vector<int> starts;
    for (const LineRec& line : s.Lines) starts.push_back(line.LineStart);
    return starts;
  }
};

// The words start at 0, 4, 8, 12 and 16, so room for two words gives lines at 0, 8 and 16, and
// room for three gives 0 and 12. In the narrowest case the room is "abc" plus one pixel, yet the
// line still takes four characters: the space at its end may hang over the edge.
TEST_F(TextSectionLayout, BreaksAtSpacesAtSeveralWidths) {
  auto s = NewSection();
  Append(*s, "abc def ghi jkl mno", 0);
  const int two = Width("abc def ") + 2;
  const int three = Width("abc def ghi ") + 2;
  struct Case {
    int Width;
    std::vector<int> Starts;
  };
  for (Case c : {Case{two, {0, 8, 16}}, Case{three, {0, 12}},
                 Case{Width("abc") + 1, {0, 4, 8, 12, 16}}, Case{2000, {0}}}) {
    Layout(*s, c.Width);
    EXPECT_EQ(Starts(*s), c.Starts) << c.Width;
    int y = 0;
    for (const LineRec& line : s->Lines) {
      EXPECT_EQ(line.LineIndent, 0);
      EXPECT_EQ(line.LineTextHeight, LineSpan());
      EXPECT_EQ(line.LineWidth, c.Width);
      y += line.TotalHeight();
    }
    // The flow height must equal the sum of the line heights, and with plain text that is one line
    // span per line.
    EXPECT_EQ(s->FlowHeight, y);
    EXPECT_EQ(s->FlowHeight, LineSpan() * int(c.Starts.size()));
  }
  // The space that ends a line stays with it.
  Layout(*s, two);
  EXPECT_EQ(s->Lines[0].CharCount, 8);
}

TEST_F(TextSectionLayout, LinesNarrowBesideFloatBands) {
  auto s = NewSection();
  Append(*s, "abc def ghi jkl mno", 0);
  // The 60 extra pixels are what a float takes away, so two words still fit beside it.
  const int width = Width("abc def ") + 2 + 60;
  Indents.SetLimits(0, width);
  // A left float 60 wide over the first line, a right one over the second.
  const int h = LineSpan();
  // The first number of a band is the position of its inner edge, not its width: a left band
  // reaches from 0 to 60, a right one from width - 60 to the limit. The bottom is exclusive, so
  // the band that ends at h leaves the line starting at h alone.
  Indents.AddLeftBand({60, 0, h, nullptr, false});
  Indents.AddRightBand({width - 60, h, 2 * h, nullptr, false});
  int maxWidth = 0, curs = 0;
  s->ComputeLayout(Canvas, 0, 0, 1000, 1000, width, 0, &Indents, maxWidth, curs);
  EXPECT_EQ(Starts(*s), (std::vector<int>{0, 8, 16}));
  EXPECT_EQ(s->Lines[0].LineIndent, 60);
  EXPECT_EQ(s->Lines[1].LineIndent, 0);
  EXPECT_EQ(s->Lines[1].LineWidth, width - 60);
  EXPECT_EQ(s->Lines[2].LineIndent, 0);
  // The cursor started at 0 and has moved past all the characters laid out.
  EXPECT_EQ(curs, s->PosCount);
}

// The words are all alike, so a line's capacity depends only on its room and not on which words
// fall on it.
TEST_F(TextSectionLayout, BreaksBesideFloatBandsAtSeveralWidths) {
  auto s = NewSection();
  Append(*s, "abc abc abc abc abc", 0);
  const int h = LineSpan();
  const int two = Width("abc abc ") + 2, three = Width("abc abc abc ") + 2;
  // Narrower than one "abc", so a float that leaves this much room forces the text below it.
  const int tooNarrow = Width("ab");
  // X is the inner edge measured from the left of the room. With X = two, a right band leaves
  // exactly the room from 0 to two.
  struct Band {
    bool Left;
    int X, Top, Bottom;
  };
  // Top is the sum of the heights of the lines before this one, so a wrong height on one line
  // shows up in the lines after it.
  struct Line {
    int Start, Chars, Indent, Top;
  };
  struct Case {
    const char* Name;
    int Width;
    std::vector<Band> Bands;
    std::vector<Line> Lines;
  } cases[] = {
      {"two words", two, {}, {{0, 8, 0, 0}, {8, 8, 0, h}, {16, 3, 0, 2 * h}}},
      {"three words", three, {}, {{0, 12, 0, 0}, {12, 7, 0, h}}},
      {"left float over the first line",
       three,
       {{true, three - two, 0, h}},
       {{0, 8, three - two, 0}, {8, 11, 0, h}}},
      {"left float over two lines at the wider width",
       three + 40,
       {{true, three + 40 - two, 0, 2 * h}},
       {{0, 8, three + 40 - two, 0}, {8, 8, three + 40 - two, h}, {16, 3, 0, 2 * h}}},
      {"right float over two lines",
       three,
       {{false, two, 0, 2 * h}},
       {{0, 8, 0, 0}, {8, 8, 0, h}, {16, 3, 0, 2 * h}}},
      {"floats on both sides",
       three,
       {{true, 20, 0, h}, {false, two + 20, 0, h}},
       {{0, 8, 20, 0}, {8, 11, 0, h}}},
      // No word fits beside the float: an empty line as tall as the float, then the text.
      {"float leaves no room for a word",
       three,
       {{true, three - tooNarrow, 0, 3 * h}},
       {{0, 0, 0, 0}, {0, 12, 0, 3 * h}, {12, 7, 0, 4 * h}}},
  };
  // The same section is laid out again for each case, so this also checks that a layout replaces
  // the lines of the one before.
  for (const Case& c : cases) {
    Indents.ClearBands();
    Indents.SetLimits(0, c.Width);
    for (const Band& b : c.Bands) {
      if (b.Left)
        Indents.AddLeftBand({b.X, b.Top, b.Bottom, nullptr, false});
      else
        Indents.AddRightBand({b.X, b.Top, b.Bottom, nullptr, false});
    }
    int maxWidth = 0, curs = 0;
    const int height =
        s->ComputeLayout(Canvas, 0, 0, 1000, 1000, c.Width, 0, &Indents, maxWidth, curs);
    // A fatal check, because the loop below indexes the section's lines by the expected count.
    ASSERT_EQ(s->Lines.size(), c.Lines.size()) << c.Name;
    int y = 0;
    for (size_t i = 0; i < c.Lines.size(); ++i) {
      const LineRec& got = s->Lines[i];
      EXPECT_EQ(got.LineStart, c.Lines[i].Start) << c.Name << " line " << i;
      EXPECT_EQ(got.CharCount, c.Lines[i].Chars) << c.Name << " line " << i;
      EXPECT_EQ(got.LineIndent, c.Lines[i].Indent) << c.Name << " line " << i;
      EXPECT_EQ(y, c.Lines[i].Top) << c.Name << " line " << i;
      y += got.TotalHeight();
    }
    EXPECT_EQ(height, y) << c.Name;
    EXPECT_EQ(curs, s->PosCount) << c.Name;
  }
}

TEST_F(TextSectionLayout, LongWordMovesBelowFloatOrOverflows) {
  auto s = NewSection();
  Append(*s, "abcdefghijkl", 0);
  const int word = Width("abcdefghijkl");
  // The room is 10 wider than the word, but the float takes 40 and leaves it 30 short. The word
  // fits again below the float, at 100.
  Indents.SetLimits(0, word + 10);
  Indents.AddLeftBand({40, 0, 100, nullptr, false});
  int maxWidth = 0, curs = 0;
  s->ComputeLayout(Canvas, 0, 0, 1000, 1000, word + 10, 0, &Indents, maxWidth, curs);
  ASSERT_EQ(s->Lines.size(), 2u);
  EXPECT_EQ(s->Lines[0].CharCount, 0);  // the gap beside the float
  EXPECT_EQ(s->Lines[0].TotalHeight(), 100);
  EXPECT_EQ(s->Lines[1].CharCount, 12);
  EXPECT_EQ(s->Lines[1].LineIndent, 0);
  EXPECT_EQ(s->FlowHeight, 100 + LineSpan());

  Indents.ClearBands();
  // With no float to move below, the word is neither split nor dropped. It stays whole on one line
  // and its full width is reported, about twice the room.
  EXPECT_EQ(LayoutMax(*s, word / 2), word);
  EXPECT_EQ(s->Lines.size(), 1u);
}

// The room is far wider than the text, so only the break character can end the line. It counts as
// the third character of the first line, which puts the next start at 3.
TEST_F(TextSectionLayout, LineBreakEndsTheLine) {
  auto s = NewSection();
  Append(*s, "ab", 0);
  Append(*s, "\x08", 2);
  Append(*s, "cd", 3);
  Layout(*s, 2000);
  EXPECT_EQ(Starts(*s), (std::vector<int>{0, 3}));
}

TEST_F(TextSectionLayout, AlignmentLeavesTrailingSpaceOut) {
  Style.Slots[piTextAlign] = TPropertyValue::Text("right");
  auto r = NewSection();
  Append(*r, "abc def", 0);
  // Holds "abc " but not "abc def", so the first line ends in a space.
  const int width = Width("abc ") + 4;
  Layout(*r, width);
  ASSERT_EQ(r->Lines.size(), 2u);
  // The indent is worked out without that space. If "abc" measured 20 and the space 3, the width
  // would be 27 and the indent 7, not 4; centred, it would be 27 - 20 halved, rounded down to 3.
  EXPECT_EQ(r->Lines[0].LineIndent, width - Width("abc"));
  Style.Slots[piTextAlign] = TPropertyValue::Text("center");
  auto c = NewSection();
  Append(*c, "abc def", 0);
  Layout(*c, width);
  EXPECT_EQ(c->Lines[0].LineIndent, (width - Width("abc")) / 2);
}

TEST_F(TextSectionLayout, LineHeightAndObjectsShareTheSpace) {
  auto s = NewSection();
  Append(*s, "abc", 0);
  s->StyleLineHeight = LineSpan() + 5;
  Layout(*s, 500);
  // The 5 extra pixels are split with the odd one below: 5 / 2 = 2 above and the remaining 3
  // below.
  EXPECT_EQ(s->Lines[0].SpaceAbove, 2);
  EXPECT_EQ(s->Lines[0].SpaceBelow, 3);

  const int T = LineSpan();
  auto m = NewSection();
  Append(*m, "ab ", 0);
  auto middle = Attributes({{symAlign, "middle"}, {symWidth, "10"}, {symHeight, "40"}});
  m->AppendImage(middle.get(), nullptr, 3);
  Layout(*m, 500);
  // A picture in the middle splits its excess the other way round, with the odd pixel above. For a
  // text height of 15 the excess is 25: 12 go below and 13 above.
  EXPECT_EQ(m->Lines[0].SpaceBelow, (40 - T) / 2);
  EXPECT_EQ(m->Lines[0].SpaceAbove, 40 - T - (40 - T) / 2);

  auto b = NewSection();
  Append(*b, "ab ", 0);
  auto bottom = Attributes({{symWidth, "10"}, {symHeight, "40"}});
  b->AppendImage(bottom.get(), nullptr, 3);
  Layout(*b, 500);
  EXPECT_EQ(b->Lines[0].SpaceBelow, 0);
  // Without an align attribute the picture stands on the baseline, so it adds space above only.
  // With a text height of 15 and a descent of 3, 12 pixels lie above the baseline and 40 - 12 = 28
  // are added.
  EXPECT_EQ(b->Lines[0].SpaceAbove, 40 - (T - b->Lines[0].LineDescent));
}

TEST_F(TextSectionLayout, PictureThatDoesNotFitStartsTheNextLine) {
  auto wide = Attributes({{symWidth, "100"}, {symHeight, "10"}});
  auto s = NewSection();
  Append(*s, "abc ", 0);
  s->AppendImage(wide.get(), nullptr, 4);
  Append(*s, " def", 5);
  Layout(*s, Width("abc ") + 50);
  // The picture takes one character place, 4, so the text after it starts at 5.
  EXPECT_EQ(Starts(*s), (std::vector<int>{0, 4, 5}));
  // Alone on its line it overflows, and the widest content says so.
  auto huge = Attributes({{symWidth, "300"}, {symHeight, "10"}});
  auto t = NewSection();
  t->AppendImage(huge.get(), nullptr, 0);
  // Layout has to accept a picture wider than the room when the line is empty, or it could never
  // get past it.
  EXPECT_EQ(LayoutMax(*t, 100), 300);
  EXPECT_EQ(Starts(*t), (std::vector<int>{0}));
}

TEST_F(TextSectionLayout, ClearBothStartsBelowBothFloats) {
  auto s = NewSection();
  Append(*s, "abc", 0);
  s->ClearKind = ckBoth;
  Indents.SetLimits(0, 500);
  Indents.AddLeftBand({50, 0, 100, nullptr, false});
  Indents.AddRightBand({450, 0, 150, nullptr, false});
  int maxWidth = 0, curs = 0;
  s->ComputeLayout(Canvas, 0, 20, 1000, 1000, 500, 0, &Indents, maxWidth, curs);
  ASSERT_EQ(s->Lines.size(), 2u);
  // The section starts at 20 and the longer float ends at 150, so the first line is a gap 130
  // tall. Clearing only the left float would stop at 100.
  EXPECT_EQ(20 + s->Lines[0].TotalHeight(), 150);
}

TEST_F(TextSectionLayout, FloatingPictureNarrowsItsOwnOrLaterLines) {
  auto left = Attributes({{symAlign, "left"}, {symWidth, "50"}, {symHeight, "100"}});
  // Room for two words beside the picture, which takes 50 plus its margins of 3 on each side.
  const int width = Width("abc def ") + 2 + 56;
  auto s = NewSection();
  s->AppendImage(left.get(), nullptr, 0);
  Append(*s, "abc def ghi jkl", 1);
  Layout(*s, width);
  EXPECT_EQ(s->Lines[0].LineIndent, 56);  // 50 and 3 on each side
  // The picture is character 0 and "abc def " fills 1 to 8, so the second line starts at 9.
  EXPECT_EQ(Starts(*s), (std::vector<int>{0, 9}));
  EXPECT_EQ(s->InlineObjects.Items(0)->FloatX, 3);

  // The first section's picture left its band behind, and it would narrow the lines of the second
  // section too.
  Indents.ClearBands();
  auto t = NewSection();
  Append(*t, "abc ", 0);
  t->AppendImage(left.get(), nullptr, 4);
  Append(*t, "def ghi jkl mno pqr stu vwx", 5);
  Layout(*t, Width("abc def ghi ") + 58);
  ASSERT_GE(t->Lines.size(), 2u);
  EXPECT_EQ(t->Lines[0].LineIndent, 0);
  EXPECT_EQ(t->Lines[1].LineIndent, 56);
  // This picture comes after text, so its band starts below the first line, and the section
  // extends to that line's height plus the picture's 100.
  EXPECT_EQ(t->ExtentHeight, t->Lines[0].TotalHeight() + 100);
}

// A float at the start of a no-break run in a room too narrow for the text
// is placed once; the text goes below it and layout ends.
TEST_F(TextSectionLayout, NoBreakFloatInNarrowRoomTerminates) {
  auto left = Attributes({{symAlign, "left"}, {symWidth, "100"}, {symHeight, "40"}});
  auto s = NewSection();
  // Append sets the no-wrap mode only around its own text, so the picture needs it switched on
  // here by hand.
  s->NoWrapMode = true;
  s->AppendImage(left.get(), nullptr, 0);
  s->NoWrapMode = false;
  Append(*s, "averyverylongword\x05more", 1, true);
  const int room = 120;
  Layout(*s, room);
  EXPECT_EQ(Indents.LeftBandCount(), 1);
  ASSERT_LE(s->Lines.size(), 4u);
  // The -1 stays if no line starts with the word, and the check against 40 then fails instead of
  // passing by chance.
  int y = 0, textY = -1;
  int chars = 0;
  for (const LineRec& line : s->Lines) {
    if (line.CharCount > 0 && s->TextBuffer[size_t(line.LineStart)] == 'a') textY = y;
    chars += line.CharCount;
    y += line.TotalHeight();
  }
  EXPECT_EQ(chars, s->PosCount);
  EXPECT_GE(textY, 40);
  EXPECT_EQ(s->Lines[0].LineStart, 0);
}

TEST_F(TextSectionLayout, MeasuringEndsAndProgresses) {
  auto s = NewSection();
  Append(*s, "abc def", 0);
  // The answer stays between 0 and the number of characters offered: a negative x gives 0 and a
  // huge one gives 7.
  EXPECT_EQ(s->CountUpToX(Canvas, -50, 7, 0), 0);
  EXPECT_EQ(s->CountUpToX(Canvas, 100000, 7, 0), 7);
  EXPECT_EQ(s->CountUpToX(Canvas, Width("abc") + 1, 7, 0), 3);
  // Block bands that cross leave no room at all; every line still takes a word.
  TObject block;
  Indents.SetLimits(0, 100);
  Indents.CurrentOwner = &block;
  Indents.PushLeft(80, 0);
  Indents.PushRight(20, 0);
  int maxWidth = 0, curs = 0;
  std::vector<TFloatingObj*> later;
  int fh = 0;
  // The left edge at 80 lies beyond the right one at 20, so nothing fits. ComputeLayout must still
  // put a word on each line, and here it does so without an empty gap line.
  EXPECT_EQ(s->FitCharCount(Canvas, 0, later, fh, &Indents, 0, 0, 7), 0);
  s->ComputeLayout(Canvas, 0, 0, 1000, 1000, 100, 0, &Indents, maxWidth, curs);
  EXPECT_EQ(Starts(*s), (std::vector<int>{0, 4}));
}

TEST_F(TextSectionLayout, MinimumAndMaximumWidths) {
  struct Case {
    std::string Text;
    std::string Widest;
    std::string Longest;
  };
  // The maximum is the whole line and the minimum its longest word. A leading space does not
  // count, so " x yyy" measures as "x yyy".
  for (const Case& c : {Case{"aa bbbb c", "aa bbbb c", "bbbb"}, Case{" x yyy", "x yyy", "yyy"}}) {
    auto s = NewSection();
    Append(*s, c.Text, 0);
    int minimum = -1, maximum = -1;
    s->MeasureWidths(Canvas, minimum, maximum);
    EXPECT_EQ(maximum, Width(c.Widest)) << c.Text;
    EXPECT_EQ(minimum, Width(c.Longest)) << c.Text;
  }
  auto s = NewSection();
  Append(*s, "aa", 0);
  Append(*s, "\x08", 2);
  Append(*s, "bbbbbb cc", 3);
  auto left = Attributes({{symAlign, "left"}, {symWidth, "30"}, {symHeight, "10"}});
  s->AppendImage(left.get(), nullptr, 12);
  int minimum = 0, maximum = 0;
  s->MeasureWidths(Canvas, minimum, maximum);
  // The float stands beside the widest line, so its 30 + 6 adds to the maximum. For the minimum,
  // word and float may go below one another, so the larger of the two counts.
  EXPECT_EQ(maximum, 36 + Width("bbbbbb cc"));
  EXPECT_EQ(minimum, std::max(36, Width("bbbbbb")));
}

// Words and lines that cross font runs measure as their spans do, piece by piece: the
// widest line between breaks and the widest word between spaces, breaks and picture
// marks, whatever run each piece is in.
TEST_F(TextSectionLayout, MinimumAndMaximumWidthsAcrossFontRuns) {
  TProperties bold = Style, italic = Style, large = Style;
  bold.Slots[piFontWeight] = TPropertyValue::Text("bold");
  italic.Slots[piFontStyle] = TPropertyValue::Text("italic");
  large.Slots[piFontSize] = TPropertyValue::Real(30);
  struct Piece {
    TProperties* Look;
    std::string Text;
  };
  struct Case {
    std::vector<Piece> Pieces;
    std::vector<std::string> Lines, Words;  // as spans of the whole text
  };
  // The third case puts a break at the end of one run and another at the start of the next, which
  // gives an empty line between them. In the last case \x04 ends a word but not a line. Its
  // literal is split because a hex escape takes in all the hex digits that follow, and "\x04b"
  // would be one character.
  const std::vector<Case> cases = {
      {{{&Style, "ab"}, {&bold, "cd ef"}}, {"abcd ef"}, {"abcd", "ef"}},
      {{{&Style, "x"}, {&large, "W"}, {&italic, "ii "}}, {"xWii "}, {"xWii"}},
      {{{&large, "MM\x08m"}, {&Style, " mmmmmm\x08"}, {&bold, "\x08q"}},
       {"MM", "m mmmmmm", "", "q"},
       {"MM", "m", "mmmmmm", "q"}},
      {{{&italic, "a\x04" "b"}, {&bold, " "}, {&Style, "c"}}, {"a\x04" "b c"}, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    auto s = NewSection();
    std::string text;
    for (const Piece& piece : c.Pieces) {
      // Starts a new run in the piece's look, which then applies to the text appended next.
      s->SwitchFont(piece.Look);
      Append(*s, piece.Text, int(text.size()));
      text += piece.Text;
    }
    ASSERT_EQ(s->TextBuffer, text);
    // Each line and word as a span of its own, at its place in the text.
    auto widest = [&](const std::vector<std::string>& spans) {
      int most = 0;
      size_t from = 0;
      for (const std::string& span : spans) {
        // Searching from the end of the previous span finds repeated letters in order. In the
        // third case "MM" is at 0, "m" at 3 and "mmmmmm" at 5; an empty span matches where the
        // search starts.
        const size_t at = text.find(span, from);
        EXPECT_NE(at, std::string::npos) << span;
        most = std::max(most, s->SpanWidth(Canvas, int(at), false, int(span.size())));
        from = at + span.size();
      }
      return most;
    };
    int minimum = -1, maximum = -1;
    s->MeasureWidths(Canvas, minimum, maximum);
    EXPECT_EQ(maximum, widest(c.Lines)) << text;
    EXPECT_EQ(minimum, widest(c.Words)) << text;
    // Equal widths would also pass if both measured as zero, so this makes sure something was
    // measured.
    EXPECT_GT(minimum, 0) << text;
  }
}

TEST_F(TextSectionLayout, EmptySectionIsAsTallAsItsClearance) {
  auto s = NewSection();
  s->ClearKind = ckLeft;
  Indents.SetLimits(0, 300);
  Indents.AddLeftBand({50, 0, 80, nullptr, false});
  // The starting values are not zero, so that a reset and an untouched value can be told apart.
  // The float ends at 80 and the section starts at 10, hence 70; maxWidth is reset, while the
  // cursor stays because there are no characters.
  int maxWidth = 5, curs = 3;
  EXPECT_EQ(s->ComputeLayout(Canvas, 0, 10, 1000, 1000, 300, 0, &Indents, maxWidth, curs), 70);
  EXPECT_EQ(maxWidth, 0);
  EXPECT_EQ(curs, 3);
}

// Random paragraphs of words, breaks, no-break runs, pictures and floats, laid
// out beside random float bands in rooms from none to wide: every layout ends,
// puts every character on a line once, and stacks its lines without gaps.
TEST_F(TextSectionLayout, RandomParagraphsAlwaysProgress) {
  // A fixed seed gives the same paragraphs on each run, so a failing round can be repeated.
  uint32_t seed = 12345;
  // Returns 0 to n - 1, and n must be above zero. The shift drops the lowest bits, which repeat
  // quickly in this kind of generator; the unsigned multiplication wraps by definition.
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % uint32_t(n));
  };
  const char* aligns[] = {"left", "right", "middle", "top", "bottom"};
  for (int round = 0; round < 150; ++round) {
    auto s = NewSection();
    int pos = 0;
    const int pieces = 1 + next(12);
    // Holds the attribute lists until the layout is done, since AppendImage gets plain pointers to
    // them.
    std::vector<std::unique_ptr<TAttributeList>> keep;
    for (int i = 0; i < pieces; ++i) {
      // Two in five pieces are words, one is a break or a no-break run, and two are pictures, of
      // which those aligned left or right float.
      switch (next(5)) {
        case 0:
        case 1: {
          std::string word(size_t(1 + next(14)), char('a' + next(26)));
          if (next(2)) word += ' ';
          Append(*s, word, pos);
          break;
        }
        case 2:
          Append(*s, next(2) ? "\x08" : "x\x05y\x05", pos, true);
          break;
        default: {
          keep.push_back(Attributes({{symAlign, aligns[next(5)]},
                                     {symWidth, std::to_string(1 + next(150))},
                                     {symHeight, std::to_string(1 + next(80))}}));
          s->NoWrapMode = next(2) != 0;
          s->AppendImage(keep.back().get(), nullptr, pos);
          s->NoWrapMode = false;
          break;
        }
      }
      // The longest piece is 15 characters, a word of 14 and a space, so a step of 20 keeps the
      // source positions rising without overlap.
      pos += 20;
    }
    Indents.ClearBands();
    // A third of the rooms are 0 to 19 wide and the rest 20 to 319.
    const int width = next(3) == 0 ? next(20) : 20 + next(300);
    Indents.SetLimits(0, width);
    for (int b = next(4); b > 0; --b) {
      const int top = next(100);
      // Adding 1 to the width keeps next away from zero when the room has no width. Bands from
      // both sides may overlap, and each is at least one pixel tall.
      if (next(2))
        Indents.AddLeftBand({next(width + 1), top, top + 1 + next(100), nullptr, false});
      else
        Indents.AddRightBand({next(width + 1), top, top + 1 + next(100), nullptr, false});
    }
    int maxWidth = 0, curs = 0;
    const int height =
        s->ComputeLayout(Canvas, 0, 0, 1000, 1000, width, 0, &Indents, maxWidth, curs);
    int chars = 0, y = 0;
    for (const LineRec& line : s->Lines) {
      // Starting where the characters so far end means that no character is skipped or placed
      // twice.
      EXPECT_EQ(line.LineStart, chars) << round;
      chars += line.CharCount;
      y += line.TotalHeight();
    }
    EXPECT_EQ(chars, s->PosCount) << round;
    EXPECT_EQ(height, y) << round;
    // Leaves space for gap lines beside floats, but catches a layout that keeps adding empty
    // lines.
    EXPECT_LE(s->Lines.size(), size_t(2 * s->PosCount + 8)) << round;
  }
}

}  // namespace
