// Text output, measuring and the text state of canvases.

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/canvas_impl.h"
#include "platform/code_page.h"
#include "platform/qt_bridge.h"

using platform::CanvasImpl;
using platform::kCoordLimit;
using platform::Lim;
using platform::LimAll;
using platform::ToQColor;

namespace {

bool SameFont(const TFont& a, const TFont& b) {
  // Colour is compared along with the shape, since a change of colour alone must also reach the
  // text colour.
  return a.Name() == b.Name() && a.Height() == b.Height() && a.Style() == b.Style() &&
         a.Color() == b.Color() && a.Charset() == b.Charset() && a.Pitch() == b.Pitch();
}

// Any change of Font or Brush reaches the context state, as selecting them anew does: the
// font's colour becomes the text colour, the brush gives background colour and mode.
void FollowObjects(TCanvas& c, CanvasImpl& d) {
  // A change of any compared property, such as the height, also resets the text colour to the
  // font's and so replaces one given to SetTextColor.
  if (!d.st.fontSeen || !SameFont(*c.Font(), d.st.seenFont)) {
    d.st.seenFont = *c.Font();
    d.st.fontSeen = true;
    d.st.textColor = c.Font()->Color();
  }
  // The initial seenBrushStyle of -1 matches no style, so the first call takes the brush over.
  // Colour and mode are set together even if only one of them changed.
  if (c.Brush()->Color != d.st.seenBrushColor || int(c.Brush()->Style) != d.st.seenBrushStyle) {
    d.st.seenBrushColor = c.Brush()->Color;
    d.st.seenBrushStyle = int(c.Brush()->Style);
    d.st.bkColor = c.Brush()->Color;
    d.st.bkMode = c.Brush()->Style == bsClear ? TRANSPARENT : OPAQUE;
  }
}

}  // namespace

void TCanvas::TextOut(int x, int y, std::string_view text) {
  LimAll(x, y);
  FollowObjects(*this, *d_);
  ExtTextOut(x, y, 0, nullptr, text);
  // Text 50 pixels wide at x = 10 leaves the pen at 60, with y unchanged. The sum is made in 64
  // bits because the width alone may reach INT32_MAX.
  MoveTo(int(std::clamp<int64_t>(int64_t(x) + TextWidth(text), -kCoordLimit, kCoordLimit)), y);
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
  FollowObjects(*this, *d_);
  unsigned options = ETO_CLIPPED;
  // With a clear brush the rectangle is not filled, but the text is still clipped to it.
  if (brush_.Style != bsClear) options |= ETO_OPAQUE;
  ExtTextOut(x, y, options, &r, text);
}

int TCanvas::TextWidth(std::string_view text) {
  return TextExtent(text).cx;
}

int TCanvas::TextHeight(std::string_view text) {
  return TextExtent(text).cy;
}

TSize TCanvas::TextExtent(std::string_view text) {
  TSize s;
  GetTextExtentPoint32(text, s);
  return s;
}

// ---- text

bool TCanvas::GetTextMetrics(TTextMetric& tm) {
  // Metrics come from the font alone, so this works without a surface.
  tm = font_.Metrics();
  return true;
}

std::string TCanvas::GetTextFace() {
  return font_.ActualFaceName();
}

bool TCanvas::GetTextExtentPoint32(std::string_view text, TSize& size) {
  const platform::FontEntry& e = platform::EntryOf(font_);
  const int* w = e.Widths(platform::CodePageOfCharset(font_.Charset())).data();
  // Line breaking measures every line several times: a plain loop over the table, the
  // spacing added once.
  int64_t sum = int64_t(d_->st.charExtra) * int64_t(text.size());
  // The unsigned type matters: bytes from 0x80 up must index entries 128 to 255, not negative
  // ones.
  for (unsigned char c : text) sum += w[c];
  // A negative character extra can push the sum below zero: three characters of 8 with an extra of
  // -10 give -6, reported as 0.
  size.cx = int(std::clamp<int64_t>(sum, 0, INT32_MAX));
  size.cy = e.metrics.tmHeight;
  return true;
}

