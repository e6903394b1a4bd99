// The mouse over a page laid out and painted offscreen, driven through the window
// system's own input: selections dragged across lines, sections and blocks with the text
// they copy and the highlight they paint, words chosen by a double click, links hovered
// and clicked, scrolling while a selection is dragged past an edge, and panning.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "html/document/font_runs.h"
#include "html/images/standard_pictures.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/paint_panel.h"
#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/input_simulation.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

const std::string kHello = "\xCF\xF0\xE8\xE2\xE5\xF2";  // Привет
const std::string kWorld = "\xEC\xE8\xF0";              // мир

std::string MousePage() {
  std::string page =
      "<html><body>"
      "<p>The quick brown fox jumps over the dog.<br>A second line of the first one.</p>"
      "<p>Second paragraph starts here.</p>"
      "<div>Inside a block: <b>bold words</b> and plain ones.</div>"
      "<h3>A heading line</h3>"
      "<p>" +
      kHello + ", " + kWorld +
      "</p>"
      "<p>Go to the <a href=\"next.htm\">next page</a> or stay here.</p>"
      "<p>Codes abc123def and 42.</p>";
  for (int i = 0; i < 80; ++i) page += "<p>Filler paragraph number " + std::to_string(i) + ".</p>";
  return page + "</body></html>";
}

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetBounds(0, 0, 800, 600);
    form.Show();
    form.BringToFront();
    platform::ProcessMessages();
    viewer.SetBounds(10, 10, 420, 300);
    folder.Write("next.htm", "<html><body><p>The next page.</p></body></html>");
    viewer.OpenPage(folder.Write("page.htm", MousePage()));
    Paint();
  }

  TPaintPanel* Surface() { return viewer.PaintPanel(); }
  TSectionList* Doc() { return viewer.Document(); }
  void Paint() { shot = Snapshot(viewer); }

  // The document position of the n-th occurrence of text (from 0), plus offset.
  int Pos(const std::string& text, int offset = 0, int n = 0) {
    int p = -1;
    for (int i = 0; i <= n; ++i) p = Doc()->SearchText(p + 1, text, true);
    EXPECT_GE(p, 0) << text;
    return p + offset;
  }
  // A surface point over the left part of the character at a document position, halfway
  // down its line's text.
  TPoint PointAt(int pos) {
    int x = 0, y = 0;
    EXPECT_TRUE(Doc()->PositionToXY(Surface()->Canvas(), pos, x, y)) << pos;
    int caretX = 0, caretY = 0, caretHeight = 0;
    bool inText = false;
    Doc()->PositionAt(Surface()->Canvas(), x + 1, y + 1, caretX, caretY, caretHeight, inText);
    return {x + 2, caretY + caretHeight / 2 - viewer.ScrollY()};
  }
  // The line box of a position: top and height of its text on the surface.
  std::pair<int, int> LineBox(int pos) {
    const TPoint p = PointAt(pos);
    int caretX = 0, caretY = 0, caretHeight = 0;
    bool inText = false;
    Doc()->PositionAt(Surface()->Canvas(), p.x, p.y + viewer.ScrollY(), caretX, caretY,
                      caretHeight, inText);
    return {caretY - viewer.ScrollY(), caretHeight};
  }
  // The share of dark pixels in the text of the characters [from, to) of one line.
  double DarkShare(int from, int to) {
    const auto [top, height] = LineBox(from);
    const int left = PointAt(from).x - 2;
    const int right = PointAt(to).x - 2;
    int dark = 0, all = 0;
    for (int y = top + 2; y < top + height - 2; ++y)
      for (int x = left; x < right; ++x) {
        const TColor c = shot->Canvas()->Pixels(x, y);
        dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100 ? 1 : 0;
        ++all;
      }
    return all > 0 ? double(dark) / all : -1;
  }

  void Drag(TPoint from, TPoint to) {
    platform::SimulateMouseDown(Surface(), mbLeft, from.x, from.y);
    platform::SimulateMouseMove(Surface(), (from.x + to.x) / 2, (from.y + to.y) / 2);
    platform::SimulateMouseMove(Surface(), to.x, to.y);
    platform::SimulateMouseUp(Surface(), mbLeft, to.x, to.y);
  }

  TTempFolder folder;
  // A window of its own, made the active one, so that the focus is real.
  TForm form;
  TPageViewer viewer{&form};
  std::unique_ptr<TBitmap> shot;
};

