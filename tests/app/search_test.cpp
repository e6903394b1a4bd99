#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/full_text_search.h"
#include "app/main_form.h"
#include "app/search_form.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/paint_panel.h"
#include "platform/application.h"
#include "platform/control_snapshot.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/input_simulation.h"
#include "program_folder.h"

namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

const std::string kCat = "\xCA\xEE\xF2";                           // Кот
const std::string kCatSmall = "\xEA\xEE\xF2";                      // кот
const std::string kCatUpper = "\xCA\xCE\xD2";                      // КОТ
const std::string kAnimals = "+\xC6\xE8\xE2\xEE\xF2\xED\xFB\xE5";  // +Животные

std::vector<std::string> ItemsOf(const TStrings* items) {
  std::vector<std::string> out;
  for (int i = 0; i < items->Count(); ++i) out.push_back(items->Strings(i));
  return out;
}

TEST(FullTextSearch, OneResultPerMatchingLine) {
  struct Case {
    std::string text;
    std::string pattern;
    int lines;
  } cases[] = {
      {kCat + " and " + kCat + "\r\n" + kCat, kCat, 2},  // twice in a line counts once
      {kCat + "\r\n" + kCatSmall + "\r\n" + kCatUpper + "\n" + kCat, kCat, 2},  // case counts
      {"<a name=\"" + kCat + "\">x</a>", "name", 1},  // markup is searched too
      {"a\rb\rc\r\nb\nb", "b", 3},
      {"abc", "", 0},
      {"a\r\nb", "a\r\nb", 0},
      {"", kCat, 0},
      {std::string(100000, 'x') + "needle", "needle", 1},
      {"ne\nedle", "needle", 0},
  };
  for (const Case& c : cases) {
    int lines = 0;
    ForEachMatchingLine(c.text, c.pattern, [&] { ++lines; });
    EXPECT_EQ(lines, c.lines) << c.text.substr(0, 40) << " / " << c.pattern;
  }
}

TEST(FullTextSearch, ResultsNameTheBookAfterTheFirstPlus) {
  struct Case {
    const char* below;
    const char* book;
  } cases[] = {{"/+Animals/index1.htm", "Animals"},
               {"\\+Animals\\index1.htm", "Animals"},
               {"/Birds+Fish/sub/x.htm", "Fish"},
               {"/+A/+B/x.htm", "A"},
               {"/a+b.htm", "b.htm"},
               {"/Plain/index1.htm", ""}};
  for (const Case& c : cases) EXPECT_EQ(SearchResultBook(c.below), c.book) << c.below;
  EXPECT_EQ(SearchResultText("Animals", 1), "+Animals --> 1");
  EXPECT_EQ(SearchResultText("", 12), "+ --> 12");

  struct Name {
    const char* name;
    bool read;
  } names[] = {{"index1.htm", true}, {"Page.HTML", true}, {"INDEX", true},   {"myindex.txt", true},
               {"Page.Htm", false},  {"pic.gif", false},  {"Index.x", false}};
  for (const Name& n : names) EXPECT_EQ(IsSearchedFileName(n.name), n.read) << n.name;
}

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A program folder whose own path holds a "+": books are named from the data folder on.
    app_ = folder_.Program() / "pro+gram";
    platform::SetAppFolder(app_.string() + "/");
    Write("config.ini", "[common]\r\nNamed=Book\r\n");
    Write("data/data/" + kAnimals + "/index1.htm",
          "<html>\r\n<body>\r\n<p>" + kCat + " " + kCat + "</p>\r\n<p>" + kCatSmall + "</p>\r\n");
    Write("data/data/" + kAnimals + "/index2.htm",
          "<p>" + kCatUpper + "</p>\r\n<p>" + kCat + "</p>\n");
    Write("data/data/" + kAnimals + "/pic.gif", kCat);  // counted, not read
    Write("data/data/Plain/index1.htm", "<a name=\"" + kCat + "\">x</a>\r\n");
    Write("data/data/Plain/sub/deep.htm", kCat + "\r\n" + kCat + "\r\n");
    platform::SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
    form_ = std::make_unique<TMainForm>();
    MainForm = form_.get();
    search_ = std::make_unique<TSearchForm>(form_.get());
    SearchForm = search_.get();
    search_->FindInPageCall = [this](const std::string& text, bool matchCase) {
      finds_.push_back(text + (matchCase ? " (case)" : ""));
    };
  }
  void TearDown() override {
    search_.reset();
    SearchForm = nullptr;
    form_.reset();
    MainForm = nullptr;
    platform::SetMessageHandler(nullptr);
  }
  void Write(const std::string& relative, const std::string& bytes) {
    folder_.Write("pro+gram/" + relative, bytes);
  }
  std::string Data() const { return app_.string() + "/data/data"; }
  void Search(const std::string& text) {
    form_->EditSearch->SetText(text);
    form_->ButtonLayer12->OnClick(form_->ButtonLayer12);
  }
  V Results() const { return ItemsOf(search_->ListBoxSearchResult->Items()); }
  V Paths() const {
    V paths;
    for (const std::string& p : ItemsOf(search_->ListBoxSearchPath->Items()))
      paths.push_back(p.substr(Data().size()));
    return paths;
  }

  TProgramFolder folder_;
  fs::path app_;
  std::vector<std::string> messages_;
  std::vector<std::string> finds_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<TSearchForm> search_;
};

