#pragma once
// TFont: face, size, style, colour and charset of text, measured at 96 pixels per inch.
// Windows face names are mapped to installed fonts; built fonts and metrics are cached.

#include <memory>
#include <string>
#include <string_view>

#include "platform/types.h"

class TFont;
namespace platform {
struct FontEntry;
// The built font for a font's face, height, style and pitch: kept with the font once found, so
// that measuring text takes no look-up.
const FontEntry& EntryOf(const TFont& font);
std::shared_ptr<FontEntry> FontEntryOf(const TFont& font);
}  // namespace platform

// Text metrics of a font as the window system reports them, in device pixels.
struct TTextMetric {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 400;
  int tmOverhang = 0;
  int tmDigitizedAspectX = 96;
  int tmDigitizedAspectY = 96;
  uint8_t tmFirstChar = 0x20;
  uint8_t tmLastChar = 0xFF;
  uint8_t tmDefaultChar = 0x1F;
  uint8_t tmBreakChar = 0x20;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = 0;
};

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

class TFont : public TObject {
 public:
  TFont() = default;
  TFont(const TFont&) = default;
  TFont& operator=(const TFont&) = default;
  ~TFont() override = default;

  // Copies every attribute; subclasses copy their own fields first and then call this.
  virtual void Assign(const TFont& source);

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  // Points at 96 pixels per inch: Size = -Height * 72 / 96 (rounded).
  int Size() const;
  void SetSize(int points);
  // Pixels: negative is the character height (em), positive the cell height (ascent plus
  // descent), as the window system takes them.
  int Height() const { return height_; }
  void SetHeight(int pixels);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset charset) { charset_ = charset; }
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch pitch);

  // Metrics of this font on the screen (96 pixels per inch), cached per face, height and style.
  TTextMetric Metrics() const;
  // The face that the window system reports for this font: the name itself when it is one of
  // the mapped Windows faces or an installed family; else the fallback's Windows name.
  std::string ActualFaceName() const;
  // Width in pixels of the bytes (decoded with the font's charset) on the screen.
  int TextWidth(std::string_view text) const;

 private:
  friend const platform::FontEntry& platform::EntryOf(const TFont& font);
  friend std::shared_ptr<platform::FontEntry> platform::FontEntryOf(const TFont& font);

  std::string name_ = "MS Sans Serif";
  int height_ = -11;  // 8 points
  TFontStyles style_;
  TColor color_ = clWindowText;
  TFontCharset charset_ = DEFAULT_CHARSET;
  TFontPitch pitch_ = fpDefault;
  // The built font, shared with every font of the same look; dropped when the look changes.
  mutable std::shared_ptr<platform::FontEntry> entry_;
};

namespace platform {

// The installed family that draws a Windows face name: "MS Sans Serif" → "DejaVu Sans",
// "Times New Roman" → "Liberation Serif", "Arial" → "Liberation Sans", "Courier New" →
// "Liberation Mono" (names matched without case); an installed family is used as given; any
// other name gives "DejaVu Sans".
std::string MapFaceName(const std::string& windowsName);

// Pixels of the em square for a font height (see TFont::Height) of a face.
int PixelSizeForHeight(const std::string& windowsName, int height);

}  // namespace platform
