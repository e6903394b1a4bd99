#include "html/style/style_text.h"

#include <locale.h>
#include <stdlib.h>

#include <array>
#include <limits>

std::string_view TrimBlanksView(std::string_view Text) {
  size_t Start = 0;
  size_t End = Text.size();
  while (Start < End && static_cast<unsigned char>(Text[Start]) <= 32) ++Start;
  while (End > Start && static_cast<unsigned char>(Text[End - 1]) <= 32) --End;
  return Text.substr(Start, End - Start);
}

namespace {
bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}
}  // namespace

size_t NumberFailIndex(std::string_view S) {
  const size_t N = S.size();
  size_t I = 0;
  while (I < N && S[I] == ' ') ++I;
  if (I < N && (S[I] == '+' || S[I] == '-')) ++I;
  size_t Digits = 0;
  while (I < N && IsDigit(S[I])) ++I, ++Digits;
  if (I < N && S[I] == '.') {
    ++I;
    while (I < N && IsDigit(S[I])) ++I, ++Digits;
  }
  if (Digits == 0) return I;
  if (I < N && (S[I] == 'e' || S[I] == 'E')) {
    ++I;
    if (I < N && (S[I] == '+' || S[I] == '-')) ++I;
    size_t ExponentDigits = 0;
    while (I < N && IsDigit(S[I])) ++I, ++ExponentDigits;
    if (ExponentDigits == 0) return I;
  }
  return I < N ? I : std::string_view::npos;
}

double ReadDecimal(std::string_view S) {
  static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  std::string Copy(S);
  return strtod_l(Copy.c_str(), nullptr, CLocale);
}

bool ReadRealText(std::string_view Text, double& Value) {
  std::string_view S = TrimBlanksView(Text);
  if (S.empty() || NumberFailIndex(S) != std::string_view::npos) return false;
  Value = ReadDecimal(S);
  return true;
}

bool ReadIntegerText(std::string_view Text, int32_t& Value) {
  size_t I = 0;
  const size_t N = Text.size();
  while (I < N && Text[I] == ' ') ++I;
  bool Negative = false;
  if (I < N && (Text[I] == '+' || Text[I] == '-')) Negative = Text[I++] == '-';
  if (I == N) return false;
  int64_t Magnitude = 0;
  for (; I < N; ++I) {
    if (!IsDigit(Text[I])) return false;
    // Beyond the 32-bit range the digits no longer matter.
    if (Magnitude <= int64_t(1) << 32) Magnitude = Magnitude * 10 + (Text[I] - '0');
  }
  int64_t Signed = Negative ? -Magnitude : Magnitude;
  if (Signed > std::numeric_limits<int32_t>::max()) Signed = std::numeric_limits<int32_t>::max();
  if (Signed < std::numeric_limits<int32_t>::min()) Signed = std::numeric_limits<int32_t>::min();
  Value = static_cast<int32_t>(Signed);
  return true;
}

std::string LowerAscii(std::string_view Text) {
  std::string Result(Text);
  for (char& C : Result)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + ('a' - 'A'));
  return Result;
}

namespace {

std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> T{};
  for (int I = 0; I < 256; ++I) T[I] = static_cast<unsigned char>(I);
  for (int I = 'A'; I <= 'Z'; ++I) T[I] = static_cast<unsigned char>(I + 32);
  for (int I = 0xC0; I <= 0xDF; ++I) T[I] = static_cast<unsigned char>(I + 32);
  const unsigned char Pairs[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C},
                                    {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2},
                                    {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA},
                                    {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
  for (const auto& P : Pairs) T[P[0]] = P[1];
  return T;
}

const std::array<unsigned char, 256> FoldTable = MakeFoldTable();

}  // namespace

unsigned char FoldCp1251(unsigned char C) {
  return FoldTable[C];
}

int CompareFolded(std::string_view A, std::string_view B) {
  const size_t N = A.size() < B.size() ? A.size() : B.size();
  for (size_t I = 0; I < N; ++I) {
    unsigned char X = FoldTable[static_cast<unsigned char>(A[I])];
    unsigned char Y = FoldTable[static_cast<unsigned char>(B[I])];
    if (X != Y) return X < Y ? -1 : 1;
  }
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

bool SameTextFolded(std::string_view A, std::string_view B) {
  return A.size() == B.size() && CompareFolded(A, B) == 0;
}