TEST_F(SearchTest, FindsLinesAcrossPagesAndBooksMatchingCase) {
  const fs::path cwd = std::filesystem::current_path();
  const std::string cat = kAnimals.substr(1);
  struct Case {
    std::string text;
    V results;
    V paths;
    std::string status;  // hits and files before the last file
  } cases[] = {
      {kCat,
       {"+" + cat + " --> 1", "+" + cat + " --> 2", "+ --> 3", "+ --> 4", "+ --> 5"},
       {"/" + kAnimals + "/index1.htm", "/" + kAnimals + "/index2.htm", "/Plain/index1.htm",
        "/Plain/sub/deep.htm", "/Plain/sub/deep.htm"},
       "3 \xE8\xE7 4"},
      {kCatSmall, {"+" + cat + " --> 1"}, {"/" + kAnimals + "/index1.htm"}, "1 \xE8\xE7 4"},
      {"body", {"+" + cat + " --> 1"}, {"/" + kAnimals + "/index1.htm"}, "1 \xE8\xE7 4"},
      {"\xCD\xE8\xE3\xE4\xE5", {}, {}, "0 \xE8\xE7 4"},  // Нигде
      {"", {}, {}, "0 \xE8\xE7 4"},
  };
  for (const Case& c : cases) {
    Search(c.text);
    EXPECT_EQ(Results(), c.results) << c.text;
    EXPECT_EQ(Paths(), c.paths) << c.text;
    EXPECT_EQ(search_->Label1->Caption(),
              "\xC1\xF3\xEA\xE2\xE5\xED\xED\xFB\xE9 \xFD\xEB\xE5\xEC\xE5\xED\xF2 \"" + c.text +
                  "\" \xE2\xF1\xF2\xF0\xE5\xF7\xE0\xE5\xF2\xF1\xFF: " + c.status +
                  " \xEE\xE1\xF0\xE0\xE1\xEE\xF2\xE0\xED\xED\xFB\xF5")
        << c.text;
    EXPECT_TRUE(search_->Visible());
    EXPECT_EQ(form_->FilesScanned, 5) << c.text;
    EXPECT_EQ(form_->HitCount, 0);
    EXPECT_FALSE(form_->Searching());
    EXPECT_TRUE(form_->ButtonLayer12->Enabled());
  }
  // The lists show what they hold: the update that filled them has ended.
  search_->ListBoxSearchResult->SetItemIndex(0);
  EXPECT_EQ(search_->ListBoxSearchResult->ItemIndex(), -1);
  Search(kCat);
  search_->ListBoxSearchResult->SetItemIndex(4);
  EXPECT_EQ(search_->ListBoxSearchResult->ItemIndex(), 4);
  // The folders are read where they lie: the working folder stays where it was.
  EXPECT_EQ(std::filesystem::current_path(), cwd);
  search_->Hide();
}

TEST_F(SearchTest, ASecondSearchWhileOneRunsIsRefused) {
  bool inner = false, refusedWhileRunning = false;
  // Runs as soon as the search lets the window process its messages.
  platform::PostCall([&] {
    inner = true;
    refusedWhileRunning = form_->Searching() && !form_->ButtonLayer12->Enabled();
    form_->EditSearch->SetText(kCatSmall);
    form_->Searchhtml();
    form_->ButtonLayer12->OnClick(form_->ButtonLayer12);
    // Typing goes on: the files after this one are searched for what the box holds now.
    form_->EditSearch->SetText(kCat);
  });
  Search("\xCD\xE8\xE3\xE4\xE5");
  EXPECT_TRUE(inner);
  EXPECT_TRUE(refusedWhileRunning);
  EXPECT_EQ(Results().size(), 5u);
  EXPECT_FALSE(form_->Searching());
  search_->Hide();
}

TEST_F(SearchTest, ClosingTheReaderStopsASearch) {
  Application->Reset();
  platform::PostCall([&] { Application->Terminate(); });
  Search(kCat);
  EXPECT_TRUE(Results().empty());
  EXPECT_EQ(form_->FilesScanned, 0);
  Application->Reset();
  search_->Hide();
}

