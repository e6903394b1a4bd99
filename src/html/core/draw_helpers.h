#pragma once

#include <string>
#include <string_view>

class TCanvas;
class TSectionList;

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
// pen's width and style.
void DrawBevelBorder(TSectionList* Document, TCanvas* Canvas, int Left, int Top, int Right,
                     int Bottom, bool Raised);
