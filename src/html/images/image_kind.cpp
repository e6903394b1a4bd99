/*
 * Tells a picture's kind from its leading bytes and finds the transparent colour of a GIF 89
 * without decoding it. The file versions read only a short head and pass it to the byte versions,
 * which check the size before they look at a byte. The colour lookup first needs the sniffed kind
 * to be GIF 89.
 */
#include "html/images/image_kind.h"

#include <cstring>

#include "platform/file_head.h"

TImageKind SniffImageKind(const uint8_t* data, size_t size) {
  if (data == nullptr) {
    return ikUnknown;
  }
  if (size >= 4 && std::memcmp(data, "GIF8", 4) == 0) {
    // Only the fifth byte separates the two GIF kinds; a bare "GIF8" counts as the older one.
    return size >= 5 && data[4] == '9' ? ikGif89 : ikGif;
  }
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
    return ikBmp;
  }
  if (size >= 4 && data[0] == 0x89 && data[1] == 0x50 && data[2] == 0x4E && data[3] == 0x47) {
    return ikPng;
  }
  if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF && data[3] == 0xE0) {
    return ikJpeg;
  }
  return ikUnknown;
}

TImageKind SniffImageKind(const std::string& bytes) {
  return SniffImageKind(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TImageKind SniffImageFile(const std::string& fileName) {
  std::string head;
  if (!platform::ReadFileHead(fileName, kSniffBytes, head)) {
    return ikUnknown;
  }
  return SniffImageKind(head);
}

bool GifTransparentColorOfBytes(const uint8_t* data, size_t size, TColor& color) {
  if (SniffImageKind(data, size) != ikGif89 || size <= 10) {
    return false;
  }
  // The table flag is not tested: the size bits alone say where the table ends.
  const size_t entries = size_t{1} << ((data[10] & 7) + 1);
  const size_t table = 13;
  // With size bits 7 the table has 256 entries, so p = 13 + 768 = 781 and the index byte is at
  // 787, within the 790 bytes read from a file.
  const size_t p = table + 3 * entries;
  if (size <= p + 6 || data[p] != 0x21 || data[p + 1] != 0xF9 || (data[p + 3] & 1) == 0) {
    return false;
  }
  const size_t index = data[p + 6];
  if (index >= entries) {
    return false;
  }
  const uint8_t* rgb = data + table + 3 * index;
  // Red goes in the low byte: 255, 128, 0 becomes 0x0080FF.
  color = static_cast<TColor>(rgb[0] | (rgb[1] << 8) | (rgb[2] << 16));
  return true;
}

bool GifTransparentColor(const std::string& fileName, TColor& color) {
  std::string head;
  if (!platform::ReadFileHead(fileName, kGifHeadBytes, head)) {
    return false;
  }
  return GifTransparentColorOfBytes(reinterpret_cast<const uint8_t*>(head.data()), head.size(),
                                    color);
}
