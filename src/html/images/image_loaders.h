#pragma once
// Loading picture files and streams into bitmaps that suit the display, with masks for their
// transparent colour. Nothing here raises: what cannot be loaded gives null.

#include <cstdint>
#include <memory>
#include <string>

#include "html/images/image_kind.h"
#include "platform/types.h"

class TBitmap;
class TMemoryStream;

// Picture files larger than this are not read.
inline constexpr uint64_t kMaxPictureFileBytes = 64ULL * 1024 * 1024;

// True when the size the BMP header claims is within the picture cap and its pixels can be in
// the data (all rows when uncompressed, enough runs when run-length coded), so that a header
// claiming a huge picture is refused before anything is allocated.
bool BmpSizeAcceptable(const uint8_t* data, size_t size);

std::unique_ptr<TBitmap> LoadBitmapFile(const std::string& fileName, bool adapt);
// Takes the bitmap and returns the one to use on the display (null for null or an empty one).
std::unique_ptr<TBitmap> AdaptBitmapToDisplay(std::unique_ptr<TBitmap> bitmap);
// transparency comes in as NotTransp, or LLCorner when the lower-left colour is transparent,
// and leaves as the kind the mask was made for.
std::unique_ptr<TBitmap> LoadImageAndMask(const std::string& fileName,
                                          TransparencyKind& transparency,
                                          std::unique_ptr<TBitmap>& mask);
std::unique_ptr<TBitmap> LoadStreamImageAndMask(TMemoryStream* stream,
                                                TransparencyKind& transparency,
                                                std::unique_ptr<TBitmap>& mask);
// A monochrome bitmap of the same size, white where the picture has the colour (the given one,
// or the lower-left pixel's); null for a missing or empty picture.
std::unique_ptr<TBitmap> MakeMaskBitmap(const TBitmap* bitmap, bool useGivenColor, TColor color);
