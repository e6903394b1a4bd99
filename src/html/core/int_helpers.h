/*
 * Gives the smaller or larger of two signed 32-bit integers.
 */
#pragma once

#include <cstdint>

inline int32_t IntMin(int32_t A, int32_t B) {
  return A < B ? A : B;
}
inline int32_t IntMax(int32_t A, int32_t B) {
  return A > B ? A : B;
}
