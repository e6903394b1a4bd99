#pragma once
// The structure of GIF files and the decoding of their frames: the bounds-checked reading of
// the file's bytes, colour tables, graphic control data, image descriptors, LZW codes and
// interlaced rows. TgfFrame is one decoded frame; the picture that holds the frames and
// animates them is TGIFImage (gif_image.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "html/images/picture_limits.h"
#include "platform/exceptions.h"
#include "platform/types.h"

class TBitmap;
class TGIFImage;

// A picture holds at most this many frames; image descriptors after the last are not read.
inline constexpr int MaxGifFrames = 256;
// Largest pixel count of one frame and of the logical screen: the cap every picture kind
// shares. A damaged descriptor may claim 65535 × 65535; such a file is refused before
// anything is allocated.
inline constexpr size_t kMaxGifPixels = size_t(kMaxPicturePixels);
// Largest pixel count of the bitmaps of all frames together (their images, masks and the
// copies kept for restoring what they covered). Frames past it are not read, as frames past
// MaxGifFrames are not, so that a small file cannot claim gigabytes through many frames.
inline constexpr size_t kMaxGifFramePixels = size_t{1} << 26;
// LZW codes are at most 12 bits long.
inline constexpr int kMaxLzwCodes = 4096;

struct TGifRgb {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  friend bool operator==(const TGifRgb&, const TGifRgb&) = default;
};
// Colour tables always have 256 entries: pixel values past a smaller table read black.
using TGifColorTable = std::array<TGifRgb, 256>;

inline TColor ColorOf(const TGifRgb& Rgb) {
  return RGB(Rgb.Red, Rgb.Green, Rgb.Blue);
}

enum TGifDisposal : uint8_t {
  gdNone = 0,
  gdKeep = 1,
  gdRestoreBackground = 2,
  gdRestorePrevious = 3,
};

// Data that runs past its end or cannot be decoded.
class GIFException : public EInvalidGraphic {
 public:
  using EInvalidGraphic::EInvalidGraphic;
};
inline constexpr const char* kCorruptGifMessage = "Corrupt GIF Image";
[[noreturn]] void RaiseGIFError(const std::string& Message);

// The bitmaps of frames and pictures: 32-bit device pixels, as the screen has them.
std::unique_ptr<TBitmap> MadeGifBitmap(int Width, int Height);

// The graphic control data that applies to the next image; all zero when the file gives none.
struct TGifControl {
  uint8_t Packed = 0;
  uint16_t Delay = 0;  // hundredths of a second
  uint8_t TransparentIndex = 0;
};

// A read position in the file's bytes. Every read checks the end first, so that nothing is
// read past it: data that runs past the end raises GIFException.
class TGifCursor {
 public:
  TGifCursor(const uint8_t* Data, size_t Size) : data_(Data), size_(Size) {}

  size_t Position() const { return pos_; }
  size_t Left() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  // The bytes from the position on (Left() of them).
  const uint8_t* Here() const { return data_ + pos_; }
  // The byte Offset bytes ahead, without moving.
  uint8_t Peek(size_t Offset = 0) const;
  uint8_t Byte();
  // 16 bits, low byte first.
  uint16_t Word();
  // Count bytes; the pointer stays valid as long as the data.
  const uint8_t* Take(size_t Count);
  void Skip(size_t Count) { Take(Count); }
  // Moves past a run of data sub-blocks and the zero size byte that ends it.
  void SkipSubBlocks();
  // The bytes from From up to the position, to read again.
  TGifCursor Since(size_t From) const { return TGifCursor(data_ + From, pos_ - From); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Decodes a GIF LZW code stream (codes packed least significant bit first) into at most Count
// pixel values in the order they come; returns how many were written. Codes after the last
// pixel are not looked at. Runs are copied eight bytes at a time, so Pixels must hold set
// values (zeros will do). Raises GIFException for a first code after a clear code that is no
// pixel value, and for a minimum code size above 11.
size_t DecodeLzwCodes(int MinCodeSize, const uint8_t* Codes, size_t CodeBytes, uint8_t* Pixels,
                      size_t Count);

// The row of the frame that the n-th decoded row fills: for interlaced frames the four passes
// (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1).
int GifFrameRow(int DecodedRow, int Height, bool Interlaced);

// One image of a GIF file, decoded.
class TgfFrame : public TObject {
 public:
  explicit TgfFrame(TGIFImage* AOwner);
  // The copy that another picture holds: its own bitmaps; the colour table it reads is the
  // new owner's global one or a copy of the local one, so no table is ever shared.
  TgfFrame(const TgfFrame& Source, TGIFImage* AOwner);
  ~TgfFrame() override;
  TgfFrame(const TgfFrame&) = delete;
  TgfFrame& operator=(const TgfFrame&) = delete;

  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  // Bits of the local colour table; 0 without one.
  int ColorBits = 0;
  // Milliseconds.
  int Delay = 0;
  TGifDisposal Disposal = gdNone;
  bool HasLocalColorTable = false;
  bool Interlaced = false;
  bool Transparent = false;
  uint8_t TransparentIndex = 0;
  TGifRgb TransparentColor;
  // The decoded frame; black where transparent.
  std::unique_ptr<TBitmap> Image;
  // Transparent frames only: white where the pixel is transparent, black elsewhere.
  std::unique_ptr<TBitmap> Mask;
  // Disposal 3 only: what the frame covered before it was composed.
  std::unique_ptr<TBitmap> SavedImage;
  std::unique_ptr<TBitmap> SavedMask;
  TGIFImage* Owner;
  bool Dither = false;

  // The local colour table, or the owner's global one.
  const TGifColorTable& ColorTable() const;
  // The pixel count of the bitmaps this frame keeps, as the picture's budget counts them.
  static size_t BitmapPixels(size_t Width, size_t Height, const TGifControl& Control);

  // Reads one image from its separator on: in the header pass the descriptor and colour
  // table, skipping the pixel data; otherwise the pixels too.
  virtual bool ReadFrame(TGifCursor& Data, const TGifControl& Control, bool HeaderOnly);
  // Decodes the LZW data that follows the descriptor (the minimum code size byte and the
  // data sub-blocks) into Pixels, Width × Height zeroed values, with the rows in the order
  // they come (GifFrameRow places them). The cursor ends after the sub-blocks.
  virtual void DecodeLZW(TGifCursor& Data, uint8_t* Pixels);

 private:
  TGifColorTable localColorTable_{};
  void MakeFrameBitmaps(const uint8_t* Pixels);
};