// Pumps messages until done() holds or the time is up (timers run meanwhile).
bool WaitFor(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    platform::ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST_F(MouseTest, DragsSelectTheTextBetweenPressAndRelease) {
  struct Case {
    std::string from;  // the selection starts before this text...
    std::string to;    // ...and ends before this one
    bool backwards;    // dragged from the end to the start
    std::string text;  // what is copied
  } cases[] = {
      {"quick", "fox", false, "quick brown "},
      {"quick", "fox", true, "quick brown "},
      {"fox", "second", false, "fox jumps over the dog.\r\nA "},
      {"dog", "starts", false, "dog.\r\nA second line of the first one.\r\nSecond paragraph "},
      {"starts", "bold", true, "starts here.\r\nInside a block: "},
      {"bold", "plain", false, "bold words and "},
      {"plain", "heading", false, "plain ones.\r\nA "},
      {kHello, kWorld, false, kHello + ", "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from + " .. " + c.to);
    const int start = Pos(c.from);
    const int end = Pos(c.to);
    // The last case's selection goes with a click elsewhere.
    const TPoint away = PointAt(Pos("Filler"));
    platform::SimulateClick(Surface(), away.x, away.y);
    Paint();
    const double before = DarkShare(start, start + 3);
    const double after = DarkShare(end, end + 2);
    if (c.backwards)
      Drag(PointAt(end), PointAt(start));
    else
      Drag(PointAt(start), PointAt(end));
    EXPECT_EQ(Doc()->SelectionStart, start);
    EXPECT_EQ(Doc()->SelectionEnd, end);
    EXPECT_EQ(viewer.CaretIndex(), c.backwards ? start : end);
    EXPECT_EQ(viewer.SelText(), c.text);
    // The selected characters are drawn light on dark, those after them as before.
    Paint();
    EXPECT_LT(before, 0.35);
    EXPECT_GT(DarkShare(start, start + 3), 0.6);
    EXPECT_LT(DarkShare(end, end + 2), 0.35);
    EXPECT_NEAR(DarkShare(end, end + 2), after, 0.05);
    // Ctrl+C copies it.
    platform::SetClipboardText("old");
    viewer.SetFocus();
    platform::SimulateKey(&viewer, 'C', 0, TShiftState{ssCtrl});
    EXPECT_EQ(platform::ClipboardText(), c.text);
  }
  // A press elsewhere starts afresh: nothing selected, the highlight gone.
  const int p = Pos("Filler");
  const TPoint at = PointAt(p);
  platform::SimulateClick(Surface(), at.x, at.y);
  EXPECT_EQ(Doc()->SelectionStart, p);
  EXPECT_EQ(Doc()->SelectionEnd, p);
  EXPECT_EQ(viewer.CaretIndex(), p);
  EXPECT_EQ(viewer.SelText(), "");
  Paint();
  EXPECT_LT(DarkShare(Pos(kHello), Pos(kHello) + 3), 0.35);
  platform::SetClipboardText("kept");
  platform::SimulateKey(&viewer, 'C', 0, TShiftState{ssCtrl});
  EXPECT_EQ(platform::ClipboardText(), "kept");
}

TEST_F(MouseTest, WithNoSelectDraggingSelectsNothing) {
  viewer.SetNoSelect(true);
  Drag(PointAt(Pos("quick")), PointAt(Pos("fox")));
  EXPECT_EQ(viewer.SelText(), "");
  EXPECT_EQ(viewer.CaretIndex(), Pos("fox"));
}

TEST_F(MouseTest, DoubleClickSelectsTheWordUnderTheMouse) {
  struct Case {
    std::string at;
    int offset;          // the character double-clicked within it
    std::string word;    // selected afterwards (empty: nothing)
    std::string copied;  // a selection that reaches the end of its line copies the line end
  } cases[] = {
      {kWorld, 1, kWorld, kWorld + "\r\n"},  // the last word of its line
      {kHello, 3, kHello, kHello},            // the first
      {", " + kWorld, 0, "", ""},              // the comma
      {"abc123def", 4, "abc123def", "abc123def"},
      {"42", 0, "42", "42"},
      {"bold", 1, "bold", "bold"},      // in a run of its own font
      {"one.", 1, "one", "one"},        // the word does not run on into the next paragraph
  };
  int doubles = 0;
  TPoint reported;
  viewer.OnMouseDouble = [&](TObject*, TMouseButton button, TShiftState, int x, int y) {
    EXPECT_EQ(button, mbLeft);
    ++doubles;
    reported = {x, y};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    const int p = Pos(c.at, c.offset);
    const TPoint at = PointAt(p);
    const int before = doubles;
    platform::SimulateDoubleClick(Surface(), at.x, at.y);
    EXPECT_EQ(doubles, before + 1);
    EXPECT_EQ(reported, at);
    EXPECT_EQ(viewer.SelText(), c.copied);
    // The viewer keeps the focus through both presses; Ctrl+C copies the word.
    EXPECT_TRUE(viewer.Focused());
    platform::SetClipboardText("old");
    platform::SimulateKey(&viewer, 'C', 0, TShiftState{ssCtrl});
    EXPECT_EQ(platform::ClipboardText(), c.word.empty() ? "old" : c.copied);
    if (c.word.empty()) {
      EXPECT_EQ(Doc()->SelectionStart, Doc()->SelectionEnd);
      continue;
    }
    const int start = Pos(c.word);
    EXPECT_EQ(Doc()->SelectionStart, start);
    EXPECT_EQ(Doc()->SelectionEnd, start + int(c.word.size()));
    EXPECT_EQ(viewer.CaretIndex(), start);
    // All but its last letter, which may end the line.
    Paint();
    EXPECT_GT(DarkShare(start, start + int(c.word.size()) - 1), 0.6);
  }
  // With selection switched off the double click is still reported.
  viewer.SetNoSelect(true);
  const TPoint at = PointAt(Pos(kHello, 2));
  platform::SimulateDoubleClick(Surface(), at.x, at.y);
  EXPECT_EQ(doubles, int(std::size(cases)) + 1);
  EXPECT_EQ(viewer.SelText(), "");
}

TEST_F(MouseTest, ALinkIsFollowedByAClickNotByADragNorAfterADoubleClick) {
  struct Case {
    const char* gesture;
    bool follows;
  } cases[] = {{"click", true}, {"drag", false}, {"double click", true}};
  const std::string page = viewer.PageFileName();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gesture);
    viewer.OpenPage(page);
    Paint();
    const TPoint link = PointAt(Pos("next page", 1));
    const std::string gesture = c.gesture;
    if (gesture == "click")
      platform::SimulateClick(Surface(), link.x, link.y);
    else if (gesture == "drag")
      Drag(link, PointAt(Pos("stay")));
    else
      platform::SimulateDoubleClick(Surface(), link.x, link.y);
    EXPECT_EQ(viewer.PageFileName(), c.follows ? folder.Path("next.htm") : page);
    // A drag selects; the page a click led to has nothing selected.
    EXPECT_EQ(viewer.SelText(), c.follows ? "" : "ext page or ");
  }
}

