#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A run of text being collected by the reader, with the source position of
// every character: Positions[i] belongs to Text[i]. Both are edited together.
class TokenObj {
 public:
  std::string Text;
  std::vector<int32_t> Positions;

  TokenObj();

  int32_t Length() const { return static_cast<int32_t>(Text.size()); }
  // Number of positions the array holds before it must grow; grows
  // geometrically so that long runs append in amortised constant time.
  int32_t Capacity() const { return static_cast<int32_t>(Positions.capacity()); }

  void PushChar(char Ch, int32_t SourcePos) {
    if (Positions.size() == Positions.capacity()) Grow(Positions.size() + 1);
    Text.push_back(Ch);
    Positions.push_back(SourcePos);
  }
  // Appends Count characters that stood one after another in the source,
  // the first at FirstPos.
  void AppendRun(const char* Chars, std::size_t Count, int32_t FirstPos);
  void AppendToken(const TokenObj& Other);
  // Empties the text; the room for positions is kept.
  void Clear();

 private:
  void Grow(std::size_t Needed);
};
