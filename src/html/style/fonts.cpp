/*
 * Turns the font slots of a computed style entry into fonts ready for drawing. ResolvedFontOf does
 * the costly part, walking the family list and measuring the result, and keeps one font for each
 * combination of families, size, style and charset. BuildFont copies that font and adds the
 * colours of the single element; the link, hover and visited fonts start from a finished font and
 * lay their own slots over it. MeasureEmPixels reads from the same cache, so it measures the very
 * font that BuildFont hands out. The caches are function statics without a lock, so calls must not
 * overlap between threads.
 */
#include "html/style/fonts.h"

#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <unordered_map>

#include "html/style/properties.h"
#include "html/style/style_text.h"
#include "platform/code_page.h"

// A source that is a plain TFont has no text background, so this font then keeps the one it had.
void TMyFont::Assign(const TFont& Source) {
  // Fonts are copied for every run of text: the exact type is asked, which
  // costs less than a cast through the hierarchy (nothing derives from TMyFont).
  if (typeid(Source) == typeid(TMyFont))
    TextBackground = static_cast<const TMyFont&>(Source).TextBackground;
  else if (const auto* Mine = dynamic_cast<const TMyFont*>(&Source))
    TextBackground = Mine->TextBackground;
  TFont::Assign(Source);
}

namespace {

// A generic name is replaced by the face at the same index in GenericFontFaces, so the two tables
// must keep the same length and order.
constexpr std::array<std::string_view, 4> GenericFontFamilies = {"serif", "monospace", "sans-serif",
                                                                 "cursive"};
constexpr std::array<std::string_view, 4> GenericFontFaces = {"Times New Roman", "Courier New",
                                                              "Arial", "Lucida Handwriting"};

bool SameAscii(std::string_view A, std::string_view B) {
  return A.size() == B.size() && LowerAscii(A) == LowerAscii(B);
}

bool IsQuote(char C) {
  return C == '"' || C == '\'';
}

// Whether the system really draws a family, asked once per face, size,
// style and charset: pages name the same few families for every run.
bool FaceIsAvailable(const TFont& Font) {
  using TKey = std::tuple<std::string, int, uint32_t, uint8_t>;
  static std::map<TKey, bool> Cache;
  TKey Key{Font.Name(), Font.Size(), Font.Style().Bits(), Font.Charset()};
  auto Found = Cache.find(Key);
  if (Found != Cache.end()) return Found->second;
  // A family counts as available only when the face the system chose bears the requested name; a
  // substitute counts as missing.
  bool Available = platform::SameText1251(Font.ActualFaceName().substr(0, 32), Font.Name());
  Cache.emplace(std::move(Key), Available);
  return Available;
}

// Expects three slots in a row from ColorSlot on: colour, background and decoration. A slot that
// is not set leaves that side of F as it was, so F must already carry the look to start from.
void ApplyLinkLook(const TProperties& E, int ColorSlot, TMyFont& F) {
  const TPropertyValue& Color = E.Slots[ColorSlot];
  if (Color.IsInteger() && static_cast<TColor>(Color.AsInteger()) != clNone)
    F.SetColor(static_cast<TColor>(Color.AsInteger()));
  const TPropertyValue& Background = E.Slots[ColorSlot + 1];
  if (Background.IsInteger() && static_cast<TColor>(Background.AsInteger()) != clNone)
    F.TextBackground = static_cast<TColor>(Background.AsInteger());
  const TPropertyValue& Decoration = E.Slots[ColorSlot + 2];
  if (Decoration.IsText("underline"))
    F.SetStyle(F.Style() + fsUnderline);
  else if (Decoration.IsText("none"))
    F.SetStyle(F.Style() - fsUnderline);
}

int FontPoints(const TPropertyValue& Size) {
  double Points = DefaultBasePointSize;
  if (Size.IsReal())
    Points = Size.AsReal();
  else if (Size.IsInteger())
    Points = Size.AsInteger();
  if (std::isnan(Points) || Points < 0.0) Points = 0.0;
  if (Points > MaxFontPoints) Points = MaxFontPoints;
  return static_cast<int>(std::nearbyint(Points));
}

}  // namespace

