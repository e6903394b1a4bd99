/*
 * Turns a font description (face name, height, style, pitch) into a Qt font with cached metrics
 * and character widths, and converts text, colours and rectangles between the program and Qt. A
 * TFont holds a shared entry that its setters drop and the next query fetches again through
 * EntryOf or FontEntryOf. That lookup maps the name to a family and the height to a pixel size,
 * then searches a map common to all fonts. The charset is no part of the entry; it only selects
 * the code page for widths and conversion.
 */
#include "platform/font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/code_page.h"
#include "platform/qt_bridge.h"

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kMaxPixelSize = 2000;
// Pixel size used for a height of 0, the window system's default font height.
constexpr int kDefaultPixelSize = 12;
constexpr const char* kFallbackFamily = "DejaVu Sans";
constexpr const char* kFallbackWindowsFace = "MS Sans Serif";

struct Alias {
  const char* windowsName;
  const char* family;
};
// The table is searched before the installed families, so "Arial" is drawn with Liberation Sans
// even where a real Arial is installed.
constexpr Alias kAliases[] = {
    {"MS Sans Serif", "DejaVu Sans"}, {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},     {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},   {"Times", "Liberation Serif"},
    {"Helvetica", "Liberation Sans"}, {"MS Serif", "Liberation Serif"},
    {"System", "DejaVu Sans"},        {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},       {"sans-serif", "DejaVu Sans"},
    {"serif", "Liberation Serif"},    {"monospace", "Liberation Mono"},
};

const Alias* FindAlias(const std::string& name) {
  for (const Alias& a : kAliases)
    if (platform::SameText1251(name, a.windowsName)) return &a;
  return nullptr;
}

// Installed families, looked up once per name.
bool FamilyInstalled(const std::string& name) {
  // This needs a mutex of its own: FaceOf calls here with gFontMutex held while MapFaceName can be
  // called without it, and locking gFontMutex again would deadlock. Answers are kept for the life
  // of the process, so a font installed later under a name already asked for goes unnoticed.
  static std::mutex m;
  static std::map<std::string, bool> known;
  std::lock_guard<std::mutex> lock(m);
  auto it = known.find(name);
  if (it != known.end()) return it->second;
  bool found = false;
  QString q = platform::ToQString(name);
  for (const QString& f : QFontDatabase::families())
    if (f.compare(q, Qt::CaseInsensitive) == 0) {
      found = true;
      break;
    }
  known[name] = found;
  return found;
}

QFont MakeQFont(const std::string& family, int pixelSize, TFontStyles style, TFontPitch pitch) {
  QFont f(platform::ToQString(family));
  f.setPixelSize(std::clamp(pixelSize, 1, kMaxPixelSize));
  f.setBold(style.Contains(fsBold));
  f.setItalic(style.Contains(fsItalic));
  f.setUnderline(style.Contains(fsUnderline));
  f.setStrikeOut(style.Contains(fsStrikeOut));
  // Text extents add up character by character, as the window system's do.
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferFullHinting);
  // No ligatures either: every byte keeps its own advance.
  f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoShaping));
  if (pitch == fpFixed) f.setFixedPitch(true);
  return f;
}

// What a face name stands for, looked up once per name.
struct FaceInfo {
  // The family is what Qt is asked for, windowsFace what the program is told: "Courier" is drawn
  // with Liberation Mono but still reported as Courier.
  std::string family;
  std::string windowsFace;
  int cellAt100 = 0;  // ascent plus descent at a pixel size of 100, 0 until needed
};

constexpr size_t kMaxCachedFaces = 4096;
constexpr size_t kMaxCachedFonts = 8192;
// Guards gFaces and gFonts. It is not recursive, so code that holds it must call FaceOf and
// PixelSizeFor directly, not PixelSizeForHeight, which locks it.
std::mutex gFontMutex;
std::unordered_map<std::string, FaceInfo> gFaces;
std::unordered_map<std::string, std::shared_ptr<platform::FontEntry>> gFonts;

// Called with gFontMutex held.
FaceInfo& FaceOf(const std::string& name) {
  auto it = gFaces.find(name);
  if (it != gFaces.end()) return it->second;
  // Pages may name any number of faces; names are cheap to look up again.
  if (gFaces.size() >= kMaxCachedFaces) gFaces.clear();
  FaceInfo info;
  info.family = platform::MapFaceName(name);
  if (const Alias* a = FindAlias(name))
    info.windowsFace = a->windowsName;
  else if (!name.empty() && FamilyInstalled(name))
    info.windowsFace = name;
  else
    info.windowsFace = kFallbackWindowsFace;
  // Later inserts leave this reference valid, but the clear above does not, so callers use it only
  // while they hold the lock.
  return gFaces.emplace(name, std::move(info)).first->second;
}

