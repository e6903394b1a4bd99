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
#include "platform/single_instance.h"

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

// The socket of the guard of readers shown offscreen, as the tests run.
constexpr const char* kSocket = "reader-Tomarind_v_2-offscreen.socket";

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
  fs::remove(dir.path / kSocket);
  TSingleInstance second(dir.path.string());
  bool suppressed = false;
  second.SuppressMainForm = [&] { suppressed = true; };
  second.CheckPreviousInstance();
  EXPECT_FALSE(suppressed);
  EXPECT_FALSE(second.IsSecond());
}

TEST(SingleInstance, AFirstThatDoesNotAnswerInTimeIsLeftAlone) {
  TempFolder dir;
  // A first instance that holds the mutex and takes the question, but is stopped or hung.
  platform::TInstanceChannel hung(kInstanceMessageName, dir.path.string(), "offscreen");
  ASSERT_TRUE(hung.CreateMutex());
  std::vector<int64_t> askers;
  hung.OnMessage = [&](int code, int64_t, int64_t from) {
    if (code == QueryHandle) askers.push_back(from);
  };

  TSingleInstance second(dir.path.string());
  bool suppressed = false, ended = false;
  int raised = 0;
  second.SuppressMainForm = [&] { suppressed = true; };
  second.TerminateApp = [&] { ended = true; };
  second.RestoreAndRaise = [&] { ++raised; };
  const auto started = Clock::now();
  second.CheckPreviousInstance();
  EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(kInstanceAnswerMs));
  ASSERT_EQ(askers.size(), 1u);
  EXPECT_FALSE(second.IsSecond());
  EXPECT_FALSE(suppressed);

  // The first wakes up and answers: the second, now showing its own windows, goes on.
  hung.Post(askers[0], ReplyHandle, 1);
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_FALSE(ended);

  // The next start reaches the second, which answers as the first does.
  TSingleInstance third(dir.path.string());
  bool thirdEnded = false;
  third.SuppressMainForm = [] {};
  third.TerminateApp = [&] { thirdEnded = true; };
  third.CheckPreviousInstance();
  EXPECT_TRUE(thirdEnded);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(askers.size(), 1u);
  EXPECT_FALSE(ended);
}

TEST(SingleInstance, EachDisplayHasItsOwnGuard) {
  TempFolder dir;
  TSingleInstance first(dir.path.string(), "x11 :1");
  int raised = 0;
  first.RestoreAndRaise = [&] { ++raised; };
  first.CheckPreviousInstance();
  struct Case {
    const char* display;
    bool second;
  };
  for (const Case& c :
       {Case{"x11 :2", false}, Case{"wayland wayland-0", false}, Case{"x11 :1", true}}) {
    TSingleInstance next(dir.path.string(), c.display);
    bool ended = false;
    next.SuppressMainForm = [] {};
    next.TerminateApp = [&] { ended = true; };
    next.RestoreAndRaise = [] {};
    next.CheckPreviousInstance();
    EXPECT_EQ(next.IsSecond(), c.second) << c.display;
    EXPECT_EQ(ended, c.second) << c.display;
  }
  EXPECT_EQ(raised, 1);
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

// A reader process of the test's own, ended (forcibly if need be) when the test is over.
struct ReaderProcess {
  explicit ReaderProcess(const fs::path& folder) : pid(StartReader(folder)) {}
  ~ReaderProcess() {
    if (pid <= 0 || ended) return;
    kill(pid, SIGCONT);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  // Its exit status once it ends within the limit, else -1.
  int Wait(std::chrono::milliseconds limit) {
    const int status = WaitFor(pid, limit);
    ended = status != -1;
    return status;
  }
  bool Running() const { return !ended && kill(pid, 0) == 0; }
  pid_t pid;
  bool ended = false;
};

bool AppearsWithin(const fs::path& path, std::chrono::seconds limit) {
  const auto until = Clock::now() + limit;
  while (!fs::exists(path) && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return fs::exists(path);
}

TEST(SingleInstance, TwoReadersHandOverOnTheRealSocket) {
  TempFolder dir;
  ReaderProcess first(dir.path);
  ASSERT_GT(first.pid, 0);
  ASSERT_TRUE(AppearsWithin(dir.path / kSocket, std::chrono::seconds(10)));

  ReaderProcess second(dir.path);
  ASSERT_GT(second.pid, 0);
  const auto started = Clock::now();
  EXPECT_EQ(second.Wait(std::chrono::seconds(10)), 0);
  // Within a second, allowing for a loaded machine's start-up of the process itself.
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
  EXPECT_TRUE(first.Running()) << "the first reader must go on";
}

TEST(SingleInstance, AReaderThatDiedLeavesNoGuardBehind) {
  TempFolder dir;
  {
    ReaderProcess crashed(dir.path);
    ASSERT_GT(crashed.pid, 0);
    ASSERT_TRUE(AppearsWithin(dir.path / kSocket, std::chrono::seconds(10)));
  }  // killed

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

TEST(SingleInstance, AStoppedReaderIsLeftAloneAndTheNextGoesOnAsTheFirst) {
  TempFolder dir;
  ReaderProcess stopped(dir.path);
  ASSERT_GT(stopped.pid, 0);
  ASSERT_TRUE(AppearsWithin(dir.path / kSocket, std::chrono::seconds(10)));
  ASSERT_EQ(kill(stopped.pid, SIGSTOP), 0);

  // The second waits for an answer a short while, then goes on.
  ReaderProcess second(dir.path);
  ASSERT_GT(second.pid, 0);
  EXPECT_EQ(second.Wait(std::chrono::milliseconds(kInstanceAnswerMs + 2000)), -1);
  ASSERT_TRUE(second.Running());

  // Later starts hand over to it.
  ReaderProcess third(dir.path);
  ASSERT_GT(third.pid, 0);
  EXPECT_EQ(third.Wait(std::chrono::seconds(10)), 0);

  // The stopped one wakes up and answers the question it was asked long ago: the second goes
  // on all the same.
  ASSERT_EQ(kill(stopped.pid, SIGCONT), 0);
  EXPECT_EQ(second.Wait(std::chrono::seconds(2)), -1);
  EXPECT_TRUE(second.Running());
  EXPECT_TRUE(stopped.Running());
}

}  // namespace
