#pragma once
// The style-sheet reader's entry point for STYLE elements and linked sheets.

#include <functional>
#include <string>

class TStyleList;

// Reads a style sheet into Styles from Source, which returns 26 at the end.
// CurrentChar is the caller's last character on entry; on return it holds
// the character the sheet ended at ("<" or 26), upper-cased.
void ParseStyleBlock(TStyleList* Styles, unsigned char& CurrentChar,
                     const std::function<unsigned char()>& Source, const std::string& BasePath);
