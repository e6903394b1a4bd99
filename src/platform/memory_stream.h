#pragma once
// The class library's streams: a byte stream with a position, and one held in memory.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/types.h"

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  // Reads up to count bytes at the position; returns how many were read.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Writes count bytes at the position; returns how many were written.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Moves the position (clamped at 0); returns the new position.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t Size() const = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t position) { Seek(position, soBeginning); }
};

class TMemoryStream : public TStream {
 public:
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() const override { return static_cast<int64_t>(data_.size()); }

  // The bytes; null while the stream is empty.
  const uint8_t* Memory() const;
  uint8_t* Memory();
  // New bytes are zero; the position stays within the size.
  void SetSize(int64_t size);
  void Clear();
  // Reads a regular file through the path resolver, at most maxBytes; false (stream empty)
  // when it cannot be read.
  bool LoadFromFile(const std::string& fileName, uint64_t maxBytes);

 private:
  std::string data_;
  int64_t position_ = 0;
};
