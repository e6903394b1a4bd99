#include "html/core/token_obj.h"

namespace {
constexpr std::size_t InitialCapacity = 300;
}  // namespace

void TokenObj::Grow(std::size_t Needed) {
  if (Needed <= Positions.capacity()) return;
  std::size_t Room = Positions.capacity() * 2;
  if (Room < Needed) Room = Needed;
  Positions.reserve(Room);
}

TokenObj::TokenObj() {
  Positions.reserve(InitialCapacity);
  Text.reserve(InitialCapacity);
}

void TokenObj::AppendToken(const TokenObj& Other) {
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
