/*
 * Turns pieces of style text into trimmed views, numbers and lowered copies without consulting the
 * user's locale. ReadRealText trims, lets NumberFailIndex check the whole text, and only then has
 * ReadDecimal compute the value, since ReadDecimal reports no errors itself. ReadIntegerText has
 * its own scan and accepts neither trailing blanks nor a decimal point. Both leave Value untouched
 * when they return false.
 */
#include "html/style/style_text.h"

#include <locale.h>
#include <stdlib.h>

#include <limits>

// The result points into the storage behind Text and must not outlive it. The casts keep bytes of
// 128 and above, negative where char is signed, from counting as blanks.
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
  // At least one digit is required on either side of the point, so "5." and ".5" pass, while a
  // lone "-" returns 1, its length, rather than npos.
  if (Digits == 0) return I;
  if (I < N && (S[I] == 'e' || S[I] == 'E')) {
    ++I;
    if (I < N && (S[I] == '+' || S[I] == '-')) ++I;
    size_t ExponentDigits = 0;
    while (I < N && IsDigit(S[I])) ++I, ++ExponentDigits;
    // The "e" is already consumed here, so "12em" fails at index 3, the "m".
    if (ExponentDigits == 0) return I;
  }
  return I < N ? I : std::string_view::npos;
}

double ReadDecimal(std::string_view S) {
  // Lengths are short plain decimals: with at most 15 digits the digits and the power of
  // ten are exact doubles and one division rounds as strtod does.
  {
    static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t I = 0;
    const size_t N = S.size();
    while (I < N && S[I] == ' ') ++I;
    bool Negative = false;
    if (I < N && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
    int64_t Digits = 0;
    int Count = 0, Fraction = 0;
    bool Point = false, Plain = true;
    for (; I < N && Plain; ++I) {
      if (IsDigit(S[I])) {
        Digits = Digits * 10 + (S[I] - '0');
        ++Count;
        if (Point) ++Fraction;
        // A sixteenth digit, leading zeros included, ends the fast path. Fraction never exceeds
        // Count, so it stays inside the table.
        Plain = Count <= 15;
      } else if (S[I] == '.' && !Point) {
        Point = true;
      } else {
        Plain = false;
      }
    }
    if (Plain && Count > 0) {
      // "1.25" arrives as Digits 125 and Fraction 2, giving 125 / 100.
      const double Value = double(Digits) / PowersOfTen[Fraction];
      return Negative ? -Value : Value;
    }
  }
  // Exponents and longer numbers end up here. The locale is created once and kept until the
  // program ends.
  static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  // strtod_l needs a terminating zero, which a view does not promise.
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
  // Clamping happens in 64 bits, before the cast: "3000000000" gives 2147483647 and "-3000000000"
  // gives -2147483648.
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
