#pragma once
// The class library's exception classes. Message holds 8-bit text (windows-1251 bytes).

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

// Reading or writing a file failed (also a missing file).
class EInOutError : public Exception {
 public:
  using Exception::Exception;
  int ErrorCode = 0;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A size or a resource limit was exceeded (e.g. a bitmap too large to make).
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

// Silent exception: handlers that show errors skip it.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
  using Exception::Exception;
};

class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
  using Exception::Exception;
};

// An index outside a string list, or a duplicate refused by dupError.
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

// A bitmap or picture that cannot be read or made.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// An operation a picture cannot do, such as reaching a row it does not have.
class EInvalidGraphicOperation : public Exception {
 public:
  using Exception::Exception;
};
