#include "html/core/token_obj.h"

namespace {
constexpr std::size_t InitialCapacity = 300;

void EnsureRoom(std::vector<int32_t>& Positions, std::size_t Needed) {
  if (Needed <= Positions.capacity()) return;
  std::size_t Room = Positions.capacity() * 2;
  if (Room < Needed) Room = Needed;
  Positions.reserve(Room);
}
}  // namespace

TokenObj::TokenObj() {
  Positions.reserve(InitialCapacity);
  Text.reserve(InitialCapacity);
}

void TokenObj::PushChar(char Ch, int32_t SourcePos) {
  EnsureRoom(Positions, Positions.size() + 1);
  Text.push_back(Ch);
  Positions.push_back(SourcePos);
}

void TokenObj::AppendToken(const TokenObj& Other) {
  if (&Other == this) {
    TokenObj Copy = Other;
    AppendToken(Copy);
    return;
  }
  EnsureRoom(Positions, Positions.size() + Other.Positions.size());
  Text += Other.Text;
  Positions.insert(Positions.end(), Other.Positions.begin(), Other.Positions.end());
}

void TokenObj::Clear() {
  Text.clear();
  Positions.clear();
}
