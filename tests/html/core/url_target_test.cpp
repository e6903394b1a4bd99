/*
 * Checks that setting a link draws a fresh serial from a shared counter, while copying keeps the
 * source's serial and clearing resets it to 0.
 */
#include "html/core/url_target.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(UrlTarget, SerialsCountUpAndWrap) {
  TLinkSerialCounter Serials;
  TUrlTarget A;
  EXPECT_EQ(A.Serial, 0);
  A.SetLink("a.htm", "frame", Serials);
  EXPECT_EQ(A.Url, "a.htm");
  EXPECT_EQ(A.Target, "frame");
  // A default counter starts at 10, apart from the 0 of a target without a link.
  EXPECT_EQ(A.Serial, 10);
  TUrlTarget B;
  B.SetLink("b.htm", "", Serials);
  EXPECT_EQ(B.Serial, 11);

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
  TLinkSerialCounter Last(INT32_MAX);
  C.SetLink("x", "", Last);
  EXPECT_EQ(C.Serial, INT32_MAX);
  C.SetLink("y", "", Last);
  EXPECT_EQ(C.Serial, INT32_MIN);
}

}  // namespace