TEST_F(MouseTest, LinksUnderTheMouseTakeTheHoverLookAndTheHand) {
  viewer.SetCursor(crIBeam);
  viewer.SethtOptions(ThtmlViewerOptions{htOverLinksActive});
  viewer.SetDefOverLinkColor(clRed);
  viewer.OpenPage(viewer.PageFileName());
  Paint();
  std::vector<std::string> covered;
  viewer.OnHotSpotCovered = [&](TObject*, const std::string& src) { covered.push_back(src); };
  const int linkPos = Pos("next page", 2);
  auto linkColor = [&] {
    Paint();
    const auto [top, height] = LineBox(linkPos);
    int red = 0, blue = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = PointAt(linkPos).x - 2; x < PointAt(linkPos + 6).x; ++x) {
        const TColor c = shot->Canvas()->Pixels(x, y);
        red += GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100;
        blue += GetBValue(c) > 150 && GetRValue(c) < 100 && GetGValue(c) < 100;
      }
    return red > 10 && blue == 0 ? "red" : blue > 10 && red == 0 ? "blue" : "mixed";
  };
  ASSERT_EQ(viewer.Cursor(), ThickIBeamCursor);
  EXPECT_STREQ(linkColor(), "blue");

  const TPoint text = PointAt(Pos("quick", 1));
  struct Step {
    const char* over;
    TPoint at;
    TCursor cursor;
    bool hoverTimer;
    const char* look;
    std::vector<std::string> covered;  // all reports so far
  } steps[] = {
      {"the link", PointAt(linkPos), HandCursor, true, "red", {"next.htm"}},
      {"the link's other end", PointAt(linkPos + 6), HandCursor, true, "red", {"next.htm"}},
      {"text", text, ThickIBeamCursor, false, "blue", {"next.htm", ""}},
      {"the space right of the text", {Surface()->Width() - 5, text.y}, crArrow, false, "blue",
       {"next.htm", ""}},
      {"the link again", PointAt(linkPos + 3), HandCursor, true, "red", {"next.htm", "", "next.htm"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.over);
    platform::SimulateMouseMove(Surface(), s.at.x, s.at.y);
    EXPECT_EQ(Surface()->Cursor(), s.cursor);
    EXPECT_EQ(viewer.HoverTimer()->Enabled(), s.hoverTimer);
    EXPECT_EQ(viewer.ActiveUrl(), s.cursor == HandCursor ? "next.htm" : "");
    EXPECT_STREQ(linkColor(), s.look);
    EXPECT_EQ(covered, s.covered);
  }
  // While the mouse stays on the surface the timer leaves everything as it is.
  viewer.HoverTimerTick();
  EXPECT_STREQ(linkColor(), "red");
  EXPECT_TRUE(viewer.HoverTimer()->Enabled());
  // Leaving the viewer from over the link: its look and the report go within a tick.
  platform::SimulateMouseMove(&form, 600, 500);
  ASSERT_EQ(viewer.HoverTimer()->Interval(), 200u);
  EXPECT_TRUE(WaitFor([&] { return covered.size() == 4; }, 2000));
  EXPECT_EQ(covered.back(), "");
  EXPECT_EQ(viewer.ActiveUrl(), "");
  EXPECT_FALSE(viewer.HoverTimer()->Enabled());
  EXPECT_STREQ(linkColor(), "blue");
}

