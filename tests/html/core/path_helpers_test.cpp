#include "html/core/path_helpers.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* In;
  const char* Out;
};

TEST(PathHelpers, TrimBlanksDropsBlanksAndControlCharacters) {
  EXPECT_EQ(TrimBlanks(" \t\r\n\x01 "), "");
  EXPECT_EQ(TrimBlanks("\x1F a b \x7F\x20"), "a b \x7F");
  EXPECT_EQ(TrimBlanks(""), "");
  EXPECT_EQ(TrimBlanks("\xC0\xE1 "), "\xC0\xE1");  // bytes above 127 are kept
}

TEST(PathHelpers, DecodePercentEscapes) {
  const Case Cases[] = {
      {"a%41", "aA"},         {"%41b", "%41b"},  // a "%" that starts the text ends all decoding
      {"a%4", "a%4"},                            // fewer than two characters after it
      {"a%zz%41", "a%zz%41"},                    // decoding stops at the first bad pair
      {"a%2541", "aA"},                          // an escaped "%" starts a further escape
      {"a%252e%2e", "a.."},                      // and keeps doing so
      {"a%41%42c", "aABc"},   {"a% 1", "a% 1"},  // exactly two hexadecimal digits
      {"a%+1", "a%+1"},       {"a%1", "a%1"},   {"x%2f%2F", "x//"}, {"", ""}, {"plain", "plain"},
  };
  for (const Case& C : Cases) {
    std::string S = C.In;
    DecodePercentEscapes(S);
    EXPECT_EQ(S, C.Out) << "input " << C.In;
  }
}

TEST(PathHelpers, DecodePercentEscapesStaysLinearOnLongInput) {
  std::string S = "a";
  for (int I = 0; I < 200000; ++I) S += "%41";
  DecodePercentEscapes(S);
  EXPECT_EQ(S.size(), 200001u);
  EXPECT_EQ(S.back(), 'A');
}

TEST(PathHelpers, FileUrlToPath) {
  const Case Cases[] = {
      {"file:///c|/dir/a%20b.htm", "c:\\dir\\a b.htm"},
      {"FILE://server/x", "server\\x"},
      {"a%20b.htm", "a b.htm"},  // no slash: nothing else changes
      {"a|b", "a|b"},
      {"pics/a.gif", "pics\\a.gif"},
      {"see file:///x/y", "see x\\y"},
  };
  for (const Case& C : Cases) EXPECT_EQ(FileUrlToPath(C.In), C.Out) << "input " << C.In;
}

TEST(PathHelpers, ResolveRootedPath) {
  const struct {
    const char* In;
    const char* Root;
    const char* Out;
  } Cases[] = {
      {"/docs/x.htm", "C:\\site", "C:\\site\\docs\\x.htm"},
      {"docs/x.htm", "C:\\site", "docs\\x.htm"},
      {"/docs/./a/../x.htm", "C:\\site", "C:\\site\\docs\\x.htm"},
      // Dot segments, escaped or not, never climb above the root.
      {"/../../etc/passwd", "C:\\site", "C:\\site\\etc\\passwd"},
      {"/%2e%2e/%2e%2e/x", "C:\\site", "C:\\site\\x"},
      {"/a%252e%252e/x", "R", "R\\a..\\x"},
      {"/", "R", "R\\"},
  };
  for (const auto& C : Cases) EXPECT_EQ(ResolveRootedPath(C.In, C.Root), C.Out) << "input " << C.In;
}

}  // namespace
