/*
 * GIF bytes, built by the fixtures or by hand, go through the full decoder and through the header
 * pass, and the tests compare pixels, frame counts and sizes. Decode runs the full pass, while
 * LoadGifHeaderStream goes over the blocks without decoding pixel codes. The two must agree on how
 * many frames a file has, so the structure tests run both over the same bytes. Damaged files have
 * to end in null, and damage that lies only in the codes is the one kind the header pass lets
 * through.
 */
#include "html/images/gif_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>

#include "gif_fixtures.h"
#include "html/images/bitmap_pixels.h"
#include "html/images/gif_image.h"
#include "platform/bitmap.h"
#include "platform/memory_stream.h"

namespace {

using fixtures::gif::Frame;
using fixtures::gif::FrameOf;
using fixtures::gif::Picture;
using fixtures::gif::SolidFrame;

// Tests that run both passes give each its own stream, so the position where one stopped reading
// can't affect the other.
std::unique_ptr<TMemoryStream> StreamOf(const std::string& Bytes) {
  auto stream = std::make_unique<TMemoryStream>();
  stream->Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  return stream;
}

// Gives null when the bytes make no picture. Showing isn't turned on, since these tests read the
// frames' bitmaps directly and draw nothing.
std::unique_ptr<TGIFImage> Decode(const std::string& Bytes, bool* SingleFrame = nullptr) {
  auto stream = StreamOf(Bytes);
  bool single = false;
  auto gif = MakeGifFromStream(single, stream.get());
  if (SingleFrame) *SingleFrame = single;
  return gif;
}

// Green falls by one with each entry, so up to 256 colours all differ and a wrong index shows as a
// wrong colour. None of them is black either, so black can only mean transparent or past the
// table. Red and blue wrap at 256: entry 37 has red 262 − 256 = 6.
std::vector<TColor> Colours(int N) {
  std::vector<TColor> table;
  for (int i = 0; i < N; ++i)
    table.push_back(RGB(uint8_t(i * 7 + 3), uint8_t(255 - i), uint8_t((i * 37) & 0xFF)));
  return table;
}

// Random indices below Colours: data that keeps the LZW table filling up to 12-bit codes.
Frame NoiseFrame(int Width, int Height, int ColourCount, unsigned Seed) {
  // The standard fixes the sequence of this generator for a given seed, so the same pixels come up
  // on all platforms and a failure can be repeated.
  std::mt19937 random(Seed);
  return FrameOf(0, 0, Width, Height,
                 [&](int, int) { return int(random() % unsigned(ColourCount)); });
}

// Every pixel of the frame's image against the colours its indices stand for (black where
// transparent), and its mask (white where transparent).
void ExpectFrame(const TgfFrame& Got, const Frame& Want, const std::vector<TColor>& Table,
                 const std::string& Name) {
  // A wrong size leaves this function before pixels outside the image are read. It doesn't stop
  // the caller, which goes on to its next case.
  ASSERT_EQ(Got.Width, Want.Width) << Name;
  ASSERT_EQ(Got.Height, Want.Height) << Name;
  TPixelReader image(*Got.Image);
  // A mask must exist exactly when the frame names a transparent index.
  ASSERT_EQ(Got.Mask != nullptr, Want.Transparent >= 0) << Name;
  // Counts wrong image and mask pixels together. Only the first five are reported, so a frame that
  // is wrong throughout doesn't flood the log.
  int wrong = 0;
  for (int y = 0; y < Want.Height; ++y) {
    for (int x = 0; x < Want.Width; ++x) {
      const uint8_t index = Want.Pixels[size_t(y * Want.Width + x)];
      // Transparent is negative for an opaque frame, and an index of 0 to 255 never equals that,
      // so no pixel counts as clear.
      const bool clear = index == Want.Transparent;
      const TColor expected = clear ? clBlack : (index < Table.size() ? Table[index] : clBlack);
      if (image.Pixel(x, y) != expected && wrong++ < 5)
        ADD_FAILURE() << Name << ": pixel " << x << "," << y << " is " << std::hex
                      << image.Pixel(x, y) << " not " << expected;
      if (Got.Mask) {
        const TColor mask = TPixelReader(*Got.Mask).Pixel(x, y);
        if (mask != (clear ? clWhite : clBlack) && wrong++ < 5)
          ADD_FAILURE() << Name << ": mask " << x << "," << y;
      }
    }
  }
}

struct DecodeCase {
  std::string name;
  Picture gif;
};

TEST(GifDecoding, FramesShowTheColoursOfTheirIndices) {
  std::vector<DecodeCase> cases;
  // Colour tables of 1 to 8 bits; the 8-bit noise runs the codes up to 12 bits and through
  // full tables.
  for (int bits = 1; bits <= 8; ++bits) {
    Picture gif;
    gif.Width = 64;
    gif.Height = 48;
    // The table has 2 to 256 entries and the noise uses the same range, so the indices never reach
    // past it.
    gif.GlobalTable = Colours(1 << bits);
    gif.Frames = {NoiseFrame(64, 48, 1 << bits, unsigned(bits))};
    cases.push_back({"noise of " + std::to_string(bits) + " bits", gif});
  }
  {
    Picture gif;
    gif.Width = 300;
    gif.Height = 200;
    gif.GlobalTable = Colours(256);
    // 60000 pixels of noise hardly repeat, and an LZW table of 12-bit codes has room for only 4096
    // entries, so it fills and is started again many times.
    gif.Frames = {NoiseFrame(300, 200, 256, 99)};
    cases.push_back({"many table resets", gif});
  }
  {
    Picture gif;
    gif.Width = 40;
    gif.Height = 30;
    gif.GlobalTable = Colours(16);
    // Runs of five equal pixels across and three rows down make the codes stand for long strings,
    // the opposite of the noise.
    gif.Frames = {FrameOf(0, 0, 40, 30, [](int x, int y) { return (x / 5 + y / 3) % 16; })};
    cases.push_back({"long runs", gif});
  }
  // Small heights leave some interlace passes empty: one row uses only the first pass, and three
  // rows have none for the second, which starts at row 4. Only 13 rows give the first pass a
  // second row, row 8.
  for (int rows : {1, 2, 3, 5, 8, 13}) {
    Picture gif;
    gif.Width = 3;
    gif.Height = rows;
    gif.GlobalTable = Colours(16);
    // The rows start at indices 0, 3, 6 and so on, modulo 16, and no two of up to 13 rows start
    // alike, so a row put in the wrong place is noticed.
    Frame f = FrameOf(0, 0, 3, rows, [](int x, int y) { return (y * 3 + x) % 16; });
    f.Interlaced = true;
    gif.Frames = {f};
    cases.push_back({"interlaced, " + std::to_string(rows) + " rows", gif});
  }
  {
    Picture gif;
    gif.Width = 8;
    gif.Height = 4;
    gif.GlobalTable = Colours(4);
    Frame f = FrameOf(0, 0, 8, 4, [](int x, int y) { return (x + y) % 4; });
    f.Transparent = 2;
    gif.Frames = {f};
    cases.push_back({"transparent", gif});
  }
  {
    Picture gif;
    gif.Width = 6;
    gif.Height = 2;
    gif.GlobalTable = Colours(4);
    // Indices 4 and 5 occur, which the 4-entry global table lacks. If the decoder used that table,
    // those pixels would be black.
    Frame f = FrameOf(0, 0, 6, 2, [](int x, int) { return x % 8; });
    f.LocalTable = {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia, clWhite, clGray};
    gif.Frames = {f};
    cases.push_back({"local table over the global one", gif});
    // The case above holds its own copy of the picture, so it keeps the global table that is
    // removed here.
    gif.GlobalTable.clear();
    cases.push_back({"local table alone", gif});
  }
  {
    Picture gif;
    gif.Version = "87a";
    gif.Width = 5;
    gif.Height = 5;
    gif.GlobalTable = Colours(2);
    gif.Frames = {FrameOf(0, 0, 5, 5, [](int x, int y) { return (x ^ y) & 1; })};
    cases.push_back({"GIF 87a", gif});
  }
  {
    // Values 4 to 7 lie past the 4-entry table: black.
    Picture gif;
    gif.Width = 8;
    gif.Height = 1;
    gif.GlobalTable = Colours(4);
    Frame f = FrameOf(0, 0, 8, 1, [](int x, int) { return x; });
    // A 4-entry table alone calls for codes of 2 bits, where 4 means clear and 5 means end. With 3
    // bits the values 4 to 7 can stand for pixels.
    f.MinCodeSize = 3;
    gif.Frames = {f};
    cases.push_back({"values past the table", gif});
  }
  for (const DecodeCase& c : cases) {
    auto gif = Decode(fixtures::gif::Encode(c.gif));
    ASSERT_NE(gif, nullptr) << c.name;
    ASSERT_EQ(gif->FrameCount(), 1) << c.name;
    const Frame& want = c.gif.Frames[0];
    // The local table, where there is one, replaces the global table entirely.
    ExpectFrame(*gif->Frame(1), want, want.LocalTable.empty() ? c.gif.GlobalTable : want.LocalTable,
                c.name);
  }
}

// Codes written by hand: what the decoder makes of streams that end early, strings not yet in
// the table and codes past it.
TEST(GifDecoding, HandWrittenCodeStreams) {
  struct CodeCase {
    std::string name;
    std::vector<int> codes;  // minimum code size 2: clear 4, end 5, first free 6
    std::vector<uint8_t> pixels;
  };
  // Code 6 in {4, 1, 6, 5} isn't in the table when it is read, so it stands for the previous
  // string plus that string's first pixel: 1, then 1 1. Code 7 in {4, 2, 7, 5} lies one further
  // and is read the same way. Pixels that the codes don't reach stay index 0, which is the first
  // table colour and not black, and pixels past the sixth are dropped.
  const CodeCase cases[] = {
      {"plain", {4, 1, 2, 3, 5}, {1, 2, 3, 0, 0, 0}},
      {"a string defined by its own use", {4, 1, 6, 5}, {1, 1, 1, 0, 0, 0}},
      {"a code past the table", {4, 2, 7, 5}, {2, 2, 2, 0, 0, 0}},
      {"leading clear codes", {4, 4, 4, 3, 3, 5}, {3, 3, 0, 0, 0, 0}},
      {"no end code", {4, 1, 1}, {1, 1, 0, 0, 0, 0}},
      {"more pixels than the frame", {4, 1, 2, 3, 0, 1, 2, 3, 0, 1, 5}, {1, 2, 3, 0, 1, 2}},
      {"a clear code mid-stream", {4, 1, 6, 4, 2, 7, 5}, {1, 1, 1, 2, 2, 2}},
  };
  for (const CodeCase& c : cases) {
    Picture gif;
    gif.Width = 3;
    gif.Height = 2;
    gif.GlobalTable = Colours(4);
    Frame f = SolidFrame(0, 0, 3, 2, 0);
    // Data carries the codes to be read, while Pixels, set next, holds the indices that
    // ExpectFrame looks for.
    f.Data = fixtures::gif::CodeData(2, c.codes);
    f.Pixels = c.pixels;
    gif.Frames = {f};
    auto decoded = Decode(fixtures::gif::Encode(gif));
    ASSERT_NE(decoded, nullptr) << c.name;
    ExpectFrame(*decoded->Frame(1), f, gif.GlobalTable, c.name);
  }
}

TEST(GifDecoding, CodeStreamsOfAnotherWriter) {
  // A 10 × 10 picture of four blocks, its codes as another encoder packed them (minimum code
  // size 2, codes from 3 up to 5 bits).
  const uint8_t data[] = {0x8C, 0x2D, 0x99, 0x87, 0x2A, 0x1C, 0xDC, 0x33, 0xA0, 0x02, 0x75,
                          0xEC, 0x95, 0xFA, 0xA8, 0xDE, 0x60, 0x8C, 0x04, 0x91, 0x4C, 0x01};
  uint8_t pixels[100] = {};
  // The decoder is called on bare codes, without the code size byte or the sub-block lengths of a
  // file. The returned count matters: the middle block expects 0, which the array holds from the
  // start, so the pixels alone wouldn't show that it was written.
  EXPECT_EQ(DecodeLzwCodes(2, data, sizeof data, pixels, 100), 100u);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // A 4 × 4 square of index 0 lies over four 5 × 5 quarters. The top left and bottom right
      // quarters have index 1, the other two have index 2.
      const bool middle = x >= 3 && x <= 6 && y >= 3 && y <= 6;
      const int expected = middle ? 0 : ((x < 5) == (y < 5) ? 1 : 2);
      EXPECT_EQ(pixels[y * 10 + x], expected) << x << "," << y;
    }
  }
}

