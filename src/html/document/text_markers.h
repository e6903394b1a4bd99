#pragma once
// The characters of a text section's buffer that stand for something other
// than text; the reader delivers some of them too.

inline constexpr char ControlMarker = 2;
inline constexpr char ImageMarker = 4;
inline constexpr char NoBreakSpace = 5;  // as the reader delivers it; never stored
inline constexpr char NoBreakControlMarker = 6;
inline constexpr char NoBreakImageMarker = 7;
inline constexpr char LineBreakMarker = 8;
inline constexpr char HardSpace = char(160);

// Markers that stand for a picture, or for a form control, in the buffer.
inline bool IsObjectMarker(char c) {
  return c == ImageMarker || c == NoBreakImageMarker;
}
inline bool IsControlMarker(char c) {
  return c == ControlMarker || c == NoBreakControlMarker;
}
