#pragma once
// libFuzzer hooks for targets that lay out or paint: include from the target's one source file.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

// A scratch folder of this process for the pictures a target's pages refer to.
inline std::string FuzzScratchFolder(const std::string& Prefix) {
  const std::string Path = (std::filesystem::temp_directory_path() /
                            (Prefix + std::to_string(static_cast<long>(getpid()))))
                               .string();
  std::filesystem::create_directories(Path);
  return Path;
}

// A 3 by 2 BMP of 24 bits, rows padded to 12 bytes.
inline std::string TinyBmp() {
  std::string bmp = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0,  54, 0, 0, 0, 40, 0,  0, 0, 3,
                     0,   0,   0,  2, 0, 0, 0, 1, 0, 24, 0,  0, 0, 0, 0,  24, 0, 0, 0};
  bmp.resize(54, '\0');
  for (int i = 0; i < 24; ++i) bmp.push_back(static_cast<char>(i * 37));
  return bmp;
}
