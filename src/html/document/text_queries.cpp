// What a text section answers about itself after layout and painting: the
// link, picture and position under a point, where a position is drawn, the
// character at a position, source positions, search and copy.

#include <algorithm>
#include <string_view>

#include "html/document/image_maps.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "platform/canvas.h"
#include "platform/code_page.h"
#include "platform/memory_stream.h"

namespace {

// A search without case compares this much of the pattern.
constexpr size_t MaxFoldedPattern = 255;
// Every whole list indent of a copied line becomes three spaces.
constexpr int CopyIndentStep = 35;
constexpr std::string_view CopyIndent = "   ";
constexpr std::string_view CopyLineEnd = "\r\n";

// Hit tests come with the surface's canvas; one made without a canvas
// measures as the screen does.
TCanvas* MeasuringCanvas(TCanvas* canvas) {
  // The drawing canvas and the fallback both have to measure with the fonts used for layout, or a
  // point would resolve to the wrong character.
  return canvas ? canvas : platform::ScreenCanvas();
}

void WriteText(TStream* stream, std::string_view text) {
  if (!text.empty()) stream->Write(text.data(), int64_t(text.size()));
}

}  // namespace

// A picture under the point settles the answer, so the text lines are tried only when ImageHit
// finds none. On true, either control is set or link holds the target. For a run's link that is a
// new TUrlTarget made here and handed to the caller, while the run itself goes to
// Document->HoverLink.
bool TSection::LinkAt(TCanvas* canvas, int x, int y, TUrlTarget*& link, TFormControlObj*& control) {
  if (!InlineObjects.Empty()) {
    TImageObj* image = nullptr;
    TMapItem* map = nullptr;
    bool inMap = false, serverMap = false;
    int textPosition = 0, yOffset = 0, xOffset = 0;
    if (InlineObjects.ImageHit(x, y, image, map, inMap, serverMap, textPosition, yOffset,
                               xOffset)) {
      if (Document) Document->HoverImage = image;
      // The offsets inside the picture are stored on the control before returning, so they are
      // there when the click is handled. A button comes before any map or link around the picture.
      if (image->ImageButton) {
        image->ImageButton->HitX = xOffset;
        image->ImageButton->HitY = yOffset;
        control = image->ImageButton;
        return true;
      }
      // A client map decides alone: outside its areas the answer is false, even if the picture
      // stands inside a link.
      if (image->ClientMap) return inMap && map->AreaAt(xOffset, yOffset, link);
      int index;
      TFontObj* run = FontRuns.RunAt(textPosition, index);
      if (!run || run->RunLink.Url.empty()) return false;
      link = new TUrlTarget;
      link->CopyLink(run->RunLink);
      // A server map sends the point with the address, so a click 12 across and 7 down adds
      // "?12,7".
      if (serverMap) link->Url += "?" + std::to_string(xOffset) + "," + std::to_string(yOffset);
      if (Document) Document->HoverLink = run;
      return true;
    }
  }
  for (const LineRec& line : Lines) {
    // The top edge is excluded and the bottom edge included, so neighbouring lines do not both
    // claim a y. With TextTop 100 and height 20 the line takes y from 101 to 120.
    if (!(line.TextTop < y && y <= line.TextTop + line.TotalHeight())) continue;
    if (x < line.DrawnX) return false;
    // The count of characters left of the point is also the offset, within the line, of the
    // character under it. A count equal to CharCount means the point is past the text.
    const int p =
        CountUpToX(MeasuringCanvas(canvas), x - line.DrawnX, line.CharCount, line.LineStart);
    if (p >= line.CharCount) return false;
    const int offset = line.LineStart + p;
    // Over a picture the picture test has decided.
    if (IsObjectMarker(TextBuffer[size_t(offset)])) return false;
    int index;
    TFontObj* run = FontRuns.RunAt(offset, index);
    if (!run || run->RunLink.Url.empty()) return false;
    link = new TUrlTarget;
    link->CopyLink(run->RunLink);
    if (Document) Document->HoverLink = run;
    return true;
  }
  return false;
}

