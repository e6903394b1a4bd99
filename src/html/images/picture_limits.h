#pragma once
// The largest picture any decoder here makes (BMP, JPEG, GIF frames and screens): pictures of
// reference books are far smaller, and a bitmap of this many pixels stays below 64 MB even at
// 4 bytes per pixel. Checked against the size a file claims, before anything is allocated.

#include <cstdint>

inline constexpr int64_t kMaxPicturePixels = 16LL * 1024 * 1024;

// True for a size of at least one pixel and at most kMaxPicturePixels; 64-bit, so that no
// claimed size overflows.
constexpr bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels &&
         width * height <= kMaxPicturePixels;
}
