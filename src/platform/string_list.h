#pragma once
// The class library's string lists: 8-bit strings, each with an attached object.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

// Base of string lists. Indexes are 0-based; a bad index raises EStringListError.
class TStrings : public TObject {
 public:
  ~TStrings() override = default;

  virtual int Count() const = 0;
  virtual const std::string& Strings(int index) const = 0;
  virtual void SetStrings(int index, const std::string& s) = 0;
  virtual TObject* Objects(int index) const = 0;
  virtual void SetObjects(int index, TObject* object) = 0;
  virtual int AddObject(const std::string& s, TObject* object);
  virtual void InsertObject(int index, const std::string& s, TObject* object) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int index1, int index2) = 0;
  // Index of the first string equal to s (case per the list), or -1.
  virtual int IndexOf(std::string_view s) const;

  const std::string& operator[](int index) const { return Strings(index); }
  int Add(const std::string& s) { return AddObject(s, nullptr); }
  void Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }
  int IndexOfObject(const TObject* object) const;
  void AddStrings(const TStrings& other);
  // Copies strings and object pointers (not the objects).
  virtual void Assign(const TStrings& other);
  // Changes between BeginUpdate and EndUpdate (which nest) are announced once, at the end:
  // a list box fills without repainting for each entry.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  // "name=value" lines.
  int IndexOfName(std::string_view name) const;
  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;
  std::string Values(std::string_view name) const;
  // An empty value deletes the line; a missing name adds one.
  void SetValues(std::string_view name, const std::string& value);

  // The lines joined by CR LF (each line ends with one).
  std::string Text() const;
  // Splits at CR LF, LF or a lone CR; a last line without an end is kept.
  void SetText(std::string_view text);
  // Reads through the path resolver (regular files only, capped in size); bytes are kept.
  // Raises EInOutError when the file cannot be read.
  void LoadFromFile(const std::string& fileName);
  // Writes the lines, each ending with CR LF; raises EInOutError on failure.
  void SaveToFile(const std::string& fileName) const;

  // Case rule of comparisons: windows-1251 folding when not case-sensitive.
  bool CaseSensitive() const { return caseSensitive_; }
  virtual void SetCaseSensitive(bool value) { caseSensitive_ = value; }
  int CompareStrings(std::string_view a, std::string_view b) const;

 protected:
  // Called when the first BeginUpdate starts (true) and the last EndUpdate ends (false).
  virtual void SetUpdateState(bool Updating) {}
  bool caseSensitive_ = false;

 private:
  int updateCount_ = 0;
};

class TStringList : public TStrings {
 public:
  TStringList() = default;
  explicit TStringList(bool ownsObjects) : ownsObjects_(ownsObjects) {}
  ~TStringList() override;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  int Count() const override { return int(items_.size()); }
  const std::string& Strings(int index) const override;
  void SetStrings(int index, const std::string& s) override;
  TObject* Objects(int index) const override;
  void SetObjects(int index, TObject* object) override;
  // Sorted lists insert in order (Duplicates decides about equal strings; an accepted one goes
  // before its equals); others append.
  int AddObject(const std::string& s, TObject* object) override;
  // Raises EStringListError on a sorted list.
  void InsertObject(int index, const std::string& s, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;
  void Exchange(int index1, int index2) override;
  int IndexOf(std::string_view s) const override;

  // Binary search of a sorted list: true when found; index is where s is or would go. With
  // dupAccept the first of equal strings is found.
  bool Find(std::string_view s, int& index) const;
  void Sort();
  // Stable sort by a comparison returning < 0, 0 or > 0.
  void CustomSort(const std::function<int(TStringList& list, int a, int b)>& compare);

  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates value) { duplicates_ = value; }
  void SetCaseSensitive(bool value) override;
  // When set, deleting, replacing or clearing frees the attached objects.
  bool OwnsObjects() const { return ownsObjects_; }
  void SetOwnsObjects(bool value) { ownsObjects_ = value; }

 private:
  struct Item {
    std::string s;
    TObject* object = nullptr;
  };
  void CheckIndex(int index) const;
  std::vector<Item> items_;
  bool sorted_ = false;
  bool ownsObjects_ = false;
  TDuplicates duplicates_ = dupIgnore;
};
