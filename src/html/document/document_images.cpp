// The document's pictures: fetching them through the image cache, the host's
// request events or the file system, and the page's background picture.
#include <exception>

#include "html/core/path_helpers.h"
#include "html/document/document_host.h"
#include "html/document/image_obj.h"
#include "html/document/section_list.h"
#include "html/images/bitmap_cache.h"
#include "html/images/gif_image.h"
#include "html/images/image_loaders.h"
#include "html/images/picture_loader.h"
#include "html/images/picture_module.h"
#include "platform/bitmap.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/memory_stream.h"
#include "platform/string_list.h"

namespace {

// The colour an OnBitmapRequest handler leaves alone when the picture has no
// transparent colour.
constexpr TColor NoTransparentColor = TColor(-1);

// Takes Bitmap over before making a mask, so it is freed if that throws. A transparent colour from
// the handler wins and turns Transparency into TrGif; without one, a mask is made if the caller
// came in with LLCorner. Otherwise the picture has no mask.
TLoadedPicture RequestedBitmap(TBitmap* Bitmap, TColor Color, TransparencyKind& Transparency) {
  TLoadedPicture Loaded;
  Loaded.Picture.reset(Bitmap);
  if (Color != NoTransparentColor) {
    Loaded.Mask = MakeMaskBitmap(Bitmap, true, Color);
    Transparency = TrGif;
  } else if (Transparency == LLCorner) {
    Loaded.Mask = MakeMaskBitmap(Bitmap, false, 0);
  }
  return Loaded;
}

}  // namespace

// Transparency goes both ways: the caller's wish comes in and the kind found goes out. The result
// also tells who keeps the picture: UseKey names a cache entry, Owned a picture held by its users.
// An empty name or a failed load gives a result without a picture.
TFetchedPicture TSectionList::FetchImage(const std::string& Name, uint8_t& Transparency) {
  TFetchedPicture Result;
  if (Name.empty()) return Result;
  // Names differing in case or outer blanks share one cache entry: " a.gif" and "A.GIF" give the
  // same key. The sources below still get Name as written.
  const std::string Key = platform::UpperCase1251(TrimBlanks(Name));
  int Index = -1;
  if (ImageCache && ImageCache->Find(Key, Index)) {
    TBitmapItem* Item = ImageCache->Item(Index);
    // An entry without a picture counts as a miss and falls through to loading.
    if (Item && Item->MImage) {
      Result.Picture = ImageCache->CheckOut(Index);
      Result.Shared = true;
      Result.UseKey = Key;
      if (auto* Bitmap = dynamic_cast<TBitmap*>(Result.Picture)) {
        // A kind recorded from the picture itself overrides the caller's wish. The LLCorner mask
        // is made on first demand and kept in the item for later users.
        if (Item->TransparencyKind == TrGif || Item->TransparencyKind == TrPng) {
          Transparency = Item->TransparencyKind;
        } else if (Transparency == LLCorner) {
          if (!Item->Mask) Item->Mask = MakeMaskBitmap(Bitmap, false, 0).release();
          if (Item->Mask) Item->TransparencyKind = LLCorner;
        }
        Result.Mask = Item->Mask;
      }
      return Result;
    }
  }

  TLoadedPicture Loaded;
  TObject* Sender = Host ? Host->EventSender() : nullptr;
  try {
    if (OnBitmapRequest) {
      TBitmap* Bitmap = nullptr;
      TColor Color = NoTransparentColor;
      OnBitmapRequest(Sender, Name, Bitmap, Color);
      if (Bitmap) Loaded = RequestedBitmap(Bitmap, Color, Transparency);
    } else if (OnImageRequest) {
      TMemoryStream* Stream = nullptr;
      OnImageRequest(Sender, Name, Stream);
      // The pending stream is a marker known by its address, so it is compared before Size is
      // asked. No picture is set then, and the null check further down returns the result with
      // Pending on.
      if (Stream == PendingImageStream())
        Result.Pending = true;
      else if (Stream && Stream->Size() > 0)
        Loaded = LoadPictureStream(Stream, Transparency);
    } else if (!platform::IsDriveOrUncPath(Name)) {
      // A drive or network name leads out of the book: never read.
      Loaded = LoadPictureFile(Name, Transparency);
    }
  } catch (const std::exception&) {
    // A handler or loader that throws counts as no picture, so the caller goes on without one.
    Loaded = TLoadedPicture{};
  }
  if (!Loaded.Picture) return Result;

  Result.Picture = Loaded.Picture.get();
  Result.Mask = Loaded.Mask.get();
  if (ImageCache) {
    TBitmapItem* Item = nullptr;
    try {
      Item = new TBitmapItem(Result.Picture, Result.Mask, Result.Mask ? Transparency : NotTransp);
      ImageCache->AddObject(Key, Item);
      // The cache owns the picture and its mask from here on.
      Loaded.Picture.release();
      Loaded.Mask.release();
      Result.UseKey = Key;
      return Result;
    } catch (...) {
      // When AddObject throws, Loaded still owns both objects. The item's pointers are cleared
      // first so that deleting it cannot touch them, and the picture goes on to shared ownership
      // below.
      if (Item) {
        Item->MImage = nullptr;
        Item->Mask = nullptr;
        delete Item;
      }
    }
  }
  // Nobody else holds it: the images that show it own it together.
  Result.Owned = std::make_shared<TOwnedPicture>();
  Result.Owned->Picture = std::move(Loaded.Picture);
  Result.Owned->Mask = std::move(Loaded.Mask);
  return Result;
}

