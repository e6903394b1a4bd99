// Text functions for references written as URLs: whether one is absolute,
// and joining a relative one to a base. Nothing is decoded or looked up, and
// slashes are the only separators.
#pragma once

#include <string>

#include "html/style/css_parser.h"

// True for a reference holding "://" or, in any case, "mailto:".
bool IsAbsoluteUrl(const std::string& Reference);

// The reference joined to the base, which is always taken as a folder; "/.."
// and "/." segments are folded, and nothing is ever taken from the host part.
std::string JoinUrl(const std::string& Base, const std::string& Reference);

// The two functions above, for style sheets whose base is a URL.
const TStyleUrlFunctions& ReaderUrlFunctions();
