/*
 * Keeps the table from names to objects, built for many registrations followed by many lookups.
 * AddObject only appends to FNewNames; the reading methods first call TakeNewNames, which merges
 * that batch into the sorted base list and drops replaced names. FNamesOf is the reverse table
 * from object to names, and each change to the list must be mirrored there, or RemoveObject misses
 * entries. Calls written with TStringList:: reach the base list directly and skip the merge.
 */
#include "html/document/id_names.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "html/document/section_list.h"

// Goes from source position to document position to coordinates. The result 0 can mean the top of
// the document or a position that could not be placed.
int32_t TChPosObj::DocumentY() {
  if (!Document) return 0;
  int32_t Pos = Document->SourceToDocPos(SourcePos, false);
  int32_t X = 0;
  int32_t Y = 0;
  if (Pos < 0 || !Document->PositionToXY(nullptr, Pos, X, Y)) return 0;
  return Y;
}

namespace {
// A few new names go into the sorted list one by one; more are sorted in with it.
constexpr std::size_t InsertOneByOneLimit = 16;
// Index for a name that never was among the new ones. RemoveObject decides by the batch number,
// not by this value.
constexpr std::size_t NotNew = std::size_t(-1);
}  // namespace

// The base list accepts duplicates because TakeNewNames removes the older entry itself.
TIDNameList::TIDNameList(TSectionList* ADocument) : Document(ADocument) {
  SetCaseSensitive(false);
  SetSorted(true);
  SetDuplicates(dupAccept);
}

TIDNameList::~TIDNameList() {
  Clear();
}

// ---------------------------------------------------------------- names of objects

namespace {
// A slot whose name was taken out: probes go on past it.
const TObject* const RemovedMark = reinterpret_cast<const TObject*>(alignof(std::max_align_t));
}  // namespace