// The result is the section's own picture, not a copy. ImageAtPoint takes the vertical offset
// before the horizontal one, the reverse of this method's parameters.
bool TSection::ObjectAt(int x, int y, TObject*& obj, int& xInside, int& yInside) {
  if (InlineObjects.Empty()) return false;
  TImageObj* image = nullptr;
  if (!InlineObjects.ImageAtPoint(x, y, yInside, xInside, image)) return false;
  obj = image;
  return true;
}

// Returns -1 left of PaintLeft, below the last line or right of the line's width, and then leaves
// the caret values and inText unset. A point in the line's left margin gives the line's first
// position with inText false.
int TSection::PositionAt(TCanvas* canvas, int x, int y, int& caretX, int& caretY, int& caretHeight,
                         bool& inText) {
  if (x < PaintLeft) return -1;
  int top = TopY;
  const LineRec* found = nullptr;
  for (const LineRec& line : Lines) {
    if (top + line.TotalHeight() > y) {
      found = &line;
      break;
    }
    top += line.TotalHeight();
  }
  if (!found) return -1;
  const LineRec& line = *found;
  if (x > line.DrawnX + line.LineWidth) return -1;
  inText = true;
  caretHeight = line.LineTextHeight;
  caretY = top + line.SpaceAbove;
  caretX = line.DrawnX;
  if (x < line.DrawnX) {
    inText = false;
    return FirstPos + line.LineStart;
  }
  canvas = MeasuringCanvas(canvas);
  const int dx = x - line.DrawnX;
  int p = CountUpToX(canvas, dx, line.CharCount, line.LineStart);
  // With 40 pixels before the character under the point and a width of 10 for it, dx 45 leaves the
  // caret in front and dx 46 moves it behind.
  const int before = SpanWidth(canvas, line.LineStart, false, p);
  caretX = line.DrawnX + before;
  // Past the middle of the next character the caret goes after it.
  if (p < line.CharCount && before + SpanWidth(canvas, line.LineStart + p, false, 1) / 2 < dx) {
    ++p;
    caretX = line.DrawnX + SpanWidth(canvas, line.LineStart, false, p);
  }
  if (p == line.CharCount) inText = false;
  return FirstPos + line.LineStart + p;
}

// Without a canvas x is just the left edge of the line. Here y is the top of the line, while the
// caretY of PositionAt also adds SpaceAbove.
bool TSection::PositionToXY(TCanvas* canvas, int pos, int& x, int& y) {
  if (PosCount == 0 || pos < FirstPos || pos > FirstPos + PosCount) return false;
  int top = TopY;
  int offset = pos - FirstPos;
  for (const LineRec& line : Lines) {
    // The offset is reduced by each line passed, so it becomes relative to the line that holds it.
    // With lines of 10 and 8 characters, offset 13 is character 3 of the second line.
    if (offset < line.CharCount) {
      x = line.DrawnX + (canvas ? SpanWidth(canvas, line.LineStart, false, offset) : 0);
      y = top;
      return true;
    }
    top += line.TotalHeight();
    offset -= line.CharCount;
  }
  // The position just past the last character belongs to what follows.
  return false;
}

// Pictures and controls answer with their marker character, and obj is this section rather than
// the object behind the marker.
bool TSection::CharAt(int pos, char& ch, TObject*& obj) {
  if (pos < FirstPos || pos >= FirstPos + PosCount) return false;
  ch = TextBuffer[size_t(pos - FirstPos)];
  obj = this;
  return true;
}

int TSection::DocToSourcePos(int pos) {
  if (PosCount == 0 || pos >= FirstPos + PosCount || SourceIndex.empty()) return -1;
  const int offset = pos - FirstPos;
  // Runs are sorted by DocOffset, so the one before the first that starts later holds the offset.
  // With runs {0, 100} and {5, 120}, offset 7 gives 120 + 7 - 5 = 122. A position before the
  // section finds no run and gives -1.
  auto after = std::upper_bound(SourceIndex.begin(), SourceIndex.end(), offset,
                                [](int o, const IndexObj& run) { return o < run.DocOffset; });
  if (after == SourceIndex.begin()) return -1;
  const IndexObj& run = *(after - 1);
  return run.SourceStart + offset - run.DocOffset;
}

