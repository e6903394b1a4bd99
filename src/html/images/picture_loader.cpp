/*
 * Chooses a decoder for a picture and returns either a GIF object or a plain bitmap with its mask.
 * Files are told by extension and streams by their first bytes; where the GIF decoder applies it
 * is tried first, and when it yields no picture the general loaders get the same input. A GIF
 * reported as single-frame is reduced to a bitmap by SingleFramePicture. Transparency travels by
 * reference through these steps, read as the request and changed to suit the mask.
 */
#include "html/images/picture_loader.h"

#include <exception>

#include "html/images/gif_image.h"
#include "html/images/image_loaders.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/memory_stream.h"

// The dynamic type of Picture is the only tag, so a null or a GIF gives null here. The pointer
// stays owned by Picture.
TBitmap* TLoadedPicture::Bitmap() const {
  return dynamic_cast<TBitmap*>(Picture.get());
}

TGIFImage* TLoadedPicture::Gif() const {
  return dynamic_cast<TGIFImage*>(Picture.get());
}

namespace {

// Lowers ASCII letters only, so the result does not hang on the locale: ".GIF" and ".Gif" both
// match.
bool HasGifExtension(const std::string& FileName) {
  std::string ext = ExtractFileExt(FileName);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return ext == ".gif";
}

// What the GIF decoder made: an animated GIF as it is, a single frame as a bitmap.
TLoadedPicture FromGif(std::unique_ptr<TGIFImage> Gif, bool SingleFrame,
                       TransparencyKind& Transparency) {
  if (SingleFrame) return SingleFramePicture(*Gif, Transparency);
  TLoadedPicture result;
  result.Picture = std::move(Gif);
  return result;
}

TLoadedPicture FromBitmap(std::unique_ptr<TBitmap> Bitmap, std::unique_ptr<TBitmap> Mask) {
  TLoadedPicture result;
  // Without a bitmap the mask is dropped as well, so a result never has a mask and no picture.
  if (Bitmap) {
    result.Picture = std::move(Bitmap);
    result.Mask = std::move(Mask);
  }
  return result;
}

}  // namespace

TLoadedPicture SingleFramePicture(TGIFImage& Gif, TransparencyKind& Transparency) {
  TLoadedPicture result;
  try {
    TBitmap* first = Gif.FirstFrameBitmap();
    if (first == nullptr || first->Empty()) return result;
    // The frame is a bare pointer obtained from Gif, which FromGif destroys on return, so the
    // result needs a bitmap of its own.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(first);
    if (Gif.HasTransparency) {
      if (TBitmap* firstMask = Gif.FirstFrameMask()) {
        result.Mask = std::make_unique<TBitmap>();
        result.Mask->Assign(firstMask);
        // Set only once the mask has been copied. If a copy throws, the caller's kind is still
        // intact for the fallback loader.
        Transparency = TrGif;
      }
    } else if (Transparency == LLCorner) {
      result.Mask = MakeMaskBitmap(bitmap.get(), false, 0);
    }
    result.Picture = std::move(bitmap);
  } catch (const std::exception&) {
    result = TLoadedPicture{};
  }
  return result;
}

TLoadedPicture LoadPictureFile(const std::string& FileName, TransparencyKind& Transparency) {
  try {
    if (HasGifExtension(FileName)) {
      bool singleFrame = true;
      if (std::unique_ptr<TGIFImage> gif = MakeGifFromFile(FileName, singleFrame)) {
        TLoadedPicture picture = FromGif(std::move(gif), singleFrame, Transparency);
        if (picture.Picture) return picture;
      }
    }
    std::unique_ptr<TBitmap> mask;
    std::unique_ptr<TBitmap> bitmap = LoadImageAndMask(FileName, Transparency, mask);
    return FromBitmap(std::move(bitmap), std::move(mask));
  } catch (const std::exception&) {
    return TLoadedPicture{};
  }
}

TLoadedPicture LoadPictureStream(TMemoryStream* Stream, TransparencyKind& Transparency) {
  try {
    // The size must be positive before the cast below, since a negative one would become a huge
    // size_t.
    if (Stream == nullptr || Stream->Memory() == nullptr || Stream->Size() <= 0) return {};
    const TImageKind kind = SniffImageKind(Stream->Memory(), size_t(Stream->Size()));
    if (kind == ikGif || kind == ikGif89) {
      bool singleFrame = true;
      if (std::unique_ptr<TGIFImage> gif = MakeGifFromStream(singleFrame, Stream)) {
        TLoadedPicture picture = FromGif(std::move(gif), singleFrame, Transparency);
        if (picture.Picture) return picture;
      }
    }
    std::unique_ptr<TBitmap> mask;
    std::unique_ptr<TBitmap> bitmap = LoadStreamImageAndMask(Stream, Transparency, mask);
    return FromBitmap(std::move(bitmap), std::move(mask));
  } catch (const std::exception&) {
    return TLoadedPicture{};
  }
}
