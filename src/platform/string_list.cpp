/*
 * Keeps ordered lists of strings with attached objects, read and written as lines of text or as
 * name=value pairs. The base class builds its text, file and name operations on a few virtual
 * calls, so a subclass that overrides those sees the changes they make. The derived list stores
 * the items in a vector and, while sorted, finds and places strings by binary search. That search
 * relies on the items being ordered by the same comparison it uses, so direct insertion and
 * replacement raise an error on a sorted list.
 */
#include "platform/string_list.h"

#include <algorithm>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/files.h"

namespace {
// Files read into lists (INI files, lists of names) are small; this only stops runaway input.
constexpr uint64_t kMaxListFileBytes = 256ull * 1024 * 1024;
}  // namespace

// ---------------------------------------------------------------- TStrings

int TStrings::AddObject(const std::string& s, TObject* object) {
  int index = Count();
  InsertObject(index, s, object);
  return index;
}

void TStrings::BeginUpdate() {
  // Only the outermost call reports the change of state; nested ones just raise the count.
  if (updateCount_++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below zero.
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) SetUpdateState(false);
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const {
  return caseSensitive_ ? platform::CompareStr(a, b) : platform::CompareAlphabetic1251(a, b);
}

int TStrings::IndexOf(std::string_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Strings(i), s) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == object) return i;
  return -1;
}

void TStrings::AddStrings(const TStrings& other) {
  for (int i = 0; i < other.Count(); ++i) AddObject(other.Strings(i), other.Objects(i));
}

void TStrings::Assign(const TStrings& other) {
  // Without this check, Clear would empty the source before it is copied.
  if (&other == this) return;
  Clear();
  AddStrings(other);
}

int TStrings::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = Strings(i);
    size_t eq = s.find('=');
    // Only the part before the first '=' is compared, so "a=b=c" has the name "a" and the value
    // "b=c". Lines without '=' never match.
    if (eq != std::string::npos && CompareStrings(std::string_view(s).substr(0, eq), name) == 0)
      return i;
  }
  return -1;
}

std::string TStrings::Names(int index) const {
  const std::string& s = Strings(index);
  size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStrings::ValueFromIndex(int index) const {
  const std::string& s = Strings(index);
  size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

std::string TStrings::Values(std::string_view name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStrings::SetValues(std::string_view name, const std::string& value) {
  int i = IndexOfName(name);
  // An empty value removes the first matching line, and does nothing when the name is missing.
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = std::string(name) + "=" + value;
  if (i < 0)
    Add(line);
  else
    SetStrings(i, line);
}

std::string TStrings::Text() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    out += Strings(i);
    out += "\r\n";
  }
  return out;
}

void TStrings::SetText(std::string_view text) {
  Clear();
  size_t i = 0;
  // "a\r\n\r\nb" gives "a", an empty line and "b"; "a\r\n" gives just "a", because the loop stops
  // once the last line end is consumed.
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
    Add(std::string(text.substr(i, j - i)));
    // CR LF, LF or a lone CR ends a line.
    if (j < text.size() && text[j] == '\r') {
      ++j;
      if (j < text.size() && text[j] == '\n') ++j;
    } else if (j < text.size()) {
      ++j;
    }
    i = j;
  }
}

void TStrings::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  // The file is read before the list is touched, so a failed read leaves the old lines in place.
  if (!platform::ReadFileBytes(fileName, kMaxListFileBytes, bytes))
    throw EInOutError("Cannot open file \"" + fileName + "\"");
  SetText(bytes);
}

void TStrings::SaveToFile(const std::string& fileName) const {
  if (!platform::WriteFileBytes(fileName, Text()))
    throw EInOutError("Cannot create file \"" + fileName + "\"");
}

// ---------------------------------------------------------------- TStringList

TStringList::~TStringList() {
  // In a destructor this calls this class's own Clear, not a subclass's override.
  Clear();
}

void TStringList::CheckIndex(int index) const {
  // The list's own items: a subclass may count more than it holds yet.
  if (index < 0 || size_t(index) >= items_.size())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index);
  return items_[size_t(index)].s;
}

void TStringList::SetStrings(int index, const std::string& s) {
  CheckIndex(index);
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  items_[size_t(index)].s = s;
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[size_t(index)].object;
}

void TStringList::SetObjects(int index, TObject* object) {
  CheckIndex(index);
  Item& it = items_[size_t(index)];
  // Storing the same pointer again must not free the object that stays in the list.
  if (ownsObjects_ && it.object != object) delete it.object;
  it.object = object;
}

int TStringList::AddObject(const std::string& s, TObject* object) {
  if (!sorted_) {
    items_.push_back({s, object});
    return int(items_.size()) - 1;
  }
  int index = 0;
  if (Find(s, index)) {
    // The existing entry's index is returned and the object passed in is not stored.
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
    // As the class library does, a new equal string goes before the ones already there, so
    // Find meets the newest first.
  }
  items_.insert(items_.begin() + index, Item{s, object});
  return index;
}

void TStringList::InsertObject(int index, const std::string& s, TObject* object) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  // An index equal to the size is allowed and appends.
  if (index < 0 || size_t(index) > items_.size())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  items_.insert(items_.begin() + index, Item{s, object});
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  TObject* object = items_[size_t(index)].object;
  // The entry leaves the list before its object is freed, so the object's destructor does not find
  // it there.
  items_.erase(items_.begin() + index);
  if (ownsObjects_) delete object;
}

void TStringList::Clear() {
  std::vector<Item> old;
  // The list is already empty when the owned objects are destroyed.
  old.swap(items_);
  if (ownsObjects_)
    for (Item& it : old) delete it.object;
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(items_[size_t(index1)], items_[size_t(index2)]);
}

int TStringList::IndexOf(std::string_view s) const {
  if (!sorted_) return TStrings::IndexOf(s);
  int index = 0;
  return Find(s, index) ? index : -1;
}

// Narrows lo..hi until lo is the first position whose string is not less than s, which is also
// where a missing s would go. With dupAccept a match does not end the search: in a, b, b, c a
// search for b hits index 1, moves hi to 0, then passes a and ends with index 1.
bool TStringList::Find(std::string_view s, int& index) const {
  int lo = 0;
  int hi = int(items_.size()) - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    int c = CompareStrings(items_[size_t(mid)].s, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // Setting lo above hi ends the loop at this match, as equal strings are not expected here.
        if (duplicates_ != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

void TStringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.s, b.s) < 0; });
}

void TStringList::CustomSort(const std::function<int(TStringList& list, int a, int b)>& compare) {
  // Sort an index permutation so that the comparison sees the list as it stands.
  std::vector<int> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  // Items are moved only after all comparisons are done, since the callback reads them through the
  // list.
  for (int i : order) sorted.push_back(std::move(items_[size_t(i)]));
  items_.swap(sorted);
}

void TStringList::SetSorted(bool value) {
  // The items must be in order before the flag lets Find search them; clearing the flag leaves the
  // order as it is.
  if (value && !sorted_) Sort();
  sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (value == caseSensitive_) return;
  caseSensitive_ = value;
  // The new case rule can change the order, and binary search would miss entries left in the old
  // one.
  if (sorted_) Sort();
}
