#include "app/config_blocks.h"

#include <gtest/gtest.h>

namespace {

// Splits a file's text into lines the way a memo loads it: CR LF, LF or a lone CR.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      lines.push_back(cur);
      cur.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += text[i];
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

std::string Fields(const std::vector<ConfigRow>& rows) {
  std::string out;
  for (const ConfigRow& r : rows) out += "[" + r.Field1 + "|" + r.Field2 + "|" + r.Field3 + "]";
  return out;
}

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += "[" + s + "]";
  return out;
}

TEST(FetchStr, SplitsFieldsAsRowsAreRead) {
  struct Case {
    const char* row;
    const char* expected;
  } cases[] = {
      {"a.jpg", "[a.jpg||]"},
      {"a.jpg;Sea;Note", "[a.jpg|Sea|Note]"},
      {"  \ta.jpg ; Sea  ;", "[a.jpg |Sea  |]"},
      {"a;b;c;d", "[a|b|c]"},
      {";;", "[||]"},
      {"", "[||]"},
      {"\xCB\xE5\xF1;\xCC\xEE\xF0\xE5", "[\xCB\xE5\xF1|\xCC\xEE\xF0\xE5|]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fields({SplitConfigRow(c.row)}), c.expected) << c.row;
  }
  std::string_view none;
  EXPECT_EQ(FetchStr(none), "");
}

struct BlockCase {
  const char* name;
  std::string file;
  const char* content;
  const char* menu;
  const char* engineRows;
  const char* engineNames;
};

TEST(ReadLineBlocks, FillsTheThreeTables) {
  const std::string normal =
      "[common]\nNamed=Book\n\n"
      "[content]\na.jpg;A;ra\nb.jpg;B;rb\nc.wav;C\n\n"
      "[menu]\nPictures;1;2\nSound;3;3\n\n"
      "[searchengines]\nYa;http://ya/?q=\nGo;http://go/?q=\n";
  std::string crlf;
  for (char c : normal) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const char* normalContent = "[a.jpg|A|ra][b.jpg|B|rb][c.wav|C|][||][[menu]||]";
  const char* normalMenu = "[Pictures|1|2][Sound|3|3][||][[searchengines]||]";
  const char* normalEngines = "[|http://ya/?q=|][|http://go/?q=|][||][||]";
  BlockCase cases[] = {
      {"LF file", normal, normalContent, normalMenu, normalEngines, "[Ya][Go]"},
      {"CR LF file", crlf, normalContent, normalMenu, normalEngines, "[Ya][Go]"},
      {"no blocks", "[common]\nNamed=x\n", "", "", "", ""},
      {"empty file", "", "", "", "", ""},
      // Menu before content: its header line lies below the content count.
      {"menu first", "[menu]\nP;1;1\n\n[content]\na.jpg\n\n", "[a.jpg||][||][||]", "", "", ""},
      // A block without its empty line runs on into the next lines.
      {"run on", "[content]\na.jpg\n[menu]\nP;1;1\n", "[a.jpg||][[menu]||][P|1|1][||][||]", "", "",
       ""},
      // Out-of-range, backwards and non-numeric entries are dropped; the rest stay.
      {"bad menu rows",
       "[content]\na.jpg\nb.jpg\n\n[menu]\nOk;1;2\nZero;0;1\nHigh;1;9\nText;x;1\nNeg;-1;1\nJunk;4;"
       "4\nBack;2;1\nOne;2;2\n\n",
       "[a.jpg||][b.jpg||][||][[menu]||]", "[Ok|1|2][Junk|4|4][One|2|2][||][||]", "", ""},
      // A repeated header moves the mark and adds its count: rows past the end stay empty.
      {"repeated header", "[searchengines]\nYa;http://ya\n\n[searchengines]\nGo;http://go\n", "",
       "", "[|http://go|][||][||][||][||][||]", "[Go][]"},
      {"missing fields", "[content]\na.jpg\n;Cap\n\n[searchengines]\nOnlyName\n\n",
       "[a.jpg||][|Cap|][||][[searchengines]||]", "", "[||][||][||]", "[OnlyName]"},
  };
  for (const BlockCase& c : cases) {
    const ConfigTables t = ReadLineBlocks(Lines(c.file));
    EXPECT_EQ(Fields(t.ContentTable), c.content) << c.name;
    EXPECT_EQ(Fields(t.MenuTable), c.menu) << c.name;
    EXPECT_EQ(Fields(t.EngineTable), c.engineRows) << c.name;
    EXPECT_EQ(Join(t.EngineNames), c.engineNames) << c.name;
  }
}

TEST(ReadLineBlocks, RepeatedContentHeaderNeverReadsPastTheEnd) {
  // Counts from both headers add up to more rows than lines follow the second one.
  std::vector<std::string> lines = {"[content]", "a.jpg", "b.jpg", "", "[content]", "c.jpg"};
  const ConfigTables t = ReadLineBlocks(lines);
  EXPECT_EQ(Fields(t.ContentTable), "[c.jpg||][||][||][||][||][||][||]");
}

TEST(ConfigRowNumber, ReadsAsTheIntegerConversionDoes) {
  int v = 0;
  EXPECT_TRUE(ConfigRowNumber("0x0A", v));
  EXPECT_EQ(v, 10);
  EXPECT_TRUE(ConfigRowNumber(" 12 ", v));
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(ConfigRowNumber("-3", v));
  EXPECT_EQ(v, -3);
  EXPECT_FALSE(ConfigRowNumber("", v));
  EXPECT_FALSE(ConfigRowNumber("1x", v));
  EXPECT_FALSE(ConfigRowNumber("99999999999", v));
}

}  // namespace
