/*
 * Two tables drive the reference test and the joining of a reference to a base. Each row is judged
 * on its own, with no state kept between rows, so rows can be added or moved freely. A failed
 * check prints its inputs and the loop goes on, so one run shows every row that differs.
 */
#include "html/reader/url_functions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A scheme counts only with "://" after it, so "http:a.htm" and the drive path are relative, and
// so is "//server/x", which names no scheme. "mailto:" is the exception: it needs no slashes,
// matches in either case and may stand after other text.
TEST(UrlFunctions, AbsoluteReferences) {
  struct Case {
    const char* reference;
    bool absolute;
  } cases[] = {
      {"http://host/a.htm", true},
      {"ftp://host", true},
      {"MailTo:someone@host", true},
      {"x mailto:y", true},
      {"a.htm", false},
      {"/a.htm", false},
      {"//server/x", false},
      {"c:\\dir\\a.htm", false},
      {"http:a.htm", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAbsoluteUrl(c.reference), c.absolute) << c.reference;
}

// Dot segments are resolved in the path alone: in "../a.htm?q=../b#c" the first ".." removes
// "dir", while the one after "?" stays. Without a scheme the first segment plays the host's part,
// so "folder" with "/a.htm" gives "folder/a.htm".
TEST(UrlFunctions, JoinToABase) {
  struct Case {
    const char* base;
    const char* reference;
    const char* joined;
  } cases[] = {
      {"http://host/dir/", "a.htm", "http://host/dir/a.htm"},
      {"http://host/dir/", "/a.htm", "http://host/a.htm"},
      {"http://host/dir/sub/", "/x/y.htm", "http://host/x/y.htm"},
      {"http://host/dir/", "../a.htm", "http://host/a.htm"},
      {"http://host/a/b/", "../../c/d.htm", "http://host/c/d.htm"},
      {"http://host/dir/", "x/../y.htm", "http://host/dir/y.htm"},
      // Never above the host.
      {"http://host/dir/", "../../a.htm", "http://host/a.htm"},
      {"http://host/a/b/", "../../../../x", "http://host/x"},
      {"http://host/dir/", "./a.htm", "http://host/dir/a.htm"},
      {"http://host/dir/", "x/./y/././z.htm", "http://host/dir/x/y/z.htm"},
      {"http://host/dir/", ".././a.htm", "http://host/a.htm"},
      // The base is always a folder, a page name included.
      {"http://host/dir/page.htm", "a.htm", "http://host/dir/page.htm/a.htm"},
      {"http://host/dir", "a.htm", "http://host/dir/a.htm"},
      // A base that is only a host keeps it.
      {"http://host", "a.htm", "http://host/a.htm"},
      {"http://host", "/a.htm", "http://host/a.htm"},
      {"http://host", "../a.htm", "http://host/a.htm"},
      {"http://host/", "/a.htm", "http://host/a.htm"},
      // Anchors and queries are text like any other.
      {"http://host/dir/", "#part", "http://host/dir/#part"},
      {"http://host/dir/", "?q=1", "http://host/dir/?q=1"},
      {"http://host/dir/", "../a.htm?q=../b#c", "http://host/a.htm?q=../b#c"},
      {"http://host/dir/", "/?q", "http://host/?q"},
      // Blanks around the reference go, blanks inside stay.
      {"http://host/dir/", " \t a b.htm \r\n", "http://host/dir/a b.htm"},
      // Bases without a scheme.
      {"dir/sub", "../x.htm", "dir/x.htm"},
      {"folder", "a.htm", "folder/a.htm"},
      {"folder", "/a.htm", "folder/a.htm"},
      {"", "a.htm", "/a.htm"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JoinUrl(c.base, c.reference), c.joined) << c.base << " + " << c.reference;
}

}  // namespace
