// Builds a text section from arbitrary bytes (text with stray markers, breaks,
// no-break blanks, pictures inline and floating, form controls) and lays it out
// beside float bands at widths taken from the input, then paints it: every
// layout must end with each character on exactly one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "html/core/attributes.h"
#include "html/core/html_symbols.h"
#include "html/core/token_obj.h"
#include "html/document/indent_manager.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/style/properties.h"
#include "platform/bitmap.h"

namespace {

struct Input {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t At = 0;
  // Takes one byte and returns 0 to n - 1; n must not be zero. Used-up input gives 0 without
  // moving At, so callers may keep asking.
  int Next(int n) { return At < Size ? Data[At++] % n : 0; }
  bool More() const { return At < Size; }
};

std::unique_ptr<TAttributeList> PictureAttributes(Input& in) {
  static const char* aligns[] = {"left", "right", "middle", "top", "bottom", "x"};
  auto list = std::make_unique<TAttributeList>();
  list->Add(new TAttribute(symAlign, 0, aligns[in.Next(6)]));
  const int w = in.Next(256) * 3, h = in.Next(256);
  // The number stays the same whether or not the text gets a percent sign: a byte of 50 gives 150,
  // with "150" or "150%" as its text.
  list->Add(new TAttribute(symWidth, w, std::to_string(w) + (in.Next(8) == 0 ? "%" : "")));
  list->Add(new TAttribute(symHeight, h, std::to_string(h)));
  list->Add(new TAttribute(symHSpace, in.Next(80) - 40, "s"));
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  TSectionList doc;
  TProperties style;
  style.Slots[piFontFamily] = TPropertyValue::Text("Arial");
  style.Slots[piFontSize] = TPropertyValue::Real(4 + in.Next(30));
  TSection section(&doc, nullptr, &style, nullptr, nullptr);
  // AppendImage gets only a raw pointer, so the lists are owned here and live through layout and
  // painting.
  std::vector<std::unique_ptr<TAttributeList>> keep;
  int pos = 0;
  // The limit is tested between pieces, so a text run begun below it is still added whole.
  while (in.More() && section.PosCount < 4000) {
    section.NoWrapMode = in.Next(2) != 0;
    // Values 3 to 7 all fall to the default, so text runs are the commonest piece.
    switch (in.Next(8)) {
      case 0:
        keep.push_back(PictureAttributes(in));
        section.AppendImage(keep.back().get(), nullptr, pos++);
        break;
      case 1:
        section.AppendFormControl(symInput, &doc, nullptr, nullptr, pos++);
        break;
      case 2:
        section.SubSupState = TScriptShift(in.Next(3));
        // The shift is in force only during this call and is back to normal before the next piece.
        section.SwitchFont(&style);
        section.SubSupState = scNormal;
        break;
      default: {
        TokenObj token;
        // Up to 23 characters, each taking one byte and one position; the run may be empty or cut
        // short by the end of input.
        for (int n = in.Next(24); n > 0 && in.More(); --n)
          token.PushChar(char(in.Next(256)), pos++);
        section.AppendTextRun(token);
        break;
      }
    }
  }
  // The last piece may have left this on; the layout starts with it off.
  section.NoWrapMode = false;
  TBitmap bitmap;
  bitmap.SetSize(64, 64);
  IndentManager indents;
  // A byte b gives b * 2 - 20, so 0 gives -20 and 255 gives 490; negative widths are passed on as
  // they are.
  const int width = in.Next(256) * 2 - 20;
  indents.SetLimits(0, width);
  for (int b = in.Next(4); b > 0; --b) {
    const int top = in.Next(200);
    // Braces evaluate left to right, so the bytes are used in the order written. The third value
    // is never less than top.
    IndentRec band{in.Next(256) * 2 - 20, top, top + in.Next(256), nullptr, in.Next(2) != 0};
    if (in.Next(2))
      indents.AddLeftBand(band);
    else
      indents.AddRightBand(band);
  }
  int maxWidth = 0, curs = 0;
  section.ComputeLayout(bitmap.Canvas(), 0, 0, 1000, 1000, width, 0, &indents, maxWidth, curs);
  int chars = 0;
  for (const LineRec& line : section.Lines) {
    // Each line must start where the one before ended: counts of 5 and 3 need starts 0 and 5.
    // Empty lines pass.
    if (line.LineStart != chars || line.CharCount < 0) std::abort();
    chars += line.CharCount;
  }
  // Catches characters left over after the last line, which the loop can't see, and a section with
  // characters but no lines.
  if (chars != section.PosCount) std::abort();
  int minimum = 0, maximum = 0;
  section.MeasureWidths(bitmap.Canvas(), minimum, maximum);
  indents.SetLimits(0, width);
  // The two ends are read independently, so the start may lie after the end.
  doc.SelectionStart = in.Next(64);
  doc.SelectionEnd = in.Next(64);
  section.PaintContent(bitmap.Canvas(), {0, 0, 64, 64}, &indents, 0, 0, 0);
  doc.DrawQueue->FlushQueuedImages();
  return 0;
}
