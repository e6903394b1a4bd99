// The cascade: which rules reach an element entry, and in what order.
#include <array>
#include <string>

#include "html/style/style_list.h"

namespace {

bool IsLinkPseudo(std::string_view Pseudo) {
  return Pseudo == "link" || Pseudo == "hover" || Pseudo == "visited";
}

void Put(TProperties& E, int Slot, const TPropertyValue& Value) {
  E.Slots[Slot] = Value;
  E.SlotAssigned[Slot] = true;
}

// Empty selector parts match anything; others must be equal.
bool PartFits(const std::string& Part, std::string_view Value) {
  return Part.empty() || Part == Value;
}

// Calls Visit with every key whose rules reach an element, from the least to
// the most specific; a key with an empty part is skipped.
template <class TVisit>
void ForEachElementKey(std::string_view Tag, std::string_view Class, std::string_view Id,
                       std::string_view Pseudo, TVisit Visit) {
  const std::string T(Tag);
  if (!T.empty()) Visit(T);
  const bool HasC = !Class.empty(), HasI = !Id.empty(), HasP = !Pseudo.empty();
  if (!HasC && !HasI && !HasP) return;
  const std::string C = HasC ? "." + std::string(Class) : std::string();
  const std::string I = HasI ? "#" + std::string(Id) : std::string();
  const std::string P = HasP ? ":" + std::string(Pseudo) : std::string();
  struct TKeyKind {
    bool Used;
    std::array<const std::string*, 4> Parts;
  };
  const TKeyKind Keys[] = {
      {HasC, {&C}},
      {HasP, {&P}},
      {HasC, {&T, &C}},
      {HasP, {&T, &P}},
      {HasC && HasP, {&C, &P}},
      {HasC && HasP, {&T, &C, &P}},
      {HasI, {&I}},
      {HasI, {&T, &I}},
      {HasC && HasI, {&C, &I}},
      {HasI && HasP, {&I, &P}},
      {HasI && HasP, {&T, &I, &P}},
      {HasC && HasI, {&T, &C, &I}},
      {HasC && HasI && HasP, {&C, &I, &P}},
      {HasC && HasI && HasP, {&T, &C, &I, &P}},
  };
  std::string Key;
  for (const TKeyKind& K : Keys) {
    if (!K.Used) continue;
    Key.clear();
    for (const std::string* Part : K.Parts)
      if (Part) Key += *Part;
    Visit(Key);
  }
}

}  // namespace

void MergeRule(TProperties& E, const TProperties& Rule, std::string_view Pseudo) {
  if (!IsLinkPseudo(Pseudo)) {
    for (int I = 0; I < CssPropertyCount; ++I) {
      const TPropertyValue& V = Rule.Slots[I];
      if (V.IsEmpty()) continue;
      if (I >= piMarginTop && I <= piLeft && V.IsInteger(UnsetLength)) continue;
      Put(E, I, V);
    }
    return;
  }
  // A link's pseudo entries carry its looks: a link's background and
  // decoration carry on to hover and visited, a hover's to visited.
  const TPropertyValue& Color = Rule.Slots[piColor];
  const TPropertyValue& Background = Rule.Slots[piBackgroundColor];
  const TPropertyValue& Decoration = Rule.Slots[piTextDecoration];
  if (Pseudo == "link") {
    if (!Color.IsEmpty()) Put(E, piLinkColor, Color);
    if (!Background.IsEmpty())
      for (int S : {piLinkBackgroundColor, piHoverBackgroundColor, piVisitedBackgroundColor})
        Put(E, S, Background);
    if (!Decoration.IsEmpty())
      for (int S : {piLinkTextDecoration, piHoverTextDecoration, piVisitedTextDecoration})
        Put(E, S, Decoration);
  } else if (Pseudo == "hover") {
    if (!Color.IsEmpty()) Put(E, piHoverColor, Color);
    if (!Background.IsEmpty())
      for (int S : {piHoverBackgroundColor, piVisitedBackgroundColor}) Put(E, S, Background);
    if (!Decoration.IsEmpty())
      for (int S : {piHoverTextDecoration, piVisitedTextDecoration}) Put(E, S, Decoration);
  } else {
    if (!Color.IsEmpty()) Put(E, piVisitedColor, Color);
    if (!Background.IsEmpty()) Put(E, piVisitedBackgroundColor, Background);
    if (!Decoration.IsEmpty()) Put(E, piVisitedTextDecoration, Decoration);
  }
}

