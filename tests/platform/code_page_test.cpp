#include "platform/code_page.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage, DecodesEachTableAtKnownPoints) {
  struct Case {
    int codePage;
    uint8_t byte;
    char16_t expected;
  } cases[] = {
      {CP_WINDOWS_1251, 0xC0, u'\u0410'},  // А
      {CP_WINDOWS_1251, 0xFF, u'\u044F'},  // я
      {CP_WINDOWS_1251, 0xA8, u'\u0401'},  // Ё
      {CP_WINDOWS_1251, 0xB8, u'\u0451'},  // ё
      {CP_WINDOWS_1251, 0xB9, u'\u2116'},  // №
      {CP_WINDOWS_1251, 0x98, u'\u0098'},  // undefined: the C1 control
      {CP_WINDOWS_1251, 0x41, u'A'},      {CP_WINDOWS_1252, 0xE9, u'\u00E9'},  // é
      {CP_WINDOWS_1252, 0x80, u'\u20AC'},                                      // €
      {CP_KOI8_R, 0xC1, u'\u0430'},                                            // а
      {CP_KOI8_R, 0xE1, u'\u0410'},                                            // А
      {CP_KOI8_R, 0xA3, u'\u0451'},                                            // ё
      {CP_ISO_8859_5, 0xB0, u'\u0410'},                                        // А
      {CP_ISO_8859_5, 0xF1, u'\u0451'},                                        // ё
      {CP_866, 0x80, u'\u0410'},                                               // А
      {CP_866, 0xF0, u'\u0401'},                                               // Ё
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeByte(c.byte, c.codePage), c.expected)
        << "code page " << c.codePage << " byte " << int(c.byte);
}

TEST(CodePage, CharsetsChooseCodePages) {
  EXPECT_EQ(CodePageOfCharset(DEFAULT_CHARSET), CP_WINDOWS_1251);
  EXPECT_EQ(CodePageOfCharset(RUSSIAN_CHARSET), CP_WINDOWS_1251);
  EXPECT_EQ(CodePageOfCharset(ANSI_CHARSET), CP_WINDOWS_1252);
  EXPECT_EQ(CodePageOfCharset(OEM_CHARSET), CP_866);
  EXPECT_EQ(CodePageFromName("Windows-1251"), CP_WINDOWS_1251);
  EXPECT_EQ(CodePageFromName("KOI8-R"), CP_KOI8_R);
  EXPECT_EQ(CodePageFromName(" \"ibm866\" "), CP_866);
  EXPECT_EQ(CodePageFromName("utf-8"), 0);
}

