/*
 * Checks how the main window sets itself up: its layout and colours, what it reads from
 * config.ini, the data folder and the bookmarks file on the drive root, and what closing it writes
 * back. Each test fills a TProgramFolder first and creates the form afterwards, because the form
 * has read its files by the time Create() returns. Many tests share the text in kConfig, so
 * expected values such as four content rows or seventeen memo lines depend on its exact lines.
 */
#include "app/main_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "app/paging_bar.h"
#include "html/viewer/page_viewer.h"
#include "platform/control_snapshot.h"
#include "platform/graphics.h"
#include "platform/input_simulation.h"
#include "program_folder.h"

namespace {

// Copying the items into a vector lets one comparison cover their number, order and text, and
// print both lists when they differ.
std::vector<std::string> ItemsOf(const TStrings* items) {
  std::vector<std::string> out;
  for (int i = 0; i < items->Count(); ++i) out.push_back(items->Strings(i));
  return out;
}

// Bounds takes left, top, width and height, so the last two numbers of an expected rectangle are a
// size, not its right and bottom edge.
TRect BoundsOf(const TControl* c) {
  return Bounds(c->Left(), c->Top(), c->Width(), c->Height());
}

// Non-Latin text is in Windows-1251, one byte per letter. The [menu] rows give a title and the
// first and last row of [content], counted from 1, so adding or removing a line here changes the
// expected values in several tests.
const char* kConfig =
    "[common]\r\n"
    "Named=\xD2\xF0\xE0\xE2\xED\xE8\xEA\r\n"  // Травник
    "VideoYesNo=1\r\n"
    "ProperCase=1\r\n"
    "\r\n"
    "[content]\r\n"
    "a.jpg;A;note a\r\n"
    "b.bmp;B\r\n"
    "\r\n"
    "[menu]\r\n"
    "Pictures;1;2\r\n"
    "Broken;1;7\r\n"
    "Single;2;2\r\n"
    "\r\n"
    "[searchengines]\r\n"
    "Ya;http://ya/?q=\r\n"
    "Go;http://go/?q=\r\n";

class MainFormTest : public ::testing::Test {
 protected:
  // The caller owns the form. MainForm is set after the constructor has returned, so it does not
  // yet point to this form while the form is being built.
  std::unique_ptr<TMainForm> Create() {
    auto form = std::make_unique<TMainForm>();
    MainForm = form.get();
    return form;
  }
  // The form is a local of the test body and is already destroyed when TearDown runs, so the
  // global pointer must not outlive the test. folder_ is a member and therefore outlasts the form.
  void TearDown() override { MainForm = nullptr; }
  TProgramFolder folder_;
};

// Widths are fixed for 800 pixels, while heights and the lower controls' tops follow the screen
// height H. A control's position is relative to its parent, which is why PanelMain and PanelUp
// both start at 1, 1.
TEST_F(MainFormTest, LaysOutFor800PixelsByTheScreenHeight) {
  folder_.Write("config.ini", kConfig);
  auto form = Create();
  const int H = Screen->Height();
  EXPECT_EQ(BoundsOf(form.get()), Bounds((Screen->Width() - 800) / 2, 0, 800, H));
  EXPECT_EQ(BoundsOf(form->PanelMain), Bounds(1, 1, 798, H - 2));
  EXPECT_EQ(BoundsOf(form->PanelUp), Bounds(1, 1, 796, 23));
  EXPECT_EQ(BoundsOf(form->PanelDown), Bounds(0, H - 2 - 37, 798, 37));
  EXPECT_EQ(BoundsOf(form->ListBoxContent), Bounds(16, 56, 769, H - 210));
  EXPECT_EQ(BoundsOf(form->ListBoxIndex), Bounds(8, 56, 497, H - 210));
  EXPECT_EQ(BoundsOf(form->Panel1), Bounds(8, H - 78, 760, 26));
  EXPECT_EQ(BoundsOf(form->EditSearch), Bounds(16, H - 28, 145, 17));
  EXPECT_EQ(BoundsOf(form->ListBoxMedia), Bounds(200, 400, 585, 128));
  EXPECT_EQ(BoundsOf(form->PageViewer1), Bounds(8, 48, 777, H - 100));
  EXPECT_FALSE(form->PageViewer1->Visible());
  EXPECT_EQ(form->PageViewer1->DefBackground(), RGB(251, 233, 195));
  EXPECT_EQ(form->PageViewer1->HistoryMaxCount(), 6);
  // The bookmark buttons are 19 wide and 23 apart, leaving gaps of 4. Button 16 starts at 393 +
  // 368 = 761 and ends at 780, still within the 800 pixels.
  EXPECT_EQ(BoundsOf(form->ButtonBookMark[16]), Bounds(393 + 23 * 16, 2, 19, 28));
  // The word "Поиск" in Windows-1251, which the search box shows at the start.
  EXPECT_EQ(form->EditSearch->Text(), "\xCF\xEE\xE8\xF1\xEA");

  // A screen 768 pixels high.
  form->LayOutForScreen(768);
  // The same sums with H = 768: 768 - 210 = 558, 768 - 100 = 668, 768 - 78 = 690 and 768 - 28 =
  // 740.
  EXPECT_EQ(form->Height(), 768);
  EXPECT_EQ(form->ListBoxContent->Height(), 558);
  EXPECT_EQ(form->PageViewer1->Height(), 668);
  EXPECT_EQ(form->Panel1->Top(), 690);
  EXPECT_EQ(form->EditSearch->Top(), 740);
}

TEST_F(MainFormTest, PaintsItsColours) {
  folder_.Write("config.ini", kConfig);
  auto form = Create();
  // A fixed height keeps the pixel positions below independent of the screen the test runs on.
  form->LayOutForScreen(600);
  TBitmap shot;
  platform::SnapshotControl(form.get(), &shot);
  ASSERT_EQ(shot.Width(), 800);
  ASSERT_EQ(shot.Height(), 600);
  TCanvas* c = shot.Canvas();
  EXPECT_EQ(c->Pixels(0, 300), RGB(255, 229, 153));  // the window's frame
  EXPECT_EQ(c->Pixels(400, 300), RGB(63, 54, 44));   // PanelMain through the list
  EXPECT_EQ(c->Pixels(799, 599), RGB(255, 229, 153));
  // The search box, cream, inside the purple bottom bar.
  EXPECT_EQ(c->Pixels(1 + 16 + 140, 1 + 600 - 28 + 2), RGB(255, 230, 174));
  // This is row 594. PanelDown covers the 37 rows from 562 to 598 once PanelMain's offset of 1 is
  // added, so the point lies inside the bar. The colour is held to loose limits, more red than
  // green and not bright, instead of one exact value.
  const TColor bar = c->Pixels(1 + 700, 1 + 600 - 2 - 5);
  EXPECT_GT(GetRValue(bar), GetGValue(bar));
  EXPECT_LT(GetRValue(bar), 100);
}

// The rightmost column of Shot, within the rows top..bottom-1 and from column left on, that
// differs from the background colour; -1 when there is none.
int LastInkColumn(TBitmap& shot, int left, int top, int bottom, TColor background) {
  // x only grows, so the last hit is the rightmost one, and -1 remains if no pixel differs.
  int last = -1;
  for (int x = left; x < shot.Width(); ++x)
    for (int y = top; y < bottom; ++y)
      if (shot.Canvas()->Pixels(x, y) != background) last = x;
  return last;
}

// Draws each text once alone with room to spare and once in its panel, then compares where the ink
// ends. A label too narrow for its text would cut it off and end sooner.
TEST_F(MainFormTest, ThePageCountShowsWholeUpTo9999) {
  folder_.Write("config.ini", kConfig);
  auto form = Create();
  form->Panel1->Show();
  TLabel* label = form->Label5;
  // The counts run from one to four digits, with 9999 as the largest that has to fit.
  for (int count : {7, 99, 100, 999, 9999}) {
    label->SetCaption(PageCountText(count));
    // The same text drawn alone, on a surface wide enough for all of it.
    TBitmap alone;
    alone.SetSize(400, label->Height());
    alone.Canvas()->Brush()->Color = clBlack;
    alone.Canvas()->FillRect(Rect(0, 0, 400, label->Height()));
    alone.Canvas()->SetFont(*label->Font());
    // Set after FillRect, which needs a solid brush. With a clear brush TextOut draws the letters
    // alone and leaves the black around them untouched.
    alone.Canvas()->Brush()->Style = bsClear;
    alone.Canvas()->TextOut(0, 0, label->Caption());
    const int whole = LastInkColumn(alone, 0, 0, label->Height(), clBlack);
    ASSERT_GT(whole, 0) << count;

    TBitmap shot;
    platform::SnapshotControl(form->Panel1, &shot);
    // The search starts at the right edge of ImageLayer6, so that its pixels are not taken for
    // text. Anything else drawn further right in the panel would spoil the result.
    const int shown = LastInkColumn(shot, form->ImageLayer6->Left() + form->ImageLayer6->Width(), 0,
                                    shot.Height(), RGB(63, 54, 44));
    // whole is counted from the text's own left edge, so the label's position in the panel is
    // added before comparing.
    EXPECT_EQ(shown, label->Left() + whole) << count;
    EXPECT_LT(shown, form->Panel1->Width()) << count;
  }
}

TEST_F(MainFormTest, ReadsConfigBooksAndTables) {
  folder_.Write("config.ini", kConfig);
  // The names cover the listing rules: sorting ignores case, of two names that differ only in case
  // "Photos" stays, and "images" and names with a leading dot are left out. The plain file written
  // below is no book either.
  for (const char* d : {"data/data/beta", "data/data/Alpha", "data/data/Photos", "data/data/photos",
                        "data/data/images", "data/data/.hidden"})
    folder_.MakeDir(d);
  folder_.Write("data/data/readme.txt", "x");
  auto form = Create();
  EXPECT_EQ(form->AppDir, folder_.Program().string() + "/");
  EXPECT_EQ(ItemsOf(form->ListBoxContent->Items()),
            (std::vector<std::string>{"Alpha", "beta", "Photos"}));
  EXPECT_EQ(form->BookName, "\xD2\xF0\xE0\xE2\xED\xE8\xEA");
  // kConfig has no entry for this value, and a value that is missing reads as "Error".
  EXPECT_EQ(form->CompanionApp, "Error");
  EXPECT_TRUE(form->ProperCaseOn);
  EXPECT_TRUE(form->ListBoxMedia->Visible());
  EXPECT_EQ(form->ContentTable.size(), 4u);
  // "Broken" names row 7 of 4: dropped; the two rows after the entries stay.
  ASSERT_EQ(form->MenuTable.size(), 4u);
  // With "Broken" gone the later rows move up, so "Single" has index 1 and not 2.
  EXPECT_EQ(form->MenuTable[1].EntryTitle(), "Single");
  // The number in brackets is last minus first plus one: "Pictures;1;2" gives 2 and "Single;2;2"
  // gives 1.
  EXPECT_EQ(ItemsOf(form->ListBoxMedia->Items()),
            (std::vector<std::string>{"Pictures  (2)", "Single  (1)"}));
  // Icons come from each entry's last file: b.bmp names none.
  EXPECT_EQ(form->ImageList1->Count(), 0);
  EXPECT_EQ(ItemsOf(form->FlatComboBox1->Items()), (std::vector<std::string>{"Ya", "Go"}));
  EXPECT_EQ(form->EngineTable[1].QueryPrefix(), "http://go/?q=");
  // Section headings and blank lines count too.
  EXPECT_EQ(form->Memo1->Lines()->Count(), 17);
}

TEST_F(MainFormTest, ConfigFilesWithEitherLineEndReadAlike) {
  struct Case {
    const char* name;
    const char* eol;
  } cases[] = {{"CR LF", "\r\n"}, {"LF", "\n"}};
  for (const Case& c : cases) {
    std::string text;
    // Rebuilds kConfig with the line end of the case: each CR is dropped and each LF replaced by
    // eol, so the two texts differ in nothing else.
    for (const char* p = kConfig; *p != '\0'; ++p) {
      if (*p == '\r') continue;
      text += *p == '\n' ? std::string(c.eol) : std::string(1, *p);
    }
    folder_.Write("config.ini", text);
    auto form = Create();
    EXPECT_EQ(form->BookName, "\xD2\xF0\xE0\xE2\xED\xE8\xEA") << c.name;
    EXPECT_TRUE(form->ProperCaseOn) << c.name;
    EXPECT_EQ(form->Memo1->Lines()->Count(), 17) << c.name;
    ASSERT_EQ(form->ContentTable.size(), 4u) << c.name;
    EXPECT_EQ(form->ContentTable[0].ItemRemark(), "note a") << c.name;
    // The caption is the last field of its line, so a CR left over from the line end would show up
    // here.
    EXPECT_EQ(form->ContentTable[1].ItemCaption(), "B") << c.name;
    EXPECT_EQ(form->ContentTable[1].ItemRemark(), "") << c.name;
    EXPECT_EQ(form->MenuTable.size(), 4u) << c.name;
    EXPECT_EQ(ItemsOf(form->FlatComboBox1->Items()), (std::vector<std::string>{"Ya", "Go"}))
        << c.name;
    EXPECT_EQ(form->EngineTable[0].QueryPrefix(), "http://ya/?q=") << c.name;
  }
}

// The value counts as true when it reads as a number other than zero: "0x10" is 16 and shows the
// list, while "yes" and an empty value are no numbers and hide it. The section and key are spelt
// in another case than in kConfig, with spaces around the equals sign, and must still be found.
TEST_F(MainFormTest, BooleanSwitchesReadAsIntegers) {
  struct Case {
    const char* value;
    bool visible;
  } cases[] = {{"1", true}, {"yes", false}, {"0", false}, {"0x10", true}, {"", false}};
  for (const Case& c : cases) {
    folder_.Write("config.ini", std::string("[Common]\nvideoyesno = ") + c.value + "\n");
    auto form = Create();
    EXPECT_EQ(form->ListBoxMedia->Visible(), c.visible) << c.value;
  }
}

TEST_F(MainFormTest, NoDataFolderListsNoBooks) {
  folder_.Write("config.ini", kConfig);
  // The working folder has folders of its own; they are no books.
  std::filesystem::create_directories(folder_.Drive() / "elsewhere" / "NotABook");
  // Changed before the form is created, so a search of the working folder in place of the missing
  // data folder would list "NotABook".
  std::filesystem::current_path(folder_.Drive() / "elsewhere");
  auto form = Create();
  EXPECT_EQ(form->ListBoxContent->Count(), 0);
}

// Each book has a section under its own name, with entries of the form LinkN=title;position;page.
// Reading starts at Link0 and ends at the first missing number, so Link3 is not loaded here
// because there is no Link2.
TEST_F(MainFormTest, BookmarksAreReadAndWrittenBackToTheDriveRoot) {
  folder_.Write("config.ini", kConfig);
  const std::string section = "[\xD2\xF0\xE0\xE2\xED\xE8\xEA]\r\n";
  folder_.WriteDrive("quellwick.ini", "[Other]\r\nLink0=keep;1;\\x\r\n" + section +
                                          "Link0=One; 10;\\b\\index1.htm\r\n"
                                          "Link1=;0;\r\n"
                                          "Link3=Orphan;5;\\c\r\n");
  auto form = Create();
  EXPECT_EQ(form->LoadedMarkCount, 2);
  EXPECT_EQ(ItemsOf(form->DesignListBox4->Items()), (std::vector<std::string>{"One", ""}));
  // The space before 10 in the file is dropped, and the rewritten file below has none.
  EXPECT_EQ(ItemsOf(form->ListBox5->Items()), (std::vector<std::string>{"10", "0"}));
  EXPECT_EQ(ItemsOf(form->ListBox6->Items()), (std::vector<std::string>{"\\b\\index1.htm", ""}));
  EXPECT_TRUE(form->ButtonBookMark[0]->Visible());
  EXPECT_EQ(form->ButtonBookMark[0]->Hint(), "One");
  // An empty mark keeps its row in the three lists, so the numbering holds, but its button stays
  // hidden.
  EXPECT_FALSE(form->ButtonBookMark[1]->Visible());
  EXPECT_FALSE(form->ButtonBookMark[0]->ShowHint());

  // Rewritten in place; the orphan Link3 stays, unread.
  form->Close();
  EXPECT_EQ(TProgramFolder::Read(folder_.Drive() / "quellwick.ini"),
            "[Other]\r\nLink0=keep;1;\\x\r\n" + section +
                "Link0=One;10;\\b\\index1.htm\r\nLink1=;0;\r\nLink3=Orphan;5;\\c\r\n");
}

// Without config.ini the book's name falls back to "Error", so the bookmarks come from the section
// [Error]. Books are still listed, since they come from the folders and not from the config.
TEST_F(MainFormTest, MissingConfigLeavesAWorkingWindow) {
  folder_.MakeDir("data/data/Book");
  folder_.WriteDrive("quellwick.ini", "[Error]\r\nLink0=Mark;3;\\Book\\index2.htm\r\n");
  auto form = Create();
  EXPECT_EQ(form->BookName, "Error");
  EXPECT_EQ(form->CompanionApp, "Error");
  EXPECT_EQ(form->Memo1->Lines()->Count(), 0);
  EXPECT_TRUE(form->ContentTable.empty());
  EXPECT_TRUE(form->MenuTable.empty());
  EXPECT_EQ(form->FlatComboBox1->Items()->Count(), 0);
  EXPECT_EQ(form->ListBoxMedia->Count(), 0);
  EXPECT_FALSE(form->ListBoxMedia->Visible());
  EXPECT_EQ(ItemsOf(form->ListBoxContent->Items()), (std::vector<std::string>{"Book"}));
  EXPECT_TRUE(form->ButtonBookMark[0]->Visible());

  // With the file gone, what Close() writes can come only from the marks held in memory.
  std::filesystem::remove(folder_.Drive() / "quellwick.ini");
  form->Close();
  // The bookmarks file is written to the drive root and nowhere else.
  EXPECT_EQ(TProgramFolder::Read(folder_.Drive() / "quellwick.ini"),
            "[Error]\r\nLink0=Mark;3;\\Book\\index2.htm\r\n");
  // Exact lists of files, so a config.ini or a second bookmarks file created on closing would be
  // noticed.
  EXPECT_EQ(TProgramFolder::Files(folder_.Drive()), (std::vector<std::string>{"quellwick.ini"}));
  EXPECT_TRUE(TProgramFolder::Files(folder_.Program()).empty());
}

TEST_F(MainFormTest, UnreadableConfigIsLikeAMissingOne) {
  // Something that is no file where config.ini should be: nothing is read, nothing listed, and
  // closing still writes the bookmarks.
  struct Case {
    const char* name;
    // ASSERT_EQ may be used only in a function that returns void, which this signature provides.
    void (*make)(const std::filesystem::path&);
  } cases[] = {
      {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); }},
      {"pipe", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    // remove_all also clears the folder left by the round before, so that the pipe can be made
    // under the same name.
    std::filesystem::remove_all(folder_.Program() / "config.ini");
    // Opening a pipe for reading normally blocks until something writes to it. A form that simply
    // opened config.ini would hang here instead of failing.
    c.make(folder_.Program() / "config.ini");
    // The path has changed its kind since the last round, so remembered paths must be dropped
    // before the next form looks it up.
    platform::ClearPathCache();
    // Written anew in every round, because the round deletes it before closing the form.
    folder_.WriteDrive("quellwick.ini", "[Error]\r\nLink0=Mark;3;\\Book\\index2.htm\r\n");
    auto form = Create();
    EXPECT_EQ(form->BookName, "Error") << c.name;
    EXPECT_EQ(form->CompanionApp, "Error") << c.name;
    EXPECT_EQ(form->Memo1->Lines()->Count(), 0) << c.name;
    EXPECT_TRUE(form->ContentTable.empty() && form->MenuTable.empty()) << c.name;
    EXPECT_EQ(form->FlatComboBox1->Items()->Count(), 0) << c.name;
    EXPECT_TRUE(form->ButtonBookMark[0]->Visible()) << c.name;
    std::filesystem::remove(folder_.Drive() / "quellwick.ini");
    form->Close();
    EXPECT_EQ(TProgramFolder::Read(folder_.Drive() / "quellwick.ini"),
              "[Error]\r\nLink0=Mark;3;\\Book\\index2.htm\r\n")
        << c.name;
  }
}

}  // namespace

namespace {

// Goes through the button instead of calling Close(). The space before 10 is missing from the
// expected text, which shows that the file was really rewritten and not just left alone.
TEST_F(MainFormTest, TheCloseButtonClosesTheWindowAndWritesTheBookmarks) {
  folder_.Write("config.ini", kConfig);
  const std::string section = "[\xD2\xF0\xE0\xE2\xED\xE8\xEA]\r\n";
  folder_.WriteDrive("quellwick.ini", section + "Link0=One; 10;\\b\\index1.htm\r\n");
  auto form = Create();
  form->Show();
  ASSERT_TRUE(form->Visible());
  platform::SimulateClick(form->ButtonLayer9, 7, 7);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(TProgramFolder::Read(folder_.Drive() / "quellwick.ini"),
            section + "Link0=One;10;\\b\\index1.htm\r\n");
}

}  // namespace