TEST_F(MouseTest, RightClickReportsTheLinkAndTheWordUnderTheMouse) {
  struct Case {
    std::string at;
    int offset;
    std::string url;
    std::string word;
  } cases[] = {
      {"next page", 1, "next.htm", "next"},
      {"quick", 2, "", "quick"},
      {", " + kWorld, 0, "", ""},
  };
  std::vector<TRightClickParameters> reports;
  viewer.OnRightClick = [&](TObject*, TRightClickParameters* p) { reports.push_back(*p); };
  const std::string page = viewer.PageFileName();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    const TPoint at = PointAt(Pos(c.at, c.offset));
    platform::SimulateMouseDown(Surface(), mbRight, at.x, at.y);
    platform::SimulateMouseUp(Surface(), mbRight, at.x, at.y);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().LinkUrl, c.url);
    EXPECT_EQ(reports.back().WordUnderMouse, c.word);
    EXPECT_EQ(reports.back().ClickedImage, nullptr);
    // The right button neither follows links nor selects.
    EXPECT_EQ(viewer.PageFileName(), page);
    EXPECT_EQ(viewer.SelText(), "");
  }
  EXPECT_EQ(reports.size(), std::size(cases));
}

// A taller page, so that there is room to scroll.
class AutoScrollTest : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    ASSERT_GT(viewer.DocHeight(), 3 * viewer.SurfaceHeight());
  }
};

TEST_F(AutoScrollTest, ASelectionDraggedPastAnEdgeScrollsAndGrows) {
  const int start = Pos("quick");
  const TPoint from = PointAt(start);
  platform::SimulateMouseDown(Surface(), mbLeft, from.x, from.y);
  const int h = viewer.Height();
  struct Step {
    int y;       // where the mouse is held
    int scroll;  // the view's top after one step
  } steps[] = {
      {h + 5, 16},   {h + 5, 32},  {h + 16, 160}, {h + 40, 288},
      {-3, 272},     {0, 256},     {-16, 128},    {-40, 0},
  };
  ASSERT_EQ(viewer.AutoScrollTimer()->Interval(), 100u);
  bool first = true;
  int lastEnd = start;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.y);
    platform::SimulateMouseMove(Surface(), from.x, s.y);
    EXPECT_TRUE(viewer.AutoScrolling());
    if (first) {
      // The first step comes once the move has been handled, the next ones by the timer.
      EXPECT_EQ(viewer.ScrollY(), 0);
      platform::ProcessMessages();
      EXPECT_TRUE(viewer.AutoScrollTimer()->Enabled());
      first = false;
    } else {
      viewer.AutoScrollTick();
    }
    EXPECT_EQ(viewer.ScrollY(), s.scroll);
    EXPECT_EQ(Doc()->ScrollTop, s.scroll);
    Paint();
    // The selection follows the edge the mouse is beyond.
    EXPECT_EQ(Doc()->SelectionStart == start || Doc()->SelectionEnd == start, true);
    if (s.y > 0) {
      EXPECT_GE(Doc()->SelectionEnd, lastEnd);
      lastEnd = Doc()->SelectionEnd;
    }
  }
  // Back inside the view the scrolling stops at its next step.
  platform::SimulateMouseMove(Surface(), from.x, 100);
  viewer.AutoScrollTick();
  EXPECT_FALSE(viewer.AutoScrolling());
  EXPECT_FALSE(viewer.AutoScrollTimer()->Enabled());
  EXPECT_EQ(viewer.ScrollY(), 0);

  // Held below the view, the timer scrolls on by itself until the button is let go.
  platform::SimulateMouseMove(Surface(), from.x, h + 5);
  EXPECT_TRUE(WaitFor([&] { return viewer.ScrollY() >= 48; }, 5000));
  platform::SimulateMouseUp(Surface(), mbLeft, from.x, h + 5);
  EXPECT_FALSE(viewer.AutoScrolling());
  EXPECT_FALSE(viewer.AutoScrollTimer()->Enabled());
  const int stopped = viewer.ScrollY();
  WaitFor([] { return false; }, 250);
  EXPECT_EQ(viewer.ScrollY(), stopped);
  EXPECT_GT(viewer.SelText().size(), 100u);
}

