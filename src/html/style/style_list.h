// The style sheet of one document: rules filed under selector keys, the
// default style sheet, and the cascade that computes an element's style.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "html/style/properties.h"

class TSectionList;

// Read access to the styles of the open elements: entry 0 is the document
// default, the last entry the element being cascaded.
class TStyleStackView {
 public:
  virtual ~TStyleStackView() = default;
  virtual int PropStackLastIndex() const = 0;
  virtual const TProperties* PropAt(int Index) const = 0;
  // False only when no entry between the bottom and the top has Tag as its
  // KeyName. A stack that indexes its entries by name answers at once and
  // spares descendant rules a walk down a deep stack that cannot match.
  virtual bool MayHoldTag(std::string_view Tag) const { return true; }
};

// A stack view over entries held elsewhere.
class TStyleStackVector : public TStyleStackView {
 public:
  std::vector<const TProperties*> Entries;
  int PropStackLastIndex() const override { return static_cast<int>(Entries.size()) - 1; }
  const TProperties* PropAt(int Index) const override { return Entries[Index]; }
};

// One compound selector of a key: tag, class, id and pseudo-class.
struct TSelectorPart {
  std::string Tag;
  std::string Class;
  std::string Id;
  std::string Pseudo;
};
// At most ten parts: the subject first, then the ancestors nearest first.
std::vector<TSelectorPart> SplitSelectorKey(std::string_view Key);

// Kept sorted by key with windows-1251 case folding, in the same order on
// every machine; equal keys may repeat, a new one going in front of them.
class TStyleList {
 public:
  explicit TStyleList(TSectionList* ADocument = nullptr);
  ~TStyleList();
  TStyleList(const TStyleList&) = delete;
  TStyleList& operator=(const TStyleList&) = delete;

  int Count() const { return static_cast<int>(Items.size()); }
  const std::string& Strings(int Index) const { return Items[Index]->Key; }
  TProperties* Objects(int Index) const { return Items[Index]->Entry.get(); }
  // True with the first equal key's index; false with the index where the
  // key would go (the first key not less than it).
  bool Find(std::string_view Key, int& Index) const;
  // Files the entry under Key and gives it Key as its KeyName.
  int AddObject(const std::string& Key, std::unique_ptr<TProperties> Entry);
  // Frees every entry and restarts the rule numbers.
  void Clear();

  TSectionList* Document() const { return OwnerDocument; }
  // The document's switch that lets links take their hover look under the
  // mouse; a rule for a hovered element's colour turns it on.
  bool* HoverLinksSwitch = nullptr;

  int32_t RuleCounter = 10;
  TProperties* DefaultProps = nullptr;
  // The default font size in points: the base of the font-size keywords and
  // of an element whose parent has no size. Set by LoadDefaults.
  double BasePointSize = DefaultBasePointSize;

  // The CSS parser's entry points.
  std::string NextRuleNumber();
  void SetRuleProperty(const std::string& Key, std::string_view PropertyName,
                       std::string_view Value);
  TProperties* AddCopy(const std::string& Key, const TProperties& Source);

  // Rebuilds the default style sheet from the viewer's defaults.
  void LoadDefaults(const std::string& FontName, const std::string& PreFontName, double Points,
                    TColor TextColor, TColor LinkColor, TColor VisitedColor, TColor HoverColor,
                    bool UnderlineLinks, uint8_t Charset, int32_t VMargin, int32_t HMargin);

  // False when no rule of the sheet can reach an element of that tag, class,
  // id and pseudo-class, so that its cascade would add nothing.
  bool MayApplyTo(std::string_view Tag, std::string_view Class, std::string_view Id,
                  std::string_view Pseudo) const;

  // Computes the style of a new element entry E that has just inherited from
  // its parent. Stack holds the open elements with E on top (null: none).
  void ApplyCascade(TProperties& E, std::string_view Tag, std::string_view Class,
                    std::string_view Id, std::string_view Pseudo, const TProperties* InlineStyle,
                    const TStyleStackView* Stack) const;

 private:
  struct TItem {
    std::string Key;
    std::unique_ptr<TProperties> Entry;
    // The key split once when filed; every element of the tag walks it.
    std::vector<TSelectorPart> Parts;
  };

  // What the cascade merges into an element of one tag, class, id and pseudo-class,
  // found once: the rules of its keys from the least to the most specific, and the
  // items of the tag's descendant rules. A new key may change it.
  struct TCascadePlan {
    std::vector<const TProperties*> Rules;
    std::vector<int> Descendants;
  };
  const TCascadePlan& PlanFor(std::string_view Tag, std::string_view Class, std::string_view Id,
                              std::string_view Pseudo) const;
  // Merges the descendant rule at Index, one of the plan's, when the open elements fit it.
  void MatchDescendantRule(TProperties& E, int Index, std::string_view Class, std::string_view Id,
                           std::string_view Pseudo, const TStyleStackView* Stack) const;

  // Held by pointer, so that filing a new key among thousands moves only pointers.
  std::vector<std::unique_ptr<TItem>> Items;
  TSectionList* OwnerDocument;
  mutable std::unordered_map<std::string, TCascadePlan> FPlans;
  mutable std::string FPlanName;
};

// Merges one rule (or an inline style) into an element entry; a pseudo-class
// of "link", "hover" or "visited" sends colour, background and decoration to
// the link slots instead.
void MergeRule(TProperties& E, const TProperties& Rule, std::string_view Pseudo);