const int* TCanvas::CharWidths() {
  return platform::EntryOf(font_).Widths(platform::CodePageOfCharset(font_.Charset())).data();
}

bool TCanvas::GetTextExtentExPoint(std::string_view text, int maxExtent, int* fit, int* dx,
                                   TSize& size) {
  const platform::FontEntry& e = platform::EntryOf(font_);
  const auto& w = e.Widths(platform::CodePageOfCharset(font_.Charset()));
  int64_t sum = 0;
  int n = 0;
  bool fitting = true;
  for (size_t i = 0; i < text.size(); ++i) {
    sum += w[uint8_t(text[i])] + d_->st.charExtra;
    int v = int(std::min<int64_t>(sum, INT32_MAX));
    if (dx) dx[i] = v;
    // Once a prefix is too wide, counting stops for good, even if a negative extra makes a later
    // one narrower. Widths 7, 7, 7 with maxExtent 15 give dx 7, 14, 21 and a fit of 2.
    if (fitting && sum <= maxExtent)
      ++n;
    else
      fitting = false;
  }
  if (fit) *fit = n;
  // The size is that of the whole text, not of the part that fits.
  size.cx = int(std::min<int64_t>(sum, INT32_MAX));
  size.cy = e.metrics.tmHeight;
  return true;
}

namespace {
// Control characters measure 0 and must not draw (Qt would expand a tab).
QString DrawableText(std::string_view text, TFontCharset charset) {
  // The result can be shorter than text, so advances must be looked up by the index in text, not
  // in this string.
  const char16_t* table = platform::CodePageTable(platform::CodePageOfCharset(charset));
  QString s;
  s.reserve(qsizetype(text.size()));
  for (char c : text)
    if (uint8_t(c) >= 0x20) s.append(QChar(table[uint8_t(c)]));
  return s;
}
}  // namespace

