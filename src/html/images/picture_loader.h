#pragma once
// The pictures a document keeps in its image cache, from a file a page names or a stream an
// image request hands over: a plain bitmap with its mask, or a GIF of several frames, which
// animates. Nothing here raises: what cannot be loaded gives no picture.

#include <memory>
#include <string>

#include "html/images/image_kind.h"
#include "platform/types.h"

class TBitmap;
class TGIFImage;
class TMemoryStream;

struct TLoadedPicture {
  // A TBitmap or a TGIFImage; null when nothing could be loaded.
  std::unique_ptr<TObject> Picture;
  // White where the bitmap is transparent; null for an opaque one and for a TGIFImage.
  std::unique_ptr<TBitmap> Mask;

  TBitmap* Bitmap() const;
  TGIFImage* Gif() const;
};

// A file whose name ends in ".gif" (in any case) goes to the GIF decoder; any other name, and
// a GIF the decoder refuses, to LoadImageAndMask, which shows a GIF's first frame only.
// Transparency comes in as NotTransp, or LLCorner when the lower-left colour is transparent,
// and leaves as the kind the mask was made for.
TLoadedPicture LoadPictureFile(const std::string& FileName, TransparencyKind& Transparency);
// A stream is told from its first bytes: a GIF goes to the GIF decoder, and what it refuses to
// LoadStreamImageAndMask.
TLoadedPicture LoadPictureStream(TMemoryStream* Stream, TransparencyKind& Transparency);
// A GIF of one frame as a plain bitmap: frame 1 with its mask (kind TrGif) when it is
// transparent, else with a lower-left mask when one is asked for.
TLoadedPicture SingleFramePicture(TGIFImage& Gif, TransparencyKind& Transparency);
