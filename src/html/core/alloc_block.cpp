#include "html/core/alloc_block.h"

#include <cstdlib>
#include <new>

#include "platform/exceptions.h"

AllocRec* AllocBlock(int32_t Size) {
  if (Size < 0) Size = 0;
  auto* Block = new AllocRec;
  Block->Size = Size;
  Block->Global = Size >= LargeBlockSize;
  // calloc of 0 bytes may answer null; one byte keeps the address valid.
  Block->Address = std::calloc(Size > 0 ? static_cast<std::size_t>(Size) : 1u, 1u);
  if (!Block->Address) {
    delete Block;
    if (Size >= LargeBlockSize) throw EAbort();
    throw std::bad_alloc();
  }
  return Block;
}

void FreeBlock(AllocRec* Block) {
  if (!Block) return;
  std::free(Block->Address);
  delete Block;
}
