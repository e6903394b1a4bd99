#include "platform/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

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

TEST(ShellOpenUrl, OnlyEncodedWebAddressesReachTheDesktop) {
  std::vector<std::string> handed;
  bool answer = true;
  platform::SetUrlHandler([&](const std::string& url) {
    handed.push_back(url);
    return answer;
  });
  struct Case {
    const char* url;
    bool handed;
  } cases[] = {
      {"http://example.ru/", true},
      {"https://example.ru/find?q=%D0%BB%D0%B8%D0%BF%D0%B0&x=1#top", true},
      {"HTTP://EXAMPLE.RU/A", true},
      // Not encoded: a blank or a quote could split the desktop's command.
      {"http://example.ru/a b", false},
      {"http://example.ru/\"x", false},
      {"http://example.ru/\xCB\xE8\xEF\xE0", false},
      {"http://example.ru/\x01", false},
      {"http://example.ru/%zz", false},
      // Other schemes, and web addresses without a host.
      {"file:///etc/passwd", false},
      {"mailto:travnik@example.ru", false},
      {"javascript:alert(1)", false},
      {"ftp://example.ru/", false},
      {"xhttp://example.ru/", false},
      {"http:///etc/passwd", false},
      {"http://", false},
      {"example.ru", false},
      {"", false},
  };
  for (const Case& c : cases) {
    handed.clear();
    EXPECT_EQ(platform::ShellOpenUrl(c.url), c.handed) << c.url;
    EXPECT_EQ(handed, c.handed ? std::vector<std::string>{c.url} : std::vector<std::string>{})
        << c.url;
  }
  // What the desktop says is the answer.
  answer = false;
  EXPECT_FALSE(platform::ShellOpenUrl("http://example.ru/"));
  platform::SetUrlHandler(nullptr);
}

}  // namespace
