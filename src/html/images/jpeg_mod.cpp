#include "html/images/jpeg_mod.h"

#include <cstring>

#include "html/images/jpeg_decode.h"
#include "platform/bitmap.h"
#include "platform/exceptions.h"
#include "platform/files.h"

namespace {
constexpr uint64_t kMaxJpegFileBytes = 64ULL * 1024 * 1024;
}

TJpegMod::TJpegMod() = default;
TJpegMod::~TJpegMod() = default;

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

std::unique_ptr<TBitmap> TJpegMod::DecodeBitmap() const {
  if (data_.empty()) {
    return nullptr;
  }
  jpeg::DecodeOptions options;
  options.eightBit = PixelFormat == jf8Bit;
  options.maxPixels = platform::kMaxBitmapPixels;
  if (options.eightBit && Palette && !grayscale_) {
    for (const TPaletteEntry& e : Palette->Entries()) {
      options.palette.push_back({e.peRed, e.peGreen, e.peBlue});
    }
  }
  jpeg::DecodedPicture picture;
  if (!jpeg::Decode(reinterpret_cast<const uint8_t*>(data_.data()), data_.size(), options,
                    picture)) {
    return nullptr;
  }
  try {
    auto bitmap = std::make_unique<TBitmap>();
    const size_t width = static_cast<size_t>(picture.width);
    if (picture.bytesPerPixel == 3 && !options.eightBit) {
      bitmap->SetPixelFormat(pf24bit);
      bitmap->SetSize(picture.width, picture.height);
      for (int y = 0; y < picture.height; ++y) {
        const uint8_t* src = picture.pixels.data() + 3 * width * static_cast<size_t>(y);
        uint8_t* dst = bitmap->ScanLine(y);
        for (size_t x = 0; x < width; ++x) {
          dst[3 * x] = src[3 * x + 2];
          dst[3 * x + 1] = src[3 * x + 1];
          dst[3 * x + 2] = src[3 * x];
        }
      }
      return bitmap;
    }
    if (picture.bytesPerPixel != 1) {
      return nullptr;
    }
    std::vector<TColor> colors;
    if (picture.colorMap.empty()) {
      for (int i = 0; i < 256; ++i) {
        colors.push_back(RGB(uint8_t(i), uint8_t(i), uint8_t(i)));
      }
    } else {
      for (const auto& c : picture.colorMap) {
        colors.push_back(RGB(c[0], c[1], c[2]));
      }
    }
    bitmap->SetPixelFormat(pf8bit);
    bitmap->SetPaletteColors(colors);
    bitmap->SetSize(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
      std::memcpy(bitmap->ScanLine(y), picture.pixels.data() + width * static_cast<size_t>(y),
                  width);
    }
    return bitmap;
  } catch (const std::exception&) {
    return nullptr;
  }
}
