/*
 * Drives the bookmarks of the main form from click to file and back. A bookmark is spread at one
 * index over DesignListBox4 (name), ListBox5 (scroll position) and ListBox6 (page path), has a
 * button in ButtonBookMark, and is stored in quellwick.ini as a LinkN line of the section named
 * after the book collection. Tests put files in place, call Start so that the form reads them, act
 * by clicks or direct calls, and compare lists, buttons and file bytes. A further Start within a
 * test plays the next run of the reader, which knows just what the file holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/main_form.h"
#include "html/viewer/page_viewer.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/input_simulation.h"
#include "main_form_fixture.h"
#include "program_folder.h"

namespace {

namespace fs = std::filesystem;

// Copying the items lets one comparison check count, order and text together.
std::vector<std::string> ItemsOf(const TStrings* items) {
  std::vector<std::string> out;
  for (int i = 0; i < items->Count(); ++i) out.push_back(items->Strings(i));
  return out;
}

// "+Травы": a book the index covers, with two long pages.
const std::string kBook = "+\xD2\xF0\xE0\xE2\xFB";

// The 120 paragraphs after every anchor make the page long enough to be scrolled to the positions
// the tests ask for.
std::string LongPage(std::initializer_list<const char*> anchors) {
  std::string page = "<html><body>\r\n";
  for (const char* a : anchors) {
    page += std::string("<h3><a name=\"") + a + "\">" + a + "</a></h3>\r\n";
    for (int i = 0; i < 120; ++i) page += "<p>Line of text " + std::to_string(i) + "</p>\r\n";
  }
  return page + "</body></html>\r\n";
}

class MainFormBookmarksTest : public MainFormFixture {
 protected:
  // No form is made here: a test may first write its own quellwick.ini, which has to exist before
  // Start reads it.
  void SetUp() override {
    folder_.Write("config.ini", "[common]\r\nNamed=Book\r\n");
    folder_.Write("data/data/" + kBook + "/index1.htm", LongPage({"Alpha", "Beta"}));
    folder_.Write("data/data/" + kBook + "/index2.htm", LongPage({"Gamma"}));
  }
  // The hook outlives a form, so one left set by a test that ended early would interrupt the
  // writes of the next test.
  void TearDown() override { platform::SetReplaceStepHook(nullptr); }
  void Choose(int index) {
    form_->ListBoxContent->SetItemIndex(index);
    form_->ListBoxContent->OnClick(form_->ListBoxContent);
  }
  // Opens the book and its contents entry, scrolled to y.
  void ShowEntry(const std::string& entry, int y) {
    // ListBoxContent holds books until one is opened and that book's anchors afterwards.
    // AnchorMode tells which, so the book is chosen on the first call and skipped on later ones.
    if (!form_->AnchorMode) Choose(form_->ListBoxContent->Items()->IndexOf(kBook));
    Choose(form_->ListBoxContent->Items()->IndexOf(entry));
    form_->PageViewer1->ScrollToY(y);
    // Makes sure the page really could scroll that far, as the position goes into the bookmark. A
    // failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(form_->PageViewer1->ScrollY(), y);
  }
  std::string Marks() const { return TProgramFolder::Read(folder_.Drive() / "quellwick.ini"); }
  std::string PagePath(int n) const {
    return folder_.Program().string() + "/data/data/" + kBook + "/index" + std::to_string(n) +
           ".htm";
  }
  std::vector<bool> ButtonsShown() const {
    std::vector<bool> shown;
    for (TButtonLayer* b : form_->ButtonBookMark) shown.push_back(b->Visible());
    return shown;
  }
};

TEST_F(MainFormBookmarksTest, AddGoToAndDeleteWriteTheFileEachTime) {
  Start();
  ShowEntry("Beta", 300);
  // ButtonLayer10 and, further down, FlatButton1 both add a bookmark for the page in view.
  platform::SimulateClick(form_->ButtonLayer10, 5, 5);
  const std::string section = "[Book]\r\n";
  // The stored value is name, scroll position and page path, parted by semicolons. The path starts
  // below the data folder and is written with backslashes.
  const std::string beta = "Link0=Beta;300;\\" + kBook + "\\index1.htm\r\n";
  EXPECT_EQ(Marks(), section + beta);
  // Adding uses up the chosen title. The empty title is what makes the following AddBookMark do
  // nothing, so one choice cannot be added twice by accident.
  EXPECT_EQ(form_->CurrentTitle, "");
  EXPECT_TRUE(form_->ButtonBookMark[0]->Visible());
  EXPECT_EQ(form_->ButtonBookMark[0]->Hint(), "Beta");
  // No new title chosen: nothing is added.
  form_->AddBookMark();
  EXPECT_EQ(form_->DesignListBox4->Count(), 1);

  ShowEntry("Gamma", 120);
  platform::SimulateClick(form_->FlatButton1, 5, 5);
  const std::string gamma = "Link1=Gamma;120;\\" + kBook + "\\index2.htm\r\n";
  EXPECT_EQ(Marks(), section + beta + gamma);

  // Going to a bookmark shows its page at its position.
  platform::SimulateClick(form_->ButtonBookMark[0], 5, 5);
  EXPECT_EQ(form_->PageViewer1->PageFileName(), PagePath(1));
  EXPECT_EQ(form_->PageViewer1->ScrollY(), 300);
  // Any text will do here: it shows that a jump clears the title, so that an old one is not given
  // to the page just opened.
  form_->CurrentTitle = "x";
  form_->DesignListBox4->SetItemIndex(1);
  // The list in the manager is a second way to a bookmark, with the same result as its button.
  form_->DesignListBox4->OnClick(form_->DesignListBox4);
  EXPECT_EQ(form_->PageViewer1->PageFileName(), PagePath(2));
  EXPECT_EQ(form_->PageViewer1->ScrollY(), 120);
  EXPECT_EQ(form_->CurrentTitle, "");

  // Label4 names the bookmark under the mouse.
  platform::SimulateHover(form_->ButtonBookMark[1]);
  EXPECT_EQ(form_->Label4->Caption(), "Gamma");
  platform::SimulateLeave(form_->ButtonBookMark[1]);
  EXPECT_EQ(form_->Label4->Caption(), "");

  // Deleting the first: the keys stay contiguous and the buttons follow.
  form_->DesignListBox4->SetItemIndex(0);
  platform::SimulateClick(form_->FlatButton2, 5, 5);
  // Gamma moves from Link1 to Link0. Reading stops at the first missing number, so a gap left at
  // Link0 would hide it at the next start.
  EXPECT_EQ(Marks(), section + "Link0=Gamma;120;\\" + kBook + "\\index2.htm\r\n");
  EXPECT_EQ(form_->ButtonBookMark[0]->Hint(), "Gamma");
  EXPECT_FALSE(form_->ButtonBookMark[1]->Visible());
  // The chosen entry went with its bookmark: a second press, with nothing chosen since,
  // deletes nothing.
  EXPECT_EQ(form_->DesignListBox4->ItemIndex(), -1);
  platform::SimulateClick(form_->FlatButton2, 5, 5);
  EXPECT_EQ(form_->DesignListBox4->Count(), 1);

  // The next start reads what the file holds.
  Start();
  EXPECT_EQ(ItemsOf(form_->DesignListBox4->Items()), std::vector<std::string>{"Gamma"});
  EXPECT_EQ(ItemsOf(form_->ListBox6->Items()),
            std::vector<std::string>{"\\" + kBook + "\\index2.htm"});
  EXPECT_TRUE(messages_.empty());
}

// The first two names hold the separator itself: cutting "a;1;" at its first semicolon would take
// 1 for the position.
TEST_F(MainFormBookmarksTest, NamesWithSemicolonsAndEmptyNamesComeBackAsTheyWere) {
  Start();
  // "Глава; часть 2" and a title with a line break.
  const std::string names[] = {"\xC3\xEB\xE0\xE2\xE0; \xF7\xE0\xF1\xF2\xFC 2", "a;1;",
                               "two\r\nlines"};
  for (const std::string& n : names) {
    ShowEntry("Alpha", 40);
    // Set after ShowEntry, because choosing an entry puts that entry's own text into CurrentTitle.
    form_->CurrentTitle = n;
    form_->AddBookMark();
  }
  Start();
  // CR and LF each become a space, which gives the two blanks in "two  lines" and keeps the
  // bookmark on one line of the file.
  EXPECT_EQ(ItemsOf(form_->DesignListBox4->Items()),
            (std::vector<std::string>{names[0], "a;1;", "two  lines"}));
  EXPECT_EQ(ItemsOf(form_->ListBox5->Items()), (std::vector<std::string>{"40", "40", "40"}));

  // An empty name from the file keeps its button hidden; the others show.
  folder_.WriteDrive("quellwick.ini",
                     "[Book]\r\nLink0=A;0;\\b\r\nLink1=;0;\\b\r\nLink2=C;0;\\b\r\n");
  Start();
  // The nameless bookmark still takes up index 1, so C stays on the third button and does not
  // slide into the hidden one's place.
  EXPECT_EQ(ButtonsShown(),
            (std::vector<bool>{true, false, true, false, false, false, false, false, false, false,
                               false, false, false, false, false, false, false}));
  // Everything moves down by one: the nameless bookmark now hides the first button and C shows on
  // the second.
  form_->DeleteBookMark(0);
  EXPECT_EQ(ButtonsShown()[0], false);
  EXPECT_EQ(ButtonsShown()[1], true);
  EXPECT_EQ(form_->ButtonBookMark[1]->Hint(), "C");
}

// There are seventeen buttons, and the lists stop at the same number. The file has twenty lines,
// M0 to M19, of which M17 to M19 are never loaded but must outlive later writes.
TEST_F(MainFormBookmarksTest, SeventeenAreReadAndAnEighteenthIsRefused) {
  std::string file = "[Book]\r\n";
  for (int k = 0; k < 20; ++k)
    file += "Link" + std::to_string(k) + "=M" + std::to_string(k) + ";0;\\b\\index1.htm\r\n";
  folder_.WriteDrive("quellwick.ini", file);
  Start();
  EXPECT_EQ(form_->DesignListBox4->Count(), 17);
  EXPECT_EQ(form_->LoadedMarkCount, 17);
  EXPECT_TRUE(form_->ButtonBookMark[16]->Visible());
  ShowEntry("Alpha", 0);
  form_->AddBookMark();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("17"), std::string::npos);
  EXPECT_EQ(form_->DesignListBox4->Count(), 17);
  // A refused addition writes nothing, so the file is still the same byte for byte.
  EXPECT_EQ(Marks(), file);
  // Room again after a deletion; the three the reader never showed are still in the file.
  form_->DeleteBookMark(0);
  // The refusal left CurrentTitle at "Alpha", so this addition works without choosing the entry
  // again.
  form_->AddBookMark();
  EXPECT_EQ(form_->DesignListBox4->Count(), 17);
  TMemIniFile ini((folder_.Drive() / "quellwick.ini").string());
  // Deleting M0 moves M1 to M16 down to Link0 to Link15, which leaves Link16 for Alpha. Link19
  // lies beyond what was loaded and keeps its text.
  EXPECT_EQ(ini.ReadString("Book", "Link16", ""), "Alpha;0;\\" + kBook + "\\index1.htm");
  EXPECT_EQ(ini.ReadString("Book", "Link19", ""), "M19;0;\\b\\index1.htm");
}

// Link2 is missing, so reading ends after B. The danger comes with the next addition: Alpha
// becomes Link2 and closes the gap, and a Link3 still in the file would then be read as a fourth
// bookmark.
TEST_F(MainFormBookmarksTest, AnOrphanKeyNeverComesBackAsABookmark) {
  folder_.WriteDrive("quellwick.ini",
                     "[Book]\r\nLink0=A;0;\\b\r\nLink1=B;0;\\b\r\nLink3=Orphan;5;\\c\r\n");
  Start();
  EXPECT_EQ(ItemsOf(form_->DesignListBox4->Items()), (std::vector<std::string>{"A", "B"}));
  form_->Close();
  // Closing without a change to the bookmarks leaves the unread key where it was.
  EXPECT_NE(Marks().find("Link3=Orphan"), std::string::npos);
  Start();
  ShowEntry("Alpha", 0);
  form_->AddBookMark();
  Start();
  EXPECT_EQ(ItemsOf(form_->DesignListBox4->Items()), (std::vector<std::string>{"A", "B", "Alpha"}));
  ShowEntry("Beta", 0);
  form_->AddBookMark();
  Start();
  EXPECT_EQ(ItemsOf(form_->DesignListBox4->Items()),
            (std::vector<std::string>{"A", "B", "Alpha", "Beta"}));
}

TEST_F(MainFormBookmarksTest, ACrashBetweenTwoWritesLeavesTheOldFileOrTheNewOne) {
  using S = platform::TReplaceStep;
  struct Crash {};
  using V = std::vector<std::string>;
  for (S step : {S::TemporaryMade, S::BytesWritten, S::Flushed, S::Named, S::Renamed, S::Done}) {
    // Every step starts from an empty drive folder, so that leftovers of the round before cannot
    // affect the file list checked at the end.
    fs::remove_all(folder_.Drive());
    fs::create_directories(folder_.Drive());
    Start();
    ShowEntry("Alpha", 0);
    form_->AddBookMark();
    const std::string before = Marks();
    ShowEntry("Beta", 0);
    // Set after Alpha has been written, so that the write of Beta alone is interrupted.
    platform::SetReplaceStepHook([step](S s) {
      if (s == step) throw Crash{};
    });
    EXPECT_THROW(form_->AddBookMark(), Crash);
    platform::SetReplaceStepHook(nullptr);
    const std::string after = Marks();
    // Relies on the order of the steps: up to Named the old file still stands under its name, and
    // from Renamed on the new one has taken its place.
    const bool replaced = step >= S::Renamed;
    EXPECT_EQ(after, replaced ? before + "Link1=Beta;0;\\" + kBook + "\\index1.htm\r\n" : before)
        << int(step);
    // The reader that starts next finds every bookmark made before the crash; its first write
    // clears what the crashed one left beside the file.
    Start();
    EXPECT_EQ(ItemsOf(form_->DesignListBox4->Items()), (replaced ? V{"Alpha", "Beta"} : V{"Alpha"}))
        << int(step);
    ShowEntry("Gamma", 0);
    form_->AddBookMark();
    EXPECT_EQ(TProgramFolder::Files(folder_.Drive()), V{"quellwick.ini"}) << int(step);
  }
}

// Whatever stands in place of the file, the form must start, accept a bookmark in memory and
// report a failure at the right moment: while reading, while writing or not at all.
TEST_F(MainFormBookmarksTest, GarbageEmptyAndUnusableFilesLoseNothing) {
  // Binary bytes, a key outside any section and a header without its bracket.
  const std::string garbage("\x00\xFF[\r\n=;;\x01\r\nLink0\r\n[Book\r\n\x80\x80\r\n", 29);
  struct Case {
    const char* name;
    std::function<void()> make;
    bool readMessage;   // a message when the reader starts
    bool writeMessage;  // a message when a bookmark is added
    std::string after;  // the file after the addition ("" for no check)
  } cases[] = {
      {"empty", [&] { folder_.WriteDrive("quellwick.ini", ""); }, false, false,
       "[Book]\r\nLink0=Alpha;0;\\" + kBook + "\\index1.htm\r\n"},
      {"garbage", [&] { folder_.WriteDrive("quellwick.ini", garbage); }, false, false, ""},
      {"a folder", [&] { fs::create_directories(folder_.Drive() / "quellwick.ini" / "x"); }, true,
       true, ""},
      {"no writable folder",
       [&] {
         // With the drive root set to a plain file, nothing can be created below it. Reading
         // merely finds no bookmarks, so the message comes with the first write.
         folder_.WriteDrive("blocked", "a file, so no folder");
         setenv("READER_DRIVE_ROOT", (folder_.Drive() / "blocked").c_str(), 1);
       },
       false, true, ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_.Drive());
    fs::create_directories(folder_.Drive());
    // Set anew for every case, since a case may point the variable elsewhere.
    setenv("READER_DRIVE_ROOT", folder_.Drive().c_str(), 1);
    c.make();
    platform::ClearPathCache();
    messages_.clear();
    Start();
    EXPECT_EQ(messages_.size(), c.readMessage ? 1u : 0u) << c.name;
    EXPECT_EQ(form_->DesignListBox4->Count(), 0) << c.name;
    // Cleared between start and addition, so that the two message counts are checked apart.
    messages_.clear();
    ShowEntry("Alpha", 0);
    form_->AddBookMark();
    EXPECT_EQ(messages_.size(), c.writeMessage ? 1u : 0u) << c.name;
    if (c.writeMessage) {
      EXPECT_NE(messages_[0].find("quellwick.ini"), std::string::npos) << c.name;
    }
    // The bookmark stays in memory whatever became of the file.
    EXPECT_EQ(ItemsOf(form_->DesignListBox4->Items()), std::vector<std::string>{"Alpha"}) << c.name;
    if (!c.after.empty()) {
      EXPECT_EQ(Marks(), c.after) << c.name;
    }
    if (std::string(c.name) == "garbage") {
      // The writer does not tidy up what it cannot read: the old bytes stay in front and the new
      // section follows them. The start below proves that the section is still found there.
      EXPECT_EQ(Marks().substr(0, garbage.size()), garbage);
      Start();
      EXPECT_EQ(ItemsOf(form_->DesignListBox4->Items()), std::vector<std::string>{"Alpha"});
    }
    if (std::string(c.name) == "a folder") {
      // The entry inside the folder shows that the failed write did not remove or replace it.
      EXPECT_TRUE(fs::is_directory(folder_.Drive() / "quellwick.ini" / "x"));
    }
  }
  setenv("READER_DRIVE_ROOT", folder_.Drive().c_str(), 1);
}

TEST_F(MainFormBookmarksTest, BookmarksThatCannotBeShownAreReported) {
  folder_.WriteDrive("quellwick.ini",
                     "[Book]\r\nLink0=Bad position;abc;\\" + kBook +
                         "\\index1.htm\r\nLink1=About;0;\r\nLink2=Out;0;\\..\\..\\config.ini\r\n"
                         "Link3=Gone;0;\\" +
                         kBook + "\\index9.htm\r\n");
  Start();
  const std::string data = folder_.Program().string() + "/data/data";
  // The stored path is appended to the data folder. An empty one therefore names the folder
  // itself, which is no page, and the third leads up to the config.ini that SetUp wrote, yet is
  // reported as not found although it exists.
  struct Case {
    int index;
    std::string message;
    bool pageShown;
  } cases[] = {
      {0, "'abc' is not a valid integer value", true},
      {1, "Can't locate file: " + data, false},
      {2, "Can't locate file: " + data + "\\..\\..\\config.ini", false},
      {3, "Can't locate file: " + data + "/" + kBook + "/index9.htm", false},
  };
  for (const Case& c : cases) {
    messages_.clear();
    form_->GoToBookMark(c.index);
    ASSERT_EQ(messages_.size(), 1u) << c.index;
    EXPECT_EQ(messages_[0], c.message);
    // True in all four rounds. Bookmark 0 opens its page before the position "abc" fails to
    // convert; the other three fail before a page is loaded and leave that one in view.
    EXPECT_EQ(form_->PageViewer1->PageFileName() == PagePath(1), c.pageShown || c.index > 0);
  }
  // Out of range: nothing.
  messages_.clear();
  // Four bookmarks were read, so both 7 and -1 lie outside the list.
  form_->GoToBookMark(7);
  form_->GoToBookMark(-1);
  EXPECT_TRUE(messages_.empty());
}

// ButtonLayer4 switches MarksPanel and ButtonLayer11 switches PanelMarkSet, each press turning the
// state round.
TEST_F(MainFormBookmarksTest, ThePanelAndTheManagerShowAndHide) {
  Start();
  EXPECT_FALSE(form_->MarksPanel->Visible());
  form_->Show();
  platform::SimulateClick(form_->ButtonLayer4, 5, 5);
  EXPECT_TRUE(form_->MarksPanel->Visible());
  platform::SimulateClick(form_->ButtonLayer11, 5, 5);
  EXPECT_TRUE(form_->PanelMarkSet->Visible());
  platform::SimulateClick(form_->ButtonLayer11, 5, 5);
  EXPECT_FALSE(form_->PanelMarkSet->Visible());
  platform::SimulateClick(form_->ButtonLayer11, 5, 5);
  // The manager was opened again just before this, to show that hiding the bookmark panel hides
  // the manager with it.
  platform::SimulateClick(form_->ButtonLayer4, 5, 5);
  EXPECT_FALSE(form_->MarksPanel->Visible());
  EXPECT_FALSE(form_->PanelMarkSet->Visible());
  // Showing and hiding must not shift the controls from their places.
  EXPECT_EQ(form_->PanelMarkSet->BoundsRect(), Bounds(238, 59, 457, 170));
  EXPECT_EQ(form_->DesignListBox4->BoundsRect(), Bounds(8, 40, 441, 121));
  form_->Hide();
}

}  // namespace
