/*
 * Measures and draws text, and draws the frames of form controls and tables, on any canvas,
 * printers included. The frame routines draw two tones in one continuous path: left and top edges
 * first, then right and bottom, with Raised deciding which tone comes first. One-bit devices get
 * black lines, because two tones could not be told apart there.
 */
#include "html/core/draw_helpers.h"

#include "platform/canvas.h"

namespace {

bool IsMonochrome(TCanvas* Canvas) {
  return Canvas->GetDeviceCaps(BITSPIXEL) == 1 && Canvas->GetDeviceCaps(PLANES) == 1;
}

bool IsBlank(char C) {
  return static_cast<unsigned char>(C) <= 32;
}

}  // namespace

int TextExtentOf(TCanvas* Canvas, const char* Chars, int Count) {
  if (!Canvas || Count <= 0) return 0;
  TSize Size;
  // A failed measurement counts as width 0, like an empty text.
  if (!Canvas->GetTextExtentPoint32(std::string_view(Chars, static_cast<std::size_t>(Count)), Size))
    return 0;
  return Size.cx;
}

void DrawWrappedText(TCanvas* Canvas, int Left, int Top, int Right, int Bottom,
                     std::string_view Text) {
  TBrushStyle SavedStyle = Canvas->Brush()->Style;
  Canvas->Brush()->Style = bsClear;
  Canvas->SetTextAlign(TA_LEFT | TA_TOP);
  const TRect Clip = Rect(Left, Top, Right, Bottom);
  const int Room = Right - Left;
  const int LineHeight = Canvas->TextHeight("A");
  int Y = Top;
  std::string Line;
  std::size_t At = 0;
  // The rest of the text is Text[At..]; it is walked by index so that a long
  // text costs one pass.
  while (At < Text.size() && Y + LineHeight <= Bottom) {
    while (At < Text.size() && IsBlank(Text[At])) ++At;
    // Trailing blanks are left out of End, so a rest made up of blanks ends the loop instead of
    // yielding an empty word.
    std::size_t End = Text.size();
    while (End > At && IsBlank(Text[End - 1])) --End;
    if (At >= End) break;
    std::size_t Blank = Text.find(' ', At);
    // A space beyond End belongs to the trailing blanks, so the last word stops at End.
    if (Blank == std::string_view::npos || Blank > End) Blank = End;
    std::string Word(Text.substr(At, Blank - At));
    At = Blank < Text.size() ? Blank + 1 : Text.size();
    // Line already ends in a blank, and the new word is measured without its own, so a word that
    // exactly fills the room still fits.
    if (Canvas->TextWidth(Line + Word) <= Room) {
      Line += Word + " ";
    } else {
      // Line is empty when the very first word is too wide; no blank row is drawn above it.
      if (!Line.empty()) {
        Canvas->TextRect(Clip, Left, Y, Line);
        Y += LineHeight;
      }
      Line = Word + " ";
    }
  }
  // The loop draws a line when the next word overflows it, so the last one is still pending here.
  if (!Line.empty() && Y + LineHeight <= Bottom) Canvas->TextRect(Clip, Left, Y, Line);
  Canvas->Brush()->Style = SavedStyle;
}

void DrawControlFrame(TCanvas* Canvas, int Left, int Top, int Right, int Bottom, bool Raised) {
  const bool Mono = IsMonochrome(Canvas);
  // The edges come in exclusive; from here they name the column and row the frame lines run along.
  --Right;
  --Bottom;
  TColor SavedBrushColor = Canvas->Brush()->Color;
  TBrushStyle SavedBrushStyle = Canvas->Brush()->Style;
  Canvas->Brush()->Color = clWhite;
  Canvas->Brush()->Style = bsSolid;
  Canvas->FillRect(Rect(Left, Top, Right, Bottom));
  Canvas->Brush()->Color = SavedBrushColor;
  Canvas->Brush()->Style = SavedBrushStyle;

  TPen* Pen = Canvas->Pen();
  TPenStyle SavedPenStyle = Pen->Style;
  int SavedPenWidth = Pen->Width;
  Pen->Style = psInsideFrame;
  if (Mono) {
    Pen->Width = 1;
    Pen->Color = clBlack;
  } else {
    Pen->Width = 2;
  }
  const TColor Shadow = ColorToRGB(clBtnShadow);
  if (!Mono) Pen->Color = Raised ? clSilver : Shadow;
  Canvas->MoveTo(Left, Bottom);
  Canvas->LineTo(Left, Top);
  Canvas->LineTo(Right, Top);
  if (!Mono) Pen->Color = Raised ? Shadow : clSilver;
  // Goes on from the corner where the first tone ended, so no MoveTo is needed.
  Canvas->LineTo(Right, Bottom);
  Canvas->LineTo(Left, Bottom);
  Pen->Style = SavedPenStyle;
  Pen->Width = SavedPenWidth;
}

void DrawBevelBorder(TCanvas* Canvas, int Left, int Top, int Right, int Bottom, bool Raised,
                     bool PrintCopy, TColor Background) {
  DrawBevelBorder(Canvas, Left, Top, Right, Bottom, Raised, PrintCopy, Background, BevelTopLimit,
                  BevelBottomLimit);
}

void DrawBevelBorder(TCanvas* Canvas, int Left, int Top, int Right, int Bottom, bool Raised,
                     bool PrintCopy, TColor Background, int TopLimit, int BottomLimit) {
  // An edge far outside the band is pulled to its limit: with the default limits a table from
  // -5000 to 9000 is drawn from -200 to 3000.
  if (Top < TopLimit) Top = TopLimit;
  if (Bottom > BottomLimit) Bottom = BottomLimit;
  const bool LightBackground =
      PrintCopy || (Background & 0xFFFFFF) == 0xFFFFFF ||
      (Background == clWindow && (GetSysColor(COLOR_WINDOW) & 0xFFFFFF) == 0xFFFFFF);
  const bool Mono = PrintCopy && IsMonochrome(Canvas);
  // On white a highlight near white would vanish, so silver takes its place.
  TColor Light = LightBackground ? clSilver : ColorToRGB(clBtnHighlight);
  TColor Dark = ColorToRGB(clBtnShadow);
  if (Mono) {
    Light = clBlack;
    Dark = clBlack;
  }
  TPen* Pen = Canvas->Pen();
  Pen->Color = Raised ? Light : Dark;
  Canvas->MoveTo(Left, Bottom);
  Canvas->LineTo(Left, Top);
  Canvas->LineTo(Right, Top);
  Pen->Color = Raised ? Dark : Light;
  Canvas->LineTo(Right, Bottom);
  Canvas->LineTo(Left, Bottom);
}
