#pragma once
// Keeps one running reader per user and display. A starting second instance asks the first one
// (message "Tomarind v 2", code 1); the first restores itself, comes to the front and answers
// (code 2); the second then ends without showing its main window. A first instance that does
// not answer in time (stopped or hung) is left alone: the second goes on as the first, takes
// the messages of later starts, and ends only as any reader does, by its own closing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class TInstanceChannel;
}

// The name of the instance message and of the instance mutex.
inline constexpr const char* kInstanceMessageName = "Tomarind v 2";

enum TInstanceCode : int { QueryHandle = 1, ReplyHandle = 2 };

// How long a second instance waits for the first one's answer.
inline constexpr int kInstanceAnswerMs = 2000;

class TSingleInstance {
 public:
  // Folder: where the mutex and the messages live (empty: the user's runtime folder); Display:
  // the display the guard is kept for (empty: the one this program shows its windows on).
  explicit TSingleInstance(const std::string& Folder = std::string(),
                           const std::string& Display = std::string());
  ~TSingleInstance();

  // Runs the check: first instances take the mutex, second ones ask the first.
  void CheckPreviousInstance();
  bool IsSecond() const { return second_; }

  // What the messages do to this program; the defaults act on Application.
  std::function<void()> SuppressMainForm;  // a second instance: do not show the main window
  std::function<void()> RestoreAndRaise;   // code 1 arrived: restore when minimised, come up
  std::function<int64_t()> MainWindowId;   // sent with code 2
  std::function<void()> TerminateApp;      // code 2 arrived: end

  void InstanceWindowProc(int Code, int64_t Param, int64_t From);
  void Release();

 private:
  void HookApplicationWindow();
  void CreateInstanceMutex();
  void AskFirstInstance();
  std::unique_ptr<platform::TInstanceChannel> channel_;
  bool second_ = false;
  // Only while a second instance waits for its answer may the answer end it: later, it runs
  // as the first and has windows and bookmarks of its own.
  bool asking_ = false;
  bool answered_ = false;
};

// Module start-up and shutdown of the guard for the running program.
void InitSingleInstance();
void ReleaseSingleInstance();
