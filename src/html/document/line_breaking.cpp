// Line breaking of a text section between the float bands of its cell, line
// heights and alignment, and the minimum and maximum widths.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "html/core/draw_helpers.h"
#include "html/document/indent_manager.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/style/fonts.h"
#include "platform/canvas.h"

namespace {

bool IsMarker(char c) {
  return IsObjectMarker(c) || IsControlMarker(c);
}

// Grows the room above and below a line of text height T and descent D so that an object
// of height h fits at its alignment. Pictures aligned to the bottom stand on the baseline,
// hosted controls on the line's bottom.
void FitObjectInLine(int h, ObjectAlignment alignment, bool bottomOnBaseline, int T, int D,
                     int& above, int& below) {
  switch (alignment) {
    case ATop:
      below = std::max(below, h - T);
      break;
    case AMiddle: {
      const int half = (h - T) / 2;
      below = std::max(below, half);
      above = std::max(above, h - T - half);
      break;
    }
    case ABaseline:
      above = std::max(above, h - (T - D));
      break;
    case ABottom:
      above = std::max(above, bottomOnBaseline ? h - (T - D) : h - T);
      break;
    default:
      break;
  }
}

}  // namespace

// What one layout of the section carries from line to line.
struct TSection::LayoutState {
  IndentManager* Indents = nullptr;
  int X = 0;
  int Y = 0;
  int Start = 0;
  int FloatExtent = 0;
  int FloatHeight = 0;
  std::vector<TFloatingObj*> LaterFloats;
  // Floats registered at a line start during this layout: a line that is tried
  // again lower down must not register them once more.
  std::unordered_set<const TFloatingObj*> Registered;
  // Characters at the start of the current try that are floats registered by it.
  int LeadingFloats = 0;
};

