#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/types.h"

// Picture kinds told from the first bytes of a file or stream.
enum TImageKind : uint8_t {
  ikUnknown = 0,
  ikBmp = 1,
  ikGif = 2,    // an older GIF
  ikGif89 = 3,  // GIF 89a
  ikPng = 4,
  ikJpeg = 5,  // a JFIF file; a JPEG that starts otherwise counts as unknown
};

// How the transparent colour of a cached picture was found.
using TransparencyKind = uint8_t;
constexpr TransparencyKind NotTransp = 0;
constexpr TransparencyKind LLCorner = 1;  // the lower-left pixel's colour
constexpr TransparencyKind TrGif = 2;     // the colour a GIF 89 names
constexpr TransparencyKind TrPng = 3;     // reserved; PNG pictures never decode

// The bytes GifTransparentColor looks at.
constexpr size_t kGifHeadBytes = 790;
// The bytes SniffImageFile reads.
constexpr size_t kSniffBytes = 11;

TImageKind SniffImageKind(const uint8_t* data, size_t size);
TImageKind SniffImageKind(const std::string& bytes);

// Kind of the file, from its first bytes; ikUnknown when it cannot be read.
TImageKind SniffImageFile(const std::string& fileName);

// The transparent colour of a GIF 89 whose graphic control extension follows the global
// colour table directly, read from the first bytes of the file.
bool GifTransparentColorOfBytes(const uint8_t* data, size_t size, TColor& color);
bool GifTransparentColor(const std::string& fileName, TColor& color);
