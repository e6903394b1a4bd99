#pragma once
// GIF files written in the tests: a small encoder of our own with LZW compression, every
// block the decoder reads, and ways to write damaged data on purpose.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace fixtures::gif {

struct Frame {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  // Width × Height colour indices, the top row first.
  std::vector<uint8_t> Pixels;
  // Empty: the frame uses the global table.
  std::vector<TColor> LocalTable;
  bool Interlaced = false;
  // A graphic control block goes before the image when any of these is set.
  bool Control = false;
  int Disposal = 0;
  int Delay = 0;  // hundredths of a second
  int Transparent = -1;
  // 0: the smallest the colour table allows (at least 2).
  int MinCodeSize = 0;
  // When not empty, written in place of the encoded data (the code size byte and the data
  // sub-blocks).
  std::string Data;
};

struct Picture {
  int Width = 0;
  int Height = 0;
  std::vector<TColor> GlobalTable;
  std::string Version = "89a";
  // A looping block with this count; -1 for none.
  int Loops = -1;
  std::vector<Frame> Frames;
  // Written after the frames, before the trailer.
  std::string Tail;
  bool Trailer = true;
};

std::string Encode(const Picture& Gif);
// One frame's blocks (its graphic control block, descriptor, table and data), for files put
// together by hand; GlobalColours sizes the codes of a frame without a table of its own.
std::string EncodeFrame(const Frame& F, size_t GlobalColours);

// A frame of the given size whose pixels come from Index(x, y).
template <class IndexFn>
Frame FrameOf(int Left, int Top, int Width, int Height, IndexFn Index) {
  Frame f;
  f.Left = Left;
  f.Top = Top;
  f.Width = Width;
  f.Height = Height;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) f.Pixels.push_back(static_cast<uint8_t>(Index(x, y)));
  return f;
}
inline Frame SolidFrame(int Left, int Top, int Width, int Height, uint8_t Index) {
  return FrameOf(Left, Top, Width, Height, [Index](int, int) { return Index; });
}

// The LZW codes of the pixels (a clear code first, the end code last), tables reset when full.
std::vector<int> LzwCodes(int MinCodeSize, const std::vector<uint8_t>& Pixels);
// The code size byte and the codes packed in data sub-blocks, each code as wide as a decoder
// reads it at that point.
std::string CodeData(int MinCodeSize, const std::vector<int>& Codes);
// Bytes in data sub-blocks of at most 255 bytes, with the zero terminator.
std::string SubBlocks(const std::string& Payload);
// Smallest table bits (1..8) for that many colours.
int TableBits(size_t Colours);

}  // namespace fixtures::gif
