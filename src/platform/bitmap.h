#pragma once
// TBitmap: an offscreen picture with its own canvas. Pixel formats keep their row layout as the
// window system's device-independent bitmaps have it (bottom-up order is not kept: row 0 is the
// top row): pf1bit 1 bit per pixel, most significant bit first, 0 black and 1 white; pf4bit and
// pf8bit one palette index byte per pixel; pf24bit 3 bytes B, G, R; pf32bit and pfDevice 4 bytes
// B, G, R, unused. Rows are ScanLineBytes() long.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/types.h"

enum TPixelFormat : uint8_t {
  pfDevice,
  pf1bit,
  pf4bit,
  pf8bit,
  pf15bit,
  pf16bit,
  pf24bit,
  pf32bit,
  pfCustom
};
enum TTransparentMode : uint8_t { tmAuto, tmFixed };
enum TBitmapHandleType : uint8_t { bmDIB, bmDDB };

// Handle of a logical palette (a platform object; 0 for none).
using HPALETTE = uintptr_t;

class TStream;

namespace platform {
struct BitmapImpl;
// Largest pixel count a bitmap may have; larger sizes raise EOutOfResources.
inline constexpr int64_t kMaxBitmapPixels = 64LL * 1024 * 1024;
}  // namespace platform

class TBitmap : public TObject {
 public:
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Copies size, pixels, format, palette and transparency (null makes this empty).
  void Assign(const TBitmap* source);

  int Width() const;
  int Height() const;
  void SetWidth(int width);
  void SetHeight(int height);
  // Keeps the pixels that still fit; new pixels are white. Negative sizes count as 0; more
  // than kMaxBitmapPixels raises EOutOfResources without allocating.
  void SetSize(int width, int height);
  bool Empty() const;

  TPixelFormat PixelFormat() const;
  // Converts the pixels to the format (1 bit: white where bright, else black).
  void SetPixelFormat(TPixelFormat format);
  bool Monochrome() const;
  void SetMonochrome(bool value);
  TBitmapHandleType HandleType() const;
  void SetHandleType(TBitmapHandleType type);

  // Transparent drawing by Draw and StretchDraw: pixels of TransparentColor are left out. With
  // tmAuto the colour is that of the bottom-left pixel.
  bool Transparent() const;
  void SetTransparent(bool value);
  TColor TransparentColor() const;
  void SetTransparentColor(TColor color);
  TTransparentMode TransparentMode() const;
  void SetTransparentMode(TTransparentMode mode);

  // The palette of pf1bit/pf4bit/pf8bit pixels as TColor entries (0x00BBGGRR).
  std::vector<TColor> PaletteColors() const;
  void SetPaletteColors(const std::vector<TColor>& colors);
  // A palette handle placeholder: nonzero when the bitmap has a palette.
  HPALETTE Palette() const;
  // Frees the palette handle (the pixels keep their colours).
  HPALETTE ReleasePalette();

  // Drawing on the bitmap; valid as long as the bitmap.
  TCanvas* Canvas();

  // Row access in the pixel format's layout; null outside 0..Height-1. Writing through the
  // pointer changes the pixels (the canvas sees the change).
  uint8_t* ScanLine(int row);
  const uint8_t* ScanLine(int row) const;
  int ScanLineBytes() const;

  // BMP data; other kinds raise EInvalidGraphic. Sizes are capped as for SetSize.
  void LoadFromMemory(const uint8_t* data, size_t size);
  void LoadFromFile(const std::string& fileName);
  // Reads one BMP from the stream's position (the file's stated size, else the rest) and
  // leaves the position after it.
  void LoadFromStream(TStream* stream);
  void SaveToFile(const std::string& fileName) const;

  // Platform internals (the Qt side); not for use outside src/platform/.
  platform::BitmapImpl* Impl() const { return d_.get(); }

 private:
  std::unique_ptr<platform::BitmapImpl> d_;
};

// Bytes of one row of a device-independent bitmap: width * bitCount rounded up to a multiple
// of alignBits, in bytes; 64-bit so that no size overflows.
int64_t BytesPerScanline(int64_t width, int bitCount, int alignBits);
