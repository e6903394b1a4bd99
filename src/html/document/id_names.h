#pragma once
// The document's table of id and anchor names, and the named source positions
// it owns.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "html/core/id_objects.h"
#include "platform/string_list.h"

class TSectionList;

// A named position in the HTML source; placed once the document is laid out.
class TChPosObj : public TIDObject {
 public:
  TSectionList* Document;
  int32_t SourcePos;

  TChPosObj(TSectionList* ADocument, int32_t ASourcePos)
      : Document(ADocument), SourcePos(ASourcePos) {}
  int32_t DocumentY() override;
};

// The document's table from id or anchor name to the object it names. Names
// are compared with windows-1251 case folding and occur once; the last
// registration of a name wins. Owns its TChPosObj entries only.
//
// A long page registers thousands of names while it is read and looks them up
// only afterwards: new names are collected as they come and sorted into the
// list in one go when it is next read, so that n names cost O(n log n).
class TIDNameList : public TStringList {
 public:
  TSectionList* Document;

  explicit TIDNameList(TSectionList* ADocument);
  ~TIDNameList() override;

  // Replaces an entry of the same name, freeing its TChPosObj (once the list
  // is next read). The name's index is known only then; the result is -1.
  int AddObject(const std::string& Name, TObject* Object) override;
  int AddPositionName(const std::string& Name, int32_t SourcePos);
  void Delete(int Index) override;
  void Clear() override;
  void SetObjects(int Index, TObject* Object) override;

  int Count() const override;
  const std::string& Strings(int Index) const override;
  TObject* Objects(int Index) const override;
  void Exchange(int Index1, int Index2) override;
  int IndexOf(std::string_view S) const override;
  bool Find(std::string_view S, int& Index) const;

  bool HoldsObject(const TObject* Object) const;
  // Drops every entry that leads to Object (which is not freed unless it is
  // one of this list's TChPosObj). Found through its names, not by a scan.
  int RemoveObject(const TObject* Object);

 private:
  struct TNewName {
    std::string Name;
    TObject* Object;
    bool Live;
  };
  // A name of an object: where it stands among the new names, or npos once
  // it is in the sorted list.
  struct TNameOf {
    std::string Name;
    std::size_t NewIndex;
    uint32_t Batch;  // the names collected since the list was last read have FBatch
  };
  // The names of each object, in one flat table: a long page asks it about
  // every paragraph it drops, so it must not chase a node per question.
  class TNamesOfObjects {
   public:
    void Add(const TObject* Object, TNameOf Name);
    bool Holds(const TObject* Object) const { return FindSlot(Object, 0) != NoSlot; }
    // The names of Object.
    std::vector<TNameOf> NamesOf(const TObject* Object) const;
    // Takes one name of Object out; false when it has none of that name.
    bool Remove(const TObject* Object, const std::string& Name);
    void Clear();

   private:
    struct TSlot {
      const TObject* Key = nullptr;
      uint32_t Record = 0;
    };
    static constexpr std::size_t NoSlot = std::size_t(-1);
    // The first slot at or after From (counted along the probe) that holds Object.
    std::size_t FindSlot(const TObject* Object, std::size_t From) const;
    std::size_t Home(const TObject* Object) const;
    void Grow();
    std::vector<TSlot> FSlots;  // a power of two long, or empty
    std::size_t FUsed = 0;      // slots holding a name or a removed mark
    std::vector<TNameOf> FRecords;
    std::vector<uint32_t> FFreeRecords;
  };

  void Forget(const TObject* Object, const std::string& Name);
  // Sorts the collected names into the list; of equal names the last
  // registered stays.
  void TakeNewNames() const;
  void DeleteSorted(int Index);

  mutable TNamesOfObjects FNamesOf;
  // Names registered since the list was last read, in their order.
  mutable std::vector<TNewName> FNewNames;
  mutable uint32_t FBatch = 0;
};
