/*
 * Keeps the bytes in one string, with a single position that Read, Write and Seek share and move.
 * Seek may leave the position past the end; Read then returns 0, while Write first fills the gap
 * with zero bytes.
 */
#include "platform/memory_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  const int64_t available = std::max<int64_t>(0, Size() - position_);
  const int64_t n = std::clamp<int64_t>(count, 0, available);
  if (n > 0) {
    std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
    position_ += n;
  }
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) {
    return 0;
  }
  // Overwriting inside the stream keeps its size. At position 8 of a 5-byte stream, writing 2
  // bytes makes it 10 long, with bytes 5 to 7 zero.
  if (position_ + count > Size()) {
    data_.resize(static_cast<size_t>(position_ + count));
  }
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = 0;
  if (origin == soCurrent) {
    base = position_;
  } else if (origin == soEnd) {
    base = Size();
  }
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}

const uint8_t* TMemoryStream::Memory() const {
  return data_.empty() ? nullptr : reinterpret_cast<const uint8_t*>(data_.data());
}

uint8_t* TMemoryStream::Memory() {
  return data_.empty() ? nullptr : reinterpret_cast<uint8_t*>(data_.data());
}

void TMemoryStream::SetSize(int64_t size) {
  data_.resize(static_cast<size_t>(std::max<int64_t>(0, size)));
  position_ = std::min(position_, Size());
}

void TMemoryStream::Clear() {
  data_.clear();
  position_ = 0;
}

bool TMemoryStream::LoadFromFile(const std::string& fileName, uint64_t maxBytes) {
  // Resets the position too, so reading starts at the file's first byte.
  Clear();
  return platform::ReadFileBytes(fileName, maxBytes, data_);
}
