#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

class TCanvas;

// Width in pixels of Count characters in the canvas's current font.
int TextExtentOf(TCanvas* Canvas, const char* Chars, int Count);

// Word-wrapped text without background inside the rectangle: the alternative
// text of pictures and panel placeholders. A word wider than the rectangle
// stands alone on its line and is clipped.
void DrawWrappedText(TCanvas* Canvas, int Left, int Top, int Right, int Bottom,
                     std::string_view Text);

// The printed picture of a form control: a white box with a two-tone frame;
// raised for push buttons.
void DrawControlFrame(TCanvas* Canvas, int Left, int Top, int Right, int Bottom, bool Raised);

// The bevelled border of tables, cells and bordered pictures, in the canvas
// pen's width and style, for a document (or its print copy) with that
// background colour. Top and bottom are held within BevelTopLimit and
// BevelBottomLimit.
constexpr int BevelTopLimit = -200;
constexpr int BevelBottomLimit = 3000;
void DrawBevelBorder(TCanvas* Canvas, int Left, int Top, int Right, int Bottom, bool Raised,
                     bool PrintCopy, TColor Background);
// The same held within TopLimit and BottomLimit: the band that shows on a
// surface taller than the fixed limits allow.
void DrawBevelBorder(TCanvas* Canvas, int Left, int Top, int Right, int Bottom, bool Raised,
                     bool PrintCopy, TColor Background, int TopLimit, int BottomLimit);
