#pragma once
// The style-sheet reader's entry points: STYLE elements, linked sheets and
// STYLE attributes.

#include <functional>
#include <string>

class TProperties;
class TStyleList;

// Reads a style sheet into Styles from Source, which returns 26 at the end.
// CurrentChar is the caller's last character on entry; on return it holds
// the character the sheet ended at ("<" or 26), upper-cased.
void ParseStyleBlock(TStyleList* Styles, unsigned char& CurrentChar,
                     const std::function<unsigned char()>& Source, const std::string& BasePath);

// Reads the declarations of a STYLE attribute into Props.
void ParseInlineStyle(const std::string& Text, TProperties& Props);
