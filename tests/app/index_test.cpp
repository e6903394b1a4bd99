/*
 * Checks how anchors are gathered from the page files of a data folder and how the main form
 * offers them. The name filter and the line scan are tested on plain strings; the fixture then
 * writes a tree of books, which BuildAnchorIndex walks directly or through a press of
 * ButtonLayer2. On the form an entry is a pair at one index, its name in ListBoxIndex and its path
 * with anchor in ListBoxIndexPath, and a click on the name opens the path in PageViewer1. Tests
 * that need a form call Start themselves, after any change to the folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/index_builder.h"
#include "app/main_form.h"
#include "html/viewer/page_viewer.h"
#include "platform/application.h"
#include "platform/control_snapshot.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "program_folder.h"

namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// One anchor to a line, since the scan takes no second anchor from the same line.
std::string Anchors(std::initializer_list<const char*> names) {
  std::string page = "<html><body>\r\n";
  for (const char* n : names) page += std::string("<p><a name=\"") + n + "\">" + n + "</a></p>\r\n";
  return page + "</body></html>\r\n";
}

// The ending counts when it is wholly lower or wholly upper case, so "PAGE.HTML" is read and
// "Page.Htm" is not. The dot belongs to it: a bare "htm" is refused.
TEST(IndexBuilder, ReadsOnlyPageFiles) {
  struct Case {
    const char* name;
    bool read;
  } cases[] = {{"index1.htm", true},     {"notes.html", true},
               {"INDEX2.HTM", true},     {"PAGE.HTML", true},
               {"Page.Htm", false},      {"readme.txt", false},
               {"htmlnotes.txt", false}, {"index1.htm.bak", false},
               {"pic.gif", false},       {"htm", false}};
  for (const Case& c : cases) EXPECT_EQ(IsIndexPageName(c.name), c.read) << c.name;
}

// "Second" is lost because its line has already given "Owl", and "Two blanks" because the tag must
// have exactly one space before name. A name without its closing quote runs to the end of the
// line, as "Open end" does, and an empty name adds nothing.
TEST(IndexBuilder, AnchorsOfALineAreTakenAsTheContentsTakeThem) {
  std::vector<TIndexEntry> index;
  AddIndexAnchors(
      "<A NAME=\"Owl\">x</a> <a name=\"Second\">\r\n<a name=\"X\">\n<a  name=\"Two blanks\">\r"
      "<a name=\"Open end\r\n<a name=\"\"></a>\r\n<a name=\"\xDF\xF9\xE5\xF0\xE8\xF6\xE0\">",
      "/d/p.htm", false, index);
  V names, paths;
  for (const TIndexEntry& e : index) {
    names.push_back(e.Name);
    paths.push_back(e.Path);
  }
  // "Ящерица": the tag is matched without regard to case, the name kept as it is.
  EXPECT_EQ(names, (V{"Owl", "X", "Open end", "\xDF\xF9\xE5\xF0\xE8\xF6\xE0"}));
  EXPECT_EQ(paths[0], "/d/p.htm#Owl");
  index.clear();
  // With the flag set, the name is put in sentence case, with a capital at the start and after a
  // full stop. The path carries the changed name too, not the spelling in the page.
  AddIndexAnchors("<a name=\"the OLD owl. and so\">", "/d/p.htm", true, index);
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].Name, "The old owl. And so");
  EXPECT_EQ(index[0].Path, "/d/p.htm#The old owl. And so");
}

class IndexTest : public ::testing::Test {
 protected:
  // Besides pages that belong in the index, the tree holds some that must stay out: Hidden and
  // NotDeep lie in folders without a plus, Dot in a folder whose name begins with a dot, and Mixed
  // and Text in files with the wrong ending.
  void SetUp() override {
    folder_.Write("config.ini", "[common]\r\nNamed=Book\r\n");
    folder_.Write("data/data/top.htm", Anchors({"Top"}));
    folder_.Write("data/data/Plain/index1.htm", Anchors({"Hidden"}));
    folder_.Write("data/data/+Birds/index1.htm", Anchors({"Owl", "X", "Owl"}));
    folder_.Write("data/data/+Birds/index2.htm", Anchors({"Owl"}));
    folder_.Write("data/data/+Birds/notes.html", Anchors({"Note"}));
    folder_.Write("data/data/+Birds/INDEX3.HTM", Anchors({"Upper"}));
    folder_.Write("data/data/+Birds/Page.Htm", Anchors({"Mixed"}));
    folder_.Write("data/data/+Birds/htmlnotes.txt", Anchors({"Text"}));
    folder_.Write("data/data/+Birds/sub+/index1.htm", Anchors({"Deep"}));
    folder_.Write("data/data/+Birds/sub/index1.htm", Anchors({"NotDeep"}));
    folder_.Write("data/data/.hidden+/index1.htm", Anchors({"Dot"}));
    // Links that lead back: into the book, and to the data folder itself.
    fs::create_directory_symlink(folder_.Program() / "data/data/+Birds",
                                 folder_.Program() / "data/data/+Birds/sub+/loop+");
    fs::create_directory_symlink(folder_.Program() / "data/data",
                                 folder_.Program() / "data/data/+Birds/up+");
    platform::ClearPathCache();
    platform::SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
  }
  // The form goes first, while MainForm and the message handler are still in place. The handler
  // captures this fixture, so it has to be off before the fixture is destroyed.
  void TearDown() override {
    form_.reset();
    MainForm = nullptr;
    platform::SetMessageHandler(nullptr);
  }
  std::string Data() const { return folder_.Program().string() + "/data/data"; }
  void Start() {
    form_ = std::make_unique<TMainForm>();
    MainForm = form_.get();
  }
  TProgramFolder folder_;
  std::vector<std::string> messages_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(IndexTest, CoversTheDataFolderAndItsPlusFoldersOnceEach) {
  std::vector<TIndexEntry> index = BuildAnchorIndex(Data(), false);
  V names, paths;
  for (const TIndexEntry& e : index) {
    names.push_back(e.Name);
    paths.push_back(e.Path.substr(Data().size()));
  }
  // Folders and files by name, without regard to case; a folder's pages where it stands.
  EXPECT_EQ(names, (V{"Owl", "X", "Owl", "Owl", "Upper", "Note", "Deep", "Top"}));
  EXPECT_EQ(paths, (V{"/+Birds/index1.htm#Owl", "/+Birds/index1.htm#X", "/+Birds/index1.htm#Owl",
                      "/+Birds/index2.htm#Owl", "/+Birds/INDEX3.HTM#Upper",
                      "/+Birds/notes.html#Note", "/+Birds/sub+/index1.htm#Deep", "/top.htm#Top"}));
  EXPECT_TRUE(BuildAnchorIndex(Data() + "/missing", false).empty());
}

TEST_F(IndexTest, TheButtonBuildsItOnceShowingTheWaitPicture) {
  Start();
  form_->Show();
  form_->Panel1->Show();
  bool waitShown = false;
  TColor waitPixel = 0;
  // Runs inside the one round of message processing before the build.
  platform::PostCall([&] {
    waitShown = form_->PanelWaits->Showing();
    TBitmap shot;
    // Visible alone would not prove that the user sees anything, so one pixel is read from the
    // painted panel and later compared with the main panel's colour.
    platform::SnapshotControl(form_->PanelWaits, &shot);
    waitPixel = shot.Canvas()->Pixels(2, 2);
  });
  form_->ButtonLayer2Click(form_->ButtonLayer2);
  EXPECT_TRUE(waitShown);
  EXPECT_NE(waitPixel, form_->PanelMain->Color());
  EXPECT_FALSE(form_->PanelWaits->Visible());
  EXPECT_FALSE(form_->Panel1->Visible());
  EXPECT_TRUE(form_->ListBoxIndex->Visible());
  EXPECT_FALSE(form_->PageViewer1->Visible());
  ASSERT_EQ(form_->ListBoxIndex->Count(), 8);
  ASSERT_EQ(form_->ListBoxIndexPath->Count(), 8);
  // Entries 0 to 5 come from the pages directly in +Birds, so Deep, from sub+, is number 6 in both
  // lists.
  EXPECT_EQ(form_->ListBoxIndexPath->Items()->Strings(6), Data() + "/+Birds/sub+/index1.htm#Deep");

  // A click shows the page at the anchor; the title is the first entry of the list.
  form_->ListBoxIndex->SetItemIndex(6);
  form_->ListBoxIndex->OnClick(form_->ListBoxIndex);
  EXPECT_FALSE(form_->ListBoxIndex->Visible());
  EXPECT_TRUE(form_->PageViewer1->Visible());
  EXPECT_EQ(form_->PageViewer1->PageFileName(), Data() + "/+Birds/sub+/index1.htm");
  EXPECT_EQ(form_->PageIndex, 0);
  // The title is the book folder's name and not "Deep", the entry that was clicked.
  EXPECT_EQ(form_->Label3->Caption(), "+Birds");

  // Built once: a page added later is not in it.
  folder_.Write("data/data/+Birds/index4.htm", Anchors({"Late"}));
  form_->ButtonLayer2Click(form_->ButtonLayer2);
  EXPECT_EQ(form_->ListBoxIndex->Count(), 8);
  EXPECT_TRUE(form_->ListBoxIndex->Visible());

  // A page that is gone: the error is shown and the index stays.
  fs::remove(folder_.Program() / "data/data/top.htm");
  form_->ListBoxIndex->SetItemIndex(7);
  form_->ListBoxIndex->OnClick(form_->ListBoxIndex);
  ASSERT_EQ(messages_.size(), 1u);
  // The anchor is cut off before the file is looked for, so the message ends in top.htm without
  // "#Top".
  EXPECT_EQ(messages_[0], "Can't locate file: " + Data() + "/top.htm");
  EXPECT_TRUE(form_->ListBoxIndex->Visible());
  // No entry under the click: nothing.
  form_->ListBoxIndex->SetItemIndex(-1);
  form_->ListBoxIndex->OnClick(form_->ListBoxIndex);
  EXPECT_TRUE(form_->ListBoxIndex->Visible());
  form_->Hide();
}

// A list without entries does not count as built, so pages added later are found by the next
// press, unlike in the test before.
TEST_F(IndexTest, AnEmptyIndexIsBuiltAgainAtEveryPress) {
  fs::remove_all(folder_.Program() / "data/data");
  // The plus makes this a folder that the index covers; without it the page written below would
  // not be found.
  folder_.MakeDir("data/data/+Empty");
  Start();
  form_->ButtonLayer2Click(form_->ButtonLayer2);
  EXPECT_EQ(form_->ListBoxIndex->Count(), 0);
  folder_.Write("data/data/+Empty/index1.htm", Anchors({"Now"}));
  form_->ButtonLayer2Click(form_->ButtonLayer2);
  EXPECT_EQ(form_->ListBoxIndex->Count(), 1);
}

}  // namespace
