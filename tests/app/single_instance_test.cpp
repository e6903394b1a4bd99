#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/application.h"
#include "platform/files.h"
#include "platform/forms.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct TempFolder {
  TempFolder() {
    path = fs::temp_directory_path() / ("instance_app_" + std::to_string(getpid()) + "_" +
                                        std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directories(path);
    chmod(path.c_str(), 0700);
  }
  ~TempFolder() { fs::remove_all(path); }
  fs::path path;
};

template <typename F>
bool PumpUntil(F Done, std::chrono::milliseconds limit = std::chrono::milliseconds(1000)) {
  const auto until = Clock::now() + limit;
  while (!Done() && Clock::now() < until) platform::ProcessMessages();
  return Done();
}

TEST(SingleInstance, SecondHandsOverToTheFirstAndEnds) {
  TempFolder dir;
  TSingleInstance first(dir.path.string());
  int raised = 0;
  first.RestoreAndRaise = [&] { ++raised; };
  first.MainWindowId = [] { return int64_t(4242); };
  first.TerminateApp = [] { ADD_FAILURE() << "the first instance must go on"; };
  first.CheckPreviousInstance();
  EXPECT_FALSE(first.IsSecond());

  TSingleInstance second(dir.path.string());
  bool suppressed = false, ended = false;
  second.SuppressMainForm = [&] { suppressed = true; };
  second.RestoreAndRaise = [] { ADD_FAILURE() << "only the first answers"; };
  second.TerminateApp = [&] { ended = true; };
  second.CheckPreviousInstance();
  EXPECT_TRUE(second.IsSecond());
  EXPECT_TRUE(suppressed);
  EXPECT_TRUE(PumpUntil([&] { return ended; }));
  EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, TheFirstComesBackFromMinimised) {
  if (Application == nullptr) Application = new TApplication();
  Application->Reset();
  TForm window;
  Application->SetMainForm(&window);
  window.Show();
  window.SetWindowState(wsMinimized);
  ASSERT_TRUE(Application->Minimized());
  TempFolder dir;
  TSingleInstance first(dir.path.string());  // acts on Application itself
  first.CheckPreviousInstance();
  TSingleInstance second(dir.path.string());
  bool ended = false;
  second.SuppressMainForm = [] {};
  second.TerminateApp = [&] { ended = true; };
  second.CheckPreviousInstance();
  EXPECT_TRUE(PumpUntil([&] { return ended; }));
  EXPECT_EQ(window.WindowState(), wsNormal);
  EXPECT_FALSE(Application->Terminated());
  Application->Reset();
}

TEST(SingleInstance, WithNobodyToAnswerTheSecondShowsItself) {
  TempFolder dir;
  // A first instance that holds the mutex but takes no messages (it is still starting).
  TSingleInstance first(dir.path.string());
  first.CheckPreviousInstance();
  fs::remove(dir.path / "reader-Tomarind_v_2.socket");
  TSingleInstance second(dir.path.string());
  bool suppressed = false;
  second.SuppressMainForm = [&] { suppressed = true; };
  second.CheckPreviousInstance();
  EXPECT_FALSE(suppressed);
}

// Starts the reader of this build with its own drive root and runtime folder.
pid_t StartReader(const fs::path& folder) {
  const std::string program = platform::NameToDisk(platform::ProgramFolder()) + "reader";
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                  "READER_DRIVE_ROOT=" + folder.string(),
                                  "XDG_RUNTIME_DIR=" + folder.string(), "HOME=" + folder.string()};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  return pid;
}

// Waits for the child to end; its exit status, or -1 when it is still running at the limit.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (Clock::now() < until) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

TEST(SingleInstance, TwoReadersHandOverOnTheRealSocket) {
  TempFolder dir;
  const pid_t first = StartReader(dir.path);
  ASSERT_GT(first, 0);
  const auto socket = dir.path / "reader-Tomarind_v_2.socket";
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (!fs::exists(socket) && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(socket));

  const pid_t second = StartReader(dir.path);
  ASSERT_GT(second, 0);
  const auto started = Clock::now();
  const int status = WaitFor(second, std::chrono::seconds(10));
  if (status == -1) kill(second, SIGKILL);
  EXPECT_EQ(status, 0);
  // Within a second, allowing for a loaded machine's start-up of the process itself.
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(kill(first, 0), 0) << "the first reader must go on";

  kill(first, SIGTERM);
  if (WaitFor(first, std::chrono::seconds(5)) == -1) {
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
  }
}

TEST(SingleInstance, AReaderThatDiedLeavesNoGuardBehind) {
  TempFolder dir;
  const pid_t crashed = StartReader(dir.path);
  ASSERT_GT(crashed, 0);
  const auto socket = dir.path / "reader-Tomarind_v_2.socket";
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (!fs::exists(socket) && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(socket));
  kill(crashed, SIGKILL);
  waitpid(crashed, nullptr, 0);

  // Its lock and socket are left over; the next reader is first all the same, and answers.
  TSingleInstance next(dir.path.string());
  next.RestoreAndRaise = [] {};
  next.CheckPreviousInstance();
  EXPECT_FALSE(next.IsSecond());
  TSingleInstance second(dir.path.string());
  bool ended = false;
  second.SuppressMainForm = [] {};
  second.TerminateApp = [&] { ended = true; };
  second.CheckPreviousInstance();
  EXPECT_TRUE(second.IsSecond());
  EXPECT_TRUE(PumpUntil([&] { return ended; }));
}

}  // namespace