int CellAt100(FaceInfo& face) {
  if (face.cellAt100 == 0) {
    QFontMetrics fm(MakeQFont(face.family, 100, {}, fpDefault));
    // At least 1, because PixelSizeFor divides by it and 0 means not yet measured.
    face.cellAt100 = std::max(1, fm.ascent() + fm.descent());
  }
  return face.cellAt100;
}

int PixelSizeFor(FaceInfo& face, int height) {
  // A negative height is the character size itself. It is widened before the sign change because
  // negating the smallest int would overflow.
  if (height < 0) return int(std::min(-int64_t(height), int64_t(kMaxPixelSize)));
  if (height == 0) return kDefaultPixelSize;
  // A positive height is the cell height: scale from the face's cell at a reference size.
  int cell = CellAt100(face);
  // Adding half the cell rounds to nearest: with a cell of 116, height 16 gives (1600 + 58) / 116
  // = 14.
  int64_t px = (int64_t(std::min(height, kMaxPixelSize * 4)) * 100 + cell / 2) / cell;
  return int(std::clamp<int64_t>(px, 1, kMaxPixelSize));
}

}  // namespace

// ---------------------------------------------------------------- TFont

void TFont::Assign(const TFont& source) {
  if (&source == this) return;
  name_ = source.name_;
  height_ = source.height_;
  style_ = source.style_;
  color_ = source.color_;
  charset_ = source.charset_;
  pitch_ = source.pitch_;
  // The entry can be shared because everything it was built from has just been copied. If it is
  // still null, each font fetches it on first use.
  entry_ = source.entry_;
}

// Name, height, style and pitch determine the entry, so their setters drop it; an unchanged value
// returns early and keeps it.
void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  entry_.reset();
}

void TFont::SetHeight(int pixels) {
  if (pixels == height_) return;
  height_ = pixels;
  entry_.reset();
}

void TFont::SetStyle(TFontStyles style) {
  if (style.Bits() == style_.Bits()) return;
  style_ = style;
  entry_.reset();
}

void TFont::SetPitch(TFontPitch pitch) {
  if (pitch == pitch_) return;
  pitch_ = pitch;
  entry_.reset();
}

// Points are the negated height at 96 pixels per inch: height -11 gives size 8, and SetSize(8)
// gives -11 again. A positive cell height comes out as a negative size.
int TFont::Size() const {
  return -MulDiv(height_, 72, kPixelsPerInch);
}

void TFont::SetSize(int points) {
  points = std::clamp(points, -100000, 100000);
  SetHeight(-MulDiv(points, kPixelsPerInch, 72));
}

TTextMetric TFont::Metrics() const {
  // Copied, because the entry is shared by fonts that may differ in charset.
  TTextMetric tm = platform::EntryOf(*this).metrics;
  tm.tmCharSet = charset_;
  return tm;
}

std::string TFont::ActualFaceName() const {
  return platform::EntryOf(*this).windowsFace;
}

int TFont::TextWidth(std::string_view text) const {
  const auto& w = platform::EntryOf(*this).Widths(platform::CodePageOfCharset(charset_));
  int64_t sum = 0;
  for (char c : text) sum += w[uint8_t(c)];
  return int(std::min<int64_t>(sum, INT32_MAX));
}

namespace platform {

std::string MapFaceName(const std::string& windowsName) {
  if (const Alias* a = FindAlias(windowsName)) return a->family;
  if (!windowsName.empty() && FamilyInstalled(windowsName)) return windowsName;
  return kFallbackFamily;
}

int PixelSizeForHeight(const std::string& windowsName, int height) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  return PixelSizeFor(FaceOf(windowsName), height);
}

// Fills the widths on first use. Windows-1251 has its own table, while all other code pages share
// one slot, so a reference returned for one of them is overwritten when a different one is asked
// for.
const std::array<int, 256>& FontEntry::Widths(int codePage) const {
  auto build = [this](int cp, std::array<int, 256>& out) {
    QFontMetrics fm(font);
    const char16_t* table = CodePageTable(cp);
    for (int b = 0; b < 256; ++b) {
      char16_t u = table[b];
      out[size_t(b)] = u < 0x20 ? 0 : fm.horizontalAdvance(QChar(u));
    }
  };
  if (codePage == CP_WINDOWS_1251) {
    if (!have1251_) {
      build(codePage, widths1251_);
      have1251_ = true;
    }
    return widths1251_;
  }
  if (otherCodePage_ != codePage) {
    build(codePage, widthsOther_);
    otherCodePage_ = codePage;
  }
  return widthsOther_;
}

