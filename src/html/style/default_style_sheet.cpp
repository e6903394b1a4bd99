// The default style sheet, rebuilt from the viewer's defaults before each page.
#include <array>
#include <string_view>

#include "html/style/style_list.h"

namespace {

// The position of a selector in this table picks its case in the switch in LoadDefaults, so an
// entry that is moved or inserted here needs its case moved with it. The strings are passed on
// unchanged as the keys of the entries.
const std::array<std::string_view, 9> DefaultListSelectors = {
    "ul", "ol", "menu", "dir", "dl", "dd", "blockquote", "ul 13ul", "ul 24ul ul"};

TPropertyValue Int(int32_t V) {
  return TPropertyValue::Integer(V);
}
// The kind of value matters for font sizes: FontPoints takes a real as points ready for use, while
// a size given as text still has to go through FontSizeToPoints.
TPropertyValue Real(double V) {
  return TPropertyValue::Real(V);
}
TPropertyValue Text(std::string_view V) {
  return TPropertyValue::Text(std::string(V));
}

void SetVerticalMargins(TProperties& P, const TPropertyValue& V) {
  P.Slots[piMarginTop] = V;
  P.Slots[piMarginBottom] = V;
}

}  // namespace

void TStyleList::LoadDefaults(const std::string& FontName, const std::string& PreFontName,
                              double Points, TColor TextColor, TColor LinkColor,
                              TColor VisitedColor, TColor HoverColor, bool UnderlineLinks,
                              uint8_t Charset, int32_t VMargin, int32_t HMargin) {
  // Clearing comes first because everything below only adds entries, and the pointer kept in
  // DefaultProps is set anew further down.
  Clear();
  BasePointSize = Points;

  // Makes an entry, lets Fill set its slots and files it under Key.
  auto Make = [this](const std::string& Key, auto Fill) {
    // The raw pointer is taken before the move, since Entry is empty afterwards. Fill runs before
    // the entry is filed and has finished when Make returns, so the callers' lambdas may capture
    // locals by reference.
    auto Entry = std::make_unique<TProperties>();
    Fill(*Entry);
    TProperties* Made = Entry.get();
    AddObject(Key, std::move(Entry));
    return Made;
  };
  // One entry for the first key and copies of it for the others.
  auto MakeShared = [&](std::initializer_list<const char*> Keys, auto Fill) {
    // The first key is read without a test, so the list must hold at least one. The first entry
    // has to exist before the loop, which copies from it.
    auto Key = Keys.begin();
    TProperties* First = Make(*Key, Fill);
    for (++Key; Key != Keys.end(); ++Key) AddCopy(*Key, *First);
  };

  DefaultProps = Make("default", [&](TProperties& P) {
    P.Slots[piFontFamily] = Text(FontName);
    P.Slots[piFontSize] = Real(Points);
    P.Slots[piFontStyle] = Text("none");
    P.Slots[piFontWeight] = Text("normal");
    P.Slots[piTextAlign] = Text("left");
    P.Slots[piTextDecoration] = Text("none");
    P.Slots[piColor] = Int(static_cast<int32_t>(TextColor));
    SetVerticalMargins(P, Int(VMargin));
    P.Slots[piMarginLeft] = Int(HMargin);
    P.Slots[piMarginRight] = Int(HMargin);
    P.Slots[piVisibility] = Int(2);
    // The three link colours get PaletteRgbFlag added, while the text colour above is stored as it
    // was given. ApplyLinkLook casts the integers back to TColor.
    P.Slots[piLinkColor] = Int(static_cast<int32_t>(LinkColor | PaletteRgbFlag));
    P.Slots[piHoverColor] = Int(static_cast<int32_t>(HoverColor | PaletteRgbFlag));
    P.Slots[piVisitedColor] = Int(static_cast<int32_t>(VisitedColor | PaletteRgbFlag));
    // The word "none" is not the same as an empty slot: ApplyLinkLook takes the underline off for
    // "none" and leaves the font as it is for an empty slot.
    const TPropertyValue Decoration = Text(UnderlineLinks ? "underline" : "none");
    P.Slots[piLinkTextDecoration] = Decoration;
    P.Slots[piHoverTextDecoration] = Decoration;
    P.Slots[piVisitedTextDecoration] = Decoration;
    P.FontCharset = Charset;
  });

  Make("pre", [&](TProperties& P) {
    P.Slots[piFontFamily] = Text(PreFontName);
    // Ten twelfths of the base size, so 12 points give 10. This is a fixed size in points; the
    // "0.833em" of CODE and its like is nearly the same ratio, but follows the parent's size.
    P.Slots[piFontSize] = Real(Points * 10 / 12);
    P.Slots[piFontStyle] = Text("none");
    P.Slots[piFontWeight] = Text("normal");
    P.Slots[piTextAlign] = Text("left");
    P.Slots[piTextDecoration] = Text("none");
  });
  // ParagraphAutoLength is a marker rather than a length. ResolveVerticalMargins turns it into 14
  // pixels and reports the margin as a default one, which it does not do for a plain number.
  Make("p", [](TProperties& P) { SetVerticalMargins(P, Int(ParagraphAutoLength)); });
  Make("p 11pre", [](TProperties& P) { P.Slots[piMarginTop] = Int(0); });

  for (size_t I = 0; I < DefaultListSelectors.size(); ++I) {
    Make(std::string(DefaultListSelectors[I]), [I](TProperties& P) {
      switch (I) {
        case 0:  // ul
        case 2:  // menu
        case 3:  // dir
        case 1:  // ol
          // The four plain lists share one look; only index 1 gets numbers, the others a disc.
          P.Slots[piMarginLeft] = Int(35);
          SetVerticalMargins(P, Int(ParagraphAutoLength));
          P.Slots[piListStyleType] = Text(I == 1 ? "decimal" : "disc");
          break;
        case 4:  // dl
          P.Slots[piMarginLeft] = Int(0);
          SetVerticalMargins(P, Int(ParagraphAutoLength));
          P.Slots[piListStyleType] = Text("none");
          break;
        case 5:  // dd
          P.Slots[piMarginLeft] = Int(40);
          SetVerticalMargins(P, Int(0));
          break;
        case 6:  // blockquote
          P.Slots[piMarginLeft] = Int(35);
          // This comes to the same 14 pixels as ParagraphAutoLength, but is not reported as a
          // default margin.
          SetVerticalMargins(P, Int(14));
          break;
        case 7:  // ul inside ul
        case 8:  // ul inside two uls
          P.Slots[piMarginLeft] = Int(35);
          SetVerticalMargins(P, Int(ParagraphAutoLength));
          P.Slots[piListStyleType] = Text(I == 7 ? "circle" : "square");
          break;
      }
    });
  }

  Make("ul 14li", [](TProperties& P) { P.Slots[piMarginTop] = Int(0); });
  Make("ol 15li", [](TProperties& P) { P.Slots[piMarginTop] = Int(0); });
  // Sizes relative to the parent are stored as text, because the parent's size is not known here.
  // Under a parent of 12 points, "0.833em" comes to just under 10.
  MakeShared({"code", "tt", "kbd", "samp"}, [&](TProperties& P) {
    P.Slots[piFontFamily] = Text(PreFontName);
    P.Slots[piFontSize] = Text("0.833em");
  });
  MakeShared({"b", "strong", "th"}, [](TProperties& P) { P.Slots[piFontWeight] = Text("bold"); });
  MakeShared({"sup", "sub"}, [](TProperties& P) { P.Slots[piFontSize] = Text("75%"); });
  Make("big", [](TProperties& P) { P.Slots[piFontSize] = Text("1.25em"); });
  Make("small", [](TProperties& P) { P.Slots[piFontSize] = Text("0.75em"); });
  Make("table", [](TProperties& P) { P.Slots[piTextAlign] = Text("none"); });
  MakeShared({"i", "em", "cite", "var", "address"},
             [](TProperties& P) { P.Slots[piFontStyle] = Text("italic"); });
  Make("u", [](TProperties& P) { P.Slots[piTextDecoration] = Text("underline"); });
  MakeShared({"s", "strike"},
             [](TProperties& P) { P.Slots[piTextDecoration] = Text("line-through"); });
  MakeShared({"center", "caption"}, [](TProperties& P) { P.Slots[piTextAlign] = Text("center"); });
  Make("hr", [](TProperties& P) {
    // The loop counts on the four margin slots standing next to each other, with top first and
    // left last.
    for (int S = piMarginTop; S <= piMarginLeft; ++S) P.Slots[S] = Int(10);
  });

  // Sizes for a base of 12 points, scaled to the real base below: with a base of 10, H1 gets 10 /
  // 12 * 24 = 20 points.
  const int HeadingPoints[6] = {24, 18, 14, 12, 10, 8};
  for (int Level = 1; Level <= 6; ++Level) {
    Make("h" + std::to_string(Level), [&](TProperties& P) {
      P.Slots[piFontSize] = Real(Points / 12 * HeadingPoints[Level - 1]);
      SetVerticalMargins(P, Int(19));
      P.Slots[piFontWeight] = Text("bold");
    });
  }
}
