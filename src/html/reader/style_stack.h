#pragma once
// The reader's style stack: the computed style of every open element. The
// reader's own operations on it are members of THtmlReader.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "html/style/properties.h"

// An owning stack of TProperties. Entry 0, the bottom, is the document
// default; every other entry belongs to one open element and carries its
// lower-case tag name as KeyName.
//
// Entries can be removed from anywhere, and the entries above a removed one
// are then re-merged. To keep long runs of unclosed elements linear, entries
// are found by name through an index, and re-merging stops where nothing
// changes any more.
class TPropStack {
 public:
  // Entries beyond this depth are not kept (a page can open elements without
  // end); such pushes are remembered by name so that their pops stay paired.
  static constexpr int MaxDepth = 4000;

  TPropStack() = default;
  TPropStack(const TPropStack&) = delete;
  TPropStack& operator=(const TPropStack&) = delete;

  int Count() const { return static_cast<int>(FEntries.size()); }
  TProperties* Items(int Index) const { return FEntries[static_cast<std::size_t>(Index)].get(); }
  TProperties* Top() const { return FEntries.empty() ? nullptr : FEntries.back().get(); }

  // Appends an entry; false (and the entry freed) when the stack is full.
  bool Push(std::unique_ptr<TProperties> Entry);
  bool Full() const { return Count() >= MaxDepth; }
  // Counts a push of that name refused because the stack was full, so that
  // its pop is passed over.
  void NoteRefused(const std::string& KeyName) { ++FRefused[KeyName]; }
  // Removes and frees the entry at Index, without re-merging.
  void FreeAt(int Index);
  // Removes the topmost entry above the bottom named KeyName and re-merges
  // the entries that were above it.
  void PopFor(const std::string& KeyName);
  // The index of the topmost entry above the bottom with that name, or -1.
  int IndexOfName(const std::string& KeyName) const;
  // Removes every entry, the bottom one included.
  void Clear();
  // An entry as new, from those freed lately when there are: every element pushes one,
  // and an entry is a few kilobytes.
  std::unique_ptr<TProperties> NewEntry();
  // A new entry that has inherited from Parent (null: none).
  std::unique_ptr<TProperties> NewEntryInheriting(const TProperties* Parent);

 private:
  void ReMergeFrom(int Index);
  int IndexOfSerial(std::uint64_t Serial) const;
  void EraseUnmerged(std::uint64_t Serial);

  std::vector<std::unique_ptr<TProperties>> FEntries;
  std::vector<std::unique_ptr<TProperties>> FSpare;
  // Push order of each entry; the stack stays sorted by it.
  std::vector<std::uint64_t> FSerials;
  std::uint64_t FNextSerial = 1;
  // Serials of each name's entries, in stack order.
  std::unordered_map<std::string, std::vector<std::uint64_t>> FByName;
  // Entries not merged since they were pushed: their unset slots may differ
  // from the entry below.
  // Kept sorted: serials grow with every push.
  std::vector<std::uint64_t> FUnmerged;
  // Pushes refused because the stack was full, by name.
  std::unordered_map<std::string, int> FRefused;
};