int TSection::SourceToDocPos(int sourcePos, bool previous) {
  // A print copy has no source index.
  if (PosCount == 0 || SourceIndex.empty()) return -1;
  const size_t n = SourceIndex.size();
  // A run stores no length: it ends where the next begins, or at PosCount. With runs {0, 100} and
  // {5, 120} and PosCount 8, the last source positions are 104 and 122. Source position 110 lies
  // between them and gives offset 4 with previous, offset 5 without.
  auto lastSource = [&](size_t i) {
    const int next = i + 1 < n ? SourceIndex[i + 1].DocOffset : PosCount;
    return SourceIndex[i].SourceStart + (next - SourceIndex[i].DocOffset) - 1;
  };
  if (previous) {
    if (sourcePos < SourceIndex.front().SourceStart) return -1;
    if (sourcePos > lastSource(n - 1)) return FirstPos + PosCount - 1;
  } else {
    if (sourcePos > lastSource(n - 1)) return -1;
    if (sourcePos <= SourceIndex.front().SourceStart) return FirstPos;
  }
  for (size_t i = 0; i < n; ++i) {
    const IndexObj& run = SourceIndex[i];
    const int last = lastSource(i);
    if (sourcePos >= run.SourceStart && sourcePos <= last)
      return FirstPos + run.DocOffset + sourcePos - run.SourceStart;
    // Markup between two runs gave no character: it goes with the character
    // before it or with the one after it.
    if (sourcePos > last && i + 1 < n && sourcePos < SourceIndex[i + 1].SourceStart)
      return previous ? FirstPos + run.DocOffset + last - run.SourceStart
                      : FirstPos + SourceIndex[i + 1].DocOffset;
  }
  return -1;
}

int TSection::SearchText(int start, const std::string& pattern, bool matchCase) {
  // The pattern ends at its first zero. An empty one is found nowhere.
  std::string_view wanted(pattern.c_str());
  if (PosCount == 0 || wanted.empty() || start >= FirstPos + PosCount) return -1;
  // A start before this section searches it from its first character, so one start can serve a
  // walk over several sections.
  const size_t from = start > FirstPos ? size_t(start - FirstPos) : 0;
  const std::string_view text(TextBuffer);
  if (matchCase) {
    const size_t at = text.find(wanted, from);
    return at == std::string_view::npos ? -1 : FirstPos + int(at);
  }
  wanted = wanted.substr(0, MaxFoldedPattern);
  const size_t n = wanted.size();
  const std::string folded = platform::LowerCase1251(wanted);
  const char lower = folded[0];
  const char upper = platform::UpperChar1251(wanted[0]);
  // The first character is tested in both cases before anything is folded, which passes over most
  // places cheaply. The loop bound keeps i + k inside the text.
  for (size_t i = from; i + n <= text.size(); ++i) {
    if (text[i] != lower && text[i] != upper) continue;
    size_t k = 1;
    while (k < n && platform::LowerChar1251(text[i + k]) == folded[k]) ++k;
    if (k == n) return FirstPos + int(i);
  }
  return -1;
}

void TSection::CopySelection() {
  TStream* stream = Document ? Document->CopyStream : nullptr;
  if (!stream) return;
  // Both ends are relative to this section and may lie outside it when the selection spans
  // several; the clipping below handles that for each line.
  const int s = Document->SelectionStart - FirstPos;
  const int e = Document->SelectionEnd - FirstPos;
  for (const LineRec& line : Lines) {
    if (line.LineStart >= e) break;
    // A line that ends exactly at s is still visited: it gives no text, but its line end is
    // copied.
    if (line.LineStart + line.CharCount < s) continue;
    // The indent is written only if the selection takes in the line's start. A LineIndent of 80
    // gives two steps, six spaces.
    if (s <= line.LineStart)
      for (int i = 0; i < line.LineIndent / CopyIndentStep; ++i) WriteText(stream, CopyIndent);
    const int from = std::max(0, s - line.LineStart);
    const int to = std::min(line.CharCount, e - line.LineStart);
    if (to > from)
      WriteText(
          stream,
          std::string_view(TextBuffer).substr(size_t(line.LineStart + from), size_t(to - from)));
    // A line cut short by the selection gets no line end. An empty line inside the selection still
    // gives one.
    if (to == line.CharCount) WriteText(stream, CopyLineEnd);
  }
}