TEST(CodePage, EncodesCodePointsAndRoundTrips) {
  EXPECT_EQ(EncodeChar(0x0416), 0xC6);                   // Ж
  EXPECT_EQ(EncodeChar(0x2014), 0x97);                   // em dash
  EXPECT_EQ(EncodeChar(0x00A0), 0xA0);                   // no-break space
  EXPECT_EQ(EncodeChar(0x4E2D), -1);                     // not in the code page
  EXPECT_EQ(EncodeChar(0x0416, CP_KOI8_R), 0xF6);        // Ж in koi8-r
  EXPECT_EQ(EncodeChar(0x00E9, CP_WINDOWS_1252), 0xE9);  // é
  for (int cp : {CP_WINDOWS_1251, CP_WINDOWS_1252, CP_KOI8_R, CP_ISO_8859_5, CP_866})
    for (int b = 0; b < 256; ++b) EXPECT_EQ(EncodeChar(DecodeByte(uint8_t(b), cp), cp), b);
  // "Привет" through UTF-8 and back.
  std::string bytes = "\xCF\xF0\xE8\xE2\xE5\xF2";
  EXPECT_EQ(BytesToUtf8(bytes), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
  EXPECT_EQ(Utf8ToBytes(BytesToUtf8(bytes)), bytes);
  EXPECT_EQ(Utf8ToBytes("\xE4\xB8\xAD\xFF"), "??");
}

TEST(CodePage, CaseFoldingCoversTheWholeUpperHalf) {
  struct Case {
    uint8_t lower, upper;
  } cases[] = {
      {0xE0, 0xC0},  // а А
      {0xFF, 0xDF},  // я Я
      {0xB8, 0xA8},  // ё Ё
      {0xE6, 0xC6},  // ж Ж
      {0x90, 0x80},  // ђ Ђ
      {0x83, 0x81},  // ѓ Ѓ
      {0xBA, 0xAA},  // є Є
      {0xB3, 0xB2},  // і І
      {0xBF, 0xAF},  // ї Ї
      {0xA2, 0xA1},  // ў Ў
      {0xB4, 0xA5},  // ґ Ґ
      {0xBC, 0xA3},  // ј Ј
      {'a', 'A'},   {'z', 'Z'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperCase1251(c.lower), c.upper) << int(c.lower);
    EXPECT_EQ(LowerCase1251(c.upper), c.lower) << int(c.upper);
  }
  // Bytes that are not letters stay.
  for (uint8_t b : {uint8_t('1'), uint8_t(0xB9), uint8_t(0xA0), uint8_t(0xB5), uint8_t(0x97)}) {
    EXPECT_EQ(UpperCase1251(b), b);
    EXPECT_EQ(LowerCase1251(b), b);
  }
  // "Ёлка" → "ЁЛКА" and "ёлка".
  EXPECT_EQ(UpperCase1251(std::string_view("\xA8\xEB\xEA\xE0")), "\xA8\xCB\xCA\xC0");
  EXPECT_EQ(LowerCase1251(std::string_view("\xA8\xEB\xEA\xE0")), "\xB8\xEB\xEA\xE0");
}

TEST(CodePage, AlphabeticalOrderPutsYoWithYe) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  for (const Case& c : {
           Case{"\xB8\xEB\xEA\xE0", "\xE0\xF0\xE1\xF3\xE7", 1},   // ёлка after арбуз
           Case{"\xB8\xEB\xEA\xE0", "\xE6\xF3\xEA", -1},            // ёлка before жук
           Case{"\xA8\xEB\xEA\xE0", "\xE5\xEB\xFC", -1},            // Ёлка before ель (Е = Ё)
           Case{"\xE5\xEB\xEA\xE0", "\xB8\xEB\xEA\xE0", -1},       // елка before ёлка
           Case{"\xA8\xCB\xCA\xC0", "\xB8\xEB\xEA\xE0", 0},        // ЁЛКА = ёлка
           Case{"\xE5", "\xB8", -1},                                   // е before ё
           Case{"\xDF", "\xE0", 1},                                    // Я after а
           Case{"\xB3\xEA\xEE\xED\xE0", "\xE9\xEE\xE4", -1},       // ікона before йод
           Case{"\xB3\xEA\xEE\xED\xE0", "\xE8\xE2\xE0", 1},        // ікона after ива
           Case{"\xB4\xE0\xEd\xEE\xEA", "\xE4\xEE\xEC", -1},       // ґанок before дом
           Case{"z", "\xE0", -1},                                       // Latin first
           Case{"\xAB\xE0\xBB", "\xE0", -1},                           // «а» (signs) first
           Case{"Abc", "abd", -1},
           Case{"ab", "ABC", -1},
       }) {
    const int r = CompareAlphabetic1251(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    const int back = CompareAlphabetic1251(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " / " << c.a;
  }
}

TEST(CodePage, CompareTextIgnoresCaseInAFixedByteOrder) {
  EXPECT_EQ(CompareText1251("\xB8\xE6", "\xA8\xC6"), 0);  // ёж = ЁЖ
  EXPECT_LT(CompareText1251("abc", "ABD"), 0);
  EXPECT_LT(CompareText1251("ab", "abc"), 0);
  EXPECT_GT(CompareText1251("\xE1", "\xC0"), 0);  // б after А
  // Latin before Cyrillic, digits before letters: unsigned bytes of the upper-cased text.
  EXPECT_LT(CompareText1251("z", "\xE0"), 0);
  EXPECT_LT(CompareText1251("9", "a"), 0);
  EXPECT_FALSE(SameText1251("a", "ab"));
  EXPECT_LT(CompareStr("A", "a"), 0);
  EXPECT_GT(CompareStr("\xE0", "z"), 0);
}
