#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/files.h"
#include "scratch_folder.h"

namespace {

// Pumps events until Done holds or a second has passed.
template <typename F>
bool PumpUntil(F Done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!Done() && std::chrono::steady_clock::now() < until) platform::ProcessMessages();
  return Done();
}

TEST(InstanceChannel, SecondInstanceReachesTheFirstAndGetsItsAnswer) {
  ScratchFolder dir;  // the lock and the socket
  const std::string folder = dir.Path();
  platform::TInstanceChannel first("Tomarind v 2", folder);
  EXPECT_FALSE(first.MutexExists());
  ASSERT_TRUE(first.CreateMutex());

  int gotCode = 0;
  int64_t gotParam = 0;
  first.OnMessage = [&](int code, int64_t param, int64_t from) {
    gotCode = code;
    gotParam = param;
    first.Post(from, 2, 77);
  };

  platform::TInstanceChannel second("Tomarind v 2", folder);
  EXPECT_TRUE(second.MutexExists());
  EXPECT_FALSE(second.CreateMutex());
  int answer = 0;
  int64_t answerParam = 0;
  second.OnMessage = [&](int code, int64_t param, int64_t) {
    answer = code;
    answerParam = param;
  };
  ASSERT_TRUE(second.Broadcast(1, 42));
  EXPECT_TRUE(PumpUntil([&] { return answer == 2; }));
  EXPECT_EQ(gotCode, 1);
  EXPECT_EQ(gotParam, 42);
  EXPECT_EQ(answerParam, 77);

  // Once the first lets go, the mutex is free for a new first instance.
  first.Close();
  EXPECT_FALSE(second.MutexExists());
  EXPECT_TRUE(second.CreateMutex());
}

TEST(InstanceChannel, OtherNamesAndNoFirstInstance) {
  ScratchFolder dir;  // the lock and the socket
  const std::string folder = dir.Path();
  platform::TInstanceChannel lonely("Tomarind v 2", folder);
  // Nobody holds the mutex: the broadcast reaches no one.
  EXPECT_FALSE(lonely.Broadcast(1, 1));

  platform::TInstanceChannel first("Tomarind v 2", folder);
  ASSERT_TRUE(first.CreateMutex());
  int messages = 0;
  first.OnMessage = [&](int, int64_t, int64_t) { ++messages; };
  // A program of another name shares nothing with us.
  platform::TInstanceChannel other("Other app", folder);
  EXPECT_FALSE(other.MutexExists());
  EXPECT_FALSE(other.Broadcast(1, 1));
  PumpUntil([] { return false; });
  EXPECT_EQ(messages, 0);
}

TEST(InstanceChannel, LockAndSocketAreTheUsersOwn) {
  ScratchFolder dir;
  const std::string folder = dir.Path() + "/runtime";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // Without a folder of its own the channel lives in the user's runtime folder.
  const char* old = getenv("XDG_RUNTIME_DIR");
  const std::string saved = old != nullptr ? old : "";
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  platform::TInstanceChannel first("Tomarind v 2");
  if (old != nullptr) {
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
  EXPECT_EQ(first.Folder(), folder);
  ASSERT_TRUE(first.CreateMutex());
  for (const char* name : {"/reader-Tomarind_v_2.lock", "/reader-Tomarind_v_2.socket"}) {
    struct stat st;
    ASSERT_EQ(stat((folder + name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_uid, getuid()) << name;
    // Nobody else may read or write them, so nobody else may take over, connect or look.
    EXPECT_EQ(st.st_mode & 0077, 0u) << name;
  }
}

TEST(InstanceChannel, ATakeOverOutlivesTheFirstThatWakesUpAndEnds) {
  ScratchFolder dir;
  const std::string folder = dir.Path();
  auto first = std::make_unique<platform::TInstanceChannel>("Tomarind v 2", folder);
  ASSERT_TRUE(first->CreateMutex());
  first->OnMessage = [](int, int64_t, int64_t) {};  // hung: never answers

  platform::TInstanceChannel second("Tomarind v 2", folder);
  ASSERT_TRUE(second.MutexExists());
  ASSERT_TRUE(second.Broadcast(1, 1));
  EXPECT_FALSE(second.WaitForMessage(100));
  ASSERT_TRUE(second.TakeOver());
  int asked = 0;
  second.OnMessage = [&](int code, int64_t, int64_t from) {
    ++asked;
    second.Post(from, 2, 0);
  };

  // The old first ends; its lock goes, the socket it no longer owns stays.
  first.reset();
  platform::TInstanceChannel third("Tomarind v 2", folder);
  EXPECT_TRUE(third.MutexExists());
  int answer = 0;
  third.OnMessage = [&](int code, int64_t, int64_t) { answer = code; };
  ASSERT_TRUE(third.Broadcast(1, 3));
  EXPECT_TRUE(third.WaitForMessage(1000));
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(asked, 1);

  // Once the second ends too, the next one is first.
  second.Close();
  EXPECT_FALSE(third.MutexExists());
}

TEST(InstanceChannel, TheDisplayNamesTheGuard) {
  struct Case {
    const char* platform;
    const char* x11;
    const char* wayland;
    const char* name;
  };
  for (const Case& c :
       {Case{"xcb", ":0", "", "x11 :0"}, Case{"xcb", ":0.0", "", "x11 :0"},
        Case{"xcb", "unix:1.2", "", "x11 :1"},
        Case{"xcb", "host.example:10.0", "", "x11 host.example:10"},
        Case{"wayland", ":0", "wayland-1", "wayland wayland-1"},
        Case{"wayland-egl", "", "", "wayland wayland-0"}, Case{"offscreen", ":5", "", "offscreen"}})
    EXPECT_EQ(platform::DisplayNameOf(c.platform, c.x11, c.wayland), c.name) << c.x11;
}

}  // namespace
