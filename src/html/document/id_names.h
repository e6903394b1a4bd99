#pragma once
// The document's table of id and anchor names, and the named source positions
// it owns.

#include <cstdint>
#include <string>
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
class TIDNameList : public TStringList {
 public:
  TSectionList* Document;

  explicit TIDNameList(TSectionList* ADocument);
  ~TIDNameList() override;

  // Replaces an entry of the same name, freeing its TChPosObj.
  int AddObject(const std::string& Name, TObject* Object) override;
  int AddPositionName(const std::string& Name, int32_t SourcePos);
  void Delete(int Index) override;
  void Clear() override;
  void SetObjects(int Index, TObject* Object) override;

  bool HoldsObject(const TObject* Object) const { return FNamesOf.count(Object) != 0; }
  // Drops every entry that leads to Object (which is not freed unless it is
  // one of this list's TChPosObj). Found through its names, not by a scan.
  int RemoveObject(const TObject* Object);

 private:
  void Forget(const TObject* Object, const std::string& Name);
  // The names under which each object is listed.
  std::unordered_multimap<const TObject*, std::string> FNamesOf;
};
