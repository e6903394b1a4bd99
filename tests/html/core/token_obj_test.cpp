/*
 * Checks that a token's characters and their source positions stay in step as it grows, is cleared
 * and is joined to another token. The capacity is watched from outside to show that room is added
 * in large steps and outlives a clear.
 */
#include "html/core/token_obj.h"

#include <gtest/gtest.h>

namespace {

TEST(TokenObj, KeepsOnePositionPerCharacterAndGrowsGeometrically) {
  TokenObj T;
  EXPECT_EQ(T.Length(), 0);
  EXPECT_GE(T.Capacity(), 300);
  for (int I = 0; I < 300; ++I) T.PushChar('a', I * 2);
  int32_t At300 = T.Capacity();
  T.PushChar('b', 7);  // the 301st character needs more room
  EXPECT_GE(T.Capacity(), 301);
  EXPECT_GE(T.Capacity(), At300 + 50);
  EXPECT_EQ(T.Text.back(), 'b');
  EXPECT_EQ(T.Positions[300], 7);
  EXPECT_EQ(T.Positions[299], 598);

  int32_t Grown = T.Capacity();
  T.Clear();
  EXPECT_EQ(T.Length(), 0);
  EXPECT_EQ(T.Positions.size(), 0u);
  EXPECT_EQ(T.Capacity(), Grown);  // the room is kept

  // A long run reallocates only a logarithmic number of times.
  int Reallocations = 0;
  int32_t Last = T.Capacity();
  for (int I = 0; I < 1000000; ++I) {
    T.PushChar('x', I);
    if (T.Capacity() != Last) {
      ++Reallocations;
      Last = T.Capacity();
    }
  }
  // Steps of a fixed 50 would need about 20,000 reallocations for a million characters, so this
  // bound demands growth in proportion to the size.
  EXPECT_LT(Reallocations, 20);
  EXPECT_EQ(T.Positions[999999], 999999);
}

TEST(TokenObj, AppendTokenKeepsPositionsBehindEachOther) {
  TokenObj A, B;
  A.PushChar('a', 1);
  A.PushChar('b', 2);
  for (int I = 0; I < 400; ++I) B.PushChar('c', 100 + I);
  A.AppendToken(B);
  ASSERT_EQ(A.Length(), 402);
  ASSERT_EQ(A.Positions.size(), 402u);
  EXPECT_GE(A.Capacity(), 402);
  EXPECT_EQ(A.Text.substr(0, 3), "abc");
  EXPECT_EQ(A.Positions[1], 2);
  EXPECT_EQ(A.Positions[2], 100);
  EXPECT_EQ(A.Positions[401], 499);

  // Source and destination share one buffer here, so the length of 402 has to be fixed before
  // growing; position 803 then repeats position 401.
  A.AppendToken(A);  // appending itself doubles the run
  EXPECT_EQ(A.Length(), 804);
  EXPECT_EQ(A.Positions[803], 499);
}

}  // namespace