bool TCanvas::ExtTextOut(int x, int y, unsigned options, const TRect* givenRect,
                         std::string_view text, const int* dx) {
  // The limited copy must live as long as the call, since rect points to it.
  TRect limited = givenRect ? Lim(*givenRect) : TRect{};
  const TRect* rect = givenRect ? &limited : nullptr;
  LimAll(x, y);
  FollowObjects(*this, *d_);
  // The painter comes with clip and mapping applied, so everything below works in logical
  // coordinates.
  QPainter* p = d_->Painter();
  if (!p) return false;
  const platform::FontEntry& e = platform::EntryOf(font_);
  const auto& w = e.Widths(platform::CodePageOfCharset(font_.Charset()));
  const platform::DCState& st = d_->st;
  int64_t total = 0;
  // Advances in dx are taken as they are; the character extra is added only to table widths.
  for (size_t i = 0; i < text.size(); ++i) total += dx ? dx[i] : w[uint8_t(text[i])] + st.charExtra;
  // Half the integer range leaves room to add the width to x later.
  int width = int(std::clamp<int64_t>(total, 0, INT32_MAX / 2));
  // With TA_UPDATECP the text starts at the current position, which then moves past it.
  if (st.textAlign & TA_UPDATECP) {
    x = st.penPos.x;
    y = st.penPos.y;
  }
  // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the field is compared as a whole. At x =
  // 100 a width of 40 starts at 80 when centred and at 60 when right-aligned.
  unsigned h = st.textAlign & 6;
  if (h == TA_CENTER)
    x -= width / 2;
  else if (h == TA_RIGHT)
    x -= width;
  int ascent = e.metrics.tmAscent;
  int baseline;
  // TA_BASELINE (24) includes the TA_BOTTOM bit (8) and has to be tested first. With ascent 12,
  // descent 3 and y = 100 the baseline is 100 for TA_BASELINE, 97 for TA_BOTTOM and 112 for
  // TA_TOP.
  if ((st.textAlign & TA_BASELINE) == TA_BASELINE)
    baseline = y;
  else if (st.textAlign & TA_BOTTOM)
    baseline = y - e.metrics.tmDescent;
  else
    baseline = y + ascent;
  // This fill depends neither on the background mode nor on the text, so an empty text with
  // ETO_OPAQUE paints a plain rectangle.
  if (rect && (options & ETO_OPAQUE)) p->fillRect(platform::ToQRect(*rect), ToQColor(st.bkColor));
  // Intersecting keeps the canvas's own clip in force; replacing it would let text draw outside.
  if (rect && (options & ETO_CLIPPED)) p->setClipRect(platform::ToQRect(*rect), Qt::IntersectClip);
  if (st.bkMode == OPAQUE && !text.empty())
    p->fillRect(QRect(x, baseline - ascent, width, e.metrics.tmHeight), ToQColor(st.bkColor));
  if (!text.empty()) {
    p->setFont(e.font);
    p->setPen(ToQColor(st.textColor));
    // One call suffices only when no spacing is imposed; otherwise each character is placed
    // separately so that the requested advances hold.
    if (dx == nullptr && st.charExtra == 0) {
      p->drawText(QPointF(x, baseline), DrawableText(text, font_.Charset()));
    } else {
      int64_t cx = x;
      for (size_t i = 0; i < text.size(); ++i) {
        p->drawText(QPointF(double(cx), baseline),
                    DrawableText(text.substr(i, 1), font_.Charset()));
        // Control characters draw nothing but still advance. With x = 5 and dx = {10, 12} the
        // characters stand at 5 and 15, and the text ends at 27.
        cx += dx ? dx[i] : w[uint8_t(text[i])] + st.charExtra;
      }
    }
  }
  if (st.textAlign & TA_UPDATECP)
    d_->st.penPos.x = int(std::clamp<int64_t>(int64_t(x) + width, -kCoordLimit, kCoordLimit));
  return true;
}

unsigned TCanvas::SetTextAlign(unsigned align) {
  unsigned old = d_->st.textAlign;
  d_->st.textAlign = align;
  return old;
}
unsigned TCanvas::GetTextAlign() const {
  return d_->st.textAlign;
}

int TCanvas::SetBkMode(int mode) {
  // Takes in a pending brush change first; otherwise the next text output would do so and
  // overwrite the mode set here.
  FollowObjects(*this, *d_);
  int old = d_->st.bkMode;
  // Any value other than TRANSPARENT counts as OPAQUE.
  d_->st.bkMode = mode == TRANSPARENT ? TRANSPARENT : OPAQUE;
  return old;
}
int TCanvas::GetBkMode() const {
  return d_->st.bkMode;
}

TColor TCanvas::SetTextColor(TColor color) {
  // If Font has just turned red, that is taken over now and returned as the old colour. Left
  // pending, it would replace the new colour at the next output.
  FollowObjects(*this, *d_);
  TColor old = d_->st.textColor;
  d_->st.textColor = color;
  return old;
}
TColor TCanvas::GetTextColor() const {
  return d_->st.textColor;
}

TColor TCanvas::SetBkColor(TColor color) {
  // The same order protects the background colour from a brush change not yet taken over.
  FollowObjects(*this, *d_);
  TColor old = d_->st.bkColor;
  d_->st.bkColor = color;
  return old;
}
TColor TCanvas::GetBkColor() const {
  return d_->st.bkColor;
}

int TCanvas::GetTextCharacterExtra() const {
  return d_->st.charExtra;
}

int TCanvas::SetTextCharacterExtra(int extra) {
  int old = d_->st.charExtra;
  // Negative values move characters closer together; the limit keeps the spacing sums small.
  d_->st.charExtra = std::clamp(extra, -1000, 1000);
  return old;
}