// The low four address bits vary little because of alignment, so they are dropped before the
// multiplication spreads the rest. The mask needs a table whose size is a power of two.
std::size_t TIDNameList::TNamesOfObjects::Home(const TObject* Object) const {
  const auto Bits = reinterpret_cast<std::uintptr_t>(Object);
  return std::size_t((Bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (FSlots.size() - 1);
}

// Returns the distance from the home slot, not a slot index; callers add Home and mask again. An
// empty slot ends the search, a removed mark does not.
std::size_t TIDNameList::TNamesOfObjects::FindSlot(const TObject* Object, std::size_t From) const {
  if (FSlots.empty() || !Object) return NoSlot;
  const std::size_t Mask = FSlots.size() - 1;
  for (std::size_t Step = From, I = (Home(Object) + From) & Mask; Step < FSlots.size();
       ++Step, I = (I + 1) & Mask) {
    if (FSlots[I].Key == nullptr) return NoSlot;
    if (FSlots[I].Key == Object) return Step;
  }
  return NoSlot;
}

void TIDNameList::TNamesOfObjects::Grow() {
  std::vector<TSlot> Old;
  Old.swap(FSlots);
  std::size_t Live = 0;
  for (const TSlot& S : Old)
    if (S.Key && S.Key != RemovedMark) ++Live;
  // The size follows the live names only, as removed marks are not carried over. With 32 used
  // slots of 64, the next Add rebuilds: 32 live names give 128 slots, 10 live names give 64 again.
  std::size_t Size = 64;
  while (Size < Live * 4) Size *= 2;
  FSlots.assign(Size, TSlot());
  FUsed = 0;
  const std::size_t Mask = Size - 1;
  for (const TSlot& S : Old) {
    if (!S.Key || S.Key == RemovedMark) continue;
    std::size_t I = Home(S.Key);
    while (FSlots[I].Key) I = (I + 1) & Mask;
    FSlots[I] = S;
    ++FUsed;
  }
}

void TIDNameList::TNamesOfObjects::Add(const TObject* Object, TNameOf Name) {
  if (!Object) return;
  // At most half the slots are in use, marks included, so a probe always meets an empty slot and
  // the loop below ends.
  if ((FUsed + 1) * 2 > FSlots.size()) Grow();
  uint32_t Record;
  if (!FFreeRecords.empty()) {
    Record = FFreeRecords.back();
    FFreeRecords.pop_back();
    FRecords[Record] = std::move(Name);
  } else {
    Record = uint32_t(FRecords.size());
    FRecords.push_back(std::move(Name));
  }
  const std::size_t Mask = FSlots.size() - 1;
  // An object with several names takes one slot for each, so a slot that already holds this object
  // is passed over too.
  std::size_t I = Home(Object);
  while (FSlots[I].Key) I = (I + 1) & Mask;
  FSlots[I] = TSlot{Object, Record};
  ++FUsed;
}

// Returns copies, so the caller may change the table while going through them.
std::vector<TIDNameList::TNameOf> TIDNameList::TNamesOfObjects::NamesOf(
    const TObject* Object) const {
  std::vector<TNameOf> Names;
  for (std::size_t Step = FindSlot(Object, 0); Step != NoSlot; Step = FindSlot(Object, Step + 1))
    Names.push_back(FRecords[FSlots[(Home(Object) + Step) & (FSlots.size() - 1)].Record]);
  return Names;
}

// Compares the name exactly, without case folding, so it must be given as it was registered. FUsed
// stays as it is, since the mark still lengthens probes.
bool TIDNameList::TNamesOfObjects::Remove(const TObject* Object, const std::string& Name) {
  for (std::size_t Step = FindSlot(Object, 0); Step != NoSlot; Step = FindSlot(Object, Step + 1)) {
    TSlot& S = FSlots[(Home(Object) + Step) & (FSlots.size() - 1)];
    if (FRecords[S.Record].Name != Name) continue;
    FRecords[S.Record].Name.clear();
    FFreeRecords.push_back(S.Record);
    S.Key = RemovedMark;
    return true;
  }
  return false;
}

void TIDNameList::TNamesOfObjects::Clear() {
  FSlots.clear();
  FUsed = 0;
  FRecords.clear();
  FFreeRecords.clear();
}

// ---------------------------------------------------------------- the list

void TIDNameList::Forget(const TObject* Object, const std::string& Name) {
  FNamesOf.Remove(Object, Name);
}

void TIDNameList::TakeNewNames() const {
  if (FNewNames.empty()) return;
  auto* Self = const_cast<TIDNameList*>(this);
  std::vector<TNewName> New;
  // Emptied before the merge starts, so a read through an overridden method during the merge
  // returns at once instead of starting another.
  New.swap(FNewNames);
  // From here on the stored NewIndex values of this batch no longer count.
  ++FBatch;
  std::vector<std::size_t> Order(New.size());
  for (std::size_t I = 0; I < New.size(); ++I) Order[I] = I;
  // Equal names keep the order they came in, so the last of each run is the
  // one registered last, which wins; a name taken out again (RemoveObject)
  // still ends the names registered before it, as it replaced them.
  std::stable_sort(Order.begin(), Order.end(), [&](std::size_t A, std::size_t B) {
    return CompareStrings(New[A].Name, New[B].Name) < 0;
  });
  const bool HadNames = TStringList::Count() > 0;
  std::vector<std::size_t> Kept;
  for (std::size_t From = 0; From < Order.size();) {
    std::size_t To = From + 1;
    while (To < Order.size() && CompareStrings(New[Order[From]].Name, New[Order[To]].Name) == 0)
      ++To;
    // Each run holds equal names. If "top" and then "Top" were registered, "top" is forgotten
    // here, an older entry in the list is deleted below, and "Top" is kept.
    for (std::size_t K = From; K + 1 < To; ++K) {
      TNewName& Replaced = New[Order[K]];
      // RemoveObject has already forgotten and freed these.
      if (!Replaced.Live) continue;
      Self->Forget(Replaced.Object, Replaced.Name);
      delete dynamic_cast<TChPosObj*>(Replaced.Object);
    }
    int Index = 0;
    if (HadNames && TStringList::Find(New[Order[From]].Name, Index)) Self->DeleteSorted(Index);
    if (New[Order[To - 1]].Live) Kept.push_back(Order[To - 1]);
    From = To;
  }
  // Five names go one by one into a list of 1000, but into a list of three they are appended and
  // everything is sorted again.
  if (Kept.size() <= InsertOneByOneLimit && std::size_t(TStringList::Count()) > Kept.size()) {
    for (std::size_t I : Kept) Self->TStringList::AddObject(New[I].Name, New[I].Object);
    return;
  }
  Self->SetSorted(false);
  for (std::size_t I : Kept) Self->TStringList::AddObject(New[I].Name, New[I].Object);
  Self->SetSorted(true);
}

int TIDNameList::AddObject(const std::string& Name, TObject* Object) {
  // Must come before the push, because the current size is the index the new entry will get.
  if (Object) FNamesOf.Add(Object, TNameOf{Name, FNewNames.size(), FBatch});
  FNewNames.push_back({Name, Object, true});
  return -1;
}

int TIDNameList::AddPositionName(const std::string& Name, int32_t SourcePos) {
  return AddObject(Name, new TChPosObj(Document, SourcePos));
}

// Does not merge, since TakeNewNames itself calls it. The name is needed to forget the object, so
// the entry goes after that and the object last.
void TIDNameList::DeleteSorted(int Index) {
  TObject* Object = TStringList::Objects(Index);
  Forget(Object, TStringList::Strings(Index));
  TStringList::Delete(Index);
  delete dynamic_cast<TChPosObj*>(Object);
}

void TIDNameList::Delete(int Index) {
  // Index counts in the merged list, so the merge has to come first.
  TakeNewNames();
  DeleteSorted(Index);
}

// Frees the positions in the sorted list and those still waiting, without a merge that would be
// thrown away.
void TIDNameList::Clear() {
  for (int I = 0; I < TStringList::Count(); ++I)
    delete dynamic_cast<TChPosObj*>(TStringList::Objects(I));
  for (TNewName& N : FNewNames)
    if (N.Live) delete dynamic_cast<TChPosObj*>(N.Object);
  FNewNames.clear();
  TStringList::Clear();
  FNamesOf.Clear();
}

void TIDNameList::SetObjects(int Index, TObject* Object) {
  TakeNewNames();
  TObject* Old = TStringList::Objects(Index);
  // Without this return the object would be freed below while the list still holds it.
  if (Old == Object) return;
  Forget(Old, TStringList::Strings(Index));
  TStringList::SetObjects(Index, Object);
  // Any batch other than the current one sends RemoveObject to the sorted list.
  if (Object) FNamesOf.Add(Object, TNameOf{TStringList::Strings(Index), NotNew, FBatch - 1});
  delete dynamic_cast<TChPosObj*>(Old);
}

int TIDNameList::Count() const {
  TakeNewNames();
  return TStringList::Count();
}

const std::string& TIDNameList::Strings(int Index) const {
  TakeNewNames();
  return TStringList::Strings(Index);
}

TObject* TIDNameList::Objects(int Index) const {
  TakeNewNames();
  return TStringList::Objects(Index);
}

void TIDNameList::Exchange(int Index1, int Index2) {
  TakeNewNames();
  TStringList::Exchange(Index1, Index2);
}

int TIDNameList::IndexOf(std::string_view S) const {
  TakeNewNames();
  return TStringList::IndexOf(S);
}

bool TIDNameList::Find(std::string_view S, int& Index) const {
  TakeNewNames();
  return TStringList::Find(S, Index);
}

bool TIDNameList::HoldsObject(const TObject* Object) const {
  // Replaced names lose their records only in the merge, so asking earlier could find an object
  // that no longer has a name.
  TakeNewNames();
  return FNamesOf.Holds(Object);
}

// Works without a merge, so dropping objects while the page is still being read does not sort the
// list each time. Returns the number of entries dropped.
int TIDNameList::RemoveObject(const TObject* Object) {
  if (!Object || !FNamesOf.Holds(Object)) return 0;
  const std::vector<TNameOf> Names = FNamesOf.NamesOf(Object);
  int Removed = 0;
  for (const TNameOf& Name : Names) {
    if (Name.Batch == FBatch) {
      // Still among the new names: it goes before it was ever sorted in.
      TNewName& Entry = FNewNames[Name.NewIndex];
      if (!Entry.Live || Entry.Object != Object) continue;
      // The entry is marked, not erased, so the indexes stored for later names stay right.
      Entry.Live = false;
      Entry.Object = nullptr;
      Forget(Object, Name.Name);
      delete dynamic_cast<const TChPosObj*>(Object);
      ++Removed;
      continue;
    }
    int Index = 0;
    if (!TStringList::Find(Name.Name, Index)) continue;
    // Equal names stand together; take the entry of this object.
    for (; Index < TStringList::Count() &&
           CompareStrings(TStringList::Strings(Index), Name.Name) == 0;
         ++Index) {
      if (TStringList::Objects(Index) == Object) {
        DeleteSorted(Index);
        ++Removed;
        break;
      }
    }
  }
  return Removed;
}
