/*
 * Collects characters with their source positions, extending Text and Positions by equal counts so
 * that their indexes keep matching.
 */
#include "html/core/token_obj.h"

namespace {
constexpr std::size_t InitialCapacity = 300;
}  // namespace

void TokenObj::Grow(std::size_t Needed) {
  if (Needed <= Positions.capacity()) return;
  // From a full 300, one more character asks for 600, while a need of 700 asks for 700.
  std::size_t Room = Positions.capacity() * 2;
  if (Room < Needed) Room = Needed;
  Positions.reserve(Room);
}

TokenObj::TokenObj() {
  Positions.reserve(InitialCapacity);
  Text.reserve(InitialCapacity);
}

void TokenObj::AppendRun(const char* Chars, std::size_t Count, int32_t FirstPos) {
  Grow(Positions.size() + Count);
  Text.append(Chars, Count);
  const std::size_t Old = Positions.size();
  Positions.resize(Old + Count);
  int32_t* Out = Positions.data() + Old;
  for (std::size_t I = 0; I < Count; ++I) Out[I] = FirstPos + static_cast<int32_t>(I);
}

void TokenObj::AppendToken(const TokenObj& Other) {
  // A vector may not insert a range of itself, so a self-append goes through a copy.
  if (&Other == this) {
    TokenObj Copy = Other;
    AppendToken(Copy);
    return;
  }
  Grow(Positions.size() + Other.Positions.size());
  Text += Other.Text;
  Positions.insert(Positions.end(), Other.Positions.begin(), Other.Positions.end());
}

void TokenObj::Clear() {
  Text.clear();
  Positions.clear();
}