TEST_F(SearchTest, WithoutTheDataFolderNothingElseIsSearched) {
  fs::remove_all(app_ / "data");
  // The working folder holds pages that match; they are not the reader's.
  fs::create_directories(folder_.Drive() / "cwd");
  std::ofstream(folder_.Drive() / "cwd" / "index1.htm") << kCat;
  fs::current_path(folder_.Drive() / "cwd");
  Search(kCat);
  EXPECT_TRUE(Results().empty());
  EXPECT_TRUE(search_->Visible());
  EXPECT_EQ(search_->Label1->Caption(),
            "\xC1\xF3\xEA\xE2\xE5\xED\xED\xFB\xE9 \xFD\xEB\xE5\xEC\xE5\xED\xF2 \"" + kCat +
                "\" \xE2\xF1\xF2\xF0\xE5\xF7\xE0\xE5\xF2\xF1\xFF: 0");
  search_->Hide();
}

TEST_F(SearchTest, AResultOpensItsPageAndFindsTheText) {
  Search(kCat);
  search_->ListBoxSearchResult->SetItemIndex(1);
  search_->ListBoxSearchResult->OnClick(search_->ListBoxSearchResult);
  EXPECT_EQ(form_->PageViewer1->PageFileName(), Data() + "/" + kAnimals + "/index2.htm");
  EXPECT_TRUE(form_->PageViewer1->Visible());
  EXPECT_EQ(form_->CurrentTitle, "+" + kAnimals.substr(1) + " --> 2");
  EXPECT_EQ(finds_, V{kCat});
  // It names the bookmark added next.
  form_->AddBookMark();
  EXPECT_EQ(ItemsOf(form_->DesignListBox4->Items()), V{"+" + kAnimals.substr(1) + " --> 2"});
  EXPECT_EQ(ItemsOf(form_->ListBox6->Items()), V{"\\" + kAnimals + "\\index2.htm"});

  // A page that has gone: the error is shown and nothing is looked for.
  fs::remove(app_ / "data/data/Plain/index1.htm");
  search_->ListBoxSearchResult->SetItemIndex(2);
  search_->ListBoxSearchResult->OnClick(search_->ListBoxSearchResult);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Can't locate file: " + Data() + "/Plain/index1.htm");
  EXPECT_EQ(finds_.size(), 1u);
  search_->ListBoxSearchResult->SetItemIndex(-1);
  search_->ListBoxSearchResult->OnClick(search_->ListBoxSearchResult);
  EXPECT_EQ(finds_.size(), 1u);
  search_->Hide();
}

