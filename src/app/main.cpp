#include "platform/application.h"

int main(int argc, char** argv) {
  platform::InitApplication(argc, argv);
  return platform::RunMessageLoop();
}
