/*
 * Runs the main window's media list against a small set of pictures, sounds and videos and checks
 * the slide show, the player and the media window. kConfig supplies a numbered content table and
 * menu rows that name runs of it; SetUp writes most of the files it lists and leaves two out for
 * the error cases. Choose clicks a row, and the kind of its first file decides what follows:
 * pictures open PanelPicture and start Timer1, while sounds and videos go to the player of the
 * media window. Appearance is checked by reading pixels from snapshots, so the coordinates follow
 * the forms' layout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/media_form.h"
#include "media_files.h"
#include "platform/control_snapshot.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/input_simulation.h"
#include "program_folder.h"

namespace {

using media_files::SolidBmp;
using media_files::ToneWav;
using media_files::WaitFor;

// Copies the list into a vector so that one EXPECT_EQ compares the length, order and text, and
// prints both sides on failure.
std::vector<std::string> ItemsOf(const TStrings* items) {
  std::vector<std::string> out;
  for (int i = 0; i < items->Count(); ++i) out.push_back(items->Strings(i));
  return out;
}

std::string SampleFile(const std::string& relative) {
  std::ifstream in(std::string(READER_SOURCE_DIR) + "/sample/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// "Файл не найден: " and "Не удаётся воспроизвести файл ".
const std::string kNotFound = "\xD4\xE0\xE9\xEB \xED\xE5 \xED\xE0\xE9\xE4\xE5\xED: ";
// Followed in the message by the full path of the file, as in kNotFound.
const std::string kCannotPlay =
    "\xCD\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF \xE2\xEE\xF1\xEF\xF0\xEE\xE8\xE7\xE2\xE5\xF1\xF2\xE8 "
    "\xF4\xE0\xE9\xEB ";

constexpr TColor kSlidePanel = RGB(65, 22, 32);
// The bar is grey during a pass and turns red when a forward step reaches the last slide. Stepping
// back onto the last slide leaves it grey.
constexpr TColor kGaugeGrey = RGB(115, 115, 115);
constexpr TColor kGaugeRed = RGB(237, 28, 36);

// A content row is file, title and an optional note, and its number is its place counted from 1. A
// menu row is a title with the first and last content numbers, both included: "Tones;5;6" covers
// tone.wav and tone2.wav. Inserting a content row shifts the menu numbers after it and the
// positions the tests expect.
const char* kConfig =
    "[common]\r\nNamed=Media\r\nVideoYesNo=1\r\n\r\n"
    "[content]\r\n"
    "red.bmp;Red;note r\r\n"     // 1
    "green.bmp;Green\r\n"        // 2
    "forest.jpg;Forest;Sea\r\n"  // 3
    "missing.bmp;Gone;x\r\n"     // 4
    "tone.wav;Tone\r\n"          // 5
    "tone2.wav;Tone two\r\n"     // 6
    "voshod.avi;Sunrise\r\n"     // 7
    "noise.avi;Noise\r\n"        // 8
    "UPPER.JPG;Upper\r\n"        // 9
    "broken.wav;Broken\r\n"      // 10
    "gone.mpg;Gone video\r\n"    // 11
    "\r\n"
    "[menu]\r\n"
    "Pictures;1;3\r\n"
    "WithGap;1;4\r\n"
    "Tone;5;5\r\n"
    "Tones;5;6\r\n"
    "Sunrise;7;7\r\n"
    "Noise;8;8\r\n"
    "Upper;9;9\r\n"
    "Back;3;1\r\n"
    "Out;1;99\r\n"
    "Broken;10;10\r\n"
    "GoneVideo;11;11\r\n"
    "\r\n";

class MainFormMediaTest : public ::testing::Test {
 protected:
  // missing.bmp and gone.mpg are named in kConfig but not written. The message handler is set
  // before the windows are built, so messages from their construction are collected too, and the
  // media window comes second because it takes the main one as its owner.
  void SetUp() override {
    folder_.Write("config.ini", kConfig);
    folder_.Write("data/media/foto/red.bmp", SolidBmp(40, 30, 255, 0, 0));
    folder_.Write("data/media/foto/green.bmp", SolidBmp(40, 30, 0, 255, 0));
    folder_.Write("data/media/foto/forest.jpg", SampleFile("data/media/foto/forest.jpg"));
    // The same bytes as forest.jpg, so only the case of the name can make the two behave
    // differently.
    folder_.Write("data/media/foto/UPPER.JPG", SampleFile("data/media/foto/forest.jpg"));
    folder_.Write("data/media/sound/tone.wav", ToneWav(300));
    folder_.Write("data/media/sound/tone2.wav", ToneWav(200));
    folder_.Write("data/media/sound/broken.wav", "RIFF but nothing after it");
    folder_.Write("data/media/video/voshod.avi", SampleFile("data/media/video/voshod.avi"));
    folder_.Write("data/media/video/noise.avi", std::string(3000, '\x5A'));
    platform::SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
    form_ = std::make_unique<TMainForm>();
    MainForm = form_.get();
    media_ = std::make_unique<TMediaForm>(form_.get());
    MediaForm = media_.get();
  }
  // Runs in the reverse order of SetUp: the media window goes before its owner, and each global is
  // cleared once its window is gone. The handler is removed last, since it captures this fixture
  // and must not outlive it.
  void TearDown() override {
    media_.reset();
    MediaForm = nullptr;
    form_.reset();
    MainForm = nullptr;
    platform::SetMessageHandler(nullptr);
  }
  // Chooses a media-list entry by its title, as a click does.
  void Choose(const std::string& title) {
    for (int i = 0; i < form_->ListBoxMedia->Count(); ++i) {
      // A row reads title, two spaces and the count in brackets. Matching up to the bracket keeps
      // "Tone" from also finding "Tones  (2)".
      if (form_->ListBoxMedia->Items()->Strings(i).rfind(title + "  (", 0) == 0) {
        form_->ListBoxMedia->SetItemIndex(i);
        form_->ListBoxMedia->OnClick(form_->ListBoxMedia);
        return;
      }
    }
    // Records a failure without stopping the test, which goes on with nothing new chosen.
    ADD_FAILURE() << "no entry " << title;
  }
  // Takes a new snapshot on each call, so the colour is that of the panel at this moment; X and Y
  // count from the panel's corner.
  TColor SlidePixel(int X, int Y) {
    TBitmap shot;
    platform::SnapshotControl(form_->PanelPicture, &shot);
    return shot.Canvas()->Pixels(X, Y);
  }
  std::string Program(const std::string& relative) const {
    return folder_.Program().string() + "/" + relative;
  }

  TProgramFolder folder_;
  std::vector<std::string> messages_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<TMediaForm> media_;
};

TEST_F(MainFormMediaTest, TheMediaListShowsEachKeptEntryWithItsCountAndIcon) {
  // Rows naming no run of ContentTable ("Back" ends before it starts, "Out" past the table)
  // are not listed.
  EXPECT_EQ(ItemsOf(form_->ListBoxMedia->Items()),
            (std::vector<std::string>{"Pictures  (3)", "WithGap  (4)", "Tone  (1)", "Tones  (2)",
                                      "Sunrise  (1)", "Noise  (1)", "Upper  (1)", "Broken  (1)",
                                      "GoneVideo  (1)"}));
  // Icons come from each entry's last file; WithGap's missing.bmp names none and so shifts
  // the icons after it.
  TImageList expected;
  // Nine rows are listed but only eight icons are expected. From WithGap on, icon and row numbers
  // differ by one: icon 1 belongs to Tone, which is row 2 counted from 0.
  expected.Width = form_->ImageList1->Width;
  expected.Height = form_->ImageList1->Height;
  for (TImage* icon : {form_->Image4, form_->Image5, form_->Image5, form_->Image6, form_->Image6,
                       form_->Image4, form_->Image5, form_->Image6})
    expected.Add(icon->Picture());
  ASSERT_EQ(form_->ImageList1->Count(), expected.Count());
  // The images are compared by drawing each into its own bitmap, the expected one in a and the
  // window's in b. The first differing pixel ends the test.
  for (int i = 0; i < expected.Count(); ++i) {
    TBitmap a, b;
    a.SetSize(expected.Width, expected.Height);
    b.SetSize(expected.Width, expected.Height);
    expected.Draw(a.Canvas(), 0, 0, i);
    form_->ImageList1->Draw(b.Canvas(), 0, 0, i);
    for (int y = 0; y < expected.Height; ++y)
      for (int x = 0; x < expected.Width; ++x)
        ASSERT_EQ(a.Canvas()->Pixels(x, y), b.Canvas()->Pixels(x, y)) << "icon " << i;
  }
}

TEST_F(MainFormMediaTest, ASlideShowStepsByTimerButtonsClickAndWheel) {
  Choose("Pictures");
  ASSERT_TRUE(form_->PanelPicture->Visible());
  EXPECT_TRUE(form_->Timer1->Enabled());
  EXPECT_EQ(form_->Timer1->Interval(), 700u);
  EXPECT_EQ(form_->MediaKind, "foto");
  EXPECT_EQ(form_->FlatGauge1->MaxValue(), 3);
  EXPECT_EQ(form_->FlatGauge1->Progress(), 0);
  // Position 0 means that no slide has been shown yet; the first step leads to 1. Later passes go
  // from 3 straight to 1 and do not return to 0.
  EXPECT_EQ(form_->SlidePos, 0);

  // Calls the timer's handler directly, so the test need not wait out the 700 ms interval.
  auto timer = [this] { form_->Timer1->OnTimer(form_->Timer1.get()); };
  auto click = [](TControl* c) { return [c] { platform::SimulateClick(c, 5, 5); }; };
  // Wheel movement is counted in units of 120 per notch; a positive delta steps forward and a
  // negative one back.
  auto wheel = [this](int delta) { return [this, delta] { form_->DoMouseWheel({}, delta, {}); }; };
  // The rows act on one running show, so each expects the state left by the row before. The timer
  // rows leave the timer on; the first button press stops it, and it stays off for the remaining
  // rows.
  struct Step {
    const char* what;
    std::function<void()> act;
    int pos;
    const char* title;
    bool red;
    bool timerOn;
  } steps[] = {
      {"timer", timer, 1, "Red", false, true},
      {"timer", timer, 2, "Green", false, true},
      {"timer", timer, 3, "Forest", true, true},
      {"timer: a new pass", timer, 1, "Red", false, true},
      {"-->", click(form_->FlatSpeedButton2), 2, "Green", false, false},
      {"<--", click(form_->FlatSpeedButton1), 1, "Red", false, false},
      {"<-- wraps", click(form_->FlatSpeedButton1), 3, "Forest", false, false},
      {"picture click", click(form_->ImageLayer4), 1, "Red", false, false},
      {"wheel up", wheel(120), 2, "Green", false, false},
      {"wheel down", wheel(-120), 1, "Red", false, false},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(form_->SlidePos, s.pos) << s.what;
    EXPECT_EQ(form_->Label1->Caption(), s.title) << s.what;
    EXPECT_EQ(form_->FlatGauge1->Progress(), s.pos) << s.what;
    EXPECT_EQ(form_->SlideCounter, s.pos) << s.what;
    EXPECT_EQ(form_->FlatGauge1->BarColor(), s.red ? kGaugeRed : kGaugeGrey) << s.what;
    EXPECT_EQ(form_->Timer1->Enabled(), s.timerOn) << s.what;
  }
  EXPECT_EQ(form_->Label2->Caption(), "note r  - 1 (red.bmp)");
  // A step back from slide 1 wraps to slide 3. The note line joins the note, the position and the
  // file name, so "Sea", 3 and forest.jpg give the text below.
  form_->SlideShowAction(sdDec);
  EXPECT_EQ(form_->Label2->Caption(), "Sea  - 3 (forest.jpg)");

  // "no auto" names the timer's state only once it has been pressed.
  EXPECT_EQ(form_->FlatSpeedButton3->Caption(), "no auto");
  platform::SimulateClick(form_->FlatSpeedButton3, 5, 5);
  EXPECT_TRUE(form_->Timer1->Enabled());
  EXPECT_EQ(form_->FlatSpeedButton3->Caption(), "no auto");
  platform::SimulateClick(form_->FlatSpeedButton3, 5, 5);
  EXPECT_FALSE(form_->Timer1->Enabled());
  EXPECT_EQ(form_->FlatSpeedButton3->Caption(), "auto");
  // Switches the timer on again, so that the check after closing shows that closing stops a
  // running timer.
  platform::SimulateClick(form_->FlatSpeedButton3, 5, 5);

  // "закрыть" ends the show; the wheel then leaves it alone.
  platform::SimulateClick(form_->FlatSpeedButton4, 5, 5);
  EXPECT_FALSE(form_->PanelPicture->Visible());
  EXPECT_FALSE(form_->Timer1->Enabled());
  // The last step back left the show at 3; a wheel step that still counted would have moved it to
  // 1.
  form_->DoMouseWheel({}, 120, {});
  EXPECT_EQ(form_->SlidePos, 3);

  // A new picture entry starts again from its first slide.
  Choose("Pictures");
  EXPECT_TRUE(form_->PanelPicture->Visible());
  EXPECT_TRUE(form_->Timer1->Enabled());
  timer();
  EXPECT_EQ(form_->SlidePos, 1);
  EXPECT_EQ(form_->Label1->Caption(), "Red");
}

TEST_F(MainFormMediaTest, TheSlideShowsItsPictureTitleNoteAndProgress) {
  // Fixes the layout for a screen height of 768, so the panel size and the pixel positions below
  // do not depend on the machine's screen.
  form_->LayOutForScreen(768);
  Choose("Pictures");
  form_->SlideShowAction(sdInc);
  TBitmap shot;
  platform::SnapshotControl(form_->PanelPicture, &shot);
  ASSERT_EQ(shot.Width(), 798);
  ASSERT_EQ(shot.Height(), 598);
  TCanvas* c = shot.Canvas();
  // The 40 by 30 slide sits in the middle of the panel.
  EXPECT_EQ(c->Pixels(399, 299), RGB(255, 0, 0));
  // Centred on 399, 299, the slide spans 379 to 418 across and 284 to 313 down. This point lies
  // just inside its top left corner, and 377 in the next check just outside its left edge.
  EXPECT_EQ(c->Pixels(399 - 19, 299 - 14), RGB(255, 0, 0));
  EXPECT_EQ(c->Pixels(399 - 22, 299), kSlidePanel);
  EXPECT_EQ(c->Pixels(100, 300), kSlidePanel);
  // A third of the gauge is filled with the grey bar, the rest is bare.
  EXPECT_EQ(c->Pixels(8 + 10, 584), kGaugeGrey);
  // Slide 1 of 3 fills a third of the gauge. The bar still covers offset 72 and has ended by
  // offset 80, which fits a gauge between about 216 and 240 pixels wide.
  EXPECT_EQ(c->Pixels(8 + 72, 584), kGaugeGrey);
  EXPECT_NE(c->Pixels(8 + 80, 584), kGaugeGrey);
  // Yellow captions on the strip and the buttons.
  auto yellowIn = [c](int left, int top, int width, int height) {
    int n = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) n += c->Pixels(x, y) == clYellow;
    return n;
  };
  // Only a minimum is asked for, because the exact number of pure yellow pixels depends on the
  // font and its smoothing.
  EXPECT_GT(yellowIn(2 + 8, 2 + 2, 409, 16), 10) << "title";
  EXPECT_GT(yellowIn(2 + 440, 2 + 2, 281, 16), 10) << "note";
  EXPECT_GT(yellowIn(240, 576, 161, 17), 5) << "<--";
  EXPECT_GT(yellowIn(720, 576, 73, 17), 5) << "close";
  // An empty part of the panel, left of the slide, shows that the counter does not find yellow
  // everywhere.
  EXPECT_EQ(yellowIn(100, 200, 200, 200), 0);

  form_->SlideShowAction(sdInc);
  form_->SlideShowAction(sdInc);
  platform::SnapshotControl(form_->PanelPicture, &shot);
  EXPECT_EQ(shot.Canvas()->Pixels(8 + 200, 584), kGaugeRed);
  EXPECT_NE(shot.Canvas()->Pixels(399, 299), RGB(255, 0, 0)) << "the forest picture";
}

// The position and gauge advance to 4 of 4 while the picture and title stay at Forest, and no
// message appears. A missing sound or video differs: it is reported.
TEST_F(MainFormMediaTest, AMissingPictureLeavesThePreviousSlide) {
  Choose("WithGap");
  for (int i = 0; i < 3; ++i) form_->SlideShowAction(sdInc);
  EXPECT_EQ(form_->Label1->Caption(), "Forest");
  const TColor forest = SlidePixel(399, 299);
  form_->SlideShowAction(sdInc);
  EXPECT_EQ(form_->SlidePos, 4);
  EXPECT_EQ(form_->FlatGauge1->Progress(), 4);
  EXPECT_EQ(form_->FlatGauge1->BarColor(), kGaugeRed);
  EXPECT_EQ(form_->Label1->Caption(), "Forest");
  EXPECT_EQ(SlidePixel(399, 299), forest);
  EXPECT_TRUE(messages_.empty());
  form_->SlideShowAction(sdInc);
  EXPECT_EQ(form_->Label1->Caption(), "Red");
}

// Upper has a readable picture and is listed with the picture icon, yet choosing it opens neither
// the slide panel nor the media window.
TEST_F(MainFormMediaTest, OnlyALowerCaseJpgOrBmpFirstFileStartsAShow) {
  Choose("Upper");
  EXPECT_FALSE(form_->PanelPicture->Visible());
  EXPECT_FALSE(form_->Timer1->Enabled());
  EXPECT_FALSE(media_->Visible());
  // Nothing is chosen: nothing happens.
  form_->ListBoxMedia->SetItemIndex(-1);
  form_->ListBoxMedia->OnClick(form_->ListBoxMedia);
  EXPECT_FALSE(form_->PanelPicture->Visible());
}

TEST_F(MainFormMediaTest, ASingleSoundPlaysWithoutAWindow) {
  // Shown first, so that the check after Choose proves a single sound hides an open media window.
  media_->Show();
  Choose("Tone");
  EXPECT_EQ(form_->MediaKind, "sound");
  EXPECT_FALSE(media_->Visible());
  EXPECT_EQ(ItemsOf(media_->ListBox1->Items()), (std::vector<std::string>{"Tone"}));
  // ListBox2 holds the file names in the same order as the titles in ListBox1, so one index serves
  // both.
  EXPECT_EQ(ItemsOf(media_->ListBox2->Items()), (std::vector<std::string>{"tone.wav"}));
  TMediaPlayer* player = media_->MediaPlayer1.get();
  EXPECT_EQ(player->FileName, Program("data/media/sound/tone.wav"));
  EXPECT_EQ(player->Mode(), mpPlaying);
  EXPECT_TRUE(WaitFor([&] { return player->Mode() == mpStopped; }, 10000));
  EXPECT_EQ(player->NotifyValue(), nvSuccessful);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(MainFormMediaTest, SeveralSoundsOpenTheMediaWindowWithTheirList) {
  Choose("Tones");
  ASSERT_TRUE(media_->Visible());
  EXPECT_EQ(ItemsOf(media_->ListBox1->Items()), (std::vector<std::string>{"Tone", "Tone two"}));
  EXPECT_EQ(ItemsOf(media_->ListBox2->Items()),
            (std::vector<std::string>{"tone.wav", "tone2.wav"}));
  TMediaPlayer* player = media_->MediaPlayer1.get();
  // Several sounds only fill the list; nothing is opened until an item is chosen.
  EXPECT_EQ(player->Mode(), mpNotReady);
  // Choosing an item of the window plays it.
  platform::SimulateClick(media_->ListBox1, 20, 16 + 8);
  EXPECT_EQ(player->FileName, Program("data/media/sound/tone2.wav"));
  EXPECT_EQ(player->Mode(), mpPlaying);
  // The close button stops it and puts the window away.
  platform::SimulateClick(media_->BI_PlasmaButton1, 20, 10);
  // mpNotReady rather than mpStopped: closing also lets go of the file.
  EXPECT_EQ(player->Mode(), mpNotReady);
  EXPECT_FALSE(media_->Visible());
}

TEST_F(MainFormMediaTest, ASingleVideoPlaysInTheMediaWindowsDisplay) {
  form_->SetBounds(100, 50, 800, 700);
  Choose("Sunrise");
  ASSERT_TRUE(messages_.empty()) << messages_[0];
  ASSERT_TRUE(media_->Visible());
  // The media window is placed 14 to the right of and 36 below the main window's corner: 100 + 14
  // and 50 + 36.
  EXPECT_EQ(media_->Left(), 114);
  EXPECT_EQ(media_->Top(), 86);
  EXPECT_EQ(form_->MediaKind, "video");
  TMediaPlayer* player = media_->MediaPlayer1.get();
  EXPECT_EQ(player->FileName, Program("data/media/video/voshod.avi"));
  EXPECT_EQ(player->Mode(), mpPlaying);
  EXPECT_EQ(player->DisplayRect(), media_->Panel3->ClientRect());
  // Waits for several frames, so the snapshot is taken of a video that is already being drawn.
  ASSERT_TRUE(WaitFor([&] { return player->FramesShown() > 3; }, 10000));
  platform::ProcessMessages();

  TBitmap shot;
  platform::SnapshotControl(media_.get(), &shot);
  TCanvas* c = shot.Canvas();
  // Panel3 lies at 11, 26 of the window; its bevel is one pixel wide.
  const TColor face = c->Pixels(1 + 10 + 176, 20 + 6 + 0 + 0);
  int video = 0;
  for (int y = 20 + 6 + 1; y < 20 + 6 + 287; y += 8)
    for (int x = 1 + 10 + 1; x < 1 + 10 + 351; x += 8) video += c->Pixels(x, y) != face;
  // The loops sample every eighth pixel in 36 rows of 44 points, 1584 in all. More than 1425 must
  // differ from the bevel colour, which leaves room for video pixels that happen to match it.
  EXPECT_GT(video, 36 * 44 * 9 / 10) << "the picture covers the display";
  EXPECT_EQ(c->Pixels(1 + 500, 20 + 250), RGB(60, 34, 39)) << "the body beside it";
}

TEST_F(MainFormMediaTest, FilesThatCannotBePlayedAreReportedAndTheReaderGoesOn) {
  struct Case {
    const char* entry;
    std::string message;
  } cases[] = {
      {"Noise", kCannotPlay + Program("data/media/video/noise.avi")},
      {"Broken", kCannotPlay + Program("data/media/sound/broken.wav")},
      {"GoneVideo", kNotFound + Program("data/media/video/gone.mpg")},
  };
  for (const Case& c : cases) {
    messages_.clear();
    Choose(c.entry);
    ASSERT_EQ(messages_.size(), 1u) << c.entry;
    // Compares only the beginning, up to the end of the path; the message may go on after it.
    EXPECT_EQ(messages_[0].substr(0, c.message.size()), c.message) << c.entry;
    EXPECT_FALSE(media_->Visible()) << c.entry;
    EXPECT_EQ(media_->MediaPlayer1->Mode(), mpNotReady) << c.entry;
  }
  messages_.clear();
  // A sound that plays after the three failures shows that they left the player usable.
  Choose("Tone");
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(media_->MediaPlayer1->Mode(), mpPlaying);
}

TEST_F(MainFormMediaTest, TheMediaWindowLooksAsLaidOutAndMovesByItsCaption) {
  EXPECT_EQ(media_->ClientWidth(), 772);
  EXPECT_EQ(media_->ClientHeight(), 335);
  // Equal to the client height, so the window has no frame or system caption, and Panel2 takes the
  // caption's place.
  EXPECT_EQ(media_->Height(), 335);
  EXPECT_EQ(media_->Owner(), form_.get());
  // The drag further down depends on this: while the strip is disabled, the mouse reaches the
  // window behind it.
  EXPECT_FALSE(media_->Panel2->Enabled());
  // Counted from the parent panel, which starts at 1, 20 of the window; that gives the 11, 26 used
  // for the video snapshot.
  EXPECT_EQ(media_->Panel3->BoundsRect(), Bounds(10, 6, 352, 288));
  EXPECT_EQ(media_->ListBox1->BoundsRect(), Bounds(376, 32, 385, 145));
  EXPECT_EQ(media_->BI_PlasmaButton1->BoundsRect(), Bounds(648, 280, 113, 25));
  EXPECT_FALSE(media_->ListBox2->Visible());

  media_->Show();
  TBitmap shot;
  platform::SnapshotControl(media_.get(), &shot);
  TCanvas* c = shot.Canvas();
  EXPECT_EQ(c->Pixels(0, 0), RGB(255, 229, 153));
  EXPECT_EQ(c->Pixels(5, 10), RGB(40, 24, 29));
  EXPECT_EQ(c->Pixels(500, 300), RGB(60, 34, 39));
  int white = 0;
  for (int x = 1; x < 771; ++x)
    for (int y = 1; y < 20; ++y) white += c->Pixels(x, y) == clWhite;
  EXPECT_GT(white, 30) << "the caption";

  // The caption strip drags the window; an enabled control does not.
  const int left = media_->Left(), top = media_->Top();
  platform::SimulateDrag(media_->Panel2, 300, 8, 30, 20);
  EXPECT_EQ(media_->Left(), left + 30);
  EXPECT_EQ(media_->Top(), top + 20);
  platform::SimulateDrag(media_->ListBox1, 10, 10, 40, 40);
  // Measured from the position before both drags, so the same 30 and 20 mean that the second drag
  // moved nothing.
  EXPECT_EQ(media_->Left(), left + 30);
  EXPECT_EQ(media_->Top(), top + 20);
}

}  // namespace
