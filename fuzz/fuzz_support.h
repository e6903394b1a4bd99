#pragma once
// libFuzzer hooks for targets that lay out or paint: include from the target's one source file.
#include <cstdlib>

#include "platform/application.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::InitApplication(*argc, *argv);
  return 0;
}

// Font set-up inside the system's font library keeps a few blocks for the
// life of the process; they are not the reader's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n";
}
