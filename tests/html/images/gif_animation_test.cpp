/*
 * The tests turn small indexed pictures into GIF bytes, decode them with MakeGifFromStream and
 * compare what DrawGif paints with pictures written as letters. Times are plain numbers handed to
 * EnableAnimation and StepAt, so nothing waits on a clock and a run gives the same result each
 * time. A step may change CurrentFrame, and the next DrawGif paints that frame, so the tests step
 * or choose a frame first and draw afterwards. Pixels that DrawGif leaves alone stay grey on the
 * canvas, which tells them apart from page pixels painted by the backdrop.
 */
#include <gtest/gtest.h>

#include <map>

#include "gif_fixtures.h"
#include "html/images/bitmap_pixels.h"
#include "html/images/gif_image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/memory_stream.h"

namespace {

using fixtures::gif::Frame;
using fixtures::gif::FrameOf;
using fixtures::gif::Picture;
using fixtures::gif::SolidFrame;

// Index 0 red, 1 lime, 2 blue, 3 yellow (the transparent index where one is used).
const std::vector<TColor> kTable = {clRed, clLime, clBlue, clYellow};
// The letters of the expected pictures. G is the canvas drawn on, W the page under the picture.
const std::map<char, TColor> kLetters = {{'R', clRed},    {'L', clLime},  {'B', clBlue},
                                         {'Y', clYellow}, {'K', clBlack}, {'G', clGray},
                                         {'W', clWhite},  {'A', clAqua},  {'F', clFuchsia}};

// Gives null when decoding fails, so callers assert on the result before using it. The stream and
// its bytes end with this function, so the picture has to hold all it needs by then.
std::unique_ptr<TGIFImage> Decode(const Picture& Gif) {
  const std::string bytes = fixtures::gif::Encode(Gif);
  TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  bool single = false;
  auto gif = MakeGifFromStream(single, &stream);
  // As the document does when it first draws a picture.
  if (gif) gif->SetShown(true);
  return gif;
}

// A bitmap that starts out grey, so that a G in the expected rows means DrawGif painted nothing
// there.
struct Canvas {
  explicit Canvas(int Width, int Height) {
    bitmap.SetPixelFormat(pfDevice);
    bitmap.SetSize(Width, Height);
    Clear();
  }
  // Has to run between two draws on one canvas wherever the second may leave pixels unpainted;
  // otherwise the first draw shows through and is taken for part of the second.
  void Clear() {
    bitmap.Canvas()->Brush()->Color = clGray;
    bitmap.Canvas()->FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
  }
  // The pixels as letters, one string per row.
  std::vector<std::string> Rows() const {
    TPixelReader pixels(bitmap);
    std::vector<std::string> rows;
    for (int y = 0; y < pixels.Height(); ++y) {
      std::string row;
      for (int x = 0; x < pixels.Width(); ++x) {
        // A colour outside kLetters stays '?', which no expected row contains, so an unexpected
        // blend or a wrong colour fails the comparison instead of passing for a near match.
        char letter = '?';
        for (const auto& [l, c] : kLetters)
          if (c == pixels.Pixel(x, y)) letter = l;
        row.push_back(letter);
      }
      rows.push_back(row);
    }
    return rows;
  }
  TBitmap bitmap;
};

// Indices in the frames refer to kTable. The 4 × 4 size is that of the screen and the frames may
// be smaller; a test that needs another size changes the result before encoding it.
Picture Pictures(std::vector<Frame> Frames, int Loops = -1) {
  Picture gif;
  gif.Width = 4;
  gif.Height = 4;
  gif.GlobalTable = kTable;
  gif.Frames = std::move(Frames);
  gif.Loops = Loops;
  return gif;
}

// Delay is in hundredths of a second, the unit of the GIF format: 10 here becomes a CurrentDelay
// of 100 ms. The frame comes in by value, so the caller's own stays as it was.
Frame WithTiming(Frame F, int Delay, int Disposal = 0) {
  F.Delay = Delay;
  F.Disposal = Disposal;
  return F;
}

// Red with a transparent left column.
Frame RedWithClearColumn(int Delay, int Disposal = 0) {
  // Column 0 gets index 3, the same index that is then named transparent. The two must agree: with
  // another index the column would come out yellow.
  Frame f = FrameOf(0, 0, 4, 4, [](int x, int) { return x == 0 ? 3 : 0; });
  f.Transparent = 3;
  return WithTiming(f, Delay, Disposal);
}

// What is expected after a step to this time in milliseconds: the frame number, counted from 1,
// and the canvas after drawing.
struct Moment {
  int64_t time;
  int frame;
  std::vector<std::string> rows;
};

// The moments of a case run in order on one decoded picture, so their times must rise, and leaving
// one out can change the results after it.
struct TimelineCase {
  std::string name;
  Picture gif;
  std::vector<Moment> moments;
};

// Frame 1 red for 100 ms, frame 2 a lime corner for 200 ms, frame 3 a blue corner; Disposal is
// frame 2's.
Picture ThreeFrames(int Disposal, Frame First = WithTiming(SolidFrame(0, 0, 4, 4, 0), 10)) {
  // The frame 2 corner is where the disposals differ once frame 3 is shown: 1 leaves it lime, 2
  // clears it and 3 brings back what frame 1 had there. Frame 3 lies in the opposite corner and
  // doesn't cover the difference.
  return Pictures({First, WithTiming(SolidFrame(0, 0, 2, 2, 1), 20, Disposal),
                   WithTiming(SolidFrame(2, 2, 2, 2, 2), 0)});
}

// The animation stepped at given times and drawn at each onto a grey canvas, over a white page.
TEST(GifAnimation, FramesShownAtGivenTimes) {
  const std::vector<std::string> red = {"RRRR", "RRRR", "RRRR", "RRRR"};
  const std::vector<std::string> lime = {"LLRR", "LLRR", "RRRR", "RRRR"};
  // Frame 1 is held for two of its delays: the step at 100 only ends the first showing and the one
  // at 200 moves on. Frame 2 then lasts 200 ms, so frame 3 comes at 400. With zero delays the same
  // count runs in single milliseconds: 1 ends the first showing, 2 gives frame 2 and 3 gives frame
  // 3.
  const std::vector<TimelineCase> cases = {
      {"frames keep their pixels",
       ThreeFrames(1),
       {{50, 1, red},
        {100, 1, red},  // the first step that is due only ends the first showing
        {199, 1, red},
        {200, 2, lime},
        {399, 2, lime},
        {400, 3, {"LLRR", "LLRR", "RRBB", "RRBB"}},
        {401, 3, {"LLRR", "LLRR", "RRBB", "RRBB"}},  // one pass only: it stays on the last
        {5000, 3, {"LLRR", "LLRR", "RRBB", "RRBB"}}}},
      {"restore to background under an opaque first frame",
       ThreeFrames(2),
       {{100, 1, red}, {200, 2, lime}, {400, 3, {"KKRR", "KKRR", "RRBB", "RRBB"}}}},
      {"restore to previous",
       ThreeFrames(3),
       {{100, 1, red}, {200, 2, lime}, {400, 3, {"RRRR", "RRRR", "RRBB", "RRBB"}}}},
      {"a transparent first frame shows the page under it",
       ThreeFrames(0, RedWithClearColumn(10)),
       {{0, 1, {"WRRR", "WRRR", "WRRR", "WRRR"}},
        {100, 1, {"WRRR", "WRRR", "WRRR", "WRRR"}},
        {200, 2, {"LLRR", "LLRR", "WRRR", "WRRR"}},
        {400, 3, {"LLRR", "LLRR", "WRBB", "WRBB"}}}},
      {"a frame restored to background leaves its area clear",
       ThreeFrames(2, RedWithClearColumn(10)),
       // While a frame that clears its area is shown, the picture is drawn straight onto
       // the canvas.
       {{0, 1, {"WRRR", "WRRR", "WRRR", "WRRR"}},
        {100, 1, {"WRRR", "WRRR", "WRRR", "WRRR"}},
        {200, 2, {"LLRR", "LLRR", "GRRR", "GRRR"}},
        {400, 3, {"WWRR", "WWRR", "WRBB", "WRBB"}}}},
      {"restore to previous over a transparent frame",
       Pictures({RedWithClearColumn(10), WithTiming(SolidFrame(0, 0, 4, 4, 1), 20, 3),
                 WithTiming(SolidFrame(3, 3, 1, 1, 2), 0)}),
       {{100, 1, {"WRRR", "WRRR", "WRRR", "WRRR"}},
        {200, 2, {"LLLL", "LLLL", "LLLL", "LLLL"}},
        {400, 3, {"WRRR", "WRRR", "WRRR", "WRRB"}}}},
      {"zero delays wait one millisecond",
       Pictures({SolidFrame(0, 0, 4, 4, 0), SolidFrame(0, 0, 4, 4, 1), SolidFrame(0, 0, 4, 4, 2)}),
       {{0, 1, red},
        {1, 1, red},
        {2, 2, {"LLLL", "LLLL", "LLLL", "LLLL"}},
        {3, 3, {"BBBB", "BBBB", "BBBB", "BBBB"}},
        {4, 3, {"BBBB", "BBBB", "BBBB", "BBBB"}}}},
  };
  for (const TimelineCase& c : cases) {
    auto gif = Decode(c.gif);
    ASSERT_NE(gif, nullptr) << c.name;
    // The second argument is the time from which the first delay is counted, so the moments of the
    // cases are measured from 0.
    gif->EnableAnimation(true, 0);
    Canvas canvas(4, 4);
    for (const Moment& m : c.moments) {
      gif->StepAt(m.time);
      EXPECT_EQ(gif->CurrentFrame, m.frame) << c.name << " at " << m.time;
      // The canvas serves the whole case. Without this a pixel that the picture leaves unpainted
      // would keep the colour of the previous moment.
      canvas.Clear();
      gif->DrawGif(canvas.bitmap.Canvas(), TGifBackdrop{clWhite}, 0, 0, 4, 4);
      EXPECT_EQ(canvas.Rows(), m.rows) << c.name << " at " << m.time;
    }
  }
}

// Both frames last 100 ms, so a step at each multiple of 100 is due. For 3 loops the step at 100
// only ends the first showing, then 200 to 600 give 2, 1, 2, 1, 2, which completes the third pass.
// No looping block and a count of 1 behave alike, and 0 runs without end.
TEST(GifAnimation, LoopCountsRunTheSequenceThatManyTimes) {
  struct LoopCase {
    int loops;                // -1: no looping block
    std::vector<int> frames;  // at 100, 200, ... ms
  };
  const LoopCase cases[] = {
      {-1, {1, 2, 2, 2, 2, 2, 2, 2}},
      {1, {1, 2, 2, 2, 2, 2, 2, 2}},
      {3, {1, 2, 1, 2, 1, 2, 2, 2}},
      {0, {1, 2, 1, 2, 1, 2, 1, 2}},
  };
  for (const LoopCase& c : cases) {
    auto gif = Decode(Pictures(
        {WithTiming(SolidFrame(0, 0, 4, 4, 0), 10), WithTiming(SolidFrame(0, 0, 4, 4, 1), 10)},
        c.loops));
    ASSERT_NE(gif, nullptr);
    gif->EnableAnimation(true, 0);
    std::vector<int> frames;
    // Eight steps reach past the end of three passes at 600, so 700 and 800 show that the picture
    // stays on its last frame.
    for (int step = 1; step <= 8; ++step) {
      gif->StepAt(step * 100);
      frames.push_back(gif->CurrentFrame);
    }
    EXPECT_EQ(frames, c.frames) << c.loops;
    // Animating turns false by itself once the passes are used up; only the endless picture is
    // still running here.
    EXPECT_EQ(gif->Animating, c.loops == 0) << c.loops;
  }
}

TEST(GifAnimation, StepsReportChangesAndWaitForTheDelay) {
  auto gif = Decode(Pictures(
      {WithTiming(SolidFrame(0, 0, 4, 4, 0), 10), WithTiming(SolidFrame(0, 0, 4, 4, 1), 5)}, 0));
  ASSERT_NE(gif, nullptr);
  // Not animating: nothing moves.
  EXPECT_FALSE(gif->StepAt(1000));
  // Counting starts at 1000, so 1099 is too early and 1100 is due. That step returns false
  // although it was due, since the frame stays the same: the result tells whether there is
  // something new to draw.
  gif->EnableAnimation(true, 1000);
  EXPECT_EQ(gif->CurrentDelay, 100);
  EXPECT_FALSE(gif->StepAt(1099));
  EXPECT_FALSE(gif->StepAt(1100));  // only ends the first showing
  // The next delay runs from the step at 1100, so nothing is due before 1200.
  EXPECT_FALSE(gif->StepAt(1150));
  EXPECT_TRUE(gif->StepAt(1200));
  EXPECT_EQ(gif->CurrentDelay, 50);
  // Frame 2 lasts 50 ms from 1200. The loop count of 0 lets the step at 1250 go back to frame 1,
  // which counts as a change.
  EXPECT_TRUE(gif->StepAt(1250));
  EXPECT_EQ(gif->CurrentFrame, 1);
  // Once stopped, a step long past the due time changes nothing and returns false.
  gif->EnableAnimation(false, 1300);
  EXPECT_FALSE(gif->StepAt(9000));
}

TEST(GifAnimation, ShowFrameWrapsOutOfRangeNumbers) {
  auto gif = Decode(
      Pictures({SolidFrame(0, 0, 4, 4, 0), SolidFrame(0, 0, 4, 4, 1), SolidFrame(0, 0, 4, 4, 2)}));
  ASSERT_NE(gif, nullptr);
  // Numbers below 1 give the last frame and numbers past the end give the first. This isn't a
  // remainder: counting round three frames, 99 would land on 3 and −5 on 1.
  const std::pair<int, int> cases[] = {{2, 2}, {0, 3}, {99, 1}, {-5, 3}, {1, 1}};
  Canvas canvas(4, 4);
  for (const auto& [asked, shown] : cases) {
    gif->ShowFrame(asked);
    EXPECT_EQ(gif->CurrentFrame, shown) << asked;
    // The canvas isn't cleared between the cases because these frames are opaque and cover all of
    // it.
    gif->DrawGif(canvas.bitmap.Canvas(), TGifBackdrop{}, 0, 0, 4, 4);
    // Frame numbers start at 1 and the letters at 0, so frame 3 is expected to show "BBBB".
    EXPECT_EQ(canvas.Rows()[0], std::string(4, "RLB"[shown - 1])) << asked;
  }
}

TEST(GifAnimation, ACopyAnimatesOnItsOwn) {
  auto gif = Decode(ThreeFrames(3, RedWithClearColumn(10)));
  ASSERT_NE(gif, nullptr);
  // Moves the source off frame 1, so that the check below shows a copy starting at frame 1 and not
  // where its source stands.
  gif->ShowFrame(2);
  std::unique_ptr<TGIFImage> copy;
  {
    // The copy is made from a copy that is destroyed at the closing brace, so it must not rely on
    // anything that the one in between owned.
    TGIFImage first(*gif);
    copy = std::make_unique<TGIFImage>(first);
  }
  EXPECT_TRUE(copy->IsCopy);
  EXPECT_EQ(copy->CurrentFrame, 1);
  EXPECT_FALSE(copy->Animating);
  // A copy shows frame 2 at its first due step.
  copy->EnableAnimation(true, 0);
  EXPECT_TRUE(copy->StepAt(100));
  EXPECT_EQ(copy->CurrentFrame, 2);
  // Frame 2 appeared at 100 and lasts 200 ms, so this step is due exactly at 300. Stepping the
  // copy leaves the source on frame 2.
  copy->StepAt(300);
  EXPECT_EQ(copy->CurrentFrame, 3);
  EXPECT_EQ(gif->CurrentFrame, 2);
  Canvas canvas(4, 4);
  copy->DrawGif(canvas.bitmap.Canvas(), TGifBackdrop{clWhite}, 0, 0, 4, 4);
  EXPECT_EQ(canvas.Rows(), (std::vector<std::string>{"WRRR", "WRRR", "WRBB", "WRBB"}));
  // Frame 2 of the source leaves the lower left pixels unpainted. Without clearing, they would
  // keep the white of the copy's draw and not show grey.
  canvas.Clear();
  gif->DrawGif(canvas.bitmap.Canvas(), TGifBackdrop{clWhite}, 0, 0, 4, 4);
  EXPECT_EQ(canvas.Rows(), (std::vector<std::string>{"LLRR", "LLRR", "GRRR", "GRRR"}));
}

// The rectangle is in canvas coordinates and may start left of the canvas. The rows show the whole
// 6 × 6 canvas, so paint outside the rectangle is caught as well.
struct DrawCase {
  std::string name;
  int x, y, w, h;
  TGifBackdrop backdrop;
  std::vector<std::string> rows;
};

// Drawing stretched, at places and sizes that change, over a page colour and a tiled page.
TEST(GifDrawing, StretchedAndOverThePage) {
  // Tiles of 3 × 3 and of 66 × 66: white rows at every third document row over columns of
  // aqua, fuchsia and yellow.
  auto makeTile = [](TBitmap& Tile, int Size) {
    const TColor columns[] = {clAqua, clFuchsia, clYellow};
    Tile.SetPixelFormat(pfDevice);
    Tile.SetSize(Size, Size);
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x)
        Tile.Canvas()->SetPixels(x, y, y % 3 == 0 ? clWhite : columns[x % 3]);
  };
  TBitmap tile;
  makeTile(tile, 3);
  // 66 is a multiple of 3, so this tile repeats into the same page as the small one and both cases
  // expect the same rows.
  TBitmap largeTile;
  makeTile(largeTile, 66);
  // Never given a size, so there is nothing to repeat; the page colour alone is expected under the
  // picture.
  TBitmap emptyTile;
  // Transparent but for the red bottom row.
  Frame clear = FrameOf(0, 0, 4, 4, [](int, int y) { return y == 3 ? 0 : 3; });
  clear.Transparent = 3;
  auto gif = Decode(Pictures({clear}));
  ASSERT_NE(gif, nullptr);
  // The stretched rows are those found under the middle of each target row. At height 6, row 4 has
  // its middle at 4.5, and 4.5 × 4 / 6 = 3 is the red source row, so rows 4 and 5 are red. In the
  // tiled cases document rows 7 and 8 show the columns and row 9, a multiple of 3, is white; the
  // red row covers document row 10.
  const std::vector<DrawCase> cases = {
      {"at its size",
       0,
       0,
       4,
       4,
       TGifBackdrop{clWhite},
       {"WWWWGG", "WWWWGG", "WWWWGG", "RRRRGG", "GGGGGG", "GGGGGG"}},
      {"stretched",
       0,
       0,
       6,
       6,
       TGifBackdrop{clBlue},
       {"BBBBBB", "BBBBBB", "BBBBBB", "BBBBBB", "RRRRRR", "RRRRRR"}},
      {"smaller again",
       1,
       1,
       2,
       2,
       TGifBackdrop{clWhite},
       {"GGGGGG", "GWWGGG", "GRRGGG", "GGGGGG", "GGGGGG", "GGGGGG"}},
      // Tiles line up with the document: X −2 and document Y 7 (window Y 2, scrolled by 5).
      {"over a tiled page",
       -2,
       2,
       6,
       4,
       TGifBackdrop{clWhite, &tile, nullptr, 5},
       {"GGGGGG", "GGGGGG", "AFYAGG", "AFYAGG", "WWWWGG", "RRRRGG"}},
      {"over a large tile",
       -2,
       2,
       6,
       4,
       TGifBackdrop{clWhite, &largeTile, nullptr, 5},
       {"GGGGGG", "GGGGGG", "AFYAGG", "AFYAGG", "WWWWGG", "RRRRGG"}},
      {"over a tile of no size",
       0,
       0,
       4,
       4,
       TGifBackdrop{clWhite, &emptyTile, nullptr, 0},
       {"WWWWGG", "WWWWGG", "WWWWGG", "RRRRGG", "GGGGGG", "GGGGGG"}},
  };
  // One picture goes through the cases in order, so anything it keeps from a draw at one size or
  // over one page must not show up in the next.
  for (const DrawCase& c : cases) {
    Canvas canvas(6, 6);
    gif->DrawGif(canvas.bitmap.Canvas(), c.backdrop, c.x, c.y, c.w, c.h);
    EXPECT_EQ(canvas.Rows(), c.rows) << c.name;
    // The rectangle comes back as asked for, not cut to the canvas: the tiled cases expect a left
    // edge of −2.
    EXPECT_EQ(gif->DrawnRect(), (TRect{c.x, c.y, c.x + c.w, c.y + c.h})) << c.name;
  }
  // Decode turned showing on; with it off, DrawGif leaves the canvas untouched.
  gif->SetShown(false);
  Canvas canvas(6, 6);
  gif->DrawGif(canvas.bitmap.Canvas(), TGifBackdrop{clWhite}, 0, 0, 4, 4);
  EXPECT_EQ(canvas.Rows()[0], "GGGGGG");
}

