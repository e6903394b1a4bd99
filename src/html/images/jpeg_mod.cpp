/*
 * Keeps the bytes of one JPEG and turns them into a bitmap on request. The load methods all end in
 * LoadFromBytes, which stores the data and reads only its header, so the size and the grey flag
 * are known before a pixel is decoded. DecodeBitmap decodes the stored bytes afresh on each call,
 * through a target whose rows are the scan lines of a new bitmap.
 */
#include "html/images/jpeg_mod.h"

#include "html/images/jpeg_decode.h"
#include "html/images/picture_limits.h"
#include "platform/bitmap.h"
#include "platform/exceptions.h"
#include "platform/files.h"

namespace {
constexpr uint64_t kMaxJpegFileBytes = 64ULL * 1024 * 1024;
}

TJpegMod::TJpegMod() = default;
TJpegMod::~TJpegMod() = default;

// A failed load also drops the picture held before: the data ends up empty, which DecodeBitmap
// takes as nothing to decode.
bool TJpegMod::LoadFromBytes(std::string bytes) {
  data_ = std::move(bytes);
  width_ = height_ = 0;
  grayscale_ = false;
  if (!jpeg::ReadHeader(reinterpret_cast<const uint8_t*>(data_.data()), data_.size(), width_,
                        height_, grayscale_)) {
    data_.clear();
    width_ = height_ = 0;
    return false;
  }
  return true;
}

bool TJpegMod::LoadFromMemory(const uint8_t* data, size_t size) {
  if (data == nullptr) {
    return LoadFromBytes(std::string());
  }
  return LoadFromBytes(std::string(reinterpret_cast<const char*>(data), size));
}

bool TJpegMod::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  if (!platform::ReadFileBytes(fileName, kMaxJpegFileBytes, bytes)) {
    return LoadFromBytes(std::string());
  }
  return LoadFromBytes(std::move(bytes));
}

namespace {

// Decodes straight into the rows of a bitmap.
class BitmapTarget : public jpeg::PictureTarget {
 public:
  bool Begin(int width, int height, int bytesPerPixel, const jpeg::ColorMap& colorMap) override {
    bitmap = std::make_unique<TBitmap>();
    if (bytesPerPixel == 3) {
      bitmap->SetPixelFormat(pf24bit);
    } else {
      std::vector<TColor> colors;
      // Grey decoding passes no colour map, so entry i has to be grey level i: byte 128 shows as
      // RGB(128, 128, 128).
      if (colorMap.empty()) {
        for (int i = 0; i < 256; ++i) {
          colors.push_back(RGB(uint8_t(i), uint8_t(i), uint8_t(i)));
        }
      } else {
        for (const auto& c : colorMap) {
          colors.push_back(RGB(c[0], c[1], c[2]));
        }
      }
      bitmap->SetPixelFormat(pf8bit);
      bitmap->SetPaletteColors(colors);
    }
    bitmap->SetSize(width, height);
    // A size that did not take ends the decoding here, before a row is asked for.
    return bitmap->Width() == width && bitmap->Height() == height;
  }
  uint8_t* Row(int y) override { return bitmap->ScanLine(y); }

  std::unique_ptr<TBitmap> bitmap;
};

}  // namespace

std::unique_ptr<TBitmap> TJpegMod::DecodeBitmap() const {
  if (data_.empty()) {
    return nullptr;
  }
  jpeg::DecodeOptions options;
  options.eightBit = PixelFormat == jf8Bit;
  options.maxPixels = kMaxPicturePixels;
  // A greyscale picture decodes to grey levels, so a palette would go unused.
  if (options.eightBit && Palette && !grayscale_) {
    for (const TPaletteEntry& e : Palette->Entries()) {
      options.palette.push_back({e.peRed, e.peGreen, e.peBlue});
    }
  }
  try {
    BitmapTarget target;
    if (!jpeg::Decode(reinterpret_cast<const uint8_t*>(data_.data()), data_.size(), options,
                      target)) {
      return nullptr;
    }
    return std::move(target.bitmap);
  } catch (const std::exception&) {
    return nullptr;
  }
}
