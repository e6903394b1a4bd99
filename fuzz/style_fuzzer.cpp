// Style values from pages: colour texts, lengths, font sizes, background
// placement, box arrays, and rules under arbitrary selector keys cascaded
// into a small stack of open elements.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "html/style/colors.h"
#include "html/style/lengths.h"
#include "html/style/style_list.h"

namespace {

// Lines of the input, at most a few dozen.
std::vector<std::string> Lines(const uint8_t* Data, size_t Size) {
  // Starts with one empty line, so the result holds at least one element even for empty input, and
  // the caller can index it and take remainders by its size.
  std::vector<std::string> Result(1);
  for (size_t I = 0; I < Size && Result.size() < 64; ++I) {
    if (Data[I] == '\n')
      Result.emplace_back();
    else
      Result.back() += static_cast<char>(Data[I]);
  }
  return Result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<std::string> L = Lines(Data, Size);
  TStyleList Styles;
  Styles.LoadDefaults("Arial", "Courier New", 10, 0, 0xFF, 0x800080, 0xFF00, true, 1, 5, 10);
  for (size_t I = 0; I < L.size(); ++I) {
    const std::string& Text = L[I];
    TColor Color;
    ParseColor(Text, I % 2 == 0, Color);
    LengthToPixels(Text, I % 3 == 0, static_cast<int32_t>(I) * 1000 - 30000, 12, 6, AutoLength);
    FontSizeToPoints(Text, 1e300, 1e300);
    const std::string& Next = L[(I + 1) % L.size()];
    Styles.SetRuleProperty(Text, CssPropertyNames[I % CssPropertyCount], Next);
  }
  // A stack of open elements named by the lines, each cascaded in turn.
  std::vector<std::unique_ptr<TProperties>> Stack;
  // The loop below copies from the back of the stack, so a root entry must be there first.
  Stack.push_back(std::make_unique<TProperties>());
  Stack.back()->CopyAsDefault(*Styles.DefaultProps);
  for (size_t I = 0; I < L.size() && I < 16; ++I) {
    auto E = std::make_unique<TProperties>();
    E->CopyFrom(*Stack.back());
    // Moving the pointer into the stack leaves the object where it is, so this reference stays
    // valid.
    TProperties& Entry = *E;
    Stack.push_back(std::move(E));
    // Rebuilt each round with borrowed pointers that Stack owns; the last one is Entry itself,
    // already pushed.
    TStyleStackVector View;
    for (const auto& P : Stack) View.Entries.push_back(P.get());
    TProperties Inline;
    Inline.SetPropertyByName(CssPropertyNames[(I * 7) % CssPropertyCount], L[I]);
    static const char* const Pseudo[] = {"", "link", "hover", "visited"};
    // The first argument is the line up to its first blank, or the whole line if it has none: "td
    // x" gives "td".
    Styles.ApplyCascade(Entry, L[I].substr(0, L[I].find(' ')), L[(I + 1) % L.size()],
                        L[(I + 2) % L.size()], Pseudo[I % 4], &Inline, &View);
    TBoxValueArray Values;
    Entry.BoxVariantArray(Values);
    TBoxArray Box;
    int AutoCount = 0;
    bool Top = false, Bottom = false;
    ResolveBoxArray(Values, 500, 400, 12, 6, AutoCount, Box);
    ResolvePaddingArray(Values, 12, 6, Box);
    ResolveInlineBoxArray(Values, 200, 12, 6, Box);
    ResolveVerticalMargins(Values, 500, 12, 6, Box, Top, Bottom);
    TBackgroundPlacement Placement;
    Entry.BackgroundPlacement(12, 6, Placement);
    Entry.LineHeightFor(14);
    Entry.ZIndexValue();
    std::string Url;
    Entry.BackgroundImageUrl(Url);
  }
  return 0;
}
