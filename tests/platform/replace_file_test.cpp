#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A crash at a step: the writer stops there and runs nothing after it.
struct TCrash {
  platform::TReplaceStep Step;
};

class ReplaceFileTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::SetReplaceStepHook(nullptr); }
  ScratchFolder folder_;
  const fs::path dir_ = folder_.Path();
};

TEST_F(ReplaceFileTest, ACrashAtAnyStepLeavesTheOldFileOrTheNewOneWhole) {
  using S = platform::TReplaceStep;
  struct Case {
    S step;
    bool replaced;  // what the file holds after the crash
  } cases[] = {{S::TemporaryMade, false}, {S::BytesWritten, false}, {S::Flushed, false},
               {S::Named, false},         {S::Renamed, true},       {S::Done, true}};
  const fs::path file = dir_ / "marks.ini";
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary) << "old whole";
    platform::SetReplaceStepHook([&](S step) {
      if (step == c.step) throw TCrash{step};
    });
    EXPECT_THROW(platform::ReplaceFileBytes(file.string(), "new and whole"), TCrash);
    platform::SetReplaceStepHook(nullptr);
    EXPECT_EQ(Read(file), c.replaced ? "new and whole" : "old whole") << int(c.step);
    // The next write of the file clears what the crashed one left, and replaces it.
    ASSERT_TRUE(platform::ReplaceFileBytes(file.string(), "after"));
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"marks.ini"}) << int(c.step);
    EXPECT_EQ(Read(file), "after");
  }
}

TEST_F(ReplaceFileTest, OneRenameAndNoStrayFileOnEveryRoad) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;  // what stands at the file's place first
    bool ok;
    std::string after;  // the file's bytes afterwards ("" when no file is expected)
  } cases[] = {
      {"new file", [](const fs::path&) {}, true, "bytes"},
      {"existing file", [](const fs::path& p) { std::ofstream(p) << "old"; }, true, "bytes"},
      {"empty bytes", [](const fs::path& p) { std::ofstream(p) << "old"; }, true, ""},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "x"); }, false, ""},
  };
  for (const Case& c : cases) {
    const fs::path sub = dir_ / c.name;
    fs::create_directories(sub);
    const fs::path file = sub / "quellwick.ini";
    c.make(file);
    int renames = 0;
    platform::SetReplaceStepHook([&](platform::TReplaceStep s) {
      if (s == platform::TReplaceStep::Renamed) ++renames;
    });
    const std::string bytes = std::string(c.name) == "empty bytes" ? "" : "bytes";
    EXPECT_EQ(platform::ReplaceFileBytes(file.string(), bytes), c.ok) << c.name;
    EXPECT_EQ(renames, c.ok ? 1 : 0) << c.name;
    EXPECT_EQ(Names(sub), std::vector<std::string>{"quellwick.ini"}) << c.name;
    if (c.ok) {
      EXPECT_EQ(Read(file), c.after) << c.name;
    }
  }
  platform::SetReplaceStepHook(nullptr);
  // A folder that is not there, or cannot be written: refused, nothing made.
  EXPECT_FALSE(platform::ReplaceFileBytes((dir_ / "no" / "such.ini").string(), "x"));
  if (::geteuid() != 0) {
    fs::create_directories(dir_ / "locked");
    std::ofstream(dir_ / "locked" / "m.ini") << "kept";
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(platform::ReplaceFileBytes((dir_ / "locked" / "m.ini").string(), "x"));
    fs::permissions(dir_ / "locked", fs::perms::owner_all);
    EXPECT_EQ(Read(dir_ / "locked" / "m.ini"), "kept");
    EXPECT_EQ(Names(dir_ / "locked"), std::vector<std::string>{"m.ini"});
  }
}

TEST_F(ReplaceFileTest, KeepsTheFilesModeAndTheLinkToIt) {
  const fs::path target = dir_ / "real.ini";
  std::ofstream(target) << "old";
  ::chmod(target.c_str(), 0600);
  fs::create_symlink(target, dir_ / "link.ini");
  ASSERT_TRUE(platform::ReplaceFileBytes((dir_ / "link.ini").string(), "new"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
  EXPECT_EQ(Read(target), "new");
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ReplaceFileTest, LeftoversOfDeadWritersGoThoseOfLiveOnesStay) {
  const fs::path file = dir_ / "m.ini";
  // A process id that is surely not running, this process, the parent that runs the tests,
  // and names that only look alike.
  const std::string dead = "m.ini.~999999999", own = "m.ini.~" + std::to_string(::getpid()),
                    live = "m.ini.~" + std::to_string(::getppid());
  for (const std::string& n :
       {dead, own, live, std::string("m.ini.~12x"), std::string("other.ini.~999999999")})
    std::ofstream(dir_ / n) << "left";
  ASSERT_TRUE(platform::ReplaceFileBytes(file.string(), "new"));
  // Names() sorts, and where the live writer's name sorts depends on its process id.
  std::vector<std::string> expected{"m.ini", "m.ini.~12x", live, "other.ini.~999999999"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir_), expected);
}

}  // namespace