TEST_F(SearchTest, AResultOpensWithItsTextSelectedAndInView) {
  std::string page = "<html><body>";
  for (int i = 0; i < 80; ++i) page += "<p>Filler " + std::to_string(i) + "</p>\r\n";
  Write("data/data/+Long/index1.htm", page + "<p>Here the " + kCatSmall + " sits.</p>\r\n");
  // The reader's own viewer finds the text.
  search_->FindInPageCall = nullptr;
  form_->Show();
  TPageViewer* viewer = form_->PageViewer1;
  struct Case {
    std::string searched;
    std::string page;      // below the data folder
    std::string selected;  // the first occurrence in the page, whatever its case
    bool scrolled;         // it lies below the first screen of the page
  } cases[] = {
      {kCat, "/" + kAnimals + "/index2.htm", kCatUpper, false},
      {kCatSmall, "/+Long/index1.htm", kCatSmall, true},
      {kCat, "/Plain/sub/deep.htm", kCat, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Search(c.searched);
    const V paths = Paths();
    const auto at = std::find(paths.begin(), paths.end(), c.page);
    ASSERT_NE(at, paths.end());
    search_->ListBoxSearchResult->SetItemIndex(int(at - paths.begin()));
    search_->ListBoxSearchResult->OnClick(search_->ListBoxSearchResult);
    ASSERT_EQ(viewer->PageFileName(), Data() + c.page);
    TSectionList* doc = viewer->Document();
    // A selection that reaches the end of its line copies the line end too.
    EXPECT_EQ(viewer->SelText().substr(0, c.selected.size()), c.selected);
    EXPECT_EQ(doc->SelectionStart, doc->SearchText(0, c.selected, true));
    EXPECT_EQ(doc->SelectionEnd, doc->SelectionStart + int(c.selected.size()));
    int x = 0, y = 0;
    ASSERT_TRUE(doc->PositionToXY(viewer->PaintPanel()->Canvas(), doc->SelectionStart, x, y));
    EXPECT_EQ(viewer->ScrollY() > 0, c.scrolled);
    EXPECT_GE(y, viewer->ScrollY());
    EXPECT_LT(y, viewer->ScrollY() + viewer->ClientHeight() - 20);
  }
  search_->Hide();
}

TEST_F(SearchTest, SearchingWithinTheResults) {
  TStrings* results = search_->ListBoxSearchResult->Items();
  auto type = [&](const std::string& text) {
    search_->Edit1->SetText(text);
    return search_->ListBoxSearchResult->ItemIndex();
  };
  // No results: only the label follows the box.
  EXPECT_EQ(type("A"), -1);
  EXPECT_EQ(search_->Label4->Caption(), "A");
  EXPECT_EQ(search_->Label5->Caption(), "");
  for (const char* r : {"+A --> 1", "+A --> 2", "+B --> 3", "+C --> 4"}) results->Add(r);
  struct Step {
    const char* typed;
    int selected;
    const char* found;  // Label5 afterwards
  } steps[] = {
      {"+A", 0, "+A"},                  // found at the first
      {"+B", 2, "+B"},                  // as long as the found one: searched on until found
      {"+BX", 3, "+B"},                 // longer and nowhere: one step, the next one chosen
      {"+C", 3, "+C"},  {"+", 0, "+"},  // from the last on to the first
      {"", 1, ""},                      // the empty text is found nowhere: once round and one on
      {"+A", 2, ""},                    // longer than the found one and not in the next: one step
  };
  for (const Step& s : steps) {
    EXPECT_EQ(type(s.typed), s.selected) << s.typed;
    EXPECT_EQ(search_->Label4->Caption(), s.typed);
    EXPECT_EQ(search_->Label5->Caption(), s.found) << s.typed;
    if (std::string(s.typed) != "+BX") continue;
    // The part found last shows red, the rest of what was typed silver beside it.
    TBitmap shot;
    platform::SnapshotControl(search_->Panel1, &shot);
    const int split = 24 + search_->Label5->Width();
    const int end = 24 + search_->Label4->Font()->TextWidth("+BX");
    auto count = [&](int from, int to, auto test) {
      int n = 0;
      for (int x = from; x < to; ++x)
        for (int y = 160; y < 176; ++y) n += test(shot.Canvas()->Pixels(x, y)) ? 1 : 0;
      return n;
    };
    auto red = [](TColor c) {
      return GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90;
    };
    auto silver = [](TColor c) {
      return GetRValue(c) > 120 && std::abs(GetRValue(c) - GetGValue(c)) < 20 &&
             std::abs(GetRValue(c) - GetBValue(c)) < 20;
    };
    EXPECT_GT(count(24, split, red), 5);
    EXPECT_EQ(count(split, end, red), 0);
    EXPECT_GT(count(split, end, silver), 5);
  }
}

TEST_F(SearchTest, TheResultWindowAsItLooks) {
  form_->SetBounds(100, 50, 800, 600);
  search_->Show();
  EXPECT_EQ(search_->Left(), 114);
  EXPECT_EQ(search_->Top(), 86);
  EXPECT_EQ(search_->ClientWidth(), 600);
  EXPECT_EQ(search_->ClientHeight(), 243);
  EXPECT_FALSE(search_->Panel2->Enabled());
  EXPECT_EQ(search_->Edit1->Text(),
            "\xCF\xEE\xE8\xF1\xEA\xE0 \xE2 \xED\xE0\xE9\xE4\xE5\xED\xED\xEE\xEC");
  EXPECT_FALSE(search_->ListBoxSearchPath->Visible());
  TBitmap shot;
  platform::SnapshotControl(search_.get(), &shot);
  TCanvas* c = shot.Canvas();
  EXPECT_EQ(c->Pixels(0, 100), RGB(255, 229, 153));  // the window's edge
  EXPECT_EQ(c->Pixels(590, 3), RGB(40, 24, 29));     // the caption strip
  EXPECT_EQ(c->Pixels(5, 100), RGB(60, 34, 39));     // the panel
  EXPECT_EQ(c->Pixels(500, 170), RGB(40, 24, 29));   // the result list
  // The caption "Поиск" in yellow in the middle of the strip.
  bool yellow = false;
  for (int x = 270; x < 330 && !yellow; ++x)
    for (int y = 4; y < 22 && !yellow; ++y) yellow = c->Pixels(x, y) == clYellow;
  EXPECT_TRUE(yellow);

  // Dragged by its caption strip, not by the panel under the controls.
  platform::SimulateDrag(search_->Panel2, 10, 5, 20, 20);
  EXPECT_EQ(search_->Left(), 134);
  EXPECT_EQ(search_->Top(), 106);
  platform::SimulateDrag(search_->Panel1, 100, 100, 20, 20);
  EXPECT_EQ(search_->Left(), 134);
  platform::SimulateClick(search_->BI_PlasmaButton1, 5, 5);
  EXPECT_FALSE(search_->Visible());
}

}  // namespace
