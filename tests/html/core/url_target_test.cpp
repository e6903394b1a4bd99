#include "html/core/url_target.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(UrlTarget, SerialsCountUpAndWrap) {
  TUrlTarget A;
  EXPECT_EQ(A.Serial, 0);
  int32_t Before = LinkSerialCounter;
  EXPECT_GE(Before, 10);
  A.SetLink("a.htm", "frame");
  EXPECT_EQ(A.Url, "a.htm");
  EXPECT_EQ(A.Target, "frame");
  EXPECT_EQ(A.Serial, Before);
  TUrlTarget B;
  B.SetLink("b.htm", "");
  EXPECT_EQ(B.Serial, Before + 1);

  TUrlTarget C;
  C.CopyLink(A);
  EXPECT_EQ(C.Url, "a.htm");
  EXPECT_EQ(C.Target, "frame");
  EXPECT_EQ(C.Serial, A.Serial);
  C.ClearLink();
  EXPECT_EQ(C.Url, "");
  EXPECT_EQ(C.Target, "");
  EXPECT_EQ(C.Serial, 0);

  // The counter wraps as an unsigned number instead of overflowing.
  int32_t Saved = LinkSerialCounter;
  LinkSerialCounter = INT32_MAX;
  C.SetLink("x", "");
  EXPECT_EQ(C.Serial, INT32_MAX);
  EXPECT_EQ(LinkSerialCounter, INT32_MIN);
  LinkSerialCounter = Saved;
}

}  // namespace
