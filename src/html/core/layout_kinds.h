#pragma once
// The kinds of placement that styles and attributes ask for and layout carries out.

#include <cstdint>

// Place of an inline object on its line; left and right are floats.
enum ObjectAlignment : uint8_t {
  ANone = 0,
  ATop = 1,
  AMiddle = 2,
  ABaseline = 3,
  ABottom = 4,
  ALeft = 5,
  ARight = 6,
};

// Where panels and the window controls of forms wait until a painting places them.
inline constexpr int HiddenControlTop = -400;

// Floats a paragraph moves below before its first line.
enum TClearKind : uint8_t { ckNone = 0, ckLeft = 1, ckRight = 2, ckBoth = 3 };

// Where the lines of a paragraph stand between its edges.
enum THorzAlign : uint8_t { haLeft = 1, haCenter = 2, haRight = 3 };

// CSS position and visibility of a box.
enum TBoxPosition : uint8_t { bpStatic = 0, bpAbsolute = 1, bpRelative = 2 };
enum TBoxVisibility : uint8_t { bvHidden = 1, bvVisible = 2 };
