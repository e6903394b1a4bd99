#include "app/slide_show.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "scratch_folder.h"

namespace {

// Steps a show and writes each step as "pos/counter", with "!" where the bar turns red.
std::string Steps(int First, int Last, const std::string& Directions) {
  TSlideState s = StartSlideShow(First, Last);
  std::string out;
  for (char d : Directions) {
    const bool red = StepSlide(s, d == '+' ? sdInc : sdDec);
    EXPECT_EQ(s.GaugeProgress, s.SlideCounter);
    if (!out.empty()) out += " ";
    out += std::to_string(s.SlidePos) + "/" + std::to_string(s.SlideCounter) + (red ? "!" : "");
  }
  return out;
}

TEST(SlideShow, StepsThroughTheRowsAndWrapsAtBothEnds) {
  struct Case {
    int first, last;
    const char* directions;
    const char* expected;
  } cases[] = {
      // Forwards: the bar is red on the last slide, then the pass starts again at 1.
      {5, 7, "+++++", "5/1 6/2 7/3! 5/1 6/2"},
      // Backwards from the first slide wraps to the last with the gauge full.
      {5, 7, "+-", "5/1 7/3"},
      {5, 7, "+---", "5/1 7/3 6/2 5/1"},
      // Backwards before any step starts at the end too.
      {5, 7, "-", "7/3"},
      // Back and forth across the end.
      {5, 7, "+++-+", "5/1 6/2 7/3! 6/2 7/3!"},
      // A single slide: the same row each time, red after the first step only.
      {3, 3, "+++-", "3/1! 3/1 3/1 3/1"},
      {1, 2, "++++", "1/1 2/2! 1/1 2/2!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Steps(c.first, c.last, c.directions), c.expected)
        << c.first << ".." << c.last << " " << c.directions;
  }
}

TEST(SlideShow, AStartIsBeforeTheFirstRow) {
  const TSlideState s = StartSlideShow(5, 7);
  EXPECT_EQ(s.SlidePos, 4);
  EXPECT_EQ(s.SlideCounter, 0);
  EXPECT_EQ(s.GaugeMax, 3);
}

TEST(SlideShow, PositionsOutsideTheRunComeBackIntoIt) {
  // However the position was left, a step either way lands on the run.
  for (TSlideDirection d : {sdInc, sdDec}) {
    for (int pos : {-5, 0, 3, 9, 100}) {
      TSlideState s = StartSlideShow(5, 7);
      s.SlidePos = pos;
      StepSlide(s, d);
      EXPECT_GE(s.SlidePos, 5) << pos << " " << d;
      EXPECT_LE(s.SlidePos, 7) << pos << " " << d;
    }
  }
}

std::string Bmp2x1() {
  // Two pixels, red then blue, 24 bits, bottom-up.
  std::string b = "BM";
  auto put32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
  };
  put32(14 + 40 + 8);
  put32(0);
  put32(54);
  put32(40);
  put32(2);
  put32(1);
  b += char(1), b += char(0), b += char(24), b += char(0);
  put32(0);
  put32(8);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  b += std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);
  return b;
}

TEST(SlideShow, PicturesLoadByTheirExtension) {
  ScratchFolder folder;
  const std::string jpeg = std::string(READER_SOURCE_DIR) + "/sample/data/media/foto/field.jpg";
  std::string jpegBytes;
  {
    std::ifstream in(jpeg, std::ios::binary);
    jpegBytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(jpegBytes.empty());
  struct Case {
    const char* name;
    std::string bytes;
    int width;  // 0: refused
  } cases[] = {
      {"a.jpg", jpegBytes, 720}, {"b.JPEG", jpegBytes, 720},
      {"c.bmp", Bmp2x1(), 2},    {"d.BMP", Bmp2x1(), 2},
      {"e.png", jpegBytes, 0},  // no picture kind of its own name
      {"f.jpg", Bmp2x1(), 0},   // the name decides, and this is no JPEG
      {"g.bmp", jpegBytes, 0},   {"h.jpg", jpegBytes.substr(0, 200), 0},
      {"noext", jpegBytes, 0},
  };
  for (const Case& c : cases) {
    const std::string path = folder.Write(c.name, c.bytes);
    TBitmap picture;
    picture.SetSize(3, 3);
    if (c.width == 0) {
      EXPECT_THROW(LoadSlidePicture(path, &picture), Exception) << c.name;
      EXPECT_EQ(picture.Width(), 3) << c.name << ": the previous picture stays";
    } else {
      ASSERT_NO_THROW(LoadSlidePicture(path, &picture)) << c.name;
      EXPECT_EQ(picture.Width(), c.width) << c.name;
    }
  }
  TBitmap picture;
  EXPECT_THROW(LoadSlidePicture(folder.Path("missing.jpg"), &picture), Exception);
  LoadSlidePicture(folder.Write("px.bmp", Bmp2x1()), &picture);
  EXPECT_EQ(picture.Canvas()->Pixels(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(picture.Canvas()->Pixels(1, 0), RGB(0, 0, 255));
}

}  // namespace
