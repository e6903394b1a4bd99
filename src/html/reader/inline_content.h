#pragma once
// The reader's inline content: one inline construct at a time, and the small
// blocks met among inline content (paragraphs, line-break blocks, headings).

#include "html/core/html_symbols.h"

// What a paragraph may contain, and the same without BR for a line-break block.
extern const TSymbolSet InlineSymbols;
extern const TSymbolSet InlineSymbolsNoBr;

// Handles the construct at the current token; leaves the next unread token current.
void ParseInline();
void ParseParagraph(const TSymbolSet& Terminators);
void ParseBreak(const TSymbolSet& Terminators);
// Closes the open link, if any, and the A element.
void EndAnchor();
// FONT or BASEFONT: pushes "font" and applies SIZE, COLOR and FACE; false
// when none of them was given.
bool ApplyFontAttributes(THtmlSymbol Sym, bool InsidePre);
