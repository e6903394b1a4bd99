/*
 * Finds the font run for a position in a section's buffer and switches a run between its plain,
 * visited and hover fonts. A run reaches from its RunStart to the start of the next one, so the
 * lookups are binary searches and need the list sorted by RunStart. FontActive points at a font
 * the run owns, and the cached metrics are read from it; code that replaces a font has to set the
 * pointer again before measuring.
 */
#include "html/document/font_runs.h"

#include <algorithm>

#include "html/style/fonts.h"
#include "platform/font.h"

TFontObj::TFontObj(TSection* section, int runStart, std::unique_ptr<TMyFont> font)
    : Section(section), RunStart(runStart), FontPlain(std::move(font)) {
  if (!FontPlain) FontPlain = std::make_unique<TMyFont>();
  FontActive = FontPlain.get();
  UpdateMetrics();
}

TFontObj::TFontObj(TSection* section, const TFontObj& source)
    : Section(section), RunStart(source.RunStart), ScriptShift(source.ScriptShift) {
  // A copy draws with the plain font only: print copies show links unhovered.
  FontPlain = std::make_unique<TMyFont>();
  FontPlain->Assign(*source.FontPlain);
  FontActive = FontPlain.get();
  RunLink.CopyLink(source.RunLink);
  UpdateMetrics();
}

TFontObj::~TFontObj() = default;

// FontActive may point at a hover or visited font freed here, so it is set to the new plain font
// before UpdateMetrics reads through it. A null font gives a default one.
void TFontObj::ReplaceFont(std::unique_ptr<TMyFont> font) {
  FontHover.reset();
  FontVisited.reset();
  FontPlain = font ? std::move(font) : std::make_unique<TMyFont>();
  FontActive = FontPlain.get();
  UpdateMetrics();
}

void TFontObj::SelectActiveFont() {
  if (IsHovered) {
    if (FontHover) FontActive = FontHover.get();
  } else if (IsVisited) {
    if (FontVisited) FontActive = FontVisited.get();
  } else {
    FontActive = FontPlain.get();
  }
}

void TFontObj::ApplyVisitedState(bool flag) {
  if (IsVisited == flag) return;
  IsVisited = flag;
  SelectActiveFont();
  UpdateMetrics();
}

// The cached metrics stay as they are, unlike in ApplyVisitedState, so hovering leaves the line
// measures alone.
void TFontObj::ApplyHoverState(bool flag) {
  if (IsHovered == flag) return;
  IsHovered = flag;
  SelectActiveFont();
}

// Spreads from the run both ways until the link serial changes. With serials 3, 7, 7, 9 and the
// run at index 1, the runs at 1 and 2 change. A run that is not in the list changes alone.
void TFontObj::SetHoverForLink(TFontObj* run, const TPtrList<TFontObj>* list, bool flag) {
  if (!run) return;
  run->ApplyHoverState(flag);
  if (!list) return;
  const int at = list->IndexOf(run);
  if (at < 0) return;
  const int serial = run->RunLink.Serial;
  for (int i = at + 1; i < list->Count() && list->Items(i)->RunLink.Serial == serial; ++i)
    list->Items(i)->ApplyHoverState(flag);
  for (int i = at - 1; i >= 0 && list->Items(i)->RunLink.Serial == serial; --i)
    list->Items(i)->ApplyHoverState(flag);
}

void TFontObj::UpdateMetrics() {
  const TTextMetric tm = FontActive->Metrics();
  LineSpan = tm.tmHeight + tm.tmExternalLeading;
  GlyphHeight = tm.tmHeight;
  GlyphDescent = tm.tmDescent;
  GlyphOverhang = tm.tmOverhang;
}

TFontList::TFontList(TSection* section, const TFontList& source) {
  for (TFontObj* run : source) Add(new TFontObj(section, *run));
}

TFontObj* TFontList::RunAt(int offset, int& index) const {
  index = -1;
  if (Empty()) return nullptr;
  // Runs are in buffer order: the last one starting at or before the offset.
  auto it = std::upper_bound(begin(), end(), offset,
                             [](int off, const TFontObj* run) { return off < run->RunStart; });
  // With runs starting at 0, 10 and 25, offset 10 finds the run at 25 first and steps back to
  // index 1. An offset before the first start is given run 0.
  index = it == begin() ? 0 : int(it - begin()) - 1;
  return Items(index);
}

TMyFont* TFontList::FontOfPosition(int offset, int& overhang) const {
  int index;
  TFontObj* run = RunAt(offset, index);
  overhang = run ? run->GlyphOverhang : 0;
  return run ? run->FontActive : nullptr;
}

// Counts the characters up to the next run's start, or to the section's end in the last run. With
// starts 0, 10 and 25, offset 12 gives 13.
int TFontList::RunLengthFrom(int offset, int sectionLength) const {
  auto it = std::upper_bound(begin(), end(), offset,
                             [](int off, const TFontObj* run) { return off < run->RunStart; });
  return it == end() ? sectionLength - offset : (*it)->RunStart - offset;
}
