// Fonts built from computed styles: the element's own font and the looks of
// links, hovered links and visited links.
#pragma once

#include <cstdint>
#include <string>

#include "html/style/colors.h"
#include "platform/font.h"

class TProperties;

// The class library's font with the colour painted behind its text
// (clNone for none).
class TMyFont : public TFont {
 public:
  TMyFont() = default;
  TMyFont(const TMyFont&) = default;
  TMyFont& operator=(const TMyFont&) = default;

  void Assign(const TFont& Source) override;

  TColor TextBackground = 0;
};

// Takes the next family off a comma-separated list: trimmed, generic names
// mapped to their faces, one closing and one opening quote removed.
std::string NextFontFamily(std::string& List);

// Em size in pixels of the font that the entry gives its text: character
// height less internal leading.
int32_t MeasureEmPixels(const TProperties& Entry);
