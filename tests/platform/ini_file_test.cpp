/*
 * Covers two editors of the same ini format. TIniFile goes to the disk on each call, so its writes
 * show in the file at once and changes by others show in its reads. TMemIniFile loads the file
 * when constructed, edits in memory and replaces the file in UpdateFile. Both match names without
 * case and refuse to write over content they could not read. The fixture compares raw bytes
 * through plain streams, so a mistake in the classes cannot hide itself.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
 protected:
  // Uses one fixed name, so a second call within a test replaces the earlier content.
  std::string Write(const std::string& bytes) { return folder_.Write("test.ini", bytes); }
  // Binary mode keeps CR LF pairs visible to the comparisons. A file that cannot be opened reads
  // as an empty string.
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ScratchFolder folder_;
  // Has to follow folder_, because members are initialised in the order of their declaration and
  // this one calls it.
  const fs::path dir_ = folder_.Path();
};

TEST_F(IniFileTest, ReadsLikeTheProfileFunctions) {
  for (const char* eol : {"\r\n", "\n"}) {
    std::string text = std::string("; comment") + eol + "[Common]" + eol +
                       "  Named =  \"My Book\" " + eol + "VideoYesNo=yes" + eol + "ProperCase=1" +
                       eol + "Hex=0x1F" + eol + "Quoted='x'" + eol + "Half=\"x" + eol +
                       "[\xC1\xD3\xCA]" + eol + "\xCA\xEB\xFE\xF7=\xC7\xED\xE0\xF7" + eol +
                       "[common]" + eol + "Named=Second" + eol;
    TIniFile ini(Write(text));
    // Blanks around the name and the value go first, then one matching pair of quotes. The later
    // [common] section repeats Named, but the first one wins.
    EXPECT_EQ(ini.ReadString("COMMON", "named", "Error"), "My Book") << eol;
    EXPECT_EQ(ini.ReadString("common", "Missing", "Error"), "Error");
    EXPECT_EQ(ini.ReadString("nosuch", "Named", "Error"), "Error");
    EXPECT_EQ(ini.ReadString("common", "Quoted", ""), "x");
    // A lone quote has no partner and stays part of the value.
    EXPECT_EQ(ini.ReadString("common", "Half", ""), "\"x");
    // "yes" is no integer, so the default stands.
    EXPECT_FALSE(ini.ReadBool("common", "VideoYesNo", false));
    EXPECT_TRUE(ini.ReadBool("common", "ProperCase", false));
    EXPECT_EQ(ini.ReadInteger("common", "Hex", 0), 31);
    // Cyrillic names fold by windows-1251 (БУК / бук, Ключ / КЛЮЧ); values keep their bytes.
    EXPECT_EQ(ini.ReadString("\xE1\xF3\xEA", "\xCA\xCB\xDE\xD7", ""), "\xC7\xED\xE0\xF7");
  }
}

TEST_F(IniFileTest, IntegersAndBooleans) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"0", 0},          {"1", 1},     {"-7", -7}, {"0X10", 16}, {"yes", 5},
               {"", 5},           {"12abc", 5}, {"0x", 5},  {" 42 ", 42}, {"99999999999", 5},
               {"0xFFFFFFFF", -1}};
  // The default 5 is the result of no valid entry, so it proves a rejection. The whole value must
  // be a number: "12abc" gives 5, not 12. A decimal beyond 32 bits is rejected, while 0xFFFFFFFF
  // fills exactly 32 bits and is read as -1.
  for (const Case& c : cases) {
    TIniFile ini(Write(std::string("[s]\nk=") + c.text + "\n"));
    EXPECT_EQ(ini.ReadInteger("s", "k", 5), c.expected) << c.text;
  }
}

TEST_F(IniFileTest, WritesKeepOtherBytesAndLineEnds) {
  const std::string path = Write("[a]\r\nx=1\r\n\r\n[B]\r\n; note\r\ny=\xE0\xE1\r\n");
  TIniFile ini(path);
  // The key joins the end of its section, after y.
  EXPECT_TRUE(ini.WriteString("b", "z", "3"));
  // Replacing a key takes the new spelling of its name too, so "x=1" becomes "X=2" in the same
  // place.
  EXPECT_TRUE(ini.WriteString("A", "X", "2"));
  EXPECT_TRUE(ini.WriteString("new", "k", "v"));
  EXPECT_EQ(Read(path), "[a]\r\nX=2\r\n\r\n[B]\r\n; note\r\ny=\xE0\xE1\r\nz=3\r\n[new]\r\nk=v\r\n");
  EXPECT_TRUE(ini.DeleteKey("B", "Y"));
  // The blank line that closed the section goes with it, so the file then starts at [B].
  EXPECT_TRUE(ini.EraseSection("a"));
  EXPECT_EQ(Read(path), "[B]\r\n; note\r\nz=3\r\n[new]\r\nk=v\r\n");

  const std::string lf = Write("[s]\nk=1\n");
  TIniFile ini2(lf);
  ini2.WriteInteger("s", "n", 4);
  // The added line takes the LF ending already used in the file.
  EXPECT_EQ(Read(lf), "[s]\nk=1\nn=4\n");
}

TEST_F(IniFileTest, FirstWriteCreatesTheFileAndOtherWritersAreSeen) {
  const std::string path = (dir_ / "new.ini").string();
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("s", "k", "none"), "none");
  // Reading alone must not create the file.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(ini.WriteString("s", "k", "v"));
  // With no existing lines to follow, a new file gets CR LF.
  EXPECT_EQ(Read(path), "[s]\r\nk=v\r\n");
  // Another writer changes the file: the next read sees it.
  std::ofstream(path, std::ios::binary) << "[s]\r\nk=other value\r\n";
  EXPECT_EQ(ini.ReadString("s", "k", ""), "other value");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(IniFileTest, SectionsAsLinesAndKeys) {
  TIniFile ini(Write("[content]\na.jpg;A;r\n\n; c\nb.jpg\n[menu]\nM;1;2\n[x]\nk=v\nj = w\n"));
  // Whole lines are returned, with or without "=", but blank lines and comments are skipped.
  EXPECT_EQ(ini.ReadSectionLines("Content"), (std::vector<std::string>{"a.jpg;A;r", "b.jpg"}));
  EXPECT_EQ(ini.ReadSection("x"), (std::vector<std::string>{"k", "j"}));
  // Sections come in file order and in the spelling of the file.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"content", "menu", "x"}));
  EXPECT_TRUE(ini.SectionExists("MENU"));
  EXPECT_TRUE(ini.ValueExists("x", "J"));
  EXPECT_FALSE(ini.ValueExists("x", "q"));
}

TEST_F(IniFileTest, NeverOverwritesWhatItCouldNotRead) {
  // A folder in the file's place, and a file too large to read: writes fail, nothing is lost.
  fs::create_directories(dir_ / "folder.ini");
  TIniFile folder((dir_ / "folder.ini").string());
  EXPECT_FALSE(folder.WriteString("s", "k", "v"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.ini"));
  // Nine megabytes exceed what the class will load, so even the k=1 at the start is not found. A
  // write based on that empty view would lose the rest of the file.
  const std::string big(9 * 1024 * 1024, 'x');
  const std::string path = Write("[s]\nk=1\n" + big);
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("s", "k", "none"), "none");
  EXPECT_FALSE(ini.WriteString("s", "k", "2"));
  // The 8 is the length of "[s]\nk=1\n", four bytes for each line.
  EXPECT_EQ(fs::file_size(path), big.size() + 8);
}

TEST_F(IniFileTest, UnwritableFolderFailsQuietly) {
  // The parent folders do not exist, and a write is not expected to make them.
  TIniFile ini((dir_ / "no" / "such" / "folder.ini").string());
  EXPECT_FALSE(ini.WriteString("s", "k", "v"));
  EXPECT_EQ(ini.ReadString("s", "k", "d"), "d");
}

TEST_F(IniFileTest, NamesAreWindows1251AndResolvedLikeEveryOpenedFile) {
  // A folder "Книги" on disk (UTF-8) holding CONFIG.INI, named in windows-1251 bytes, in
  // another case and with a backslash, as a program made on Windows names it.
  const fs::path folder = dir_ / "\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB8";
  fs::create_directories(folder);
  std::ofstream(folder / "CONFIG.INI", std::ios::binary) << "[common]\r\nNamed=Book\r\n";
  platform::ClearPathCache();
  const std::string named = dir_.string() + "/\xCA\xED\xE8\xE3\xE8";
  TIniFile config(named + "\\config.ini");
  EXPECT_EQ(config.ReadString("common", "Named", "Error"), "Book");
  EXPECT_TRUE(config.WriteString("common", "Extra", "1"));
  EXPECT_EQ(Read((folder / "CONFIG.INI").string()), "[common]\r\nNamed=Book\r\nExtra=1\r\n");

  // A new file goes into the folder of that name, not into one named by the raw bytes.
  TIniFile marks(named + "/quellwick.ini");
  // The backslash inside the value must survive, since only file names have theirs turned into
  // slashes.
  EXPECT_TRUE(marks.WriteString("\xD2\xF0\xE0\xE2\xED\xE8\xEA", "Link0", "a;1;\\b"));
  EXPECT_EQ(Read((folder / "quellwick.ini").string()),
            "[\xD2\xF0\xE0\xE2\xED\xE8\xEA]\r\nLink0=a;1;\\b\r\n");
  EXPECT_EQ(marks.ReadString("\xF2\xF0\xE0\xE2\xED\xE8\xEA", "link0", ""), "a;1;\\b");
  // One entry means that only the UTF-8 folder exists; a folder named by the raw bytes would be a
  // second.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class MemIniFileTest : public IniFileTest {};

TEST_F(MemIniFileTest, ReadsAndWritesLikeTheProfileFunctionsInOneReplacement) {
  const std::string path = Write(
      "; top\r\n[a]\r\nx=1\r\n\r\n[B]\r\n; note\r\ny=\xE0\xE1\r\n"
      "  Q = \"quoted\" \r\n[b]\r\ny=second\r\n");
  TMemIniFile ini(path);
  EXPECT_TRUE(ini.Readable());
  EXPECT_EQ(ini.ReadString("b", "Y", ""), "\xE0\xE1");  // the first of repeated sections
  EXPECT_EQ(ini.ReadString("B", "q", ""), "quoted");
  EXPECT_EQ(ini.ReadString("B", "note", "d"), "d");  // comments are no keys
  EXPECT_FALSE(ini.ValueExists("a", "y"));
  EXPECT_TRUE(ini.SectionExists("A"));
  int renames = 0;
  // Counts finished replacements of the file, which shows whether several edits reach the disk as
  // one.
  platform::SetReplaceStepHook([&](platform::TReplaceStep s) {
    if (s == platform::TReplaceStep::Renamed) ++renames;
  });
  ini.WriteString("b", "z", "3");
  ini.WriteString("A", "X", "2");
  ini.WriteString("a", "w", "new");  // after the section's last line that is not blank
  ini.WriteString("new", "k", "v");
  // Only the first [B] loses its y. The repeated section keeps "y=second", as the expected bytes
  // below show.
  EXPECT_TRUE(ini.DeleteKey("B", "Y"));
  EXPECT_FALSE(ini.DeleteKey("B", "Y"));
  EXPECT_FALSE(ini.DeleteKey("none", "Y"));
  // Nothing reaches the disk before UpdateFile.
  EXPECT_EQ(Read(path).substr(0, 9), "; top\r\n[a");
  EXPECT_EQ(renames, 0);
  ASSERT_TRUE(ini.UpdateFile());
  // The hook refers to the local counter, so it is removed while that counter still exists.
  platform::SetReplaceStepHook(nullptr);
  EXPECT_EQ(renames, 1);
  EXPECT_EQ(Read(path),
            "; top\r\n[a]\r\nX=2\r\nw=new\r\n\r\n[B]\r\n; note\r\n  Q = \"quoted\" \r\n"
            "z=3\r\n[b]\r\ny=second\r\n[new]\r\nk=v\r\n");
  TMemIniFile again(path);
  // Loading and giving back the text without an edit must reproduce the file byte for byte.
  EXPECT_EQ(again.Text(), Read(path));
}

TEST_F(MemIniFileTest, LineEndsAndBytesRoundTrip) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    std::string text;  // what Text gives back
  } cases[] = {{"", ""},
               {"[s]\nk=v\n", "[s]\nk=v\n"},
               {"[s]\r\nk=v", "[s]\r\nk=v\r\n"},
               {"a\rb\r\n", "a\r\nb\r\n"},
               {"\0\xFF=\x01\n"s, "\0\xFF=\x01\n"s},
               {"[s]\n\n\n", "[s]\n\n\n"}};
  for (const Case& c : cases) {
    TMemIniFile ini(Write(""));
    // Loads the bytes without the disk. In the table a lone CR also ends a line and comes back as
    // CR LF, a last line without an ending gains one, and trailing blank lines are kept. The NUL
    // case needs the s suffix to keep its full length.
    ini.SetText(c.bytes);
    EXPECT_EQ(ini.Text(), c.text) << c.text;
  }
}

TEST_F(MemIniFileTest, TenThousandKeysAreRewrittenInOneGo) {
  std::string text = "[Book]\r\n";
  for (int k = 0; k < 10000; ++k)
    text += "Link" + std::to_string(k) + "=n" + std::to_string(k) + ";0;\\p\r\n";
  const std::string path = Write(text);
  TMemIniFile ini(path);
  // Deletes all the keys under another case and then adds them again: 20000 edits, which would
  // mean as many file replacements if each went to the disk.
  for (int k = 0; k < 10000; ++k) ini.DeleteKey("book", "link" + std::to_string(k));
  for (int k = 0; k < 10000; ++k)
    ini.WriteString("Book", "Link" + std::to_string(k), "m" + std::to_string(k));
  ASSERT_TRUE(ini.UpdateFile());
  TMemIniFile again(path);
  EXPECT_EQ(again.ReadString("BOOK", "LINK9999", ""), "m9999");
  EXPECT_EQ(again.ReadString("BOOK", "LINK0", ""), "m0");
  const std::string written = Read(path);
  // One header and 10000 keys make 10001 lines, so no deleted line is left over and none is
  // doubled.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 10001);
}

TEST_F(MemIniFileTest, NeverReplacesWhatItCouldNotRead) {
  fs::create_directories(dir_ / "folder.ini");
  TMemIniFile folder((dir_ / "folder.ini").string());
  EXPECT_FALSE(folder.Readable());
  // The edit is accepted in memory; the refusal comes at UpdateFile.
  folder.WriteString("s", "k", "v");
  EXPECT_FALSE(folder.UpdateFile());
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.ini"));
  const std::string big(9 * 1024 * 1024, 'x');
  const std::string path = Write("[s]\nk=1\n" + big);
  TMemIniFile ini(path);
  EXPECT_FALSE(ini.Readable());
  EXPECT_EQ(ini.ReadString("s", "k", "none"), "none");
  // Refused even though no edit was made, because what is in memory does not stand for the file.
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_EQ(fs::file_size(path), big.size() + 8);
  // A missing file is no such case: the first update makes it.
  TMemIniFile fresh((dir_ / "fresh.ini").string());
  EXPECT_TRUE(fresh.Readable());
  fresh.WriteString("s", "k", "v");
  EXPECT_TRUE(fresh.UpdateFile());
  EXPECT_EQ(Read((dir_ / "fresh.ini").string()), "[s]\r\nk=v\r\n");
}

}  // namespace
