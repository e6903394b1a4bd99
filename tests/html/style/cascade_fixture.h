// A small stand-in for the reader's style stack: pushes elements the way the
// reader does (inherit from the entry below, then cascade).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "html/style/style_list.h"

class CascadeFixture {
 public:
  CascadeFixture() {
    Styles.LoadDefaults("Times New Roman", "Courier New", 10, 0x000000, 0xFF0000, 0x800080,
                        0x0000FF, true, 1, 5, 10);
    auto Bottom = std::make_unique<TProperties>();
    Bottom->CopyAsDefault(*Styles.DefaultProps);
    Stack.push_back(std::move(Bottom));
  }

  // Adds one rule declaration the way the CSS parser will.
  void Rule(const std::string& Key, const char* Name, const char* Value) {
    Styles.SetRuleProperty(Key, Name, Value);
  }

  TProperties& Push(const std::string& Tag, const std::string& Class = "",
                    const std::string& Id = "", const TProperties* Inline = nullptr,
                    const std::string& Pseudo = "") {
    auto Entry = std::make_unique<TProperties>();
    Entry->InheritFrom(*Stack.back());
    TProperties& E = *Entry;
    Stack.push_back(std::move(Entry));
    TIndexedView View(IndexTags);
    for (const auto& P : Stack) View.Entries.push_back(P.get());
    Styles.ApplyCascade(E, Tag, Class, Id, Pseudo, Inline, &View);
    return E;
  }

  // A link's plain entry and its three pseudo entries; returns the visited one.
  TProperties& PushLink() {
    Push("a");
    Push("a", "", "", nullptr, "link");
    Push("a", "", "", nullptr, "hover");
    return Push("a", "", "", nullptr, "visited");
  }
  TProperties& At(int FromTop) { return *Stack[Stack.size() - 1 - FromTop]; }

  void Pop() { Stack.pop_back(); }

  TStyleList Styles;
  std::vector<std::unique_ptr<TProperties>> Stack;
  // Whether the view answers MayHoldTag from the open entries, as an indexed
  // stack does, or leaves every walk to run.
  bool IndexTags = true;

 private:
  class TIndexedView : public TStyleStackVector {
   public:
    explicit TIndexedView(bool AIndexTags) : Indexed(AIndexTags) {}
    bool MayHoldTag(std::string_view Tag) const override {
      if (!Indexed) return true;
      for (size_t I = 1; I + 1 < Entries.size(); ++I)
        if (Entries[I]->KeyName == Tag) return true;
      return false;
    }

   private:
    bool Indexed;
  };
};
