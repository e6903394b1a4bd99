// Test entry point: the platform layer needs its application object before
// any window, font or canvas exists.
#include <gtest/gtest.h>

#include "platform/application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  platform::InitApplication(argc, argv);
  return RUN_ALL_TESTS();
}