TEST_F(AutoScrollTest, AMiddleClickPansUntilTheNextClickOrKey) {
  const TPoint at = PointAt(Pos("Filler"));
  viewer.ScrollToY(400);
  platform::SimulateMouseDown(Surface(), mbMiddle, at.x, at.y);
  platform::SimulateMouseUp(Surface(), mbMiddle, at.x, at.y);
  EXPECT_TRUE(viewer.Panning());
  EXPECT_EQ(Surface()->Cursor(), UpDownCursor);
  EXPECT_FALSE(viewer.AutoScrolling());
  struct Step {
    int dy;    // the mouse this far below where panning began
    int step;  // scrolls the view by this much each time
    TCursor cursor;
  } steps[] = {
      {30, 8, DownOnlyCursor},  {70, 32, DownOnlyCursor}, {-30, -8, UpOnlyCursor},
      {-70, -32, UpOnlyCursor}, {15, 0, UpDownCursor},     {-20, 0, UpDownCursor},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.dy);
    viewer.ScrollToY(400);
    platform::SimulateMouseMove(Surface(), at.x, at.y + s.dy);
    EXPECT_EQ(viewer.AutoScrolling(), s.step != 0);
    platform::ProcessMessages();
    EXPECT_EQ(viewer.ScrollY(), 400 + s.step);
    viewer.AutoScrollTick();
    EXPECT_EQ(viewer.ScrollY(), 400 + 2 * s.step);
    EXPECT_EQ(Surface()->Cursor(), s.cursor);
    // Back near the start the loop ends and the cursor shows both ways again.
    platform::SimulateMouseMove(Surface(), at.x, at.y);
    viewer.AutoScrollTick();
    EXPECT_FALSE(viewer.AutoScrolling());
    EXPECT_EQ(Surface()->Cursor(), UpDownCursor);
    EXPECT_TRUE(viewer.Panning());
  }
  // The next press ends panning and does nothing else: no selection starts.
  const int selection = Doc()->SelectionEnd;
  platform::SimulateMouseMove(Surface(), at.x, at.y + 70);
  platform::SimulateMouseDown(Surface(), mbLeft, at.x, at.y + 70);
  EXPECT_FALSE(viewer.Panning());
  EXPECT_FALSE(viewer.AutoScrolling());
  EXPECT_FALSE(viewer.AutoScrollTimer()->Enabled());
  EXPECT_EQ(Surface()->Cursor(), viewer.Cursor());
  platform::SimulateMouseUp(Surface(), mbLeft, at.x, at.y + 70);
  EXPECT_EQ(Doc()->SelectionEnd, selection);

  // A key ends it too; so does a middle release away from where the press was.
  viewer.ScrollToY(400);
  for (const char* end : {"key", "middle drag"}) {
    SCOPED_TRACE(end);
    platform::SimulateMouseDown(Surface(), mbMiddle, at.x, at.y);
    if (std::string(end) == "key") {
      platform::SimulateMouseUp(Surface(), mbMiddle, at.x, at.y);
      ASSERT_TRUE(viewer.Panning());
      viewer.SetFocus();
      platform::SimulateKey(&viewer, VK_DOWN);
      // The key does nothing else.
      EXPECT_EQ(viewer.ScrollY(), 400);
    } else {
      platform::SimulateMouseMove(Surface(), at.x, at.y + 40);
      platform::SimulateMouseUp(Surface(), mbMiddle, at.x, at.y + 40);
    }
    EXPECT_FALSE(viewer.Panning());
    EXPECT_EQ(Surface()->Cursor(), viewer.Cursor());
    platform::ProcessMessages();
    EXPECT_FALSE(viewer.AutoScrolling());
  }
}

}  // namespace
