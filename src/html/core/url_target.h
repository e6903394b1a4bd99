#pragma once

#include <cstdint>
#include <string>

// Hands out the serials of link elements: the first is 10, each next one more.
// Every piece of one link element carries the same serial, so that hovering
// can light all of them together; the reader keeps one counter for its life.
class TLinkSerialCounter {
 public:
  explicit TLinkSerialCounter(int32_t First = 10) : FNext(First) {}
  int32_t Take();

 private:
  int32_t FNext;
};

// Destination of one link.
class TUrlTarget {
 public:
  std::string Url;
  std::string Target;
  int32_t Serial = 0;

  TUrlTarget() = default;

  // Stores both and takes the next serial.
  void SetLink(const std::string& AUrl, const std::string& ATarget, TLinkSerialCounter& Serials);
  void CopyLink(const TUrlTarget& Source);
  void ClearLink();
};
