// Colour texts: names, "#" hex, rgb( ) and the one-entry cache in front of them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/types.h"

// Or-ed into colours read from "#" and "rgb(" texts and into the viewer's
// default link colours: a palette-relative RGB value.
constexpr TColor PaletteRgbFlag = 0x02000000;

constexpr int NamedColorCount = 141;

// True with Color set when Text reads as a colour. NeedHash refuses a bare
// hex number (the shorthand expanders try words that may be no colour).
bool ParseColor(std::string_view Text, bool NeedHash, TColor& Color);

// Forgets the last text read, so that tests start from a known state.
void ResetColorCache();
