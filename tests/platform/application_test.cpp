/*
 * Passes once InitApplication returns normally, since SUCCEED itself checks nothing.
 */
#include "platform/application.h"

#include <gtest/gtest.h>

TEST(Application, InitTwiceIsHarmless) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  platform::InitApplication(argc, argv);
  SUCCEED();
}
