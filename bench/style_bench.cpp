// Computing element styles: 10,000 elements nested inside each other and
// 10,000 siblings, against the default sheet plus a page sheet of simple and
// descendant rules.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "html/style/style_list.h"

namespace {

// Elements are pushed onto a stack of property sets, each inheriting from the one below and then
// run through the cascade, which receives the stack itself as its view of the ancestors. The sheet
// gives eight tags four plain rules and eight descendant rules each, 96 in total besides the
// defaults. One benchmark lets the stack grow with each element, so ancestors pile up; the other
// pops each element at once, so the depth stays constant. Sheet loading happens before the timed
// loop.
void LoadPageSheet(TStyleList& Styles) {
  Styles.LoadDefaults("Times New Roman", "Courier New", 10, 0, 0xFF0000, 0x800080, 0x0000FF, true,
                      1, 5, 10);
  const char* Tags[] = {"div", "p", "span", "b", "a", "td", "li", "h2"};
  for (const char* Tag : Tags) {
    std::string T = Tag;
    Styles.SetRuleProperty(T, "color", "#336699");
    Styles.SetRuleProperty(T + ".note", "font-style", "italic");
    Styles.SetRuleProperty(T + "#main", "margin-left", "2em");
    Styles.SetRuleProperty(T + ":hover", "color", "red");
    for (const char* Ancestor : Tags) {
      // For p inside div the key is "p 1", the next rule number, then "div " with its closing
      // space.
      std::string Key = T + " 1" + Styles.NextRuleNumber() + Ancestor + " ";
      Styles.SetRuleProperty(Key, "font-size", "110%");
    }
  }
}

// Holds a reference to the style list, which must outlive it. Index 0 is a copy of the default
// properties, so the first element pushed also has something to inherit from.
class StyleStack : public TStyleStackView {
 public:
  explicit StyleStack(const TStyleList& AStyles) : Styles(AStyles) {
    auto Bottom = std::make_unique<TProperties>();
    Bottom->CopyAsDefault(*Styles.DefaultProps);
    Entries.push_back(std::move(Bottom));
  }
  int PropStackLastIndex() const override { return static_cast<int>(Entries.size()) - 1; }
  const TProperties* PropAt(int Index) const override { return Entries[Index].get(); }
  bool MayHoldTag(std::string_view Tag) const override {
    auto Found = OpenTags.find(std::string(Tag));
    // Pop leaves a count of zero in the map, so finding the tag is not enough.
    return Found != OpenTags.end() && Found->second > 0;
  }

  void Push(const char* Tag, const char* Class, const char* Id) {
    auto Entry = std::make_unique<TProperties>();
    // Must come before the new entry is added, while back() is still the parent.
    Entry->InheritFrom(*Entries.back());
    // The properties live on the heap, so this reference stays good when the pointer moves into
    // the vector and when the vector grows.
    TProperties& E = *Entry;
    Entries.push_back(std::move(Entry));
    Styles.ApplyCascade(E, Tag, Class, Id, "", nullptr, this);
    ++OpenTags[E.KeyName];
  }
  // Allowed once for each Push, since the bottom entry has no count. The tag is read before the
  // entry is destroyed.
  void Pop() {
    --OpenTags[Entries.back()->KeyName];
    Entries.pop_back();
  }

 private:
  const TStyleList& Styles;
  std::vector<std::unique_ptr<TProperties>> Entries;
  // Open elements by tag; the entry being cascaded is counted only after.
  std::unordered_map<std::string, int> OpenTags;
};

// Indexed by remainders, the three tables repeat together every eight elements; element 5 is a td
// with class note and id main, which meets the tag, class and id rules at once.
const char* const Tags[] = {"div", "p", "span", "b", "em", "td", "li", "font"};
const char* const Classes[] = {"", "note", "", "x"};
const char* const Ids[] = {"", "", "", "", "", "main", "", ""};

void BM_NestedElements(benchmark::State& State) {
  TStyleList Styles;
  LoadPageSheet(Styles);
  const int Count = static_cast<int>(State.range(0));
  for (auto _ : State) {
    StyleStack Stack(Styles);
    for (int I = 0; I < Count; ++I) Stack.Push(Tags[I % 8], Classes[I % 4], Ids[I % 8]);
    benchmark::DoNotOptimize(Stack.PropStackLastIndex());
  }
  State.SetItemsProcessed(State.iterations() * Count);
}
BENCHMARK(BM_NestedElements)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SiblingElements(benchmark::State& State) {
  TStyleList Styles;
  LoadPageSheet(Styles);
  const int Count = static_cast<int>(State.range(0));
  for (auto _ : State) {
    StyleStack Stack(Styles);
    // Each sibling is cascaded with these two open beneath it, so the descendant rules for div
    // have an ancestor to match. The loop leaves the last index at 2.
    Stack.Push("body", "", "");
    Stack.Push("div", "", "main");
    for (int I = 0; I < Count; ++I) {
      Stack.Push(Tags[I % 8], Classes[I % 4], Ids[I % 8]);
      Stack.Pop();
    }
    benchmark::DoNotOptimize(Stack.PropStackLastIndex());
  }
  State.SetItemsProcessed(State.iterations() * Count);
}
BENCHMARK(BM_SiblingElements)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