TEST(GifDrawing, MaskedTilesLayOverThePageColour) {
  TBitmap tile;
  tile.SetPixelFormat(pfDevice);
  tile.SetSize(2, 1);
  tile.Canvas()->SetPixels(0, 0, clAqua);
  tile.Canvas()->SetPixels(1, 0, clFuchsia);
  TBitmap mask;
  mask.SetPixelFormat(pfDevice);
  mask.SetSize(2, 1);
  // Black in the mask lets the tile through and white shows the page colour. Pixel 0 is therefore
  // aqua and pixel 1 blue in place of fuchsia, and the two repeat as "ABAB".
  mask.Canvas()->SetPixels(0, 0, clBlack);
  mask.Canvas()->SetPixels(1, 0, clWhite);
  Frame clear = SolidFrame(0, 0, 4, 1, 3);
  clear.Transparent = 3;
  Picture picture = Pictures({clear});
  // Makes the screen as flat as the target, so the single row is drawn without scaling.
  picture.Height = 1;
  auto gif = Decode(picture);
  ASSERT_NE(gif, nullptr);
  Canvas canvas(4, 1);
  gif->DrawGif(canvas.bitmap.Canvas(), TGifBackdrop{clBlue, &tile, &mask, 0}, 0, 0, 4, 1);
  EXPECT_EQ(canvas.Rows()[0], "ABAB");
}