const TStyleList::TCascadePlan& TStyleList::PlanFor(std::string_view Tag, std::string_view Class,
                                                    std::string_view Id,
                                                    std::string_view Pseudo) const {
  // The parts with their lengths, so that no two elements share a name.
  std::string& Name = FPlanName;
  Name.clear();
  for (std::string_view Part : {Tag, Class, Id, Pseudo}) {
    const auto Size = static_cast<uint32_t>(Part.size());
    Name.append(reinterpret_cast<const char*>(&Size), sizeof Size);
    Name += Part;
  }
  if (auto Found = FPlans.find(Name); Found != FPlans.end()) return Found->second;
  // Elements with ids of their own each make one: the plans of a page stay few.
  constexpr size_t KeptPlans = 4096;
  if (FPlans.size() >= KeptPlans) FPlans.clear();
  TCascadePlan Plan;
  ForEachElementKey(Tag, Class, Id, Pseudo, [&](const std::string& Key) {
    int Index;
    if (!Find(Key, Index)) return;
    Plan.Rules.push_back(Objects(Index));
    for (++Index; Index < Count() && Strings(Index) == Key; ++Index)
      Plan.Rules.push_back(Objects(Index));
  });
  // Descendant keys of this tag follow its plain key in sorted order.
  int Index;
  Find(Tag, Index);
  for (; Index < Count() && Items[Index]->Parts[0].Tag == Tag; ++Index)
    if (Items[Index]->Parts.size() >= 2) Plan.Descendants.push_back(Index);
  return FPlans.emplace(Name, std::move(Plan)).first->second;
}

void TStyleList::MatchDescendantRule(TProperties& E, int Index, std::string_view Class,
                                     std::string_view Id, std::string_view Pseudo,
                                     const TStyleStackView* Stack) const {
  const std::vector<TSelectorPart>& Parts = Items[Index]->Parts;
  const TSelectorPart& Subject = Parts[0];
  if (!Stack || !PartFits(Subject.Class, Class) || !PartFits(Subject.Id, Id) ||
      !PartFits(Subject.Pseudo, Pseudo))
    return;
  for (size_t Part = 1; Part < Parts.size(); ++Part)
    if (!Stack->MayHoldTag(Parts[Part].Tag)) return;
  // Ancestors nearest first; each open element stands for at most one part,
  // and the document default at the bottom is never looked at.
  size_t I = 1;
  for (int N = Stack->PropStackLastIndex() - 1; I < Parts.size() && N >= 1; --N) {
    const TProperties* Entry = Stack->PropAt(N);
    const TSelectorPart& Part = Parts[I];
    if (Part.Tag == Entry->KeyName && PartFits(Part.Class, Entry->ElementClass) &&
        PartFits(Part.Id, Entry->ElementId) && PartFits(Part.Pseudo, Entry->PseudoClass)) {
      if (I == Parts.size() - 1) MergeRule(E, *Objects(Index), Pseudo);
      ++I;
    }
  }
}

bool TStyleList::MayApplyTo(std::string_view Tag, std::string_view Class, std::string_view Id,
                            std::string_view Pseudo) const {
  bool Found = false;
  ForEachElementKey(Tag, Class, Id, Pseudo, [&](const std::string& Key) {
    int Index;
    if (!Found && Find(Key, Index)) Found = true;
  });
  if (Found) return true;
  // Descendant rules of the tag stand right after its plain key.
  int Index;
  Find(Tag, Index);
  return Index < Count() && Items[Index]->Parts[0].Tag == Tag;
}

void TStyleList::ApplyCascade(TProperties& E, std::string_view Tag, std::string_view Class,
                              std::string_view Id, std::string_view Pseudo,
                              const TProperties* InlineStyle, const TStyleStackView* Stack) const {
  const TPropertyValue& Inherited = E.Slots[piFontSize];
  const double ParentPoints =
      Inherited.IsReal() && Inherited.AsReal() > 0.0 ? Inherited.AsReal() : BasePointSize;

  const TCascadePlan& Plan = PlanFor(Tag, Class, Id, Pseudo);
  for (const TProperties* Rule : Plan.Rules) MergeRule(E, *Rule, Pseudo);
  for (int Index : Plan.Descendants) MatchDescendantRule(E, Index, Class, Id, Pseudo, Stack);

  if (InlineStyle) MergeRule(E, *InlineStyle, Pseudo);

  if (E.Slots[piFontSize].IsText())
    E.Slots[piFontSize] = TPropertyValue::Real(
        FontSizeToPoints(E.Slots[piFontSize].AsText(), ParentPoints, BasePointSize));

  E.KeyName = Tag;
  E.ElementClass = Class;
  E.ElementId = Id;
  E.PseudoClass = Pseudo;
}
