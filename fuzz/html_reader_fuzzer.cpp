// Feeds arbitrary bytes through the HTML reader into a document that is then
// laid out at a width taken from the input, and separately through the token
// layer, checking the invariants the element handlers rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "html/document/section_list.h"
#include "html/reader/html_reader.h"
#include "platform/application.h"
#include "platform/canvas.h"

namespace {

const char kIncluded[] = "<b>in&amp;</b><!--#x--><div>";

// A host with every event: includes give a small text, scripts are collected.
class TFuzzHost : public THtmlReaderHost {
 public:
  bool HandlesIncludes() override { return true; }
  void IncludeRequest(const std::string&, TStringList*, const char*& Buffer,
                      int& BuffSize) override {
    Buffer = kIncluded;
    BuffSize = sizeof(kIncluded) - 1;
  }
  bool HandlesScripts() override { return true; }
};

// The token layer alone, with include directives read.
class TFuzzTokens : public THtmlTokenizer {
 protected:
  bool HandlesIncludes() const override { return true; }
  void IncludeRequest(const std::string&, TStringList*, const char*& Buffer, int& Size) override {
    Buffer = kIncluded;
    Size = sizeof(kIncluded) - 1;
  }
};

void FuzzTokens(const std::string& text) {
  TFuzzTokens tokens;
  tokens.BeginTokenReading(text, bmFile);
  try {
    tokens.NextChar();
    // Each token consumes at least one character, so the count is bounded.
    for (std::size_t n = 0; n <= 4 * text.size() + 64; ++n) {
      tokens.NextToken();
      if (tokens.CurSymbol == symEof) break;
      if (tokens.CurToken.Text.size() != tokens.CurToken.Positions.size()) std::abort();
    }
  } catch (const EParseError&) {
  }
  tokens.EndTokenReading();
}

void FuzzDocument(const std::string& text, int width) {
  auto doc = std::make_unique<TSectionList>();
  doc->SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue, clWhite,
                   false, true, DEFAULT_CHARSET, 5, 10);
  TFuzzHost host;
  THtmlReader reader(&host);
  reader.ParseHtmlFromBuffer(doc.get(), text.data(), static_cast<int>(text.size()));
  // The read leaves nothing of its own behind.
  if (reader.StyleStack.Count() != 0 || reader.TagAttributes != nullptr ||
      reader.HasOpenSection() || reader.NestingDepth != 0)
    std::abort();
  int maxWidth = 0, curs = 0;
  doc->ComputeLayout(platform::ScreenCanvas(), 0, width, 400, maxWidth, curs);
  // List items point the document at their first line only while they are laid out.
  if (doc->FirstBaselineSink != nullptr) std::abort();
  doc->ClearDocument();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FuzzTokens(text);
  FuzzDocument(text, size > 0 ? 20 + data[0] * 3 : 400);
  return 0;
}
