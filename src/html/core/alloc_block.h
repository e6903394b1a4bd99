#pragma once

#include <cstdint>

// Blocks from this size up are taken apart from the ordinary heap (they hold
// pixel buffers and may be large).
inline constexpr int32_t LargeBlockSize = 65280;

// A memory block obtained by AllocBlock.
struct AllocRec {
  void* Address = nullptr;
  int32_t Size = 0;
  // Set when the block came from the large-block store.
  bool Global = false;
};

// Allocates Size bytes (a negative size counts as 0), zero-filled. A failed
// large allocation raises the silent EAbort.
AllocRec* AllocBlock(int32_t Size);
// Frees the block and its record; null is ignored.
void FreeBlock(AllocRec* Block);
