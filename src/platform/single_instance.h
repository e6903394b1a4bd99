#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLocalSocket;

namespace platform {

// What a named kernel mutex and a registered window message give the reader,
// kept to one user and one display: a lock file marks the running first
// instance and a local socket carries the instance messages. Both live in the
// user's own runtime folder, never under a shared name that others could take,
// and only the user may read or write them.
class TInstanceChannel {
 public:
  // Name is the message and mutex name; Scope what the guard is kept per
  // besides the user (the display); Folder holds the lock and the socket
  // (empty: the user's runtime folder).
  explicit TInstanceChannel(const std::string& Name, const std::string& Folder = std::string(),
                            const std::string& Scope = std::string());
  ~TInstanceChannel();
  TInstanceChannel(const TInstanceChannel&) = delete;
  TInstanceChannel& operator=(const TInstanceChannel&) = delete;

  // True when another live instance holds the mutex, or took the messages over
  // from one that did not answer.
  bool MutexExists();
  // Takes the mutex and starts taking messages; false when it cannot.
  bool CreateMutex();
  // Takes the messages over from a first instance that holds the mutex but
  // does not answer: later starts reach this one. The connection to the old
  // first instance is dropped, so nothing it answers late arrives.
  bool TakeOver();
  // Posts a message to the instance that holds the mutex; false when none
  // could be reached. Its answers arrive through OnMessage.
  bool Broadcast(int Code, int64_t Param);
  // Handles events until a message arrives or Milliseconds pass; true when one
  // arrived.
  bool WaitForMessage(int Milliseconds);
  // Posts a message back to the sender From of an earlier message.
  bool Post(int64_t From, int Code, int64_t Param);
  // Drops the mutex and every connection.
  void Close();

  // A message of this name arrived; From identifies the sender for Post.
  std::function<void(int Code, int64_t Param, int64_t From)> OnMessage;

  const std::string& Folder() const { return Folder_; }

 private:
  struct TImpl;
  int64_t Attach(QLocalSocket* socket);
  bool Listen();
  void DropPeers();
  std::string Name_;
  std::string Folder_;
  std::unique_ptr<TImpl> Impl_;
};

// The display this program shows its windows on, as a guard's scope: the X
// display without its screen number, the Wayland display, or the platform's
// name when it has no display of its own.
std::string DisplayName();
// The same from the platform's name and the X and Wayland display variables.
std::string DisplayNameOf(const std::string& Platform, const std::string& XDisplay,
                          const std::string& WaylandDisplay);

}  // namespace platform
