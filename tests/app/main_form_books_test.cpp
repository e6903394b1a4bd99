/*
 * Follows a reader through the main form: choose a book, choose an entry, page back and forth,
 * return to the books. ListBoxContent serves two purposes, listing the books first and the anchors
 * of the opened book later, with AnchorMode telling which; ListBox3 keeps the page file of every
 * anchor at the same index, and PageIndex is the current entry. The fixture writes a few small
 * books and builds the form over them, so a test that adds folders must have the list filled
 * again. Failures arrive as texts in messages_, and the tests check which parts of the window had
 * already changed by then.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/main_form.h"
#include "app/paging_bar.h"
#include "html/document/id_names.h"
#include "html/document/section_list.h"
#include "html/viewer/page_viewer.h"
#include "platform/dialogs.h"
#include "program_folder.h"

namespace {

std::vector<std::string> ItemsOf(const TStrings* items) {
  std::vector<std::string> out;
  for (int i = 0; i < items->Count(); ++i) out.push_back(items->Strings(i));
  return out;
}

// Each name serves as anchor and as visible text, so the contents can be compared with the same
// strings.
std::string Anchors(std::initializer_list<const char*> names) {
  std::string page = "<html><body>\r\n";
  for (const char* n : names) page += std::string("<p><a name=\"") + n + "\">" + n + "</a></p>\r\n";
  return page + "</body></html>\r\n";
}

// The hint of a paging button that has no entry to lead to. As a std::string it compares by text
// and fits the step table below.
const std::string kEmpty = kNoMorePagesHint;

class MainFormBooksTest : public ::testing::Test {
 protected:
  // Index2.HTM and INDEX1.HTM are in mixed and upper case on purpose, as the form asks for
  // index1.htm and must find files whatever their case. The photos folder lies among the books but
  // must not be listed as one.
  void SetUp() override {
    folder_.Write("config.ini", "[common]\r\nNamed=Books\r\n");
    folder_.Write("data/data/Zoo/index1.htm", Anchors({"Lion", "Tiger"}));
    folder_.Write("data/data/Zoo/Index2.HTM", Anchors({"Zebra"}));
    folder_.Write("data/data/Plain/INDEX1.HTM", "<p>No anchors.</p>\r\n");
    folder_.MakeDir("data/data/Empty");
    folder_.MakeDir("data/data/photos");
    platform::SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
    // Taken before the form exists, so that a change of folder during its construction would show
    // as well.
    cwd_ = std::filesystem::current_path();
    form_ = std::make_unique<TMainForm>();
    MainForm = form_.get();
  }
  // The form is destroyed while MainForm and the handler still stand; the handler captures this
  // fixture and must not outlast it.
  void TearDown() override {
    form_.reset();
    MainForm = nullptr;
    platform::SetMessageHandler(nullptr);
  }
  // Chooses entry index of the contents list as a click does.
  void Choose(int index) {
    form_->ListBoxContent->SetItemIndex(index);
    form_->ListBoxContent->OnClick(form_->ListBoxContent);
  }
  // Works while the list shows books. With a book open the name is looked up among its anchors
  // instead, so go back first.
  void ChooseBook(const std::string& name) {
    Choose(form_->ListBoxContent->Items()->IndexOf(name));
  }
  std::string BookDir(const std::string& name) const {
    return folder_.Program().string() + "/data/data/" + name;
  }

  TProgramFolder folder_;
  std::vector<std::string> messages_;
  std::filesystem::path cwd_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(MainFormBooksTest, ChoosingABookFillsItsContents) {
  using V = std::vector<std::string>;
  EXPECT_EQ(ItemsOf(form_->ListBoxContent->Items()), (V{"Empty", "Plain", "Zoo"}));
  ChooseBook("Zoo");
  EXPECT_TRUE(form_->AnchorMode);
  EXPECT_EQ(form_->BookDir, BookDir("Zoo"));
  EXPECT_EQ(form_->CurrentTitle, "Zoo");
  EXPECT_EQ(form_->Label3->Caption(), "Zoo");
  EXPECT_EQ(ItemsOf(form_->ListBoxContent->Items()), (V{"Lion", "Tiger", "Zebra"}));
  // Runs parallel to the contents: Lion and Tiger share a page, hence index1.htm twice. The name
  // is kept as it is spelled on disk.
  EXPECT_EQ(ItemsOf(form_->ListBox3->Items()), (V{"index1.htm", "index1.htm", "Index2.HTM"}));
  // Sorting must be off here, because reordered contents would no longer match the page list by
  // index.
  EXPECT_FALSE(form_->ListBoxContent->Sorted());
  EXPECT_TRUE(messages_.empty());
  // Folders are read where they lie; the process's working folder stays where it was.
  EXPECT_EQ(std::filesystem::current_path(), cwd_);
}

// Tried with the books listed and again with a book open, because the click takes a different path
// in the two modes.
TEST_F(MainFormBooksTest, AClickOnNoEntryDoesNothing) {
  Choose(-1);
  EXPECT_FALSE(form_->AnchorMode);
  EXPECT_EQ(form_->ListBoxContent->Count(), 3);
  ChooseBook("Zoo");
  Choose(-1);
  EXPECT_EQ(form_->PageIndex, 0);
  // Zoo has three anchors just as there are three books, so this 3 counts its contents.
  EXPECT_EQ(form_->ListBoxContent->Count(), 3);
  EXPECT_FALSE(form_->Panel1->Visible());
  EXPECT_TRUE(messages_.empty());
}

// The folder has no index1.htm. The failure must come before anything is switched over, so the
// list, its sorting, the title and the mode are all still those of the book list.
TEST_F(MainFormBooksTest, ABookWithoutAFirstPageIsReportedAndNothingChanges) {
  ChooseBook("Empty");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Can't locate file: " + BookDir("Empty") + "/index1.htm");
  EXPECT_FALSE(form_->AnchorMode);
  EXPECT_EQ(ItemsOf(form_->ListBoxContent->Items()),
            (std::vector<std::string>{"Empty", "Plain", "Zoo"}));
  EXPECT_TRUE(form_->ListBoxContent->Sorted());
  EXPECT_EQ(form_->Label3->Caption(), "");
  EXPECT_EQ(form_->CurrentTitle, "");
}

// Without anchors there is nothing to choose, so the first page is opened at once. The form still
// counts as being inside a book, but with an empty list the paging panel stays hidden.
TEST_F(MainFormBooksTest, ABookWithoutAnchorsShowsItsFirstPage) {
  ChooseBook("Plain");
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(form_->AnchorMode);
  EXPECT_EQ(form_->ListBoxContent->Count(), 0);
  EXPECT_EQ(form_->Label3->Caption(), "Plain");
  EXPECT_FALSE(form_->Panel1->Visible());
  EXPECT_EQ(form_->ButtonLayer15->Hint(), kEmpty);
  if (form_->PageViewer1) {
    EXPECT_TRUE(form_->PageViewer1->Visible());
    EXPECT_EQ(form_->PageViewer1->PageFileName(), BookDir("Plain") + "/INDEX1.HTM");
  }
}

// The steps form one walk through Zoo, each starting where the one before ended, so they cannot be
// reordered or run singly.
TEST_F(MainFormBooksTest, EntriesAndPagingSetTheButtonsHintsAndCount) {
  ChooseBook("Zoo");
  struct Step {
    const char* what;
    std::function<void()> act;
    int pageIndex;
    bool previousEnabled, nextEnabled;
    std::string title, previousHint, nextHint, count;
  };
  const std::string total = PageCountText(3);
  const std::vector<Step> steps = {
      {"first entry", [&] { Choose(0); }, 0, false, true, "Lion", kEmpty, "Tiger", total},
      {"middle entry", [&] { Choose(1); }, 1, true, true, "Tiger", "Lion", "Zebra", total},
      {"last entry", [&] { Choose(2); }, 2, true, false, "Zebra", "Tiger", kEmpty, total},
      {"back", [&] { form_->ButtonLayer14->OnClick(nullptr); }, 1, true, true, "Tiger", "Lion",
       "Zebra", total},
      {"back to the first", [&] { form_->ButtonLayer14->OnClick(nullptr); }, 0, false, true, "Lion",
       kEmpty, "Tiger", total},
      {"back at the first does nothing", [&] { form_->ButtonLayer14->OnClick(nullptr); }, 0, false,
       true, "Lion", kEmpty, "Tiger", total},
      {"next", [&] { form_->ButtonLayer15->OnClick(nullptr); }, 1, true, true, "Tiger", "Lion",
       "Zebra", total},
      {"next to the last", [&] { form_->ButtonLayer15->OnClick(nullptr); }, 2, true, false, "Zebra",
       "Tiger", kEmpty, total},
      {"next at the last does nothing", [&] { form_->ButtonLayer15->OnClick(nullptr); }, 2, true,
       false, "Zebra", "Tiger", kEmpty, total},
  };
  // The handlers are called directly, which gets past a disabled button. The steps at either end
  // thus prove that the handler itself keeps PageIndex within 0 to 2.
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(form_->PageIndex, s.pageIndex) << s.what;
    EXPECT_EQ(form_->ButtonLayer14->Enabled(), s.previousEnabled) << s.what;
    EXPECT_EQ(form_->ButtonLayer15->Enabled(), s.nextEnabled) << s.what;
    EXPECT_EQ(form_->Label3->Caption(), s.title) << s.what;
    EXPECT_EQ(form_->ButtonLayer14->Hint(), s.previousHint) << s.what;
    EXPECT_EQ(form_->ButtonLayer15->Hint(), s.nextHint) << s.what;
    EXPECT_EQ(form_->Label5->Caption(), s.count) << s.what;
    EXPECT_TRUE(form_->Panel1->Visible()) << s.what;
  }
  // Paging keeps the chosen entry as the bookmark title.
  EXPECT_EQ(form_->CurrentTitle, "Zebra");
  EXPECT_TRUE(messages_.empty());
  if (form_->PageViewer1) {
    // The last entry belongs to the second page file, and the path shows its spelling on disk.
    EXPECT_EQ(form_->PageViewer1->PageFileName(), BookDir("Zoo") + "/Index2.HTM");
  }
}

TEST_F(MainFormBooksTest, BackToTheBooks) {
  ChooseBook("Zoo");
  Choose(2);
  form_->ButtonLayer1->OnClick(nullptr);
  EXPECT_FALSE(form_->AnchorMode);
  EXPECT_FALSE(form_->Panel1->Visible());
  // Next had been disabled at the last entry. Going back has to enable both buttons, or that state
  // would carry over into the list of books.
  EXPECT_TRUE(form_->ButtonLayer14->Enabled());
  EXPECT_TRUE(form_->ButtonLayer15->Enabled());
  EXPECT_EQ(form_->Label3->Caption(), "");
  EXPECT_EQ(form_->CurrentTitle, "");
  EXPECT_TRUE(form_->ListBoxContent->Sorted());
  EXPECT_EQ(ItemsOf(form_->ListBoxContent->Items()),
            (std::vector<std::string>{"Empty", "Plain", "Zoo"}));
  if (form_->PageViewer1) {
    EXPECT_FALSE(form_->PageViewer1->Visible());
  }
  // The contents of the last book stay behind in the page list; paging from a jump made in
  // the list of books must not step past the books.
  form_->ListBox3->Items()->Add("index1.htm");
  form_->PageIndex = 2;
  form_->ButtonLayer15->OnClick(nullptr);
  EXPECT_EQ(form_->PageIndex, 2);
  form_->ButtonLayer14->OnClick(nullptr);
  EXPECT_EQ(form_->PageIndex, 1);
  // Opening the book a second time replaces the old contents, so there are three entries and not
  // six.
  ChooseBook("Zoo");
  EXPECT_EQ(form_->ListBoxContent->Count(), 3);
}

// Byte order would put ёлки first, as its first byte B8 is below C0. The expected order ranks ё
// with е, so ёлки and ель differ first at the third letter, where к comes before ь; capitals and
// small letters are not kept apart.
TEST_F(MainFormBooksTest, TheBooksStandInAlphabeticalOrder) {
  // ёлки, Арбуз, жук, ель in windows-1251.
  for (const std::string name :
       {"\xB8\xEB\xEA\xE8", "\xC0\xF0\xE1\xF3\xE7", "\xE6\xF3\xEA", "\xE5\xEB\xFC"})
    folder_.MakeDir(platform::NameToDisk("data/data/" + name));
  // The folders were made after the form had looked at the disk, so remembered paths are dropped
  // before the list is filled again.
  platform::ClearPathCache();
  form_->ButtonLayer1->OnClick(nullptr);
  EXPECT_EQ(ItemsOf(form_->ListBoxContent->Items()),
            (std::vector<std::string>{"Empty", "Plain", "Zoo", "\xC0\xF0\xE1\xF3\xE7",
                                      "\xB8\xEB\xEA\xE8", "\xE5\xEB\xFC", "\xE6\xF3\xEA"}));
}

// A click and a paging press fail at different points. The click has already set the title,
// whereas paging sets it after the page has opened.
TEST_F(MainFormBooksTest, APageThatCannotBeOpenedLeavesTitleHintsAndCount) {
  if (!form_->PageViewer1) GTEST_SKIP() << "no page viewer in the window";
  ChooseBook("Zoo");
  Choose(0);
  std::filesystem::remove(folder_.Program() / "data/data/Zoo/Index2.HTM");
  platform::ClearPathCache();
  Choose(2);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind("Can't locate file: ", 0), 0u);
  EXPECT_EQ(form_->PageIndex, 2);
  EXPECT_EQ(form_->Label3->Caption(), "Zebra");  // the click set it before the page failed
  // Left over from entry 0, the last one that opened: next was Tiger and there was no previous.
  EXPECT_EQ(form_->ButtonLayer15->Hint(), "Tiger");
  EXPECT_EQ(form_->ButtonLayer14->Hint(), kEmpty);

  // Paging onto the missing page: the count shows the entries after it, the hints stay.
  messages_.clear();
  Choose(0);
  form_->ButtonLayer15->OnClick(nullptr);
  form_->ButtonLayer15->OnClick(nullptr);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(form_->PageIndex, 2);
  EXPECT_EQ(form_->Label5->Caption(), PageCountText(0));
  // The first press opened Tiger and the second failed. Title and hints therefore still belong to
  // entry 1, while PageIndex, the count and the disabled button already belong to entry 2.
  EXPECT_EQ(form_->Label3->Caption(), "Tiger");
  EXPECT_EQ(form_->ButtonLayer15->Hint(), "Zebra");
  EXPECT_FALSE(form_->ButtonLayer15->Enabled());
}

// Books whose folder names hold "#" open at their entries' anchors, and at the top of
// their first page when they have none.
TEST_F(MainFormBooksTest, BookFoldersMayHoldAHash) {
  if (!form_->PageViewer1) GTEST_SKIP() << "no page viewer in the window";
  // The 300 paragraphs put the two anchors far apart, so that a jump to Deep has to scroll.
  std::string deep = "<html><body><p><a name=\"Top\">Top</a>\r\n";
  for (int i = 0; i < 300; ++i) deep += "<p>Paragraph " + std::to_string(i) + "\r\n";
  deep += "<p><a name=\"Deep\">Deep</a>\r\n</body></html>\r\n";
  struct Book {
    std::string name;
    bool anchors;
  } books[] = {
      {"C#", true},
      {"\xCA\xED\xE8\xE3\xE0 #2", true},  // Книга #2
      {"F#", false},
      {"\xD2\xEE\xEC #3", false},  // Том #3
  };
  for (const Book& b : books)
    folder_.Write(platform::NameToDisk("data/data/" + b.name + "/index1.htm"),
                  b.anchors ? deep : "<p>No anchors.</p>\r\n");
  // The form from SetUp listed the folder before these books were written. Assigning the new form
  // destroys the old one, so MainForm has to be set again straight away.
  form_ = std::make_unique<TMainForm>();
  MainForm = form_.get();
  for (const Book& b : books) {
    form_->ButtonLayer1->OnClick(nullptr);  // back to the list of books
    messages_.clear();
    ChooseBook(b.name);
    ASSERT_TRUE(messages_.empty()) << b.name << ": " << messages_.front();
    if (!b.anchors) {
      EXPECT_EQ(form_->PageViewer1->PageFileName(), BookDir(b.name) + "/index1.htm") << b.name;
      // A "#" in the folder name taken for the start of an anchor would spoil the path; here the
      // page must open, and at its top.
      EXPECT_EQ(form_->PageViewer1->ScrollY(), 0) << b.name;
      continue;
    }
    ASSERT_EQ(form_->ListBoxContent->Count(), 2) << b.name;
    // Deep comes before Top, so that the later jump has to move the view back up and cannot pass
    // just because the page opened there.
    Choose(1);
    ASSERT_TRUE(messages_.empty()) << b.name << ": " << messages_.front();
    EXPECT_EQ(form_->PageViewer1->PageFileName(), BookDir(b.name) + "/index1.htm") << b.name;
    EXPECT_EQ(form_->Label3->Caption(), "Deep") << b.name;
    const int deepY = form_->PageViewer1->ScrollY();
    EXPECT_GT(deepY, 0) << b.name;
    Choose(0);
    // The first paragraph's anchor, below the page's margin.
    TIDNameList* names = form_->PageViewer1->Document()->Names.get();
    int top = -1;
    // The anchor was written as "Top" and is looked up in capitals. Its place in the laid-out page
    // gives the expected scroll position, which avoids a fixed number that would depend on fonts
    // and margins.
    ASSERT_TRUE(names->Find("TOP", top)) << b.name;
    auto* anchor = dynamic_cast<TIDObject*>(names->Objects(top));
    ASSERT_NE(anchor, nullptr) << b.name;
    EXPECT_EQ(form_->PageViewer1->ScrollY(), anchor->DocumentY()) << b.name;
    EXPECT_LT(form_->PageViewer1->ScrollY(), deepY) << b.name;
  }
}

// The four lists share the behaviour, so they go through the same loop, filled up to three rows
// first because some may be empty.
TEST_F(MainFormBooksTest, HoverSelectsTheEntryUnderTheMouse) {
  TListBox* lists[] = {form_->ListBoxContent, form_->DesignListBox4, form_->ListBoxMedia,
                       form_->ListBoxIndex};
  for (TListBox* list : lists) {
    while (list->Count() < 3) list->Items()->Add("entry " + std::to_string(list->Count()));
    list->SetTopIndex(0);
    const int h = list->ItemHeight();
    // The middle of the second row: with rows 16 high, y is 24, which lies between 16 and 31 and
    // so in row 1.
    list->OnMouseMove(list, {}, 5, h + h / 2);
    EXPECT_EQ(list->ItemIndex(), 1);
    // Two pixels below the last row there is no entry, and the selection must be cleared, not left
    // on the nearest one.
    list->OnMouseMove(list, {}, 5, h * list->Count() + 2);
    EXPECT_EQ(list->ItemIndex(), -1);
  }
}

}  // namespace

namespace {

// Stands outside the fixture because ProperCase has to be in config.ini before the form is built.
TEST(MainFormBooksProperCaseTest, ContentsAreInSentenceCaseWhenAskedFor) {
  TProgramFolder folder;
  folder.Write("config.ini", "[common]\r\nProperCase=1\r\n");
  folder.Write("data/data/Book/index1.htm", Anchors({"WHITE MUSHROOM", "red. CAP"}));
  auto form = std::make_unique<TMainForm>();
  MainForm = form.get();
  form->ListBoxContent->SetItemIndex(0);
  form->ListBoxContentClick(form->ListBoxContent);
  // "red. CAP" shows both halves of the rule: the rest is lowered, and a capital follows the start
  // and the full stop.
  EXPECT_EQ(ItemsOf(form->ListBoxContent->Items()),
            (std::vector<std::string>{"White mushroom", "Red. Cap"}));
  form->ListBoxContent->SetItemIndex(1);
  form->ListBoxContentClick(form->ListBoxContent);
  EXPECT_EQ(form->CurrentTitle, "Red. Cap");
  EXPECT_EQ(form->Label3->Caption(), "Red. Cap");
  // The form goes before the folder it was reading from, and MainForm is cleared so that it does
  // not point to a destroyed form.
  form.reset();
  MainForm = nullptr;
}

}  // namespace
