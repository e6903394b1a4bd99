#include "html/document/id_names.h"

#include "html/document/section_list.h"

int32_t TChPosObj::DocumentY() {
  if (!Document) return 0;
  int32_t Pos = Document->SourceToDocPos(SourcePos, false);
  int32_t X = 0;
  int32_t Y = 0;
  if (Pos < 0 || !Document->PositionToXY(nullptr, Pos, X, Y)) return 0;
  return Y;
}

TIDNameList::TIDNameList(TSectionList* ADocument) : Document(ADocument) {
  SetCaseSensitive(false);
  SetSorted(true);
  SetDuplicates(dupAccept);
}

TIDNameList::~TIDNameList() {
  Clear();
}

void TIDNameList::Forget(const TObject* Object, const std::string& Name) {
  if (!Object) return;
  auto Range = FNamesOf.equal_range(Object);
  for (auto It = Range.first; It != Range.second; ++It) {
    if (It->second == Name) {
      FNamesOf.erase(It);
      return;
    }
  }
}

int TIDNameList::AddObject(const std::string& Name, TObject* Object) {
  int Index = 0;
  if (Find(Name, Index)) Delete(Index);
  Index = TStringList::AddObject(Name, Object);
  if (Object) FNamesOf.emplace(Object, Strings(Index));
  return Index;
}

int TIDNameList::AddPositionName(const std::string& Name, int32_t SourcePos) {
  return AddObject(Name, new TChPosObj(Document, SourcePos));
}

void TIDNameList::Delete(int Index) {
  TObject* Object = Objects(Index);
  Forget(Object, Strings(Index));
  TStringList::Delete(Index);
  delete dynamic_cast<TChPosObj*>(Object);
}

void TIDNameList::Clear() {
  for (int I = 0; I < Count(); ++I) delete dynamic_cast<TChPosObj*>(Objects(I));
  TStringList::Clear();
  FNamesOf.clear();
}

void TIDNameList::SetObjects(int Index, TObject* Object) {
  TObject* Old = Objects(Index);
  if (Old == Object) return;
  Forget(Old, Strings(Index));
  TStringList::SetObjects(Index, Object);
  if (Object) FNamesOf.emplace(Object, Strings(Index));
  delete dynamic_cast<TChPosObj*>(Old);
}

int TIDNameList::RemoveObject(const TObject* Object) {
  if (!HoldsObject(Object)) return 0;
  std::vector<std::string> Names;
  auto Range = FNamesOf.equal_range(Object);
  for (auto It = Range.first; It != Range.second; ++It) Names.push_back(It->second);
  int Removed = 0;
  for (const std::string& Name : Names) {
    int Index = 0;
    if (!Find(Name, Index)) continue;
    // Equal names stand together; take the entry of this object.
    for (; Index < Count() && CompareStrings(Strings(Index), Name) == 0; ++Index) {
      if (Objects(Index) == Object) {
        Delete(Index);
        ++Removed;
        break;
      }
    }
  }
  return Removed;
}
