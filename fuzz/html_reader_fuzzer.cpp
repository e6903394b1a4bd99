// Feeds arbitrary bytes through the HTML reader into a document that is then
// laid out at a width taken from the input, and separately through the token
// layer, checking the invariants the element handlers rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "html/core/attributes.h"
#include "html/document/section_list.h"
#include "html/reader/html_chars.h"
#include "html/reader/html_reader.h"
#include "html/reader/html_tokens.h"
#include "html/reader/style_stack.h"
#include "platform/application.h"
#include "platform/canvas.h"

namespace {

const char kIncluded[] = "<b>in&amp;</b><!--#x--><div>";

void IncludeSomething(TObject*, const std::string&, TStringList*, const char*& buffer,
                      int& length) {
  buffer = kIncluded;
  length = sizeof(kIncluded) - 1;
}

void FuzzTokens(const std::string& text) {
  TTagAttributes attributes;
  BeginCharReading(text, 0);
  TagAttributes = &attributes;
  OnInclude = IncludeSomething;
  try {
    NextChar();
    // Each token consumes at least one character, so the count is bounded.
    for (std::size_t n = 0; n <= 4 * text.size() + 64; ++n) {
      NextToken();
      if (CurSymbol == symEof) break;
      if (CurToken.Text.size() != CurToken.Positions.size()) std::abort();
    }
  } catch (const EParseError&) {
  }
  OnInclude = nullptr;
  TagAttributes = nullptr;
  MainText = {};
}

void FuzzDocument(const std::string& text, int width) {
  auto doc = std::make_unique<TSectionList>(nullptr, nullptr);
  doc->SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue, clWhite,
                   false, true, DEFAULT_CHARSET, 5, 10);
  doc->OnScript = [](TObject*, const std::string&, const std::string&, const std::string&) {};
  ParseHtmlFromBuffer(doc.get(), text.data(), static_cast<int>(text.size()), IncludeSomething,
                      nullptr, nullptr);
  // The parse leaves nothing of its own behind.
  if (StyleStack.Count() != 0 || TagAttributes != nullptr) std::abort();
  int maxWidth = 0, curs = 0;
  doc->ComputeLayout(platform::ScreenCanvas(), 0, width, 400, maxWidth, curs);
  doc->ClearDocument();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FuzzTokens(text);
  FuzzDocument(text, size > 0 ? 20 + data[0] * 3 : 400);
  return 0;
}
