// The reader as a process, killed with SIGKILL while it runs and at each moment of its close:
// every bookmark made before the kill is in the file afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/ini_file.h"
#include "program_folder.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// "+Травы"
const std::string kBook = "+\xD2\xF0\xE0\xE2\xFB";

// Runs the reader driver with its standard output on a pipe, and the lines it prints tell the test
// how far it has come. Wait collects the ended process and sets pid_ to -1, so the destructor
// kills and waits only if the test has not done so, for example after a failed ASSERT.
class TReaderProcess {
 public:
  TReaderProcess(const TProgramFolder& folder, const V& args) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Lies beside the drive folder, not in it, so that nothing put here shows up in DriveFiles.
    const fs::path runtime = folder.Drive().parent_path() / "runtime";
    fs::create_directories(runtime);
    // The XDG rules ask for a runtime folder that only its owner can use.
    fs::permissions(runtime, fs::perms::owner_all);
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                    "READER_DRIVE_ROOT=" + folder.Drive().string(),
                                    "XDG_RUNTIME_DIR=" + runtime.string()};
    // Inherited values of the three names set above are left out, since with a name given twice it
    // is not certain which one the process would see. DISPLAY is dropped as well, as the process
    // runs offscreen.
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string s = *e;
      if (s.rfind("QT_QPA_PLATFORM=", 0) != 0 && s.rfind("READER_DRIVE_ROOT=", 0) != 0 &&
          s.rfind("XDG_RUNTIME_DIR=", 0) != 0 && s.rfind("DISPLAY=", 0) != 0)
        env.push_back(s);
    }
    std::vector<std::string> argv = {READER_DRIVER, folder.Program().string() + "/"};
    argv.insert(argv.end(), args.begin(), args.end());
    // These point into the strings of argv and env, so neither vector may change between here and
    // the spawn.
    std::vector<char*> cargv, cenv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (std::string& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&pid_, READER_DRIVER, &actions, nullptr, cargv.data(), cenv.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // With the parent's writing end closed, read returns 0 once the process has ended. Left open,
    // it would keep ReadUntil waiting for the full time.
    out_ = out[0];
  }
  ~TReaderProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    ::close(out_);
  }

  // The lines written so far, waiting until one equals line (or the process ends or a
  // generous time passes).
  V ReadUntil(const std::string& line) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      // Looked at before each poll, because the line may already have come with an earlier read.
      if (std::find(lines_.begin(), lines_.end(), line) != lines_.end()) break;
      pollfd p{out_, POLLIN, 0};
      // The short wait brings the loop back to check the deadline even when the process prints
      // nothing.
      if (::poll(&p, 1, 200) <= 0) continue;
      char buf[512];
      const ssize_t n = ::read(out_, buf, sizeof buf);
      if (n <= 0) break;
      for (ssize_t i = 0; i < n; ++i) {
        if (buf[i] == '\n') {
          lines_.push_back(partial_);
          partial_.clear();
        } else {
          // A read can end in the middle of a line: "add" stays here until "ed" and the line break
          // arrive, even in a later call.
          partial_ += buf[i];
        }
      }
    }
    return lines_;
  }
  void Kill() { ::kill(pid_, SIGKILL); }
  // The wait status.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // The system may give the number to another process from now on, so it must not be signalled
    // again.
    pid_ = -1;
    return status;
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  V lines_;
  std::string partial_;
};

class BookmarksProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("config.ini", "[common]\r\nNamed=Book\r\n");
    std::string page = "<html><body>\r\n";
    for (const char* a : {"Alpha", "Beta", "Gamma"})
      page += std::string("<p><a name=\"") + a + "\">" + a + "</a></p>\r\n";
    folder_.Write("data/data/" + kBook + "/index1.htm", page + "</body></html>\r\n");
  }
  // Lists the bookmarks with a second reader, so the answer comes from the file as a new start
  // reads it. The closing "end" marks a complete list and is taken off.
  V Listed() {
    TReaderProcess reader(folder_, {"list"});
    V lines = reader.ReadUntil("end");
    const int status = reader.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    if (!lines.empty() && lines.back() == "end") lines.pop_back();
    return lines;
  }
  V DriveFiles() const { return TProgramFolder::Files(folder_.Drive()); }
  TProgramFolder folder_;
};

TEST_F(BookmarksProcessTest, ABookmarkSurvivesAKillOfTheRunningReader) {
  TReaderProcess reader(folder_, {"add", kBook, "Beta", "wait"});
  ASSERT_EQ(reader.ReadUntil("added"), V{"added"});
  // SIGKILL cannot be caught, so no closing code runs, and what is in the file was written before
  // "added" was printed.
  reader.Kill();
  const int status = reader.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(DriveFiles(), V{"quellwick.ini"});
  EXPECT_EQ(Listed(), V{"Beta"});
}

TEST_F(BookmarksProcessTest, AKillAtAnyMomentOfTheCloseLosesNothing) {
  using S = platform::TReplaceStep;
  for (S step : {S::TemporaryMade, S::BytesWritten, S::Flushed, S::Named, S::Renamed, S::Done}) {
    // Written anew for each step, because the reader of the step before has added its own
    // bookmarks.
    folder_.WriteDrive("quellwick.ini", "[Other]\r\nLink0=x;0;\r\n[Book]\r\nLink0=Old one;5;\\" +
                                            kBook + "\\index1.htm\r\nLink1=Old; two;0;\r\n");
    // The driver gets the step as a number and dies at that point of its close; the test itself
    // sends no signal here.
    TReaderProcess reader(
        folder_, {"add", kBook, "Alpha", "Gamma", "kill-at-close", std::to_string(int(step))});
    ASSERT_EQ(reader.ReadUntil("added"), V{"added"}) << int(step);
    // Read before Wait, which resets it; the name of the temporary file ends in this number.
    const pid_t pid = reader.Pid();
    const int status = reader.Wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << int(step);
    // A reader killed between naming its temporary file and the rename leaves that file (the
    // old one is whole beside it); at every other moment nothing is left.
    if (step == S::Named) {
      EXPECT_EQ(DriveFiles(), (V{"quellwick.ini", "quellwick.ini.~" + std::to_string(pid)}));
    } else {
      EXPECT_EQ(DriveFiles(), V{"quellwick.ini"}) << int(step);
    }
    // Whole, with every bookmark: the two before and the two added before the close.
    TMemIniFile ini((folder_.Drive() / "quellwick.ini").string());
    EXPECT_EQ(ini.ReadString("Other", "Link0", ""), "x;0;") << int(step);
    // Comes after the checks of the folder and the ini text, because this new reader removes a
    // leftover temporary file.
    EXPECT_EQ(Listed(), (V{"Old one", "Old; two", "Alpha", "Gamma"})) << int(step);
    // The next reader's write clears what the killed one left.
    EXPECT_EQ(DriveFiles(), V{"quellwick.ini"}) << int(step);
  }
}

}  // namespace
