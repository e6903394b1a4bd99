#include "platform/locations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/files.h"

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(Locations, TheDriveRootIsPerUser) {
  ScopedEnv home("HOME", "/tmp/reader_home_of_test");
  struct Case {
    const char* root;
    const char* expected;  // windows-1251 bytes
  } cases[] = {
      {nullptr, "/tmp/reader_home_of_test/"},
      {"", "/tmp/reader_home_of_test/"},
      {"/tmp/drive", "/tmp/drive/"},
      {"/tmp/drive/", "/tmp/drive/"},
      // "Диск" in UTF-8 on disk, windows-1251 inside the program.
      {"/tmp/\xD0\x94\xD0\xB8\xD1\x81\xD0\xBA", "/tmp/\xC4\xE8\xF1\xEA/"},
  };
  for (const Case& c : cases) {
    ScopedEnv root("READER_DRIVE_ROOT", c.root);
    EXPECT_EQ(platform::WindowsDriveRoot(), c.expected) << (c.root ? c.root : "(unset)");
  }
}

TEST(Locations, TheProgramFolderIsTheExecutablesFolder) {
  // Wherever the tests are started from, the folder is the one that holds this program.
  const std::string folder = platform::AppFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(IsRegularFile(folder + "platform_tests")) << folder;
}

}  // namespace
