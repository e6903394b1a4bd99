/*
 * Drives the main window with simulated keys, clicks and double clicks, and checks the page in the
 * viewer, the export file and the printed PDF. SetUp lays out a three-page book beside two empty
 * folders and only then builds the window. Choose uses one list box for books and for anchors, so
 * a test has to choose the book before it can choose a page. Shown is compared with PagePath to
 * tell which page is open, and the collected messages tell whether an action failed. The
 * failing-export test changes process-wide limits and environment, and undoes that before it
 * checks results.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "desktop_recorder.h"
#include "html/document/form_controls.h"
#include "html/viewer/page_viewer.h"
#include "main_form_fixture.h"
#include "platform/input_simulation.h"
#include "platform/printer.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Reads a file of the sample folder byte for byte. A file that cannot be opened gives an empty
// string, not an error, so a wrong path shows up only in the checks that use the content.
std::string SampleFile(const std::string& relative) {
  std::ifstream in(std::string(READER_SOURCE_DIR) + "/sample/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// "Травы": a book of three pages, one anchor each.
const std::string kBook = "\xD2\xF0\xE0\xE2\xFB";

class MainFormKeysTest : public MainFormFixture {
 protected:
  // Anchors and pages are paired by order: Lipa is index1.htm, Myata index2.htm and Romashka
  // index3.htm, and the tests rely on those numbers. Start comes last so that the window is built
  // over a finished folder.
  void SetUp() override {
    folder_.Write("config.ini", "[common]\r\nNamed=Book\r\n");
    for (const char* other : {"Alpha", "Beta"}) folder_.MakeDir(std::string("data/data/") + other);
    int n = 1;
    for (const char* anchor : {"Lipa", "Myata", "Romashka"}) {
      folder_.Write(Page(n++), std::string("<title>") + anchor + "</title><a name=\"" + anchor +
                                   "\">" + anchor + "</a><p>text</p>");
    }
    folder_.Write("res/anons.htm", SampleFile("res/anons.htm"));
    Start();
    form_->Show();
  }
  static std::string Page(int n) {
    return "data/data/" + kBook + "/index" + std::to_string(n) + ".htm";
  }
  std::string PagePath(int n) const { return folder_.Program().string() + "/" + Page(n); }
  // Selects the entry, then calls the click handler directly. For an unknown entry the index is
  // negative and the ASSERT leaves this helper before the click, but not the calling test, which
  // runs on with the earlier page.
  void Choose(const std::string& entry) {
    TListBox* list = form_->ListBoxContent;
    list->SetItemIndex(list->Items()->IndexOf(entry));
    ASSERT_GE(list->ItemIndex(), 0) << entry;
    list->OnClick(list);
  }
  std::string Shown() const { return form_->PageViewer1->PageFileName(); }
  fs::path Export() const { return folder_.Drive() / "1.txt"; }

  // Built before SetUp creates the window, and destroyed before the base destructor resets form_.
  TDesktopRecorder desktop_;
};

// The three choices leave pages 1, 2 and 3 in the history with the last one open. The steps share
// one window, so each expected page depends on the rows above it: from 3 to 2, 1, 1, 2, 2, 3, 3.
TEST_F(MainFormKeysTest, ArrowsAndBackspaceMoveThroughTheHistory) {
  Choose(kBook);
  for (const char* entry : {"Lipa", "Myata", "Romashka"}) Choose(entry);
  ASSERT_EQ(Shown(), PagePath(3));
  form_->EditSearch->SetText("abc");

  struct Step {
    const char* name;
    TControl* target;  // where the key is typed
    uint16_t key;
    int page;  // shown after the key
  } steps[] = {
      {"left in the viewer", form_->PageViewer1, VK_LEFT, 2},
      // Typing into the search box moves through the history as well.
      {"backspace in the search box", form_->EditSearch, VK_BACK, 1},
      {"left at the oldest", form_->EditSearch, VK_LEFT, 1},
      {"right", form_->ListBoxContent, VK_RIGHT, 2},
      {"up is no history key", form_->ListBoxContent, VK_UP, 2},
      {"right again", form_->PageViewer1, VK_RIGHT, 3},
      {"right at the newest", form_.get(), VK_RIGHT, 3},
  };
  for (const Step& s : steps) {
    platform::SimulateKey(s.target, s.key);
    EXPECT_EQ(Shown(), PagePath(s.page)) << s.name;
  }
  // The search box still did its own part with the key.
  EXPECT_EQ(form_->EditSearch->Text(), "ab");
  // The streamed part is evaluated only when the check fails, so front() is not reached on an
  // empty vector.
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// The form page is opened after page 1 and lies outside the book, so a key that reached the
// history by mistake would change the shown path at once.
TEST_F(MainFormKeysTest, AFieldOfThePagesFormKeepsItsEditingKeys) {
  Choose(kBook);
  Choose("Lipa");
  folder_.Write("data/data/form.htm", "<form action=x.htm><input name=q value=abc></form>");
  const std::string form_page = folder_.Program().string() + "/data/data/form.htm";
  ASSERT_TRUE(form_->ShowHTML(form_page));
  platform::ProcessMessages();
  TPtrList<TFormControlObj>* controls = form_->PageViewer1->DocumentControls();
  ASSERT_EQ(controls->Count(), 1);
  auto* field = dynamic_cast<TEditFormControlObj*>(controls->Items(0));
  ASSERT_NE(field, nullptr);
  field->Window()->SetFocus();
  platform::ProcessMessages();
  ASSERT_TRUE(field->HasFocus());
  ASSERT_EQ(field->Edit()->Text(), "abc");
  // The caret has to stand behind the "c": Backspace at the start of "abc" would delete nothing
  // and the text could not become "ab".
  platform::SimulateKey(field->Window(), VK_END);

  // Backspace and Left edit the field; the history stays where it is.
  platform::SimulateKey(field->Window(), VK_BACK);
  platform::SimulateKey(field->Window(), VK_LEFT);
  EXPECT_EQ(Shown(), form_page);
  EXPECT_EQ(field->Edit()->Text(), "ab");

  // Away from the field the keys move through the history again.
  form_->PageViewer1->SetFocus();
  platform::ProcessMessages();
  // One step back lands on page 1 only if the two keys typed in the field left the history alone.
  platform::SimulateKey(form_->PageViewer1, VK_LEFT);
  EXPECT_EQ(Shown(), PagePath(1));
}

TEST_F(MainFormKeysTest, TheAboutPageShowsInTheViewer) {
  platform::SimulateClick(form_->ButtonLayer5, 5, 5);
  EXPECT_FALSE(form_->Panel1->Visible());
  EXPECT_TRUE(form_->PageViewer1->Visible());
  EXPECT_EQ(Shown(), form_->AppDir + "res/anons.htm");
  // The sample's own page: "О программе".
  EXPECT_EQ(form_->PageViewer1->PageTitle(), "\xCE \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5");

  // In a book the paging bar comes back with the page, for the book's pages.
  Choose(kBook);
  Choose("Myata");
  // The about page must not become the paging position: paging on from it gives page 3, the one
  // after Myata.
  platform::SimulateClick(form_->ButtonLayer5, 5, 5);
  EXPECT_EQ(Shown(), form_->AppDir + "res/anons.htm");
  EXPECT_TRUE(form_->Panel1->Visible());
  platform::SimulateClick(form_->ButtonLayer15, 5, 5);
  EXPECT_EQ(Shown(), PagePath(3));
  EXPECT_TRUE(messages_.empty()) << messages_.front();

  // Without the page: the error is shown and the page before stays.
  fs::remove(folder_.Program() / "res" / "anons.htm");
  // The file was removed directly on disk, so the path cache is emptied before the window looks
  // for the page again.
  platform::ClearPathCache();
  Choose("Lipa");
  platform::SimulateClick(form_->ButtonLayer5, 5, 5);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("anons.htm"), std::string::npos) << messages_[0];
  EXPECT_EQ(Shown(), PagePath(1));
}

TEST_F(MainFormKeysTest, TheExportWritesTheListAsShownReplacingTheOldFile) {
  // The old file has 48 bytes and the new list 20, so writing over it without truncating would
  // leave a tail.
  folder_.WriteDrive("1.txt", "an old export that was longer than the new one\r\n");
  platform::SimulateDoubleClick(form_->Image8, 3, 3);
  EXPECT_EQ(TProgramFolder::Read(Export()), "Alpha\r\nBeta\r\n" + kBook + "\r\n");
  // In a book the contents' anchors.
  Choose(kBook);
  platform::SimulateDoubleClick(form_->Image8, 3, 3);
  EXPECT_EQ(TProgramFolder::Read(Export()), "Lipa\r\nMyata\r\nRomashka\r\n");
  // An empty list leaves an empty file.
  form_->ListBoxContent->Items()->Clear();
  platform::SimulateDoubleClick(form_->Image8, 3, 3);
  EXPECT_EQ(TProgramFolder::Read(Export()), "");
  EXPECT_EQ(TProgramFolder::Files(folder_.Drive()), Strings{"1.txt"});
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(MainFormKeysTest, AnExportThatCannotBeWrittenSaysSoAndKeepsTheOldFile) {
  const std::string old = "the old export\r\n";
  struct Case {
    const char* name;
    std::function<void()> block;
    std::function<void()> unblock;
  };
  std::vector<Case> cases = {
      {"the disk is full",
       [] {
         // Files of this process may not grow beyond a few bytes (root passes any permission).
         std::signal(SIGXFSZ, SIG_IGN);
         // The 23 bytes of the new list exceed the limit of 8. With SIGXFSZ ignored the write
         // fails with an error instead of ending the process, and the unlimited hard limit lets
         // unblock raise the soft one again.
         const rlimit small{8, RLIM_INFINITY};
         ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
       },
       [] {
         const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &none);
         std::signal(SIGXFSZ, SIG_DFL);
       }},
      {"a folder is in its place",
       [&] {
         fs::remove(Export());
         // The entry inside keeps the folder from being replaced as an empty one could be.
         fs::create_directories(Export() / "kept");
       },
       [] {}},
      {"the per-user folder is a file",
       [&] {
         folder_.WriteDrive("blocked", old);
         setenv("READER_DRIVE_ROOT", (folder_.Drive() / "blocked").c_str(), 1);
       },
       [&] { setenv("READER_DRIVE_ROOT", folder_.Drive().c_str(), 1); }},
  };
  // Root writes into read-only folders.
  if (::geteuid() != 0) {
    // The folder's write bit governs creating and renaming entries, not writing into an existing
    // file. The case therefore expects an export that needs a new entry in the folder.
    cases.push_back(
        {"the per-user folder is read-only",
         [&] { fs::permissions(folder_.Drive(), fs::perms::owner_read | fs::perms::owner_exec); },
         [&] { fs::permissions(folder_.Drive(), fs::perms::owner_all); }});
  }
  Choose(kBook);
  for (const Case& c : cases) {
    fs::remove_all(folder_.Drive());
    folder_.WriteDrive("1.txt", old);
    messages_.clear();
    c.block();
    // Taken after block, because block itself may add or replace entries in the folder.
    const Strings before = TProgramFolder::Files(folder_.Drive());
    platform::SimulateDoubleClick(form_->Image8, 3, 3);
    // Undone before the first ASSERT, which could otherwise leave the test with the limit, the
    // variable or the permissions still changed.
    c.unblock();
    ASSERT_EQ(messages_.size(), 1u) << c.name;
    EXPECT_NE(messages_[0].find("1.txt"), std::string::npos) << c.name << ": " << messages_[0];
    if (fs::is_regular_file(Export())) {
      EXPECT_EQ(TProgramFolder::Read(Export()), old) << c.name;
    }
    // Nothing half-written is left beside it.
    EXPECT_EQ(TProgramFolder::Files(folder_.Drive()), before) << c.name;
  }
}

TEST_F(MainFormKeysTest, ThePrintButtonPrintsTheShownPage) {
  // With the variable unset and no system printer, the printer's output goes to print.pdf in the
  // per-user folder, which the next ASSERT confirms.
  unsetenv("READER_PRINT_TO_PDF");
  if (!Printer()->PrinterName().empty()) GTEST_SKIP() << "a system printer is set up";
  const fs::path pdf = folder_.Drive() / "print.pdf";
  ASSERT_EQ(Printer()->FileName(), pdf.string());
  auto print = [this] { platform::SimulateClick(form_->ButtonLayer3, 5, 5); };
  // With the list of books in the viewer's place there is no page to print.
  print();
  EXPECT_FALSE(fs::exists(pdf));
  Choose(kBook);
  Choose("Myata");
  print();
  ASSERT_TRUE(fs::exists(pdf));
  std::string text;
  // Needs the pdftotext tool; without it the text stays empty and the search for "Myata" fails.
  if (FILE* pipe = popen(("pdftotext " + pdf.string() + " -").c_str(), "r")) {
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  EXPECT_NE(text.find("Myata"), std::string::npos) << text;
  // Romashka is the next page of the book, so its absence shows that printing stops at the page on
  // view.
  EXPECT_EQ(text.find("Romashka"), std::string::npos) << text;
}

}  // namespace
