/*
 * Keeps a list of names, compared without regard to case, that lead to objects of a document, and
 * turns a stored source position into a Y. The list owns its TChPosObj entries and deletes them as
 * they leave; other objects are only referenced. FObjectCounts follows how many entries hold each
 * object, so a change to the entries must update it too.
 */
#include "html/core/id_objects.h"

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

void TIDNameList::Counted(const TObject* Object, int Delta) {
  if (!Object) return;
  int& Count = FObjectCounts[Object];
  Count += Delta;
  if (Count <= 0) FObjectCounts.erase(Object);
}

int TIDNameList::AddObject(const std::string& Name, TObject* Object) {
  int Index = 0;
  // The entry already under this name goes first, so a repeated name leads to the object added
  // last.
  if (Find(Name, Index)) Delete(Index);
  Index = TStringList::AddObject(Name, Object);
  Counted(Object, +1);
  return Index;
}

int TIDNameList::AddPositionName(const std::string& Name, int32_t SourcePos) {
  return AddObject(Name, new TChPosObj(Document, SourcePos));
}

void TIDNameList::Delete(int Index) {
  TObject* Object = Objects(Index);
  TStringList::Delete(Index);
  Counted(Object, -1);
  delete dynamic_cast<TChPosObj*>(Object);
}

void TIDNameList::Clear() {
  for (int I = 0; I < Count(); ++I) delete dynamic_cast<TChPosObj*>(Objects(I));
  TStringList::Clear();
  FObjectCounts.clear();
}

void TIDNameList::SetObjects(int Index, TObject* Object) {
  TObject* Old = Objects(Index);
  if (Old == Object) return;
  TStringList::SetObjects(Index, Object);
  Counted(Old, -1);
  Counted(Object, +1);
  delete dynamic_cast<TChPosObj*>(Old);
}

int TIDNameList::RemoveObject(const TObject* Object) {
  if (!HoldsObject(Object)) return 0;
  int Removed = 0;
  // Runs from the end because Delete moves the later entries down.
  for (int I = Count() - 1; I >= 0; --I) {
    if (Objects(I) == Object) {
      Delete(I);
      ++Removed;
    }
  }
  return Removed;
}
