// Style-sheet text through the parser: as a sheet with each kind of base, and
// as a STYLE attribute; the rules it files are then cascaded into a few open
// elements, so that every key it makes is decoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "html/reader/url_functions.h"
#include "html/style/css_parser.h"
#include "html/style/style_list.h"

namespace {

const char* const kBases[] = {"", "/book/css/", "http://host/css/", "http://host"};

void CascadeSome(const TStyleList& Styles) {
  std::vector<std::unique_ptr<TProperties>> Stack;
  Stack.push_back(std::make_unique<TProperties>());
  Stack.back()->CopyAsDefault(*Styles.DefaultProps);
  static const char* const Tags[] = {"body", "div", "p", "ul", "li", "a", "span", "b"};
  static const char* const Pseudo[] = {"", "", "", "", "", "link", "", "hover"};
  for (int I = 0; I < 8; ++I) {
    auto E = std::make_unique<TProperties>();
    E->CopyFrom(*Stack.back());
    TProperties& Entry = *E;
    Stack.push_back(std::move(E));
    TStyleStackVector View;
    for (const auto& P : Stack) View.Entries.push_back(P.get());
    Styles.ApplyCascade(Entry, Tags[I], I % 3 == 0 ? "x" : "", I % 4 == 1 ? "main" : "", Pseudo[I],
                        nullptr, &View);
    std::string Url;
    Entry.BackgroundImageUrl(Url);
    Entry.ListBulletImage();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string Text(reinterpret_cast<const char*>(Data), Size);
  const std::string Base = kBases[Size % 4];

  TStyleList Styles;
  Styles.LoadDefaults("Arial", "Courier New", 10, 0, 0xFF, 0x800080, 0xFF00, true, 1, 5, 10);
  TStyleTextSource Source(Text);
  unsigned char End = Size > 0 ? Data[0] : ' ';
  ParseStyleBlock(Styles, End, Source, Base, &ReaderUrlFunctions());
  // A sheet ends at "<" or at the end of the text, and nowhere else.
  if (End != '<' && End != StyleEndChar) std::abort();
  if (End == '<' && Text.find('<') == std::string::npos) std::abort();
  // Without a Ctrl-Z in it, a sheet that ended has read the whole text.
  if (End == StyleEndChar && Text.find(static_cast<char>(StyleEndChar)) == std::string::npos &&
      Source.NextChar() != StyleEndChar)
    std::abort();
  CascadeSome(Styles);

  TProperties Inline;
  ParseInlineStyle(Text, Inline);
  return 0;
}
