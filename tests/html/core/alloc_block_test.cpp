/*
 * Checks which store AllocBlock picks for a size, what it records in the block, and that FreeBlock
 * accepts null.
 */
#include "html/core/alloc_block.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(AllocBlock, LargeBlocksComeFromTheLargeStore) {
  const struct {
    int32_t Size;
    // 65280 is the first size taken from the large store; -5 is recorded as 0 and still gets a
    // non-null address.
    bool Global;
  } Cases[] = {{0, false}, {65279, false}, {65280, true}, {1 << 20, true}, {-5, false}};
  for (const auto& C : Cases) {
    AllocRec* Block = AllocBlock(C.Size);
    ASSERT_NE(Block, nullptr);
    ASSERT_NE(Block->Address, nullptr);
    EXPECT_EQ(Block->Global, C.Global) << C.Size;
    EXPECT_EQ(Block->Size, C.Size < 0 ? 0 : C.Size);
    if (Block->Size > 0) {
      std::memset(Block->Address, 0xAB, static_cast<size_t>(Block->Size));
      EXPECT_EQ(static_cast<unsigned char*>(Block->Address)[Block->Size - 1], 0xAB);
    }
    FreeBlock(Block);
  }
  FreeBlock(nullptr);
}

}  // namespace