TEST(GifDecoding, InterlacedRowsComeInFourPasses) {
  struct RowCase {
    int height;
    std::vector<int> rows;
  };
  // The passes begin at rows 0, 4, 2 and 1 and go on by 8, 8, 4 and 2. At height 10 that gives 0
  // 8, then 4, then 2 6, then the odd rows. A pass that begins past the last row gives nothing, as
  // the second does at height 3.
  const RowCase cases[] = {
      {1, {0}},
      {3, {0, 2, 1}},
      {5, {0, 4, 2, 1, 3}},
      {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
  };
  for (const RowCase& c : cases) {
    std::vector<int> got;
    // The argument counts rows in the order they are stored; the result is the row of the image
    // they belong to.
    for (int n = 0; n < c.height; ++n) got.push_back(GifFrameRow(n, c.height, true));
    EXPECT_EQ(got, c.rows) << c.height;
    // Without interlacing the number comes back as it is, even for height 1, where row 2 lies past
    // the end.
    EXPECT_EQ(GifFrameRow(2, c.height, false), 2);
  }
}

// Neighbouring frames differ in colour. No loop count, delay or disposal is set, so the cases add
// just what they test.
Picture Animation(int Frames) {
  Picture gif;
  gif.Width = 4;
  gif.Height = 4;
  gif.GlobalTable = Colours(4);
  for (int i = 0; i < Frames; ++i) gif.Frames.push_back(SolidFrame(0, 0, 4, 4, uint8_t(i % 4)));
  return gif;
}

// Frame 1 of an animation, then Blocks, then its frame 2.
std::string BeforeSecondFrame(const std::string& Blocks) {
  // The second frame is copied out before it is removed, then encoded behind Blocks in the tail.
  // Blocks therefore stands where a graphic control for frame 2 belongs, and such a block applies
  // to that frame.
  Picture gif = Animation(2);
  const Frame second = gif.Frames[1];
  gif.Frames.pop_back();
  gif.Tail = Blocks + fixtures::gif::EncodeFrame(second, 4);
  return fixtures::gif::Encode(gif);
}

// The blocks around the frames: what each pass counts, the animation fields they give and what
// ends the reading.
TEST(GifStructure, BlocksAndFrames) {
  // The numbers are what must come out, not what the file claims: the size may be larger than the
  // screen in the header. The function checks further fields and is null where there are none.
  struct StructureCase {
    std::string name;
    std::string bytes;
    int frames;
    int loops;
    int width;
    int height;
    std::function<void(TGIFImage&)> more;
  };
  std::vector<StructureCase> cases;
  // Without a looping block the count is 1, a single pass.
  cases.push_back({"no looping block", fixtures::gif::Encode(Animation(2)), 2, 1, 4, 4, nullptr});
  for (int loops : {0, 3}) {
    Picture gif = Animation(3);
    gif.Loops = loops;
    cases.push_back(
        {"loops " + std::to_string(loops), fixtures::gif::Encode(gif), 3, loops, 4, 4, nullptr});
  }
  {
    Picture gif = Animation(3);
    gif.Frames[0].Delay = 10;
    gif.Frames[1].Disposal = 3;
    gif.Frames[1].Transparent = 1;
    gif.Frames[2].Disposal = 6;
    cases.push_back({"graphic control", fixtures::gif::Encode(gif), 3, 1, 4, 4, [](TGIFImage& g) {
                       EXPECT_EQ(g.Frame(1)->Delay, 100);
                       EXPECT_EQ(g.Frame(1)->Disposal, gdNone);
                       EXPECT_EQ(g.Frame(2)->Disposal, gdRestorePrevious);
                       // Restoring the previous picture needs the pixels from before the frame, so
                       // such a frame keeps a saved image.
                       EXPECT_NE(g.Frame(2)->SavedImage, nullptr);
                       EXPECT_TRUE(g.Frame(2)->Transparent);
                       EXPECT_TRUE(g.HasTransparency);
                       EXPECT_EQ(ColorOf(g.Frame(2)->TransparentColor), Colours(4)[1]);
                       // Unknown disposals restore the background.
                       EXPECT_EQ(g.Frame(3)->Disposal, gdRestoreBackground);
                       EXPECT_EQ(g.Frame(3)->Delay, 0);
                     }});
  }
  {
    // A block of 6 bytes where 4 are usual: read by its size, the frame after it is found.
    std::string block("\x21\xF9\x06\x01\x07\x00\x02\xAA\xBB\x00", 10);
    // The delay bytes 07 00 give 7 hundredths, so 70 ms; the flag byte 01 turns transparency on
    // and the index after the delay is 2. AA and BB are skipped. A reader that assumed 4 bytes
    // would take them for the next block and lose the frame.
    cases.push_back(
        {"graphic control of another size", BeforeSecondFrame(block), 2, 1, 4, 4, [](TGIFImage& g) {
           EXPECT_EQ(g.Frame(2)->Delay, 70);
           EXPECT_TRUE(g.Frame(2)->Transparent);
           EXPECT_EQ(g.Frame(2)->TransparentIndex, 2);
         }});
    // The length is given because these bytes contain zeros, at which a plain literal would end.
    // Here the block has the flags but only half of the two-byte delay, so the transparency counts
    // and the delay stays 0.
    std::string shortBlock("\x21\xF9\x02\x01\x09\x00", 6);
    cases.push_back(
        {"graphic control cut short", BeforeSecondFrame(shortBlock), 2, 1, 4, 4, [](TGIFImage& g) {
           EXPECT_EQ(g.Frame(2)->Delay, 0);
           EXPECT_TRUE(g.Frame(2)->Transparent);
         }});
  }
  {
    // A looping block with another sub-block first and one more after it.
    std::string loops("\x21\xFF\x0BNETSCAPE2.0\x05\x02\x10\x00\x00\x00\x03\x01\x07\x00\x00", 25);
    // The sub-block of 5 bytes begins with 2 and is passed over; the one of 3 bytes begins with 1
    // and holds the count, 07 00, so 7. Standing after frame 1 doesn't matter to the looping
    // block.
    cases.push_back(
        {"looping block read by its sub-blocks", BeforeSecondFrame(loops), 2, 7, 4, 4, nullptr});
    // The literal is split because a hex escape takes in all the hex digits after it, and a, b and
    // c are such digits.
    std::string comment(
        "\x21\xFE\x03"
        "abc\x00",
        7);
    // The final zero is added as a string of its own, since appending a plain literal stops at its
    // first zero.
    std::string plainText =
        std::string("\x21\x01\x0C", 3) + std::string(12, 'x') + "\x02yz" + std::string(1, '\0');
    std::string application("\x21\xFF\x0BXMP DataXMP\x01\x41\x00", 17);
    cases.push_back({"extensions passed over", BeforeSecondFrame(comment + plainText + application),
                     2, 1, 4, 4, nullptr});
    // A block of unknown kind ends the reading but isn't damage: frame 1 has been read and still
    // makes a picture. An extension cut off by the end of the file, in the damage tests, gives
    // none.
    cases.push_back({"an unknown extension ends the frames",
                     BeforeSecondFrame(std::string("\x21\x42\x01\x00\x00", 5)), 1, 1, 4, 4,
                     nullptr});
    cases.push_back(
        {"an unknown block ends the frames", BeforeSecondFrame("Z"), 1, 1, 4, 4, nullptr});
  }
  {
    // Zero bytes after an image's data: both passes go on to the next frame.
    Picture gif = Animation(3);
    // The codes are those of the frame's own pixels, so the picture itself is sound and only the
    // three zeros are unusual.
    gif.Frames[0].Data =
        fixtures::gif::CodeData(2, fixtures::gif::LzwCodes(2, gif.Frames[0].Pixels)) +
        std::string(3, '\0');
    cases.push_back({"zero bytes after the data", fixtures::gif::Encode(gif), 3, 1, 4, 4, nullptr});
  }
  // At most 256 frames are taken. The one past the limit is left out and the rest of the picture
  // stays usable.
  cases.push_back({"257 frames", fixtures::gif::Encode(Animation(257)), 256, 1, 4, 4, nullptr});
  {
    Picture gif = Animation(2);
    // The screen grows to hold the frame: 3 + 4 = 7 wide and 2 + 5 = 7 high, although the header
    // says 4 × 4.
    gif.Frames[1] = SolidFrame(3, 2, 4, 5, 1);
    cases.push_back({"a frame beyond the screen", fixtures::gif::Encode(gif), 2, 1, 7, 7, nullptr});
  }
  {
    Picture gif = Animation(2);
    // The frame has no pixels but still counts and keeps its number; its image is empty and the
    // frame after it is read as usual.
    gif.Frames[0] = SolidFrame(0, 0, 0, 3, 1);
    cases.push_back(
        {"a frame of no width", fixtures::gif::Encode(gif), 2, 1, 4, 4, [](TGIFImage& g) {
           EXPECT_TRUE(g.Frame(1)->Image->Empty());
           EXPECT_EQ(g.Frame(2)->Width, 4);
         }});
  }
  for (const StructureCase& c : cases) {
    auto stream = StreamOf(c.bytes);
    TGIFImage header;
    ASSERT_TRUE(header.LoadGifHeaderStream(stream.get())) << c.name;
    EXPECT_EQ(header.FrameCount(), c.frames) << c.name;
    auto gif = Decode(c.bytes);
    ASSERT_NE(gif, nullptr) << c.name;
    EXPECT_EQ(gif->FrameCount(), c.frames) << c.name;
    EXPECT_EQ(gif->Animated, c.frames > 1) << c.name;
    EXPECT_EQ(gif->LoopCount, c.loops) << c.name;
    EXPECT_EQ(gif->Width, c.width) << c.name;
    EXPECT_EQ(gif->Height, c.height) << c.name;
    // No bytes remain in Data after loading; the header pass in the damage tests is held to the
    // same, even when it fails.
    EXPECT_EQ(gif->Data.Size(), 0) << c.name;
    if (c.more) c.more(*gif);
  }
}

// Damaged files give no picture, in little time and without allocating what they claim.
TEST(GifDamage, GivesNoPicture) {
  Picture still;
  still.Width = 4;
  still.Height = 3;
  still.GlobalTable = Colours(4);
  Frame local = SolidFrame(0, 0, 4, 3, 1);
  local.LocalTable = Colours(8);
  still.Frames = {local};
  const std::string good = fixtures::gif::Encode(still);
  // The comma, 2C, is the byte that begins an image descriptor. The search finds the first one in
  // the file, so no byte before it may have that value; the colours of this small global table
  // don't.
  const size_t descriptor = good.find(',');
  // The descriptor takes 10 bytes with its comma and the local table 8 × 3 = 24, so this is where
  // the pixel data begins. A change to the size of the local table has to be made here too.
  const size_t data = descriptor + 10 + 24;
  auto withData = [&](const std::string& Data, int Width = 4, int Height = 3) {
    Picture gif = still;
    gif.Frames[0].Data = Data;
    gif.Frames[0].Width = Width;
    gif.Frames[0].Height = Height;
    return fixtures::gif::Encode(gif);
  };
  // The frame is built with one pixel and then claims 65535 × 65535, so the test itself doesn't
  // allocate what the decoder must refuse. Its data holds just a clear code and an end code.
  Picture huge = still;
  huge.Frames[0] = SolidFrame(0, 0, 1, 1, 0);
  huge.Frames[0].Width = 65535;
  huge.Frames[0].Height = 65535;
  huge.Frames[0].Data = fixtures::gif::CodeData(2, {4, 5});
  // The frame has a single pixel, but a screen grown to hold it would measure 65536 each way.
  Picture far = still;
  far.Frames[0] = SolidFrame(65535, 65535, 1, 1, 0);
  Picture wideScreen = still;
  wideScreen.Width = 65535;
  wideScreen.Height = 65535;
  Picture none = still;
  none.Frames.clear();
  struct DamageCase {
    std::string name;
    std::string bytes;
    // Damage in the pixel codes is found by the full pass only.
    bool inCodes = false;
  };
  // The cuts fall into one part of the file after another. With a minimum size of 3, code 8
  // clears, 9 ends and 10 is the first free one, so 11 right after a clear code has no string
  // before it to build on. That is damage, unlike a code past the table that follows a string. A
  // code size of 12 would need codes of 13 bits at once, and GIF stops at 12.
  const DamageCase cases[] = {
      {"empty", ""},
      {"not a GIF", "GIX89a" + good.substr(6)},
      {"cut in the signature", good.substr(0, 2)},
      {"cut in the header", good.substr(0, 8)},
      {"cut in the screen descriptor", good.substr(0, 12)},
      {"cut in the global table", good.substr(0, 20)},
      {"cut in the descriptor", good.substr(0, descriptor + 6)},
      {"cut in the local table", good.substr(0, descriptor + 15)},
      {"cut before the data", good.substr(0, data)},
      {"cut mid-frame", good.substr(0, data + 3)},
      {"cut in an extension", good.substr(0, descriptor) + std::string("\x21\xF9\x04\x01", 4)},
      {"a code size of 12", withData(std::string("\x0C\x01\x00\x00", 4))},
      {"a table code first", withData(fixtures::gif::CodeData(3, {8, 11, 5})), true},
      {"a table code after a clear code", withData(fixtures::gif::CodeData(3, {8, 1, 2, 8, 12, 9})),
       true},
      {"a frame of 65535 × 65535", fixtures::gif::Encode(huge)},
      {"a frame far off the screen", fixtures::gif::Encode(far)},
      {"a screen of 65535 × 65535", fixtures::gif::Encode(wideScreen)},
      {"no image", fixtures::gif::Encode(none)},
  };
  for (const DamageCase& c : cases) {
    // The time covers both passes, so neither may spend long on filling or skipping the sizes a
    // file claims.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Decode(c.bytes), nullptr) << c.name;
    auto stream = StreamOf(c.bytes);
    TGIFImage header;
    // The header pass succeeds just where the damage is in the codes, which it doesn't decode.
    EXPECT_EQ(header.LoadGifHeaderStream(stream.get()), c.inCodes) << c.name;
    EXPECT_EQ(header.Data.Size(), 0) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
  }
}

TEST(GifDamage, ManyLargeFramesStopAtTheBudget) {
  // 256 frames that each claim 2048 × 2048 pixels in a few bytes: the frames past the budget
  // are not read, in either pass.
  Picture gif;
  gif.Width = 2048;
  gif.Height = 2048;
  gif.GlobalTable = Colours(2);
  for (int i = 0; i < 256; ++i) {
    // One real pixel and a claimed size keep the file and this loop small; real pixels would come
    // to 256 × 4194304.
    Frame f = SolidFrame(0, 0, 1, 1, 0);
    f.Width = 2048;
    f.Height = 2048;
    f.Data = fixtures::gif::CodeData(2, {4, 5});
    gif.Frames.push_back(f);
  }
  auto stream = StreamOf(fixtures::gif::Encode(gif));
  TGIFImage header;
  // Reaching the budget isn't a failure: the frames read up to then are kept and the pass
  // succeeds.
  ASSERT_TRUE(header.LoadGifHeaderStream(stream.get()));
  // One frame takes 4194304 pixels, and the budget divided by that, rounded down, is how many fit.
  // The quotient has to stay below 256 for this to test the budget; otherwise the file runs out of
  // frames first.
  EXPECT_EQ(size_t(header.FrameCount()), kMaxGifFramePixels / (2048 * 2048));
}

}  // namespace