// Eats the list from the front, so a caller can loop until it is empty. From "Arial, serif" the
// first call returns Arial and leaves " serif"; the second returns Times New Roman and leaves
// nothing.
std::string NextFontFamily(std::string& List) {
  std::string Family;
  size_t Comma = List.find(',');
  if (Comma != std::string::npos) {
    Family = TrimBlanksView(std::string_view(List).substr(0, Comma));
    List.erase(0, Comma + 1);
  } else {
    Family = TrimBlanksView(List);
    List.clear();
  }
  // Generic names are looked up while the quotes are still on, so a quoted "serif" is taken as the
  // name of a real face and is not mapped.
  for (size_t I = 0; I < GenericFontFamilies.size(); ++I) {
    if (SameAscii(Family, GenericFontFamilies[I])) {
      Family = GenericFontFaces[I];
      break;
    }
  }
  // Emptiness is tested again for the second quote, because a family that is a single quote
  // character is already empty after the first removal.
  if (!Family.empty() && IsQuote(Family.back())) Family.pop_back();
  if (!Family.empty() && IsQuote(Family.front())) Family.erase(0, 1);
  return Family;
}

namespace {

// What decides the face, size and style that an entry's font resolves to.
struct TFontKeyView {
  // Borrowed from the entry's slot, so that a lookup needs no copy of the string. A view must not
  // outlive that entry; TFontKey is the owning form that the cache stores.
  std::string_view Families;
  int Points;
  uint32_t Style;
  uint8_t Charset;
};

struct TFontKey {
  std::string Families;
  int Points;
  uint32_t Style;
  uint8_t Charset;
  TFontKeyView View() const { return {Families, Points, Style, Charset}; }
};

// Searching the map by TFontKeyView needs is_transparent both here and in TFontKeyEqual. An owned
// key and a view of it must hash alike, which is why the second overload goes through View.
struct TFontKeyHash {
  using is_transparent = void;
  size_t operator()(const TFontKeyView& K) const {
    size_t H = std::hash<std::string_view>()(K.Families);
    H ^= (size_t(K.Points) << 16) ^ (size_t(K.Style) << 8) ^ K.Charset;
    return H * 0x9E3779B97F4A7C15ull;
  }
  size_t operator()(const TFontKey& K) const { return (*this)(K.View()); }
};

struct TFontKeyEqual {
  using is_transparent = void;
  static bool Same(const TFontKeyView& A, const TFontKeyView& B) {
    // The numbers are compared first, so that most differing looks never reach the string
    // comparison.
    return A.Points == B.Points && A.Style == B.Style && A.Charset == B.Charset &&
           A.Families == B.Families;
  }
  bool operator()(const TFontKey& A, const TFontKey& B) const { return Same(A.View(), B.View()); }
  bool operator()(const TFontKeyView& A, const TFontKey& B) const { return Same(A, B.View()); }
  bool operator()(const TFontKey& A, const TFontKeyView& B) const { return Same(A.View(), B); }
};

// A font whose family list has been walked, with its em size.
struct TResolvedFont {
  TMyFont Font;
  int32_t EmPixels = 0;
};

// Pages give the same few looks to thousands of elements: each look is resolved
// once, and every font of that look shares the built font of the first.
constexpr size_t MaxResolvedFonts = 4096;

// The reference is good only until a later call empties the cache, so callers copy what they need
// at once.
const TResolvedFont& ResolvedFontOf(const TProperties& E) {
  static std::unordered_map<TFontKey, TResolvedFont, TFontKeyHash, TFontKeyEqual> Cache;

  TFontStyles Style;
  // Any weight containing "bold" counts, "bolder" included, and so does a number from 600 up:
  // "600" is bold, "500" is not.
  const TPropertyValue& Weight = E.Slots[piFontWeight];
  int32_t WeightNumber = 0;
  if (Weight.IsText() && (Weight.AsText().find("bold") != std::string::npos ||
                          (ReadIntegerText(Weight.AsText(), WeightNumber) && WeightNumber >= 600)))
    Style.Include(fsBold);
  if (E.Slots[piFontStyle].IsText("italic") || E.Slots[piFontStyle].IsText("oblique"))
    Style.Include(fsItalic);
  if (E.Slots[piTextDecoration].IsText("underline"))
    Style.Include(fsUnderline);
  else if (E.Slots[piTextDecoration].IsText("line-through"))
    Style.Include(fsStrikeOut);
  const TFontKeyView Key{E.Slots[piFontFamily].AsText(), FontPoints(E.Slots[piFontSize]),
                         Style.Bits(), E.FontCharset};
  // Runs of elements mostly ask for the look asked for last.
  static const std::pair<const TFontKey, TResolvedFont>* Last = nullptr;
  // Last points at an element of the map. Such pointers survive a rehash but not a clear, so Last
  // has to be set again whenever the cache is emptied.
  if (Last && TFontKeyEqual::Same(Last->first.View(), Key)) return Last->second;
  auto Found = Cache.find(Key);
  if (Found != Cache.end()) {
    Last = &*Found;
    return Found->second;
  }

  TResolvedFont R;
  TMyFont& F = R.Font;
  // Style, size and charset are set before the families are tried, because FaceIsAvailable asks
  // about the font with all of them. When no family is available, the last one tried stays.
  F.SetStyle(Style);
  F.SetSize(Key.Points);
  F.SetCharset(Key.Charset);
  std::string Families(Key.Families);
  while (!Families.empty()) {
    F.SetName(NextFontFamily(Families));
    if (FaceIsAvailable(F)) break;
  }
  const TTextMetric Metric = F.Metrics();
  R.EmPixels = Metric.tmHeight - Metric.tmInternalLeading;
  // A full cache is emptied as a whole. Key stays usable because its text belongs to the entry and
  // not to the cache, and Last is replaced before anything reads it.
  if (Cache.size() >= MaxResolvedFonts) Cache.clear();
  Last = &*Cache
               .emplace(TFontKey{std::string(Key.Families), Key.Points, Key.Style, Key.Charset},
                        std::move(R))
               .first;
  return Last->second;
}

}  // namespace

