/*
 * Fills the slots of a style record from CSS texts, passes them from parent to child, and reads
 * them back as typed answers for layout. An element's entry first inherits, which also fixes its
 * em and ex, and then takes its own values. AssignOnce marks each slot it fills in SlotAssigned;
 * MergeUnset leaves marked slots alone, and the getters of own colours trust only marked ones.
 * Inline declarations come in by name or index and overwrite slots without touching those marks.
 * The other getters check the slot's kind before its value, so a slot left empty or reset reads as
 * not set.
 */
#include "html/style/properties.h"

#include <initializer_list>
#include <utility>

#include "html/style/fonts.h"
#include "html/style/style_text.h"

// A name's position is its slot number, so the order must match TPropertyIndex: "color" stands at
// 7, which is piColor. Leaving a name out still compiles; the later names move down one and the
// last entry becomes an empty view.
const std::array<std::string_view, CssPropertyCount> CssPropertyNames = {
    "font-family",
    "font-size",
    "font-style",
    "font-weight",
    "text-align",
    "text-decoration",
    "border-style",
    "color",
    "background-color",
    "border-color",
    "margin-top",
    "margin-right",
    "margin-bottom",
    "margin-left",
    "padding-top",
    "padding-right",
    "padding-bottom",
    "padding-left",
    "border-top-width",
    "border-right-width",
    "border-bottom-width",
    "border-left-width",
    "border-top-style",
    "border-right-style",
    "border-bottom-style",
    "border-left-style",
    "width",
    "height",
    "top",
    "left",
    "visibility",
    "line-height",
    "background-image",
    "background-position",
    "background-repeat",
    "vertical-align",
    "position",
    "z-index",
    "list-style-type",
    "list-style-image",
    "float",
    "clear",
};

// ListBulletKind returns the position in this table, for example 3 for "disc", so reordering the
// names changes the codes its callers receive.
const std::array<std::string_view, 10> ListBulletNames = {
    "blank",       "circle", "decimal", "disc",        "lower-alpha",
    "lower-roman", "none",   "square",  "upper-alpha", "upper-roman",
};

// Index is written only on a match, so callers must test the result before they read it.
bool FindCssPropertyIndex(std::string_view Name, int& Index) {
  for (int I = 0; I < CssPropertyCount; ++I) {
    if (CssPropertyNames[I] == Name) {
      Index = I;
      return true;
    }
  }
  return false;
}

// For url("a.gif") the text after the bracket is cut at ")" to "a.gif" with its quotes, and then
// loses its first and last characters. Without a closing bracket the rest of the text is taken.
std::string UrlArgument(const TPropertyValue& Value) {
  if (!Value.IsText()) return {};
  std::string_view Text = Value.AsText();
  size_t Start = Text.find("url(");
  if (Start == std::string_view::npos) return {};
  std::string_view Rest = Text.substr(Start + 4);
  size_t Close = Rest.find(')');
  if (Close != std::string_view::npos) Rest = Rest.substr(0, Close);
  if (Rest.size() > 2 && (Rest.front() == '"' || Rest.front() == '\''))
    Rest = Rest.substr(1, Rest.size() - 2);
  return std::string(Rest);
}

namespace {

// Margins, paddings, border widths and sides' styles, sizes and offsets: slots 10 to 29, which
// hold UnsetLength until something sets them.
bool IsResetSlot(int I) {
  return I >= piMarginTop && I <= piLeft;
}

// Slots that a child leaves empty rather than copying from its parent.
bool IsNotInheritedSlot(int I) {
  // Slots named neither here nor in IsResetSlot are copied from the parent. That includes 42 to
  // 50, so the looks of links reach nested elements.
  return I == piBorderStyle || I == piBackgroundColor || I == piBorderColor ||
         (I >= piBackgroundImage && I <= piPosition) || I == piFloat || I == piClear;
}

// The code of the slot's keyword; false (Code untouched) for any other value.
template <class TKind>
bool KeywordCode(const TPropertyValue& Slot,
                 std::initializer_list<std::pair<const char*, TKind>> Keywords, TKind& Code) {
  for (const auto& [Keyword, KeywordValue] : Keywords) {
    if (Slot.IsText(Keyword)) {
      Code = KeywordValue;
      return true;
    }
  }
  return false;
}

}  // namespace

TProperties::TProperties() {
  SetInitialSlots();
}

// Writes only the slots whose starting value is not empty, and relies on the others being empty
// already; this is why Reset empties every slot before calling it.
void TProperties::SetInitialSlots() {
  for (int I = piMarginTop; I <= piLeft; ++I) Slots[I].SetInteger(UnsetLength);
  Slots[piZIndex].SetInteger(0);
}