// The borrowed pointers are cleared before the cache use or the owned picture is given up, so they
// never point at something freed. Clearing BackgroundFetched makes the next BackgroundImage call
// load the new name.
void TSectionList::SetBackgroundImageName(const std::string& Name) {
  BackgroundPicture = nullptr;
  BackgroundMask = nullptr;
  if (!BackgroundUseKey.empty() && ImageCache) ImageCache->ReleaseUse(BackgroundUseKey);
  BackgroundUseKey.clear();
  BackgroundOwned.reset();
  BackgroundImageName = Name;
  BackgroundFetched = false;
}

// Loads on first demand. BackgroundFetched is set after a failure too, so a missing picture is not
// looked for at each paint. While ImagesShown is off the flag stays clear, and loading can still
// happen later.
TBitmap* TSectionList::BackgroundImage() {
  if (!ImagesShown || BackgroundFetched || BackgroundImageName.empty() || BackgroundPicture)
    return BackgroundPicture;
  std::string Name = BackgroundImageName;
  if (!OnBitmapRequest && !OnImageRequest && Host) Name = Host->ResolveFileName(Name);
  TransparencyKind Transparency = NotTransp;
  TFetchedPicture Fetched = FetchImage(Name, Transparency);
  BackgroundUseKey = Fetched.UseKey;
  BackgroundOwned = Fetched.Owned;
  if (auto* Bitmap = dynamic_cast<TBitmap*>(Fetched.Picture)) {
    BackgroundPicture = Bitmap;
    BackgroundMask = Fetched.Mask;
  } else if (auto* Gif = dynamic_cast<TGIFImage*>(Fetched.Picture)) {
    // A GIF serves as background with its first frame and does not move.
    BackgroundPicture = Gif->FirstFrameBitmap();
    BackgroundMask = Gif->FirstFrameMask();
  } else if (Fetched.Pending) {
    // Pending arises just when OnImageRequest is set, so the name was not resolved above and is
    // the one the handler was asked for.
    AwaitedImages->AddObject(BackgroundImageName, this);
  }
  BackgroundFetched = true;
  return BackgroundPicture;
}

// Walks back from the end, so of several sections with the same top the last is found. With tops
// 0, 40 and 90, a Y of 60 gives index 1. SectionTop and Index stay untouched when null is
// returned.
TSectionBase* TSectionList::SectionAtY(int Y, int& SectionTop, int& Index) {
  if (!Positions) return nullptr;
  for (int I = Positions->Count() - 1; I >= 0; --I) {
    TSectionBase* Section = Positions->Items(I);
    if (Section->DocumentY() <= Y) {
      SectionTop = Section->DocumentY();
      Index = I;
      return Section;
    }
  }
  return nullptr;
}
