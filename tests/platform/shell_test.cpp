#include "platform/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/files.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhenThere(const fs::path& path) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!fs::exists(path) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ShellOpenFile, StartsAProgramDirectlyWithoutACommandLine) {
  ScratchFolder scratch;
  const fs::path dir = fs::path(scratch.Path()) / "Tools";
  fs::create_directories(dir);
  // A name that a command line would split and run as two commands.
  const std::string name = "Run me; touch injected $(touch injected2).sh";
  const fs::path program = dir / name;
  std::ofstream(program) << "#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/ran.txt\"\n";
  chmod(program.c_str(), 0755);
  platform::ClearPathCache();

  const fs::path oldCwd = fs::current_path();
  fs::current_path(dir);
  // Named as a program made on Windows names it: backslash, other case.
  EXPECT_TRUE(platform::ShellOpenFile(scratch.Path() + "/tools\\RUN ME; touch injected "
                                                       "$(touch injected2).sh"));
  // It ran, with no arguments at all.
  EXPECT_EQ(ReadWhenThere(dir / "ran.txt"), "0\n");
  fs::current_path(oldCwd);
  EXPECT_FALSE(fs::exists(dir / "injected"));
  EXPECT_FALSE(fs::exists(dir / "injected2"));
  EXPECT_FALSE(fs::exists(oldCwd / "injected"));

  // Nothing there: nothing started.
  EXPECT_FALSE(platform::ShellOpenFile(scratch.Path() + "/tools/missing.sh"));
}

}  // namespace