TEST(GifFirstFrame, BitmapsOfTheFirstFrame) {
  // Frame 1 is 2 × 2 at (1, 1), transparent at its top left.
  Frame first = FrameOf(1, 1, 2, 2, [](int x, int y) { return x == 0 && y == 0 ? 3 : 2; });
  first.Transparent = 3;
  auto gif = Decode(Pictures({first, SolidFrame(0, 0, 4, 4, 1)}));
  ASSERT_NE(gif, nullptr);
  // Copies the bitmap onto a canvas of its own size to read it as letters. The sizes of the rows
  // thus also show that these bitmaps are as large as the frame, 2 × 2, and not as the 4 × 4
  // screen.
  auto rows = [](TBitmap* b) {
    Canvas c(b->Width(), b->Height());
    c.bitmap.Canvas()->Draw(0, 0, b);
    return c.Rows();
  };
  ASSERT_NE(gif->ComposedFirstFrame(), nullptr);
  // The transparent pixel differs between the three: the composed frame has its table colour,
  // yellow, the plain bitmap has black, and the mask marks it white.
  EXPECT_EQ(rows(gif->ComposedFirstFrame()), (std::vector<std::string>{"YB", "BB"}));
  EXPECT_EQ(rows(gif->FirstFrameBitmap()), (std::vector<std::string>{"KB", "BB"}));
  EXPECT_EQ(rows(gif->FirstFrameMask()), (std::vector<std::string>{"WK", "KK"}));
  // A second call gives the same bitmap again, not a new one.
  EXPECT_EQ(gif->FirstFrameBitmap(), gif->FirstFrameBitmap());

  auto opaque = Decode(Pictures({SolidFrame(0, 0, 4, 4, 1)}));
  ASSERT_NE(opaque, nullptr);
  // An opaque frame has no mask at all, so callers must expect null here.
  EXPECT_EQ(opaque->FirstFrameMask(), nullptr);
  EXPECT_EQ(rows(opaque->ComposedFirstFrame())[0], "LLLL");
  // A picture without frames answers null rather than an empty bitmap.
  TGIFImage none;
  EXPECT_EQ(none.FirstFrameBitmap(), nullptr);
  EXPECT_EQ(none.ComposedFirstFrame(), nullptr);
}

}  // namespace