std::unique_ptr<TMyFont> TProperties::BuildFont() const {
  // Colour and background are not part of the cache key, so they are set on the copy and leave the
  // shared font untouched.
  auto F = std::make_unique<TMyFont>(ResolvedFontOf(*this).Font);
  F->TextBackground = InheritedBackground;
  F->SetColor(static_cast<TColor>(Slots[piColor].AsInteger()));
  return F;
}

std::unique_ptr<TMyFont> TProperties::BuildLinkFont() const {
  std::unique_ptr<TMyFont> F = BuildFont();
  ApplyLinkLook(*this, piLinkColor, *F);
  return F;
}

// Base supplies whatever the hover slots leave open, its colours included.
std::unique_ptr<TMyFont> TProperties::BuildHoverFont(const TMyFont& Base) const {
  auto F = std::make_unique<TMyFont>();
  F->Assign(Base);
  ApplyLinkLook(*this, piHoverColor, *F);
  return F;
}

std::unique_ptr<TMyFont> TProperties::BuildVisitedFont(const TMyFont& Base) const {
  auto F = std::make_unique<TMyFont>();
  F->Assign(Base);
  ApplyLinkLook(*this, piVisitedColor, *F);
  return F;
}

int32_t MeasureEmPixels(const TProperties& Entry) {
  return ResolvedFontOf(Entry).EmPixels;
}