namespace {

std::shared_ptr<FontEntry> FindOrBuildEntry(const TFont& f) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  FaceInfo& face = FaceOf(f.Name());
  int px = PixelSizeFor(face, f.Height());
  // The key uses resolved values, so heights 0 and -12 share an entry. Both names are needed:
  // Arial and Helvetica have the same family but report different faces. The separator keeps
  // neighbouring fields from running together.
  std::string key = face.family;
  key += '\x01';
  key += face.windowsFace;
  key += '\x01';
  key += std::to_string(px);
  key += '\x01';
  key += std::to_string(f.Style().Bits());
  key += '\x01';
  key += std::to_string(int(f.Pitch()));
  auto it = gFonts.find(key);
  if (it != gFonts.end()) return it->second;
  // Entries in use stay alive through their holders.
  if (gFonts.size() >= kMaxCachedFonts) gFonts.clear();
  auto e = std::make_shared<FontEntry>();
  e->pixelSize = px;
  e->font = MakeQFont(face.family, px, f.Style(), f.Pitch());
  e->windowsFace = face.windowsFace;
  QFontMetrics fm(e->font);
  TTextMetric& tm = e->metrics;
  tm.tmAscent = fm.ascent();
  tm.tmDescent = fm.descent();
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  // The part of the cell beyond the character size: ascent 12 and descent 3 at 13 pixels leave 2.
  tm.tmInternalLeading = std::max(0, tm.tmHeight - px);
  tm.tmExternalLeading = std::max(0, fm.leading());
  tm.tmAveCharWidth = fm.averageCharWidth();
  tm.tmMaxCharWidth = fm.maxWidth();
  tm.tmWeight = f.Style().Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  tm.tmItalic = f.Style().Contains(fsItalic) ? 1 : 0;
  tm.tmUnderlined = f.Style().Contains(fsUnderline) ? 1 : 0;
  tm.tmStruckOut = f.Style().Contains(fsStrikeOut) ? 1 : 0;
  // Low bit set means variable pitch in the window system's convention.
  tm.tmPitchAndFamily = QFontInfo(e->font).fixedPitch() ? 0 : 1;
  tm.tmOverhang = 0;
  gFonts.emplace(std::move(key), e);
  return e;
}

}  // namespace

// The reference is good only while some holder keeps the entry; a setter on this font may release
// it. FontEntryOf returns a share that outlasts such changes.
const FontEntry& EntryOf(const TFont& f) {
  if (!f.entry_) f.entry_ = FindOrBuildEntry(f);
  return *f.entry_;
}

std::shared_ptr<FontEntry> FontEntryOf(const TFont& f) {
  if (!f.entry_) f.entry_ = FindOrBuildEntry(f);
  return f.entry_;
}

QFont QtFont(const TFont& font) {
  return FontEntryOf(font)->font;
}

// Each byte becomes exactly one QChar, so positions in the result equal byte offsets in the input.
QString ToQString(std::string_view bytes, TFontCharset charset) {
  const char16_t* t = CodePageTable(CodePageOfCharset(charset));
  QString s(qsizetype(bytes.size()), Qt::Uninitialized);
  QChar* out = s.data();
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = QChar(t[uint8_t(bytes[i])]);
  return s;
}

// Always encodes to windows-1251, one byte per UTF-16 unit, with "?" for what has no code there.
// It therefore reverses ToQString only for text in that code page.
std::string FromQString(const QString& text) {
  std::string out;
  out.reserve(size_t(text.size()));
  for (QChar c : text) {
    int b = EncodeChar(c.unicode(), CP_WINDOWS_1251);
    out += b < 0 ? '?' : char(b);
  }
  return out;
}

QColor ToQColor(TColor color) {
  TColor c = ColorToRGB(color);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQColor(const QColor& color) {
  return RGB(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
}

QRect ToQRect(const TRect& r) {
  // Page coordinates may be anything; sizes must not overflow.
  constexpr int kLimit = 1 << 28;
  // With both edges within 2^28, a width or height is at most 2^29 and fits an int. Reversed edges
  // are not swapped and give a negative size.
  int l = std::clamp(r.Left, -kLimit, kLimit), t = std::clamp(r.Top, -kLimit, kLimit);
  int rr = std::clamp(r.Right, -kLimit, kLimit), b = std::clamp(r.Bottom, -kLimit, kLimit);
  return QRect(l, t, rr - l, b - t);
}

TRect FromQRect(const QRect& r) {
  // QRect::right() is left + width - 1, while TRect excludes its right edge: left 10 and width 5
  // must give Right 15, not 14.
  return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace platform
