// The colour names that colour texts may use, in table order.
#pragma once

#include <array>
#include <string_view>

#include "html/style/colors.h"

extern const std::array<std::string_view, NamedColorCount> NamedColorTexts;
// Windows order (red in the low byte), without PaletteRgbFlag.
extern const std::array<TColor, NamedColorCount> NamedColorValues;
