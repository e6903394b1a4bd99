/*
 * Exercises path lookup, file reading, folder listing and folder walking against real files in a
 * scratch folder. Callers name files as a Windows program would, with any case, backslashes and
 * windows-1251 bytes, while the disk mostly holds UTF-8 names, so the tests check both directions
 * of that conversion. Trees are built with the standard library, not with the functions under
 * test. Pure name functions run from tables instead. Two tests clear the path cache once their
 * tree stands, so that lookups start from what is on disk.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/code_page.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// Takes the exact on-disk name, with no resolving. Binary mode keeps bytes such as NUL and CR
// unchanged, and the stream closes on return, so the content is there before the caller reads it.
// The parent folder has to exist, because ofstream creates none.
void Touch(const std::string& diskPath, const std::string& bytes = "x") {
  std::ofstream f(diskPath, std::ios::binary);
  f << bytes;
}
}  // namespace

TEST(Files, ResolverMatchesEachComponentWithoutCase) {
  ScratchFolder tmp;
  std::string root = tmp.Path();
  fs::create_directories(root + "/Data/Pics");
  // A folder named "Книги" (UTF-8 on disk) holding "Глава.HTM".
  std::string books = platform::BytesToUtf8("\xCA\xED\xE8\xE3\xE8");
  fs::create_directories(root + "/" + books);
  Touch(root + "/" + books + "/" + platform::BytesToUtf8("\xC3\xEB\xE0\xE2\xE0") + ".HTM");
  Touch(root + "/Data/Index1.HTM");
  Touch(root + "/Data/Pics/a.gif");
  platform::ClearPathCache();
  struct Case {
    std::string given;
    std::string expected;
  } cases[] = {
      {root + "/data/index1.htm", root + "/Data/Index1.HTM"},
      {root + "\\DATA\\INDEX1.HTM", root + "/Data/Index1.HTM"},
      {root + "/data/pics/../PICS/A.GIF", root + "/Data/Pics/../Pics/a.gif"},
      {root + "/Data/Index1.HTM", root + "/Data/Index1.HTM"},
      // "книги\глава.htm" in windows-1251, lower case.
      {root + "\\\xEA\xED\xE8\xE3\xE8\\\xE3\xEB\xE0\xE2\xE0.htm",
       root + "/\xCA\xED\xE8\xE3\xE8/\xC3\xEB\xE0\xE2\xE0.HTM"},
      // Missing parts are kept as given after the first one that has no match.
      {root + "/data/none/Index1.htm", root + "/Data/none/Index1.htm"},
      {root + "/data/", root + "/Data/"},
  };
  // Results use slashes and the case found on disk, but ".." and a trailing slash stay:
  // "/data/pics/../PICS/A.GIF" becomes "/Data/Pics/../Pics/a.gif". The Cyrillic names come back as
  // windows-1251 although the disk holds UTF-8, so the result is a name for the program, not for a
  // direct system call.
  for (const Case& c : cases) EXPECT_EQ(platform::ResolvePath(c.given), c.expected) << c.given;
  EXPECT_TRUE(FileExists(root + "/DATA/index1.htm"));
  // The name does resolve, to the folder Data, but FileExists answers for files only.
  EXPECT_FALSE(FileExists(root + "/DATA"));
  EXPECT_TRUE(DirectoryExists(root + "/data/PICS"));
  EXPECT_TRUE(IsRegularFile(root + "\\data\\pics\\A.gif"));
}

TEST(Files, ReadFileBytesReadsRegularFilesOnly) {
  ScratchFolder tmp;
  std::string root = tmp.Path();
  // The length is passed because the literal contains a NUL; without it the string would end after
  // "ab".
  Touch(root + "/Page.htm", std::string("ab\0c\xFF", 5));
  std::string out;
  EXPECT_TRUE(platform::ReadFileBytes(root + "/page.HTM", 100, out));
  EXPECT_EQ(out, std::string("ab\0c\xFF", 5));
  // Five bytes against a cap of four: the read is refused as a whole, not cut short, and out loses
  // the content left by the earlier success.
  EXPECT_FALSE(platform::ReadFileBytes(root + "/page.htm", 4, out));  // over the cap
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(platform::ReadFileBytes(root, 100, out));  // a folder
  EXPECT_FALSE(platform::ReadFileBytes(root + "/missing", 100, out));
  // No writer opens this pipe, and an ordinary blocking open for reading would wait for one, so
  // the file type has to be settled without such a wait.
  ASSERT_EQ(::mkfifo((root + "/pipe").c_str(), 0600), 0);
  EXPECT_FALSE(platform::ReadFileBytes(root + "/pipe", 100, out));  // must not block
  // This device never reports an end of file, so a reader cannot count on reaching one.
  EXPECT_FALSE(platform::ReadFileBytes("/dev/zero", 100, out));
  EXPECT_FALSE(IsRegularFile(root + "/pipe"));
}

TEST(Files, ListFolderNamesFilesAndFolders) {
  ScratchFolder tmp;
  std::string root = tmp.Path();
  fs::create_directories(root + "/sub");
  Touch(root + "/" + platform::BytesToUtf8("\xF4\xE0\xE9\xEB"));  // "файл"
  auto entries = platform::ListFolder(root);
  ASSERT_EQ(entries.size(), 2u);
  bool sawFolder = false, sawFile = false;
  // The loop accepts the entries in either order. The file was created under its UTF-8 name and is
  // expected back as windows-1251 bytes.
  for (const auto& e : entries) {
    if (e.name == "sub" && e.isFolder) sawFolder = true;
    if (e.name == "\xF4\xE0\xE9\xEB" && !e.isFolder) sawFile = true;
  }
  EXPECT_TRUE(sawFolder);
  EXPECT_TRUE(sawFile);
  EXPECT_TRUE(platform::ListFolder(root + "/missing").empty());
}

TEST(Files, NameParts) {
  struct Case {
    const char* name;
    const char* path;
    const char* file;
    const char* ext;
    const char* dir;
  } cases[] = {
      {"c:\\books\\Index1.HTM", "c:\\books\\", "Index1.HTM", ".HTM", "c:\\books"},
      {"/a/b.c/file", "/a/b.c/", "file", "", "/a/b.c"},
      {"name.tar.gz", "", "name.tar.gz", ".gz", ""},
      {"/top", "/", "top", "", "/"},
  };
  // The path part keeps its last separator and the folder part drops it, except for the root:
  // "/top" gives "/" for both. An extension starts at the last dot of the file name alone, so
  // "name.tar.gz" gives ".gz" and "/a/b.c/file" gives none.
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
    EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
  }
  EXPECT_EQ(ChangeFileExt("a/b.htm", ".txt"), "a/b.txt");
  // The dot belongs to the folder, so the new extension is appended instead of replacing ".b/c".
  EXPECT_EQ(ChangeFileExt("a.b/c", ".txt"), "a.b/c.txt");
  // Here ".." cancels "b" and "." drops out, leaving /a/c/d.
  EXPECT_EQ(ExpandFileName("/a/b/../c/./d"), "/a/c/d");
  EXPECT_EQ(ExpandFileName("/a\\b\\..\\c"), "/a/c");
  std::string pf = platform::ProgramFolder();
  // Stops the test here on an empty string, since calling back() on one is undefined.
  ASSERT_FALSE(pf.empty());
  EXPECT_EQ(pf.back(), '/');
  EXPECT_TRUE(DirectoryExists(pf));
}

TEST(Files, DriveAndUncNamesAreRecognised) {
  struct Case {
    const char* name;
    bool foreign;
  } cases[] = {
      {"c:\\1.txt", true},
      {"C:/x", true},
      {"\\\\server\\share", true},
      {"//server/x", true},
      {"file:///etc/passwd", true},
      {"pics\\a.gif", false},
      {"/abs/a.gif", false},
      {"a/b:c.gif", false},
      {"", false},
  };
  // The start of the name decides: a drive letter with a colon, two separators of either kind, or
  // "file:". A single leading slash is an ordinary absolute path, and the colon in "a/b:c.gif"
  // comes too late to mark a drive.
  for (const Case& c : cases) EXPECT_EQ(platform::IsDriveOrUncPath(c.name), c.foreign) << c.name;
}

TEST(Files, UnconvertedNamesAndNulBytes) {
  ScratchFolder tmp;
  std::string root = tmp.Path();
  // "Карта.gif" stored as raw windows-1251 bytes, as an unconverted copy from Windows leaves it.
  Touch(root + "/\xCA\xE0\xF0\xF2\xE0.gif", "GIF");
  Touch(root + "/page.htm", "page");
  platform::ClearPathCache();
  std::string out;
  // CA followed by E0 is not valid UTF-8, so this entry can only be matched by its raw bytes,
  // folding EA to CA as windows-1251 letters.
  EXPECT_TRUE(platform::ReadFileBytes(root + "/\xEA\xE0\xF0\xF2\xE0.GIF", 100, out));  // карта
  EXPECT_EQ(out, "GIF");
  EXPECT_EQ(platform::ResolvePath(root + "/\xEA\xE0\xF0\xF2\xE0.GIF"),
            root + "/\xCA\xE0\xF0\xF2\xE0.gif");
  // A NUL byte must not cut the name short and open "page.htm".
  std::string withNul = root + "/page.htm";
  // Appended as a char, because adding the literal "\0.gif" would stop at its first byte and add
  // nothing.
  withNul += '\0';
  withNul += ".gif";
  EXPECT_FALSE(platform::ReadFileBytes(withNul, 100, out));
  EXPECT_FALSE(FileExists(withNul));
  EXPECT_TRUE(platform::ListFolder(withNul).empty());
}

TEST(Files, RelativeNamesFollowTheWorkingFolder) {
  ScratchFolder tmp;
  std::string root = tmp.Path();
  fs::create_directories(root + "/one");
  fs::create_directories(root + "/two");
  Touch(root + "/one/A.txt", "one");
  Touch(root + "/two/B.txt", "two");
  std::string old = GetCurrentDir();
  std::string out;
  std::error_code ec;
  // The cache is deliberately not cleared between the two moves. A relative name must be looked up
  // in the folder current at the call, or "b.txt" would be sought among the entries of "one".
  fs::current_path(root + "/one", ec);  // moved behind the resolver's back
  EXPECT_TRUE(platform::ReadFileBytes("a.TXT", 100, out));
  EXPECT_EQ(out, "one");
  fs::current_path(root + "/two", ec);
  EXPECT_TRUE(platform::ReadFileBytes("b.txt", 100, out));
  EXPECT_EQ(out, "two");
  // The working folder belongs to the whole process, so it is restored for the tests that follow.
  EXPECT_TRUE(SetCurrentDir(old));
}

TEST(Files, WalkFolderGoesDepthFirstInNameOrderAndNeverLoops) {
  ScratchFolder tmp;
  const std::string root = tmp.Path();
  // "Б+" (windows-1251 bytes C1 2B) as UTF-8 on disk.
  const std::string cyr = platform::BytesToUtf8("\xC1+");
  for (const std::string& d :
       std::vector<std::string>{"a+", "b", "a+/deep+", "a+/deep+/x", ".hid", cyr})
    fs::create_directories(root + "/" + d);
  for (const std::string& f :
       std::vector<std::string>{"z.htm", "B.htm", "a+/1.htm", "a+/deep+/2.htm", "a+/deep+/x/3.htm",
                                "b/4.htm", ".dot.htm", ".hid/5.htm", cyr + "/6.htm"})
    Touch(root + "/" + f);
  // Links back to a folder being walked, and to the top.
  fs::create_directory_symlink(root + "/a+", root + "/a+/deep+/up+");
  fs::create_directory_symlink(root, root + "/a+/top+");
  // Collects paths relative to root. The visitor returns false once stopAfter files are gathered;
  // -1 never equals a count, so it means no limit. Stopping early still counts as a successful
  // walk, hence the check on ok.
  auto walk = [&](std::function<bool(const platform::TWalkEntry&)> enter, int stopAfter) {
    std::vector<std::string> files;
    bool ok = platform::WalkFolder(root, enter, [&](const platform::TWalkEntry& e) {
      EXPECT_EQ(e.Path, root + "/" + e.Path.substr(root.size() + 1));
      // DiskPath must work with the standard library directly, while Path carries windows-1251
      // names.
      EXPECT_TRUE(fs::exists(e.DiskPath)) << e.DiskPath;
      files.push_back(e.Path.substr(root.size() + 1));
      return int(files.size()) != stopAfter;
    });
    EXPECT_TRUE(ok);
    return files;
  };
  using V = std::vector<std::string>;
  // Lets the walk into folders with a plus in their name, which leaves out "b" and "x". Both links
  // also pass this filter, so only the walker itself can keep them from looping.
  auto plus = [](const platform::TWalkEntry& e) { return e.Name.find('+') != std::string::npos; };
  EXPECT_EQ(walk(plus, -1), (V{"a+/1.htm", "a+/deep+/2.htm", "B.htm", "z.htm", "\xC1+/6.htm"}));
  // Even with each folder allowed, ".hid" and ".dot.htm" stay out. Files and folders are sorted
  // together without case: "b" comes before "B.htm", and the byte C1 puts the Cyrillic folder
  // after "z.htm".
  EXPECT_EQ(walk([](const platform::TWalkEntry&) { return true; }, -1),
            (V{"a+/1.htm", "a+/deep+/2.htm", "a+/deep+/x/3.htm", "b/4.htm", "B.htm", "z.htm",
               "\xC1+/6.htm"}));
  EXPECT_EQ(walk(plus, 2), (V{"a+/1.htm", "a+/deep+/2.htm"}));
  // False is the answer for a top that cannot be walked, here a missing one and then a plain file.
  EXPECT_FALSE(platform::WalkFolder(root + "/missing", plus,
                                    [](const platform::TWalkEntry&) { return true; }));
  EXPECT_FALSE(platform::WalkFolder(root + "/z.htm", plus,
                                    [](const platform::TWalkEntry&) { return true; }));
}

// Unlike ReadFileBytes, this does no case matching, so "page.htm" misses "Page.HTM". It suits
// names that already come from the disk, and it still applies the cap and refuses folders.
TEST(Files, ReadDiskFileBytesTakesTheNameAsItStands) {
  ScratchFolder tmp;
  Touch(tmp.Path("Page.HTM"), "text");
  std::string out;
  EXPECT_TRUE(platform::ReadDiskFileBytes(tmp.Path("Page.HTM"), 100, out));
  EXPECT_EQ(out, "text");
  EXPECT_FALSE(platform::ReadDiskFileBytes(tmp.Path("page.htm"), 100, out));
  EXPECT_FALSE(platform::ReadDiskFileBytes(tmp.Path("Page.HTM"), 3, out));
  EXPECT_FALSE(platform::ReadDiskFileBytes(tmp.Path(), 100, out));
  EXPECT_TRUE(out.empty());
}
