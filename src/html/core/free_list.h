#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/types.h"

// A list of pointers that owns nothing: the plain list the document-wide
// registries (controls, panels, link runs, animated pictures) are made of.
template <class T>
class TPtrList : public TObject {
 public:
  TPtrList() = default;
  TPtrList(const TPtrList&) = delete;
  TPtrList& operator=(const TPtrList&) = delete;
  ~TPtrList() override = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  T* Items(int Index) const { return FItems[static_cast<std::size_t>(Index)]; }
  T* operator[](int Index) const { return Items(Index); }
  T* First() const { return FItems.front(); }
  T* Last() const { return FItems.back(); }

  int Add(T* Item) {
    FItems.push_back(Item);
    return Count() - 1;
  }
  void Insert(int Index, T* Item) { FItems.insert(FItems.begin() + Index, Item); }
  // Takes the entry out without freeing what it points to.
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  int IndexOf(const T* Item) const {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
  }
  // Removes the last entry equal to Item, searching from the end: entries are
  // usually taken out soon after they were added.
  int Remove(const T* Item) {
    for (int I = Count() - 1; I >= 0; --I) {
      if (FItems[static_cast<std::size_t>(I)] == Item) {
        Delete(I);
        return I;
      }
    }
    return -1;
  }
  // Removes every entry for which Pred holds; returns how many went.
  template <class Pred>
  int RemoveIf(Pred P) {
    auto It = std::remove_if(FItems.begin(), FItems.end(), P);
    int Removed = static_cast<int>(FItems.end() - It);
    FItems.erase(It, FItems.end());
    return Removed;
  }
  void Exchange(int A, int B) {
    std::swap(FItems[static_cast<std::size_t>(A)], FItems[static_cast<std::size_t>(B)]);
  }
  // Empties the list; the items are left alone.
  void Clear() { FItems.clear(); }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 protected:
  std::vector<T*> FItems;
};

// A list that owns its items: clearing or destroying it frees them, first to
// last. TPtrList<T>::Clear stays reachable for callers that only want the
// list emptied.
template <class T>
class TFreeList : public TPtrList<T> {
 public:
  TFreeList() = default;
  ~TFreeList() override { Clear(); }

  void Clear() {
    // Items are freed one by one from a detached copy, so that an item whose
    // destructor looks at this list sees it already empty.
    std::vector<T*> Items;
    Items.swap(this->FItems);
    for (T* Item : Items) delete Item;
  }
};
