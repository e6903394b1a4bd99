#include "app/web_links.h"

#include <gtest/gtest.h>

namespace {

TEST(WebLinks, OnlyHttpAndHttpsGoToTheDesktopEncoded) {
  struct Case {
    const char* src;
    bool web;
    const char* address;  // what the desktop gets (web links only)
  } cases[] = {
      {"http://example.ru/", true, "http://example.ru/"},
      {"https://example.ru/a?b=1&c=2#top", true, "https://example.ru/a?b=1&c=2#top"},
      {"HTTP://EXAMPLE.RU/", true, "HTTP://EXAMPLE.RU/"},
      {"HtTpS://example.ru", true, "HtTpS://example.ru"},
      {"http://example.ru/travy/page.htm", true, "http://example.ru/travy/page.htm"},
      // Blanks go, those inside the path too.
      {"  http://www.example.ru/some page.htm ", true, "http://www.example.ru/somepage.htm"},
      {"http ://example.ru", true, "http://example.ru"},
      // Letters beyond ASCII as UTF-8; escapes already there stay, a lone "%" is a sign.
      {"http://example.ru/\xD2\xF0\xE0\xE2\xFB.htm", true,
       "http://example.ru/%D0%A2%D1%80%D0%B0%D0%B2%D1%8B.htm"},
      {"http://example.ru/a%20b%2F", true, "http://example.ru/a%20b%2F"},
      {"http://example.ru/100%", true, "http://example.ru/100%25"},
      {"http://example.ru/%zz", true, "http://example.ru/%25zz"},
      // Characters an address cannot hold cannot close a quote or start markup either.
      {"http://example.ru/\"><x>{|}\\^`", true,
       "http://example.ru/%22%3E%3Cx%3E%7B%7C%7D%5C%5E%60"},
      {"http://example.ru/\ta\x7F", true, "http://example.ru/%09a%7F"},
      // Any other scheme, and "http" anywhere but at the start, stays in the viewer.
      {"mailto:travnik@http.ru", false, ""},
      {"file:///etc/http", false, ""},
      {"file://http/x", false, ""},
      {"javascript:if(confirm('http://x.ru'))go()", false, ""},
      {"javascript:window.open('http://x.ru')", false, ""},
      {"xhttp://example.ru", false, ""},
      {"httpx://example.ru", false, ""},
      {"ftp://http.example.ru", false, ""},
      {"index2.htm#http", false, ""},
      {"http.htm", false, ""},
      {"../http/index1.htm", false, ""},
      {"http:example.ru", false, ""},
      {"http:/example.ru", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWebLink(c.src), c.web) << c.src;
    if (c.web) {
      EXPECT_EQ(WebLinkAddress(c.src), c.address) << c.src;
    }
  }
}

TEST(WebLinks, SearchTextIsOneEncodedQueryValue) {
  struct Case {
    const char* prefix;
    const char* text;
    const char* address;
  } cases[] = {
      // ромашка
      {"http://yandex.ru/yandsearch?text=", "\xF0\xEE\xEC\xE0\xF8\xEA\xE0",
       "http://yandex.ru/yandsearch?text=%D1%80%D0%BE%D0%BC%D0%B0%D1%88%D0%BA%D0%B0"},
      // чай & мёд: the "&" starts no second parameter.
      {"http://www.google.com/search?q=", "\xF7\xE0\xE9 & \xEC\xB8\xE4",
       "http://www.google.com/search?q=%D1%87%D0%B0%D0%B9%20%26%20%D0%BC%D1%91%D0%B4"},
      // C# и C++: the "#" cuts nothing off, "+" is no blank.
      {"http://www.google.com/search?q=", "C# \xE8 C++",
       "http://www.google.com/search?q=C%23%20%D0%B8%20C%2B%2B"},
      {"http://e.ru/?q=", "\xA8\xE6\xE8\xEA", "http://e.ru/?q=%D0%81%D0%B6%D0%B8%D0%BA"},  // Ёжик
      {"http://e.ru/?q=", "  two  blanks ", "http://e.ru/?q=%20%20two%20%20blanks%20"},
      {"http://e.ru/?q=", "a=b;c/d?e%f", "http://e.ru/?q=a%3Db%3Bc%2Fd%3Fe%25f"},
      {"http://e.ru/?q=", "safe-._~09AZaz", "http://e.ru/?q=safe-._~09AZaz"},
      // The prefix keeps its own parameters; what it cannot hold is encoded.
      {"http://e.ru/find?lang=ru&q=", "x", "http://e.ru/find?lang=ru&q=x"},
      {"http://e.ru/\xEF\xEE\xE8\xF1\xEA?q= ", "x",
       "http://e.ru/%D0%BF%D0%BE%D0%B8%D1%81%D0%BA?q=%20x"},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchQueryAddress(c.prefix, c.text), c.address) << c.text;
}

}  // namespace
