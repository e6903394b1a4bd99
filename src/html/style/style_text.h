// Small text helpers of the style module: trimming and locale-free number
// reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Leading and trailing characters of code 32 or less removed.
std::string_view TrimBlanksView(std::string_view Text);

// Index of the first character at which reading a decimal real (optional
// sign, digits, "." and an optional exponent; leading blanks skipped) fails,
// or npos when the whole text is such a number.
size_t NumberFailIndex(std::string_view Text);

// Value of a text that NumberFailIndex accepted, "." being the decimal point
// whatever the user's locale says; overflow gives an infinity.
double ReadDecimal(std::string_view Text);

// The trimmed text read whole as a decimal real.
bool ReadRealText(std::string_view Text, double& Value);

// The text read whole as a decimal integer (leading blanks and a sign
// allowed), clamped to the 32-bit range.
bool ReadIntegerText(std::string_view Text, int32_t& Value);

// ASCII letters lowered, other bytes kept.
std::string LowerAscii(std::string_view Text);
