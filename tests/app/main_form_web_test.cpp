/*
 * Checks what the main window hands to the desktop's browser, from links in book pages and from
 * the search box, and what it keeps to itself. The fixture starts and shows the form, and a
 * TDesktopRecorder collects the addresses in Urls. A handed-over address also minimises the
 * window, so the tests set it back to normal before going on. Links within the book are followed
 * in the page viewer, with the arrow keys moving through its history.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_form.h"
#include "desktop_recorder.h"
#include "html/viewer/page_viewer.h"
#include "main_form_fixture.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/input_simulation.h"

namespace {

using Strings = std::vector<std::string>;

// The search cases pick an engine by its place in this list, counted from 0. The third has a file
// address, which must not reach the desktop.
const char* kConfig =
    "[common]\r\nNamed=Book\r\n\r\n"
    "[searchengines]\r\n"
    "\xDF\xED\xE4\xE5\xEA\xF1;http://yandex.ru/yandsearch?text=\r\n"  // Яндекс
    "Google;http://www.google.com/search?q=\r\n"
    "Local;file:///etc/passwd?\r\n";

class MainFormWebTest : public MainFormFixture {
 protected:
  void SetUp() override {
    folder_.Write("config.ini", kConfig);
    folder_.Write("data/data/Book/index1.htm", "<a name=\"One\">One</a><p>one</p>");
    Start();
    form_->Show();
  }
  bool Minimised() const { return form_->WindowState() == wsMinimized; }

  // As a member it exists before SetUp runs, and so before Start() creates the form.
  TDesktopRecorder desktop_;
};

TEST_F(MainFormWebTest, WebLinksOfPagesGoToTheDesktopOthersStayInTheViewer) {
  // The scheme must stand at the very start, in either case: "xhttp:" and a mail address
  // containing "http" are not web links. Spaces are removed, and Windows-1251 letters become UTF-8
  // before being escaped, so the byte CB (Л) turns into %D0%9B.
  struct Case {
    const char* src;
    const char* url;  // handed to the desktop; null: nothing
  } cases[] = {
      {"http://example.ru/", "http://example.ru/"},
      {"https://example.ru/find?a=1&b=2", "https://example.ru/find?a=1&b=2"},
      {"HTTP://EXAMPLE.RU/TRAVY", "HTTP://EXAMPLE.RU/TRAVY"},
      // A page on the web, not a file beside the shown one.
      {"http://example.ru/travy/index2.htm", "http://example.ru/travy/index2.htm"},
      {"http://www.example.ru/lipa serdcevidnaya.htm#cvet",
       "http://www.example.ru/lipaserdcevidnaya.htm#cvet"},
      {"http://example.ru/\xCB\xE8\xEF\xE0", "http://example.ru/%D0%9B%D0%B8%D0%BF%D0%B0"},  // Липа
      {"mailto:travnik@http.example.ru", nullptr},
      {"file:///etc/http.conf", nullptr},
      {"javascript:if(confirm('http://example.ru'))location='http://example.ru'", nullptr},
      {"javascript:open('http://example.ru')", nullptr},
      {"xhttp://example.ru/", nullptr},
      {"index2.htm", nullptr},
      {"http_links.htm#top", nullptr},
  };
  for (const Case& c : cases) {
    desktop_.Urls.clear();
    // A web link in the row before has minimised the window, which would falsify this row's check.
    form_->SetWindowState(wsNormal);
    // The handler reports through this argument. It starts as false, so true has to come from the
    // handler.
    bool handled = false;
    form_->PageViewer1->OnHotSpotClick(form_->PageViewer1, c.src, handled);
    const Strings expected = c.url ? Strings{c.url} : Strings{};
    EXPECT_EQ(desktop_.Urls, expected) << c.src;
    // What the desktop took, the viewer leaves; the rest it follows itself.
    EXPECT_EQ(handled, c.url != nullptr) << c.src;
    EXPECT_EQ(Minimised(), c.url != nullptr) << c.src;
  }
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// A long page of the book with a named heading and the given links at its top.
std::string BookPage(const std::string& title, const std::string& links) {
  std::string page = "<title>" + title + "</title>" + links;
  for (int i = 0; i < 200; ++i) {
    // Halfway down, so that a jump to the heading has to scroll far from the top.
    if (i == 100) page += "<h2><a name=\"" + title + "\">" + title + "</a></h2>";
    page += "<p>" + title + " " + std::to_string(i) + "</p>";
  }
  return page;
}

TEST_F(MainFormWebTest, LinksOfAPageOpenInTheViewerAndTheKeysComeBack) {
  folder_.Write("data/data/Book/index1.htm",
                BookPage("One", "<a href=\"index2.htm#Two\">on</a> "
                                "<a href=\"http://example.ru/travy/index2.htm\">web</a>"));
  folder_.Write("data/data/Book/index2.htm", BookPage("Two", ""));
  // The pages were written after the form had started, and index2.htm is new, so remembered paths
  // must be dropped first.
  platform::ClearPathCache();
  TListBox* list = form_->ListBoxContent;
  // Choosing "Book" fills the same list with the book's headings, among them "One", so the order
  // matters. IndexOf gives -1 for a missing entry, and the test stops there.
  for (const char* entry : {"Book", "One"}) {
    list->SetItemIndex(list->Items()->IndexOf(entry));
    ASSERT_GE(list->ItemIndex(), 0) << entry;
    list->OnClick(list);
  }
  TPageViewer* viewer = form_->PageViewer1;
  const std::string one = viewer->PageFileName();
  // A position other than the top, so that returning to it later can be told from simply opening
  // the page again.
  viewer->ScrollToY(90);

  // A web page goes to the browser alone: no error, the page stays where it was.
  viewer->FollowClickedLink("http://example.ru/travy/index2.htm", "");
  EXPECT_EQ(desktop_.Urls, Strings{"http://example.ru/travy/index2.htm"});
  // The web address ends in index2.htm like a page of the book, yet the viewer must not open that
  // page.
  EXPECT_EQ(viewer->PageFileName(), one);
  EXPECT_EQ(viewer->ScrollY(), 90);
  form_->SetWindowState(wsNormal);

  viewer->FollowClickedLink("index2.htm#Two", "");
  const std::string two = viewer->PageFileName();
  EXPECT_EQ(ExtractFileName(two), "index2.htm");
  // The exact position depends on the page's layout, so it is kept for comparison and merely
  // required to lie below 90.
  const int atTwo = viewer->ScrollY();
  EXPECT_GT(atTwo, 90);

  // Left goes back in the history and Right forward, each restoring the page together with its
  // scroll position.
  platform::SimulateKey(viewer, VK_LEFT);
  EXPECT_EQ(viewer->PageFileName(), one);
  EXPECT_EQ(viewer->PageTitle(), "One");
  EXPECT_EQ(viewer->ScrollY(), 90);
  platform::SimulateKey(viewer, VK_RIGHT);
  EXPECT_EQ(viewer->PageFileName(), two);
  EXPECT_EQ(viewer->ScrollY(), atTwo);
  EXPECT_EQ(desktop_.Urls.size(), 1u);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(MainFormWebTest, SearchEnginesGetTheSearchTextEncoded) {
  // The list of engines shows and hides at its button.
  EXPECT_FALSE(form_->FlatComboBox1->Visible());
  platform::SimulateClick(form_->ButtonLayer13, 5, 5);
  EXPECT_TRUE(form_->FlatComboBox1->Visible());
  platform::SimulateClick(form_->ButtonLayer13, 5, 5);
  EXPECT_FALSE(form_->FlatComboBox1->Visible());
  // The third press leaves the list open for the cases below.
  platform::SimulateClick(form_->ButtonLayer13, 5, 5);

  // Two letters are the least that starts a search: "ok" goes out, "x" does not. Everything
  // special in the text is escaped, so "tea & honey" becomes tea%20%26%20honey and its & cannot
  // split the query.
  struct Case {
    int engine;
    const char* text;
    const char* url;  // null: no search
  } cases[] = {
      // ромашка аптечная
      {0, "\xF0\xEE\xEC\xE0\xF8\xEA\xE0 \xE0\xEF\xF2\xE5\xF7\xED\xE0\xFF",
       "http://yandex.ru/yandsearch?text=%D1%80%D0%BE%D0%BC%D0%B0%D1%88%D0%BA%D0%B0%20%D0%B0%D0%BF"
       "%D1%82%D0%B5%D1%87%D0%BD%D0%B0%D1%8F"},
      {1, "tea & honey", "http://www.google.com/search?q=tea%20%26%20honey"},
      {1, "C# #2", "http://www.google.com/search?q=C%23%20%232"},
      {1, "a+b=c", "http://www.google.com/search?q=a%2Bb%3Dc"},
      {1, "ok", "http://www.google.com/search?q=ok"},
      {1, "x", nullptr},
      {1, "", nullptr},
      {-1, "chosen nothing", nullptr},
      {2, "not the web", nullptr},
  };
  for (const Case& c : cases) {
    desktop_.Urls.clear();
    form_->SetWindowState(wsNormal);
    form_->EditSearch->SetText(c.text);
    form_->FlatComboBox1->SetItemIndex(c.engine);
    // Called directly once the text and the engine are both set, since the address is made from
    // the two.
    form_->FlatComboBox1->OnChange(form_->FlatComboBox1);
    const Strings expected = c.url ? Strings{c.url} : Strings{};
    EXPECT_EQ(desktop_.Urls, expected) << c.text;
    EXPECT_EQ(Minimised(), c.url != nullptr) << c.text;
  }
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

}  // namespace