void TProperties::Reset() {
  KeyName.clear();
  ElementClass.clear();
  ElementId.clear();
  PseudoClass.clear();
  InheritedBackground = clNone;
  FontCharset = 0;
  EmPixels = 0;
  ExPixels = 0;
  for (TPropertyValue& Slot : Slots) Slot.SetEmpty();
  SetInitialSlots();
  SlotAssigned.fill(false);
}

// Copies slot values only. The names, the em and ex sizes, the charset and the SlotAssigned marks
// stay as they were, so copied values do not count as assigned here.
void TProperties::CopyFrom(const TProperties& Source) {
  Slots = Source.Slots;
}

void TProperties::CopyAsDefault(const TProperties& Source) {
  Slots = Source.Slots;
  FontCharset = Source.FontCharset;
  KeyName = "default";
}

// Keeps this entry's names, marks and non-inherited slots, but slots 10 to 29 go back to
// UnsetLength even if they already held values. Call it before the element's own values are
// stored.
void TProperties::InheritFrom(const TProperties& Parent) {
  InheritSlots(Parent, false);
}

void TProperties::ResetInheriting(const TProperties& Parent) {
  KeyName.clear();
  ElementClass.clear();
  ElementId.clear();
  PseudoClass.clear();
  SlotAssigned.fill(false);
  // InheritedBackground, FontCharset, EmPixels and ExPixels need no clearing above, because this
  // call overwrites all four.
  InheritSlots(Parent, true);
}

void TProperties::InheritSlots(const TProperties& Parent, bool ResetOthers) {
  for (int I = 0; I < PropertyCount; ++I) {
    // This test comes first and ignores ResetOthers, so a parent's margin or width never reaches
    // the child.
    if (IsResetSlot(I))
      Slots[I].SetInteger(UnsetLength);
    else if (!IsNotInheritedSlot(I))
      Slots[I] = Parent.Slots[I];
    else if (ResetOthers && I == piZIndex)
      Slots[I].SetInteger(0);
    else if (ResetOthers)
      Slots[I].SetEmpty();
  }
  InheritedBackground = Parent.InheritedBackground;
  FontCharset = Parent.FontCharset;
  // Measured before the element's own rules apply: em and ex in its margins
  // and widths belong to the font it inherits.
  EmPixels = MeasureEmPixels(*this);
  // Whole-number division drops the half: an em of 15 pixels gives an ex of 7.
  ExPixels = EmPixels / 2;
}

// Takes Source's value for every unmarked slot, even an empty one, and sets no marks, so a later
// merge replaces these values again.
void TProperties::MergeUnset(const TProperties& Source) {
  for (int I = 0; I < PropertyCount; ++I)
    if (!SlotAssigned[I]) Slots[I] = Source.Slots[I];
}

// The first value for a slot wins and later ones are ignored, so callers must offer the strongest
// value first. An empty Value also claims the slot. Unlike the CSS setters, this accepts the link
// slots 42 to 50.
void TProperties::AssignOnce(const TPropertyValue& Value, int Index) {
  if (Index < 0 || Index >= PropertyCount || SlotAssigned[Index]) return;
  Slots[Index] = Value;
  SlotAssigned[Index] = true;
}

// Stores without looking at SlotAssigned, so among repeated declarations of one property the last
// wins. Link slots have no CSS name and are refused by the range check.
void TProperties::SetPropertyByIndex(int Index, std::string_view Value) {
  if (Index < 0 || Index >= CssPropertyCount) return;
  switch (Index) {
    case piColor:
    case piBackgroundColor:
    case piBorderColor: {
      TColor Color;
      if (ParseColor(Value, false, Color))
        Slots[Index] = TPropertyValue::Integer(static_cast<int32_t>(Color));
      else  // A bad inline colour paints text black.
        Slots[Index] = TPropertyValue::Integer(Index == piColor ? 0 : int32_t(clNone));
      break;
    }
    default:
      StoreNonColorValue(Index, Value);
      break;
  }
}

// Expects no colour index: a colour would be stored as text, and the colour getters accept only
// integers.
void TProperties::StoreNonColorValue(int Index, std::string_view Value) {
  switch (Index) {
    case piBorderStyle:
      for (int I : {piBorderStyle, piBorderTopStyle, piBorderRightStyle, piBorderBottomStyle,
                    piBorderLeftStyle})
        Slots[I] = TPropertyValue::Text(std::string(Value));
      break;
    case piBorderTopStyle:
    case piBorderRightStyle:
    case piBorderBottomStyle:
    case piBorderLeftStyle:
      // BorderStyleIsSet looks only at the border-style slot, so a single side's style has to be
      // written there as well.
      Slots[piBorderStyle] = TPropertyValue::Text(std::string(Value));
      Slots[Index] = TPropertyValue::Text(std::string(Value));
      break;
    // Visibility is stored as a code, 1 for hidden and 2 for visible, and BoxVisibility tests for
    // 1. Any other word leaves the slot as it was, which keeps an inherited value.
    case piVisibility:
      if (Value == "visible")
        Slots[Index] = TPropertyValue::Integer(2);
      else if (Value == "hidden")
        Slots[Index] = TPropertyValue::Integer(1);
      break;
    default:
      Slots[Index] = TPropertyValue::Text(std::string(Value));
      break;
  }
}

