#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLocalSocket;

namespace platform {

// What a named kernel mutex and a registered window message give the reader,
// kept to one user: a lock file marks the running first instance and a local
// socket carries the instance messages. Both live in the user's own runtime
// folder, never under a shared name that others could take.
class TInstanceChannel {
 public:
  // Name is the message and mutex name; Folder holds the lock and the socket
  // (empty: the user's runtime folder).
  explicit TInstanceChannel(const std::string& Name, const std::string& Folder = std::string());
  ~TInstanceChannel();
  TInstanceChannel(const TInstanceChannel&) = delete;
  TInstanceChannel& operator=(const TInstanceChannel&) = delete;

  // True when another live instance of this user holds the mutex.
  bool MutexExists();
  // Takes the mutex and starts taking messages; false when it cannot.
  bool CreateMutex();
  // Posts a message to the instance that holds the mutex; false when none
  // could be reached. Its answers arrive through OnMessage.
  bool Broadcast(int Code, int64_t Param);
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
  std::string Name_;
  std::string Folder_;
  std::unique_ptr<TImpl> Impl_;
};

}  // namespace platform
