#pragma once

#include <cstdint>
#include <string>

// Serial handed to the next link element; starts at 10 and is never reset.
extern int32_t LinkSerialCounter;

// Destination of one link. Every piece of one link element carries the same
// serial, so that hovering can light all of them together.
class TUrlTarget {
 public:
  std::string Url;
  std::string Target;
  int32_t Serial = 0;

  TUrlTarget() = default;

  void SetLink(const std::string& AUrl, const std::string& ATarget);
  void CopyLink(const TUrlTarget& Source);
  void ClearLink();
};
