#pragma once

#include <cstdint>
#include <string>

#include "html/images/image_kind.h"
#include "platform/string_list.h"

class TBitmap;

// One cached picture: the image (a TBitmap or a GIF picture) and its mask (white where
// transparent, or null), both owned.
class TBitmapItem : public TObject {
 public:
  TBitmapItem(TObject* image, TBitmap* mask, ::TransparencyKind transparency);
  ~TBitmapItem() override;
  TBitmapItem(const TBitmapItem&) = delete;
  TBitmapItem& operator=(const TBitmapItem&) = delete;

  int32_t AgeCount = 0;
  int32_t UseCount = 0;
  ::TransparencyKind TransparencyKind = NotTransp;
  TObject* MImage = nullptr;
  TBitmap* Mask = nullptr;
};

// The image cache: picture name to TBitmapItem. Pictures no document uses survive AgeLimit
// page loads after they were last checked out.
class TStringBitmapList : public TStringList {
 public:
  TStringBitmapList();
  ~TStringBitmapList() override;

  // Adds as the base list does and counts the adding as a use. A name that is already there
  // never drops the new item: an unused old entry is freed and replaced, one still in use
  // stays beside the new one until it ages out.
  int AddObject(const std::string& s, TObject* object) override;
  // Frees every item, then empties the list.
  void Clear() override;

  // Age 0 and one use more; returns the entry's image.
  TObject* CheckOut(int index);
  void AddUse(const std::string& name);
  void ReleaseUse(const std::string& name);
  // Called at every page load: ages each entry and frees the unused ones past the limit.
  void AgeAndPurge();
  void SetAgeLimit(int32_t limit);
  int32_t AgeLimit() const { return ageLimit_; }

  TBitmapItem* Item(int index) const;

 private:
  void PurgeAt(int index);
  int32_t ageLimit_ = 4;
};
