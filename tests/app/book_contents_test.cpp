/*
 * Checks how a folder of numbered pages becomes a contents list, from finding the page files to
 * collecting the anchors in them. Most cases are rows of one table: the test body writes a row's
 * pages into a fresh program folder, builds the contents and compares them as plain pairs. The
 * tests after the table cover what a row cannot express: a folder in place of a page, the limit on
 * the number of pages, and a page whose read permission is taken away.
 */
#include "app/book_contents.h"

#include <gtest/gtest.h>

#include <utility>

#include "program_folder.h"

namespace {

using Page = std::pair<const char*, std::string>;   // file name, bytes
using Entry = std::pair<std::string, std::string>;  // anchor name, page file

// The text in what only explains the row to a reader of the table. The test's own name comes from
// the row's index, counted from zero, so "no anchors" runs as Case0 and a row put in the middle
// renames those behind it.
struct ContentsCase {
  const char* what;
  std::vector<Page> pages;
  bool properCase;
  std::vector<Entry> expected;
};

// The line end matters: only the first anchor of a line counts, so names joined with + give one
// entry each only because every call ends its own line.
std::string A(const std::string& name) {
  return "<p><a name=\"" + name + "\">" + name + "</a></p>\r\n";
}

// Pairs compare member by member and gtest can print them, so a failed comparison shows the names
// and files.
std::vector<Entry> Entries(const std::vector<TContentEntry>& contents) {
  std::vector<Entry> out;
  for (const TContentEntry& e : contents) out.emplace_back(e.Name, e.PageFile);
  return out;
}

class BookContentsTest : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(BookContentsTest, Builds) {
  TProgramFolder folder;
  folder.MakeDir("book");
  for (const Page& p : GetParam().pages) folder.Write(std::string("book/") + p.first, p.second);
  const std::string bookDir = folder.Program().string() + "/book";
  // The vectors must agree in order as well as in content: pages by number, and anchors as they
  // stand within a page.
  EXPECT_EQ(Entries(BuildBookContents(bookDir, GetParam().properCase)), GetParam().expected);
}

// The line end at the close lets an anchor appended after this text begin on a line of its own, as
// in the page 3 case.
const std::string kPlain = "<html><body><p>No anchors here.</p></body></html>\r\n";

// Equal neighbours cancel as a pair, and what stood around them then meets: Xx Yy Yy Xx loses both
// Yy, then both Xx, and nothing is left. One-character names drop out before that, so of B, Ok,
// \xC0, Ok, Zz only Zz remains. With properCase set the names are changed first, which makes
// "HELLO. world" and "hello. World" equal, and they cancel too.
INSTANTIATE_TEST_SUITE_P(
    Books, BookContentsTest,
    ::testing::Values(
        ContentsCase{"no anchors", {{"index1.htm", kPlain}, {"index2.htm", kPlain}}, false, {}},
        ContentsCase{"anchors only on page 3",
                     {{"index1.htm", kPlain},
                      {"index2.htm", kPlain},
                      {"index3.htm", A("First") + kPlain + A("Second")}},
                     false,
                     {{"First", "index3.htm"}, {"Second", "index3.htm"}}},
        ContentsCase{"X Y Y X removes every pair",
                     {{"index1.htm", A("X") + A("Yy") + A("Yy") + A("X")},
                      {"index2.htm", A("Xx") + A("Yy") + A("Yy") + A("Xx")}},
                     false,
                     {}},
        ContentsCase{"a pair across two pages",
                     {{"index1.htm", A("One") + A("Same")}, {"index2.htm", A("Same") + A("Two")}},
                     false,
                     {{"One", "index1.htm"}, {"Two", "index2.htm"}}},
        ContentsCase{"duplicates apart are kept; the comparison is case-sensitive",
                     {{"index1.htm", A("Xx") + A("Yy") + A("Xx") + A("xx")}},
                     false,
                     {{"Xx", "index1.htm"},
                      {"Yy", "index1.htm"},
                      {"Xx", "index1.htm"},
                      {"xx", "index1.htm"}}},
        ContentsCase{"only the first anchor of a line",
                     {{"index1.htm", "<a name=\"Left\"></a> <a name=\"Right\"></a>\n"}},
                     false,
                     {{"Left", "index1.htm"}}},
        ContentsCase{"one-character names are left out, so their neighbours meet",
                     {{"index1.htm", A("B") + A("Ok") + A("\xC0") + A("Ok") + A("Zz")}},
                     false,
                     {{"Zz", "index1.htm"}}},
        ContentsCase{"the tag in any case; exactly one blank; a double quote needed",
                     {{"index1.htm",
                       "<A NAME=\"Upper\">\n<a  name=\"Two blanks\">\n<a name=Bare>\n"
                       "<a name='Single'>\n<a name=\"\">\n<a name=\"Open end\r\n"}},
                     false,
                     {{"Upper", "index1.htm"}, {"Open end", "index1.htm"}}},
        ContentsCase{"line ends CR LF, LF and a lone CR",
                     {{"index1.htm",
                       "<a name=\"Aa\">\r<a name=\"Bb\">\n<a name=\"Cc\">\r\n"
                       "<a name=\"Dd\">"}},
                     false,
                     {{"Aa", "index1.htm"},
                      {"Bb", "index1.htm"},
                      {"Cc", "index1.htm"},
                      {"Dd", "index1.htm"}}},
        ContentsCase{"file names in any case, reported as the folder lists them",
                     {{"Index1.HTM", A("First")}, {"INDEX2.htm", A("Second")}},
                     false,
                     {{"First", "Index1.HTM"}, {"Second", "INDEX2.htm"}}},
        ContentsCase{"the first missing number ends the book",
                     {{"index1.htm", A("One")}, {"index3.htm", A("Three")}},
                     false,
                     {{"One", "index1.htm"}}},
        ContentsCase{"no index1.htm: no contents", {{"index2.htm", A("Two")}}, false, {}},
        ContentsCase{
            "sentence case, before pairs are compared",
            // РОМАШКА аптечная; Ромашка аптечная
            {{"index1.htm", A("\xD0\xCE\xCC\xC0\xD8\xCA\xC0 \xE0\xEF\xF2\xE5\xF7\xED\xE0\xFF") +
                                A("HELLO. world") + A("hello. World")}},
            true,
            {{"\xD0\xEE\xEC\xE0\xF8\xEA\xE0 \xE0\xEF\xF2\xE5\xF7\xED\xE0\xFF", "index1.htm"}}}),
    [](const auto& caseInfo) { return "Case" + std::to_string(caseInfo.index); });

TEST(BookPagesTest, FindsPagesInOneListingAndSkipsFolders) {
  TProgramFolder folder;
  folder.Write("book/Index1.HTM", "x");
  folder.Write("book/index2.htm", "x");
  folder.Write("book/INDEX2.HTM", "x");  // another spelling of a page that exists as written
  folder.MakeDir("book/index3.htm");     // a folder is no page
  folder.Write("book/index4.htm", "x");
  // The folder at number 3 counts as a gap, so index4.htm behind it is not reported.
  const std::vector<std::string> expected = {"Index1.HTM", "index2.htm"};
  EXPECT_EQ(FindBookPages(folder.Program().string() + "/book"), expected);
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(FindBookPages(folder.Program().string() + "/missing").empty());
}

TEST(BookPagesTest, AtMostAThousandPages) {
  TProgramFolder folder;
  // One page more than the limit, so that the count below comes from the limit and not from the
  // pages running out. The anchor names differ because equal neighbours would cancel and shorten
  // the contents.
  for (int n = 1; n <= kMaxBookPages + 1; ++n)
    folder.Write("book/index" + std::to_string(n) + ".htm", A("Page " + std::to_string(n)));
  const std::string bookDir = folder.Program().string() + "/book";
  EXPECT_EQ(FindBookPages(bookDir).size(), size_t(kMaxBookPages));
  const std::vector<TContentEntry> contents = BuildBookContents(bookDir, false);
  ASSERT_EQ(contents.size(), size_t(kMaxBookPages));
  // Page 1000 in last place shows the order is by number; sorted as text it would stand near the
  // start. The literal has to change together with kMaxBookPages.
  EXPECT_EQ(contents.back().Name, "Page 1000");
}

TEST(BookPagesTest, UnreadablePageAddsNothingButTheBookGoesOn) {
  TProgramFolder folder;
  folder.Write("book/index1.htm", A("One"));
  folder.Write("book/index2.htm", A("Two"));
  folder.Write("book/index3.htm", A("Three"));
  // The file stays in the folder's listing, so number 2 is no gap and the book does not end there;
  // only opening the page fails.
  std::filesystem::permissions(folder.Program() / "book/index2.htm", std::filesystem::perms::none);
  std::vector<Entry> expected = {{"One", "index1.htm"}, {"Three", "index3.htm"}};
  // Root can read a file whatever its permission bits say, so the test tries to open it. If that
  // works, Two belongs between One and Three, at begin() + 1.
  if (std::ifstream(folder.Program() / "book/index2.htm").good())
    expected.insert(expected.begin() + 1, {"Two", "index2.htm"});  // running as root
  EXPECT_EQ(Entries(BuildBookContents(folder.Program().string() + "/book", false)), expected);
}

}  // namespace
