#pragma once

#include <string>

// Removes leading and trailing characters of code 32 or less.
std::string TrimBlanks(const std::string& S);

// Replaces "%XX" escapes, always going on from the first "%" of the text, so
// that an escaped percent sign can start a further escape. A "%" that starts
// the text, or one not followed by exactly two hexadecimal digits, ends all
// decoding.
void DecodePercentEscapes(std::string& S);

// Turns a file reference into a path in backslash form: decodes escapes and,
// when the text holds a "/", drops a "file:///" or "file://" prefix and turns
// "|" into ":" and "/" into "\".
std::string FileUrlToPath(const std::string& S);

// As FileUrlToPath; a result that starts with "\" is put below Root. Dot
// segments in that part are resolved first and never climb above Root.
std::string ResolveRootedPath(const std::string& S, const std::string& Root);
