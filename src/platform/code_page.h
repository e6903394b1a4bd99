#pragma once
// 8-bit code pages: decoding to Unicode, encoding of single characters, and the windows-1251
// case folding used by every case-insensitive comparison (never the machine's locale).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// Code page numbers as Windows names them.
enum TCodePage : int {
  CP_WINDOWS_1251 = 1251,
  CP_WINDOWS_1252 = 1252,
  CP_KOI8_R = 20866,
  CP_ISO_8859_5 = 28595,
  CP_866 = 866,
};

// The 256 Unicode values of a code page; an unknown code page gives windows-1251.
// Bytes that windows-1251 or windows-1252 leave undefined map to the C1 control of the same
// value, as Windows does.
const char16_t* CodePageTable(int codePage);

// The code page used to draw text of a font charset: DEFAULT_CHARSET and RUSSIAN_CHARSET give
// windows-1251, ANSI_CHARSET windows-1252, OEM_CHARSET cp866; others fall back to windows-1252
// (SYMBOL_CHARSET and the Latin charsets) as there is no table of their own.
int CodePageOfCharset(TFontCharset charset);

// The code page named by a charset label such as "windows-1251", "koi8-r", "iso-8859-5",
// "cp866", "ibm866", "windows-1252", "iso-8859-1" (case ignored); 0 when unknown.
int CodePageFromName(std::string_view name);

char16_t DecodeByte(uint8_t byte, int codePage = CP_WINDOWS_1251);
std::u16string DecodeBytes(std::string_view bytes, int codePage = CP_WINDOWS_1251);
// UTF-8 of the decoded bytes (tests, diagnostics, file names).
std::string BytesToUtf8(std::string_view bytes, int codePage = CP_WINDOWS_1251);
// Bytes of UTF-8 text in a code page; characters it lacks become '?'.
std::string Utf8ToBytes(std::string_view utf8, int codePage = CP_WINDOWS_1251);

// The byte of a code page that stands for a Unicode code point, or -1 when there is none.
int EncodeChar(uint32_t codePoint, int codePage = CP_WINDOWS_1251);

// windows-1251 case mapping of one byte: ASCII letters, А..Я/а..я, Ё/ё and the other letters
// of the upper half (Ђ Ѓ Є Ѕ І Ї Ј Љ Њ Ћ Ќ Ў Џ and Ґ with their small forms).
uint8_t UpperCase1251(uint8_t byte);
uint8_t LowerCase1251(uint8_t byte);
char UpperChar1251(char c);
char LowerChar1251(char c);
std::string UpperCase1251(std::string_view text);
std::string LowerCase1251(std::string_view text);

// Compares the upper-cased bytes as unsigned values: a fixed order, independent of any locale.
// Result < 0, 0 or > 0.
int CompareText1251(std::string_view a, std::string_view b);
bool SameText1251(std::string_view a, std::string_view b);
// Alphabetical order of windows-1251 text without regard to case, as a Russian reader expects
// it (Ё with Е, the Cyrillic letters after Latin ones, never the machine's locale); 0 exactly
// when the texts are equal without regard to case. Sorted lists use it.
int CompareAlphabetic1251(std::string_view a, std::string_view b);
// Plain unsigned byte comparison (case-sensitive lists).
int CompareStr(std::string_view a, std::string_view b);

}  // namespace platform
