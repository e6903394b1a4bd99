#include "html/images/bitmap_cache.h"

#include "platform/bitmap.h"

TBitmapItem::TBitmapItem(TObject* image, TBitmap* mask, ::TransparencyKind transparency)
    : TransparencyKind(transparency), MImage(image), Mask(mask) {}

TBitmapItem::~TBitmapItem() {
  delete MImage;
  delete Mask;
}

TStringBitmapList::TStringBitmapList() = default;

TStringBitmapList::~TStringBitmapList() {
  Clear();
}

TBitmapItem* TStringBitmapList::Item(int index) const {
  return dynamic_cast<TBitmapItem*>(Objects(index));
}

int TStringBitmapList::AddObject(const std::string& s, TObject* object) {
  auto* item = dynamic_cast<TBitmapItem*>(object);
  if (item != nullptr) {
    ++item->UseCount;
  }
  int index = -1;
  if (Sorted() && Find(s, index)) {
    // The same item again is one more use of it, never a second entry to free twice.
    if (Objects(index) == object) return index;
    TBitmapItem* old = Item(index);
    if (old == nullptr || old->UseCount <= 0) {
      delete Objects(index);
      SetObjects(index, object);
      return index;
    }
    // The old picture is still drawn somewhere: keep both, the new one first, so that
    // look-ups find it and the old one ages out once its users are gone.
    const TDuplicates saved = Duplicates();
    SetDuplicates(dupAccept);
    int added = -1;
    try {
      added = TStringList::AddObject(s, object);
    } catch (...) {
      SetDuplicates(saved);
      throw;
    }
    SetDuplicates(saved);
    // Equal names may differ in case only, so swapping the objects keeps the order.
    if (added > index) {
      SetObjects(added, Objects(index));
      SetObjects(index, object);
    }
    return index;
  }
  return TStringList::AddObject(s, object);
}

void TStringBitmapList::Clear() {
  for (int i = 0; i < Count(); ++i) {
    delete Objects(i);
    SetObjects(i, nullptr);
  }
  TStringList::Clear();
}

TObject* TStringBitmapList::CheckOut(int index) {
  TBitmapItem* item = Item(index);
  if (item == nullptr) {
    return nullptr;
  }
  item->AgeCount = 0;
  ++item->UseCount;
  return item->MImage;
}

void TStringBitmapList::AddUse(const std::string& name) {
  int index = -1;
  if (Find(name, index)) {
    if (TBitmapItem* item = Item(index)) {
      ++item->UseCount;
    }
  }
}

void TStringBitmapList::ReleaseUse(const std::string& name) {
  int index = -1;
  if (!Find(name, index)) {
    return;
  }
  // Among entries of the same name, release one that is in use.
  for (int i = index; i < Count() && CompareStrings(Strings(i), name) == 0; ++i) {
    TBitmapItem* item = Item(i);
    if (item != nullptr && item->UseCount > 0) {
      --item->UseCount;
      return;
    }
  }
  if (TBitmapItem* item = Item(index)) {
    --item->UseCount;
  }
}

void TStringBitmapList::PurgeAt(int index) {
  delete Objects(index);
  SetObjects(index, nullptr);
  Delete(index);
}

void TStringBitmapList::AgeAndPurge() {
  for (int i = Count() - 1; i >= 0; --i) {
    TBitmapItem* item = Item(i);
    if (item == nullptr) {
      continue;
    }
    ++item->AgeCount;
    if (item->AgeCount > ageLimit_ && item->UseCount <= 0) {
      PurgeAt(i);
    }
  }
}

void TStringBitmapList::SetAgeLimit(int32_t limit) {
  for (int i = Count() - 1; i >= 0; --i) {
    TBitmapItem* item = Item(i);
    if (item != nullptr && item->AgeCount > limit && item->UseCount <= 0) {
      PurgeAt(i);
    }
  }
  ageLimit_ = limit;
}