int TSection::TextExtent(TCanvas* canvas, int start, int count) {
  if (count <= 0 || !canvas) return 0;
  // The canvas's extent of the text, summed here from the font's width table: a line
  // break has no glyph of its own.
  const int* widths = canvas->CharWidths();
  const unsigned char* text = reinterpret_cast<const unsigned char*>(TextBuffer.data()) + start;
  int64_t sum = 0;
  int glyphs = count;
  if (!std::memchr(text, LineBreakMarker, size_t(count))) {
    for (int i = 0; i < count; ++i) sum += widths[text[i]];
  } else {
    for (int i = 0; i < count; ++i)
      if (text[i] == LineBreakMarker)
        --glyphs;
      else
        sum += widths[text[i]];
  }
  sum += int64_t(canvas->GetTextCharacterExtra()) * glyphs;
  return int(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

void TSection::SelectRunFont(TCanvas* canvas, int offset, TFontObj*& run) {
  int index;
  run = FontRuns.RunAt(offset, index);
  if (run) canvas->SetFont(*run->FontActive);
}

// The largest count of the m characters from start whose extent less the run's
// overhang fits into room. The candidates are first narrowed by doubling from a
// short prefix, so a line costs about what fits on it and not the rest of a long
// run; then every probe halves them, and the search ends whatever the room.
// Extents add up character by character, so a probe measures only the
// characters past the longest prefix known to fit.
int TSection::FitTextChars(TCanvas* canvas, int start, int m, int room, int overhang,
                           int* extent) {
  // Without negative spacing, each prefix is at least as wide as the shorter ones: the
  // characters are added up until the next one would not fit. A line break has no glyph.
  if (canvas && canvas->GetTextCharacterExtra() >= 0) {
    const int* widths = canvas->CharWidths();
    const int64_t extra = canvas->GetTextCharacterExtra();
    const int64_t limit = int64_t(room) + overhang;
    const unsigned char* text = reinterpret_cast<const unsigned char*>(TextBuffer.data()) + start;
    int64_t sum = 0;
    int n = 0;
    bool full = false;
    // A stretch at a time, so that a long run is looked at only as far as the line goes.
    while (n < m && !full) {
      const int stop = n + std::min(m - n, 64);
      if (extra == 0 && !std::memchr(text + n, LineBreakMarker, size_t(stop - n))) {
        for (; n < stop; ++n) {
          const int64_t next = sum + widths[text[n]];
          if (next > limit) break;
          sum = next;
        }
      } else {
        for (; n < stop; ++n) {
          const unsigned char c = text[n];
          if (c == LineBreakMarker) continue;
          const int64_t next = sum + widths[c] + extra;
          if (next > limit) break;
          sum = next;
        }
      }
      full = n < stop;
    }
    if (extent) *extent = int(std::min<int64_t>(sum, INT32_MAX));
    return n;
  }
  int lo = 0, hi = m - 1;
  int loExtent = 0;
  auto fits = [&](int count) {
    const int64_t probe = int64_t(loExtent) + TextExtent(canvas, start + lo, count - lo);
    if (probe - overhang > room) return false;
    loExtent = int(probe);
    return true;
  };
  for (int step = 16; lo + step < m; step *= 2) {
    if (!fits(lo + step)) {
      hi = lo + step - 2;
      break;
    }
    lo += step;
  }
  while (lo <= hi) {
    const int probe = (lo + hi) / 2 + 1;
    if (fits(probe))
      lo = probe;
    else
      hi = probe - 2;
  }
  if (extent) *extent = loExtent;
  return lo;
}

int TSection::Clearance(IndentManager* indents, int y) const {
  int left, right;
  indents->ClearBottoms(left, right);
  switch (ClearKind) {
    case ckLeft:
      return std::max(0, left - y - 1);
    case ckRight:
      return std::max(0, right - y - 1);
    case ckBoth:
      return std::max({0, left - y - 1, right - y - 1});
    case ckNone:
      break;
  }
  return 0;
}

int TSection::FitCharCount(TCanvas* canvas, int start, std::vector<TFloatingObj*>& laterFloats,
                           int& floatHeight, IndentManager* indents, int y, int x, int n) {
  return FitChars(canvas, start, laterFloats, floatHeight, indents, y, n, nullptr);
}

int TSection::FitChars(TCanvas* canvas, int start, std::vector<TFloatingObj*>& laterFloats,
                       int& floatHeight, IndentManager* indents, int y, int n, LayoutState* state) {
  floatHeight = 0;
  const int usable =
      Preformatted ? UnboundedLineWidth : indents->InlineRightEdge(y) - indents->InlineLeftEdge(y);
  int used = 0, count = 0;
  bool lineStart = true;
  const int length = int(TextBuffer.size());
  n = std::min(n, length - start);
  while (count < n) {
    const int p = start + count;
    const char c = TextBuffer[size_t(p)];
    TFloatingObj* object = IsObjectMarker(c) ? InlineObjects.ObjectAtPosition(p) : nullptr;
    TFormControlObj* control = IsControlMarker(c) ? SectionControls.ControlAtPosition(p) : nullptr;
    if (object) {
      const int w = object->ObjectWidth + object->LeftSpace + object->RightSpace;
      if (!object->IsFloat()) {
        lineStart = false;
        used += w;
      } else if (lineStart) {
        object->LineTop = y;
        if (!state || state->Registered.insert(object).second) {
          indents->AddFloatingImage(y, object);
          floatHeight =
              std::max(floatHeight, object->ObjectHeight + object->TopSpace + object->BottomSpace);
          used += w;
          if (state && state->LeadingFloats == count) ++state->LeadingFloats;
        }
      } else {
        object->LineTop = y;
        laterFloats.push_back(object);
      }
      if (used > usable) break;
      ++count;
    } else if (control) {
      used += control->HostedWidth + control->LeftSpace + control->RightSpace;
      lineStart = false;
      if (used > usable) break;
      ++count;
    } else {
      TFontObj* run;
      SelectRunFont(canvas, p, run);
      const int overhang = run ? run->GlyphOverhang : 0;
      int m = std::min({FontRuns.RunLengthFrom(p, length), InlineObjects.DistanceToNextObject(p),
                        SectionControls.DistanceToNextControl(p), n - count});
      // A marker without its object is measured as text.
      m = std::max(m, 1);
      int extent = 0;
      const int j = FitTextChars(canvas, p, m, usable - used, overhang, &extent);
      count += j;
      if (count >= n) break;
      if (j < m) break;
      used += extent - overhang;
      lineStart = false;
    }
  }
  const char* from = TextBuffer.data() + start;
  const size_t reach = size_t(std::min(count + 1, length - start));
  if (const void* hit = std::memchr(from, LineBreakMarker, reach)) {
    const int b = int(static_cast<const char*>(hit) - from);
    if (count >= b) return b + 1;
  }
  return count;
}

void TSection::FinishLine(TCanvas* canvas, LayoutState& state, int k) {
  LineRec line;
  const int start = state.Start;
  const int end = start + k;
  bool hasText = false;
  for (int i = start; i < end && !hasText; ++i) hasText = !IsMarker(TextBuffer[size_t(i)]);
  if (hasText) {
    int index;
    FontRuns.RunAt(start, index);
    for (int i = std::max(index, 0); i < FontRuns.Count(); ++i) {
      const TFontObj* run = FontRuns.Items(i);
      if (i > index && run->RunStart >= end) break;
      line.LineTextHeight = std::max(line.LineTextHeight, run->LineSpan);
      line.LineDescent = std::max(line.LineDescent, run->GlyphDescent);
    }
  }
  if (StyleLineHeight > line.LineTextHeight) {
    const int d = StyleLineHeight - line.LineTextHeight;
    line.SpaceAbove = d / 2;
    line.SpaceBelow = d - d / 2;
  }
  const int T = line.LineTextHeight, D = line.LineDescent;
  int& above = line.SpaceAbove;
  int& below = line.SpaceBelow;
  for (int i = InlineObjects.FirstAtOrAfter(start); i < InlineObjects.Count(); ++i) {
    TFloatingObj* object = InlineObjects.Items(i);
    if (object->TextPosition >= end) break;
    object->LineTop = state.Y;
    const int h = object->ObjectHeight + object->TopSpace + object->BottomSpace;
    FitObjectInLine(h, object->Alignment, true, T, D, above, below);
  }
  for (int i = SectionControls.FirstAtOrAfter(start); i < SectionControls.Count(); ++i) {
    TFormControlObj* control = SectionControls.Items(i);
    if (control->TextPosition >= end) break;
    control->YValue = state.Y;
    if (!control->HasHostedControl) continue;
    const int h = control->HostedHeight;
    FitObjectInLine(h, control->Alignment, false, T, D, above, below);
  }
  line.LineStart = start;
  line.CharCount = k;
  const int L = state.Indents->InlineLeftEdge(state.Y);
  const int R = state.Indents->InlineRightEdge(state.Y);
  // Only a centred or right-aligned line needs its width: measuring every line
  // again was a good part of laying out a long page.
  switch (Alignment) {
    case haCenter:
      line.LineIndent = (L + R - SpanWidth(canvas, start, true, k)) / 2 - state.X;
      break;
    case haRight:
      line.LineIndent = R - state.X - SpanWidth(canvas, start, true, k);
      break;
    case haLeft:
      line.LineIndent = L - state.X;
      break;
  }
  line.LineWidth = R - L;
  // Painting places the line again; until then hit tests find it where layout put it.
  line.DrawnX = state.X + line.LineIndent;
  const int total = line.TotalHeight();
  line.DrawnHeight = std::max(total, state.FloatHeight);
  state.Start += k;
  FlowHeight += total;
  state.Y += total;
  for (TFloatingObj* object : state.LaterFloats) {
    // Floats past the end of a line that broke early belong to the next lines.
    if (object->TextPosition >= end || !state.Registered.insert(object).second) continue;
    state.Indents->AddFloatingImage(state.Y, object);
    const int h = object->ObjectHeight + object->TopSpace + object->BottomSpace;
    line.DrawnHeight = std::max(line.DrawnHeight, h + total);
    state.FloatExtent = std::max(state.FloatExtent, state.Y + h);
  }
  state.LaterFloats.clear();
  Lines.push_back(line);
}

void TSection::AddEmptyLine(LayoutState& state, int height) {
  LineRec line;
  line.LineStart = state.Start;
  line.LineTextHeight = height;
  line.DrawnHeight = height;
  line.LineIndent = 0;
  Lines.push_back(line);
  FlowHeight += height;
  state.Y += height;
}

int TSection::ComputeLayout(TCanvas* canvas, int x, int y, int horzRef, int vertRef, int width,
                            int height, IndentManager* indents, int& maxWidth, int& curs) {
  IndentManager own;
  if (!indents) {
    own.SetLimits(0, width);
    indents = &own;
  }
  LayoutY = TopY = PaintTop = y;
  FirstPos = curs;
  FlowHeight = 0;
  Lines.clear();
  // About the lines of a paragraph in a window's width: one allocation, mostly.
  if (Lines.capacity() == 0) Lines.reserve(TextBuffer.size() / 96 + 1);
  LayoutState state;
  state.Indents = indents;
  state.X = x;
  state.Y = y;
  const int length = int(TextBuffer.size());
  if (length == 0) {
    const int h = Clearance(indents, y);
    FlowHeight = ExtentHeight = h;
    BottomY = PaintBottom = y + h;
    maxWidth = 0;
    return h;
  }
  const int available = std::min(indents->RightEdgeAt(y) - indents->LeftEdgeAt(y), width);
  maxWidth = available;
  for (TFloatingObj* object : InlineObjects) {
    int index;
    object->ResolveSize(Document, canvas, available, FontRuns.RunAt(object->TextPosition, index));
    maxWidth = std::max(maxWidth, object->ObjectWidth);
  }
  for (TFormControlObj* control : SectionControls)
    if (control->HasHostedControl) maxWidth = std::max(maxWidth, control->HostedWidth);

  bool first = true;
  while (state.Start < length) {
    const int start = state.Start;
    const int n = length - start;
    if (first) {
      first = false;
      const int clearance = Clearance(indents, state.Y);
      if (clearance > 0) AddEmptyLine(state, clearance);
    }
    state.LaterFloats.clear();
    state.LeadingFloats = 0;
    int k = std::max(1, FitChars(canvas, start, state.LaterFloats, state.FloatHeight, indents,
                                 state.Y, n, &state));
    state.FloatExtent = std::max(state.FloatExtent, state.Y + state.FloatHeight);
    if (k >= n) {
      FinishLine(canvas, state, n);
      break;
    }
    const char lastFit = TextBuffer[size_t(start + k - 1)];
    if (lastFit == LineBreakMarker || lastFit == ' ') {
      // Preformatted text keeps the blanks that start its next line.
      while (!Preformatted && start + k < length && TextBuffer[size_t(start + k)] == ' ') ++k;
      FinishLine(canvas, state, k);
      continue;
    }
    const char next = TextBuffer[size_t(start + k)];
    if (next == ControlMarker || next == ImageMarker) {
      FinishLine(canvas, state, k);
      continue;
    }
    int breakAt = -1;
    for (int i = start + k - 1; i > start; --i) {
      const char c = TextBuffer[size_t(i)];
      if (c == ControlMarker || c == ImageMarker || c == ' ') {
        breakAt = i;
        break;
      }
    }
    if (breakAt < 0) {
      const char c = TextBuffer[size_t(start)];
      if (c == ControlMarker || c == ImageMarker) breakAt = start;
    }
    if (breakAt >= 0) {
      FinishLine(canvas, state, breakAt - start + 1);
      continue;
    }
    // One word is longer than the room.
    if (state.LeadingFloats > 0) {
      // The floats that start this try were just placed here: they keep their own
      // line, so the word is tried beside them and then below them, never by
      // placing them again further down.
      FinishLine(canvas, state, state.LeadingFloats);
      continue;
    }
    int wordEnd = start + k;
    while (wordEnd < length) {
      const char c = TextBuffer[size_t(wordEnd)];
      if (c == ControlMarker || c == ImageMarker || c == ' ') break;
      ++wordEnd;
    }
    while (wordEnd < length && TextBuffer[size_t(wordEnd)] == ' ') ++wordEnd;
    const int below = indents->NextBottomBelow(state.Y);
    if (below > state.Y) {
      AddEmptyLine(state, below - state.Y);
      continue;
    }
    const int count = wordEnd - start;
    maxWidth = std::max(maxWidth, SpanWidth(canvas, start, true, count));
    FinishLine(canvas, state, count);
  }
  curs = FirstPos + PosCount;
  if (int* sink = Document ? Document->FirstBaselineSink : nullptr;
      sink && *sink == 0 && !Lines.empty()) {
    const LineRec& line = Lines.front();
    *sink = LayoutY + line.SpaceAbove + line.LineTextHeight - line.LineDescent;
  }
  ExtentHeight = std::max(state.FloatExtent - LayoutY, FlowHeight);
  BottomY = LayoutY + FlowHeight;
  PaintBottom = LayoutY + ExtentHeight;
  return FlowHeight;
}

int TSection::SpanWidth(TCanvas* canvas, int start, bool trim, int count) {
  const int length = int(TextBuffer.size());
  start = std::clamp(start, 0, length);
  count = std::clamp(count, 0, length - start);
  if (trim)
    while (count > 1) {
      const char c = TextBuffer[size_t(start + count - 1)];
      if (c != LineBreakMarker && c != ' ') break;
      --count;
    }
  int width = 0;
  int p = start;
  const int end = start + count;
  while (p < end) {
    const char c = TextBuffer[size_t(p)];
    TFloatingObj* object = IsObjectMarker(c) ? InlineObjects.ObjectAtPosition(p) : nullptr;
    TFormControlObj* control = IsControlMarker(c) ? SectionControls.ControlAtPosition(p) : nullptr;
    if (object) {
      if (!object->IsFloat()) width += object->ObjectWidth + object->LeftSpace + object->RightSpace;
      ++p;
    } else if (control) {
      width += control->HostedWidth + control->LeftSpace + control->RightSpace;
      ++p;
    } else {
      TFontObj* run;
      SelectRunFont(canvas, p, run);
      const int m = std::max(
          1, std::min({FontRuns.RunLengthFrom(p, length), InlineObjects.DistanceToNextObject(p),
                       SectionControls.DistanceToNextControl(p), end - p}));
      width += TextExtent(canvas, p, m) - (run ? run->GlyphOverhang : 0);
      p += m;
    }
  }
  return width;
}

int TSection::CountUpToX(TCanvas* canvas, int xOffset, int count, int start) {
  const int length = int(TextBuffer.size());
  start = std::clamp(start, 0, length);
  count = std::clamp(count, 0, length - start);
  int used = 0, fitted = 0;
  while (fitted < count) {
    const int p = start + fitted;
    const char c = TextBuffer[size_t(p)];
    TFloatingObj* object = IsObjectMarker(c) ? InlineObjects.ObjectAtPosition(p) : nullptr;
    TFormControlObj* control = IsControlMarker(c) ? SectionControls.ControlAtPosition(p) : nullptr;
    if (object || control) {
      if (object && !object->IsFloat())
        used += object->ObjectWidth + object->LeftSpace + object->RightSpace;
      else if (control)
        used += control->HostedWidth + control->LeftSpace + control->RightSpace;
      if (used > xOffset) break;
      ++fitted;
    } else {
      TFontObj* run;
      SelectRunFont(canvas, p, run);
      const int overhang = run ? run->GlyphOverhang : 0;
      const int m = std::max(
          1, std::min({FontRuns.RunLengthFrom(p, length), InlineObjects.DistanceToNextObject(p),
                       SectionControls.DistanceToNextControl(p), count - fitted}));
      int extent = 0;
      const int j = FitTextChars(canvas, p, m, xOffset - used, overhang, &extent);
      fitted += j;
      if (j < m) break;
      used += extent - overhang;
    }
  }
  return std::min(fitted, count);
}

// Text alone, in runs of fonts: one pass over the characters gives every word and every
// line, each piece of a run measured as the canvas measures it alone (SpanWidth's sum).
void TSection::MeasureTextWidths(TCanvas* canvas, int& minimum, int& maximum) {
  const int length = int(TextBuffer.size());
  const unsigned char* text = reinterpret_cast<const unsigned char*>(TextBuffer.data());
  const int64_t extra = canvas->GetTextCharacterExtra();
  static constexpr auto Gaps = [] {
    std::array<bool, 256> gaps{};
    gaps[ImageMarker] = gaps[LineBreakMarker] = gaps[' '] = true;
    return gaps;
  }();
  auto isGap = [](unsigned char c) { return Gaps[c]; };
  int widest = 0, line = 0, word = 0;
  bool inWord = false;
  for (int p = 0; p < length;) {
    TFontObj* run;
    SelectRunFont(canvas, p, run);
    const int end = p + std::max(1, std::min(FontRuns.RunLengthFrom(p, length), length - p));
    const int overhang = run ? run->GlyphOverhang : 0;
    const int* widths = canvas->CharWidths();
    auto close = [&](int64_t sum) { return int(std::clamp<int64_t>(sum, 0, INT32_MAX)) - overhang; };
    // The sums of the pieces of the current line and word that lie in this run.
    int64_t lineSum = 0, wordSum = 0;
    bool lineOpen = false, wordOpen = false;
    for (int i = p; i < end;) {
      const unsigned char c = text[i];
      if (!isGap(c)) {
        // A stretch of a word: its characters add to the word and to the line alike.
        int64_t sum = 0;
        const int from = i;
        do sum += widths[text[i]];
        while (++i < end && !isGap(text[i]));
        sum += extra * (i - from);
        wordSum += sum;
        lineSum += sum;
        wordOpen = lineOpen = inWord = true;
        continue;
      }
      if (c == LineBreakMarker) {
        if (lineOpen) line += close(lineSum);
        widest = std::max(widest, line);
        line = 0;
        lineSum = 0;
        lineOpen = false;
      } else {
        lineSum += widths[c] + extra;
        lineOpen = true;
      }
      if (inWord) {
        if (wordOpen) word += close(wordSum);
        minimum = std::max(minimum, word);
        word = 0;
        wordSum = 0;
        wordOpen = inWord = false;
      }
      ++i;
    }
    if (lineOpen) line += close(lineSum);
    if (wordOpen) word += close(wordSum);
    p = end;
  }
  maximum = std::max(widest, line);
  if (inWord) minimum = std::max(minimum, word);
}

void TSection::MeasureWidths(TCanvas* canvas, int& minimum, int& maximum) {
  minimum = maximum = 0;
  if (canvas && InlineObjects.Empty() && SectionControls.Empty()) {
    MeasureTextWidths(canvas, minimum, maximum);
    return;
  }
  int floatSum = 0;
  for (TFloatingObj* object : InlineObjects) {
    int index;
    object->ResolveSize(Document, canvas, 0, FontRuns.RunAt(object->TextPosition, index));
    if (object->WidthIsPercent()) continue;
    if (!object->IsFloat())
      minimum = std::max(minimum, object->ObjectWidth);
    else
      floatSum += object->ObjectWidth + object->LeftSpace + object->RightSpace;
  }
  const int length = int(TextBuffer.size());
  int widest = 0;
  for (int from = 0; from <= length;) {
    const void* hit = std::memchr(TextBuffer.data() + from, LineBreakMarker, size_t(length - from));
    const int to = hit ? int(static_cast<const char*>(hit) - TextBuffer.data()) : length;
    widest = std::max(widest, SpanWidth(canvas, from, false, to - from));
    from = to + 1;
  }
  maximum = floatSum + widest;
  auto isGap = [](char c) { return c == ImageMarker || c == LineBreakMarker || c == ' '; };
  int p = 0;
  while (p < length && TextBuffer[size_t(p)] == ' ') ++p;
  while (p < length) {
    int end = p;
    while (end < length && !isGap(TextBuffer[size_t(end)])) ++end;
    if (end > p) minimum = std::max(minimum, SpanWidth(canvas, p, false, end - p));
    p = end;
    while (p < length && isGap(TextBuffer[size_t(p)])) ++p;
  }
  minimum = std::max(minimum, floatSum);
}
