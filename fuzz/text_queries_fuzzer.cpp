// A page of arbitrary bytes read, laid out and painted offscreen, then asked
// every text question: points over the painted part, every position, source
// positions both ways, search with and without case and copies of ranges.
// The input's first line is the search text, the rest the page.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "html/document/section_list.h"
#include "html/reader/html_reader.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/code_page.h"
#include "platform/memory_stream.h"

namespace {

constexpr int ShotWidth = 300;
constexpr int ShotHeight = 300;
// Positions looked at one by one; the rest of a long page is sampled.
constexpr int PositionsChecked = 3000;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The document's text from a position, as far as n characters go.
std::string TextAt(TSectionList& doc, int pos, size_t n) {
  std::string text;
  char c = 0;
  TObject* owner = nullptr;
  while (text.size() < n && doc.CharAt(pos + int(text.size()), c, owner)) text.push_back(c);
  return text;
}

void AskEverything(TSectionList& doc, TCanvas* canvas, int length, int sourceLength,
                   const std::string& pattern) {
  // Points over the painted part, and a few beyond it.
  for (int y = doc.ScrollTop - 5; y < doc.ScrollTop + ShotHeight + 40; y += 7)
    for (int x = -5; x < ShotWidth + 40; x += 9) {
      int caretX = 0, caretY = 0, caretHeight = 0;
      bool inText = false;
      const int pos = doc.PositionAt(canvas, x, y, caretX, caretY, caretHeight, inText);
      Check(pos >= -1 && pos <= length);
      TUrlTarget* link = nullptr;
      TFormControlObj* control = nullptr;
      if (doc.LinkAt(canvas, x, y, link, control)) Check(link != nullptr || control != nullptr);
      delete link;
      TObject* obj = nullptr;
      int inX = 0, inY = 0;
      if (doc.ObjectAt(x, y, obj, inX, inY)) Check(obj != nullptr && inX >= 0 && inY >= 0);
    }
  doc.ClearHover();

  const int step = std::max(1, length / PositionsChecked);
  for (int pos = -1; pos <= length; pos += (pos < 0 ? 1 : step)) {
    int x = 0, y = 0;
    char c = 0;
    TObject* owner = nullptr;
    const bool owned = doc.CharAt(pos, c, owner);
    Check(owned == (pos >= 0 && pos < length));
    // Every character stands on a line.
    if (owned) Check(doc.PositionToXY(canvas, pos, x, y) && doc.PositionToXY(nullptr, pos, x, y));
    const int source = doc.DocToSourcePos(pos);
    Check(source >= -1);
    if (!owned) Check(source == -1);
  }
  for (int s = -1; s <= sourceLength + 1; s += std::max(1, sourceLength / PositionsChecked)) {
    for (bool previous : {false, true}) {
      const int pos = doc.SourceToDocPos(s, previous);
      Check(pos >= -1 && pos < std::max(length, 1));
    }
  }

  const int exact = doc.SearchText(0, pattern, true);
  const int folded = doc.SearchText(0, pattern, false);
  const std::string wanted(pattern.c_str());
  if (wanted.empty()) Check(exact == -1 && folded == -1);
  if (exact >= 0) {
    Check(TextAt(doc, exact, wanted.size()) == wanted);
    Check(folded >= 0 && folded <= exact);
  }
  if (folded >= 0) {
    const std::string cut = wanted.substr(0, 255);
    Check(platform::LowerCase1251(TextAt(doc, folded, cut.size())) == platform::LowerCase1251(cut));
  }

  TMemoryStream stream;
  doc.CopyStream = &stream;
  for (int start : {0, length / 3, length / 2}) {
    stream.Clear();
    doc.SelectionStart = start;
    doc.SelectionEnd = length - start / 2;
    doc.CopySelection();
    // Three blanks for each 35 pixels of indent, and a line end per line, at most.
    Check(stream.Size() <= int64_t(length) * 3 + 3000000);
  }
  doc.CopyStream = nullptr;
  doc.SelectionStart = doc.SelectionEnd = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t lineEnd = input.find('\n');
  const std::string pattern = lineEnd == std::string::npos ? input : input.substr(0, lineEnd);
  const std::string page = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);

  auto doc = std::make_unique<TSectionList>();
  doc->SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue, clWhite,
                   true, true, DEFAULT_CHARSET, 5, 10);
  THtmlReader reader;
  reader.ParseHtmlFromBuffer(doc.get(), page.data(), static_cast<int>(page.size()));
  TBitmap shot;
  shot.SetSize(ShotWidth, ShotHeight);
  TCanvas* canvas = shot.Canvas();
  int maxWidth = 0, length = 0;
  doc->ComputeLayout(canvas, 0, ShotWidth - 20, ShotHeight, maxWidth, length);
  doc->PaintContent(canvas, {0, 0, ShotWidth, ShotHeight}, 6000, 0, 0, 0, 0);
  AskEverything(*doc, canvas, length, int(page.size()), pattern);
  // Again scrolled down, where the painted lines are others.
  doc->SetScrollTop(ShotHeight);
  doc->PaintContent(canvas, {0, 0, ShotWidth, ShotHeight}, 6000, 0, 0, 0, 0);
  AskEverything(*doc, canvas, length, int(page.size()), pattern);
  doc->ClearDocument();
  return 0;
}