void TProperties::SetPropertyByName(std::string_view Name, std::string_view Value) {
  int Index;
  if (FindCssPropertyIndex(Name, Index)) SetPropertyByIndex(Index, Value);
}

// --- Getters ---------------------------------------------------------------

bool TProperties::BackgroundImageUrl(std::string& Url) const {
  const TPropertyValue& Slot = Slots[piBackgroundImage];
  if (!Slot.IsText()) return false;
  if (Slot.AsText() == "none") {
    Url.clear();
    return true;
  }
  Url = UrlArgument(Slot);
  return !Url.empty();
}

// Align keeps the caller's value when the slot is empty or holds another keyword, so the caller
// can preset a default.
bool TProperties::VerticalAlignment(ObjectAlignment& Align) const {
  return KeywordCode<ObjectAlignment>(Slots[piVerticalAlign],
                                      {{"top", ATop},
                                       {"text-top", ATop},
                                       {"middle", AMiddle},
                                       {"baseline", ABaseline},
                                       {"bottom", ABottom}},
                                      Align);
}

// An explicit "none" returns true with ANone, while an empty slot returns false and leaves Side
// alone.
bool TProperties::FloatSide(ObjectAlignment& Side) const {
  return KeywordCode<ObjectAlignment>(Slots[piFloat],
                                      {{"left", ALeft}, {"right", ARight}, {"none", ANone}}, Side);
}

bool TProperties::ClearSide(TClearKind& Kind) const {
  return KeywordCode<TClearKind>(
      Slots[piClear], {{"left", ckLeft}, {"right", ckRight}, {"both", ckBoth}, {"none", ckNone}},
      Kind);
}

// An unknown or missing type gives 0, the same code as "blank".
uint8_t TProperties::ListBulletKind() const {
  const TPropertyValue& Slot = Slots[piListStyleType];
  if (!Slot.IsText()) return 0;
  for (size_t I = 0; I < ListBulletNames.size(); ++I)
    if (ListBulletNames[I] == Slot.AsText()) return static_cast<uint8_t>(I);
  return 0;
}

std::string TProperties::ListBulletImage() const {
  return UrlArgument(Slots[piListStyleImage]);
}

TBoxPosition TProperties::BoxPosition() const {
  const TPropertyValue& Slot = Slots[piPosition];
  if (Slot.IsText("absolute")) return bpAbsolute;
  if (Slot.IsText("relative")) return bpRelative;
  return bpStatic;
}

TBoxVisibility TProperties::BoxVisibility() const {
  return Slots[piVisibility].IsInteger(1) ? bvHidden : bvVisible;
}

// The slot holds an integer at its start but a text once a declaration has stored "5", so both
// kinds are read. A text that is no integer counts as 0.
int32_t TProperties::ZIndexValue() const {
  const TPropertyValue& Slot = Slots[piZIndex];
  if (Slot.IsInteger()) return Slot.AsInteger();
  int32_t Value = 0;
  if (Slot.IsText() && ReadIntegerText(Slot.AsText(), Value)) return Value;
  return 0;
}

TColor TProperties::OwnBackgroundColor() const {
  const TPropertyValue& Slot = Slots[piBackgroundColor];
  if (Slot.IsInteger() && SlotAssigned[piBackgroundColor])
    return static_cast<TColor>(Slot.AsInteger());
  return clNone;
}

// The text colour is inherited, so a colour in the slot may be the parent's. The mark tells them
// apart: a merely inherited colour gives clNone.
TColor TProperties::OwnTextColor() const {
  const TPropertyValue& Slot = Slots[piColor];
  if (Slot.IsInteger() && SlotAssigned[piColor]) return static_cast<TColor>(Slot.AsInteger());
  return clNone;
}

bool TProperties::BorderStyleIsSet() const {
  const TPropertyValue& Slot = Slots[piBorderStyle];
  return Slot.IsText() && Slot.AsText() != "none";
}

// Without an assigned colour the value received from the parent stays. Children copy
// InheritedBackground when they inherit, so call this after the element's own values are assigned
// and before its children inherit.
void TProperties::TakeBackgroundColor() {
  const TPropertyValue& Slot = Slots[piBackgroundColor];
  if (Slot.IsInteger() && SlotAssigned[piBackgroundColor])
    InheritedBackground = static_cast<TColor>(Slot.AsInteger());
}
