/*
 * Checks which sounds the main window asks for and how its music button behaves. The fixture
 * writes a small program folder with generated tones, then each form test calls Start() and drives
 * the window with simulated hovers and clicks. Where a test needs a fixed number of sound devices,
 * it creates a TDesktopRecorder before Start() and reads the requested files from its Played list.
 * One test uses the machine's real devices, and the last one opens the sample sound files without
 * any form.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "desktop_recorder.h"
#include "main_form_fixture.h"
#include "media_files.h"
#include "platform/input_simulation.h"
#include "platform/sound.h"

namespace {

using media_files::ToneWav;
using media_files::WaitFor;

using Strings = std::vector<std::string>;

class MainFormSoundsTest : public MainFormFixture {
 protected:
  // The files must exist before a test calls Start(). The music tone is ten times as long as the
  // button tones: long enough to be caught playing, short enough for a test to wait for its end.
  void SetUp() override {
    folder_.Write("config.ini", "[common]\r\nNamed=Book\r\n");
    folder_.Write("data/data/Book/index1.htm", "<a name=\"One\">One</a><p>one</p>");
    folder_.Write("data/data/Book/index2.htm", "<a name=\"Two\">Two</a><p>two</p>");
    folder_.Write("res/anons.htm", "<p>about</p>");
    folder_.Write("res/click.wav", ToneWav(30));
    folder_.Write("res/utopiacl.wav", ToneWav(30));
    folder_.Write("res/Moody.wav", ToneWav(300));
  }
  // AppDir ends in a slash, so joining the strings gives a full path. Call it after Start(), since
  // it reads form_.
  std::string Res(const std::string& name) const { return form_->AppDir + "res/" + name; }
};

TEST_F(MainFormSoundsTest, ButtonsSoundOnlyWhenTheSystemHasASoundDevice) {
  struct Action {
    const char* name;
    std::function<void(TMainForm*)> run;
    const char* sound;  // "" for none
  };
  // Takes a pointer to a member, not a button, because the table is built before the first
  // Start(); f->*b finds the button in whichever form the current round uses.
  auto hover = [](TButtonLayer* TMainForm::*b) {
    return [b](TMainForm* f) { platform::SimulateHover(f->*b); };
  };
  auto click = [](TButtonLayer* TMainForm::*b) {
    return [b](TMainForm* f) { platform::SimulateClick(f->*b, 5, 5); };
  };
  // The rows run in this order on one form and share its state. "close" has to stay last, because
  // it hides the window and the check after the loop expects that.
  const Action actions[] = {
      {"onto books", hover(&TMainForm::ButtonLayer1), "click.wav"},
      {"onto index", hover(&TMainForm::ButtonLayer2), "click.wav"},
      {"onto print", hover(&TMainForm::ButtonLayer3), "click.wav"},
      {"onto bookmarks", hover(&TMainForm::ButtonLayer4), "click.wav"},
      {"onto about", hover(&TMainForm::ButtonLayer5), "click.wav"},
      {"onto music", hover(&TMainForm::ButtonLayer7), "click.wav"},
      {"onto minimise", hover(&TMainForm::ButtonLayer8), "click.wav"},
      {"onto close", hover(&TMainForm::ButtonLayer9), "click.wav"},
      {"onto add mark", hover(&TMainForm::ButtonLayer10), "click.wav"},
      {"onto manager", hover(&TMainForm::ButtonLayer11), "click.wav"},
      {"onto search", hover(&TMainForm::ButtonLayer12), ""},
      {"onto engines", hover(&TMainForm::ButtonLayer13), ""},
      {"a book chosen",
       [](TMainForm* f) {
         f->ListBoxContent->SetItemIndex(0);
         f->ListBoxContent->OnClick(f->ListBoxContent);
       },
       "utopiacl.wav"},
      {"no entry chosen",
       [](TMainForm* f) {
         // Index -1 means no entry is selected. The click handler still runs and must stay silent.
         f->ListBoxContent->SetItemIndex(-1);
         f->ListBoxContent->OnClick(f->ListBoxContent);
       },
       ""},
      {"print", click(&TMainForm::ButtonLayer3), "utopiacl.wav"},
      {"about", click(&TMainForm::ButtonLayer5), "utopiacl.wav"},
      {"index", click(&TMainForm::ButtonLayer2), "utopiacl.wav"},
      {"bookmarks", click(&TMainForm::ButtonLayer4), "utopiacl.wav"},
      {"books", click(&TMainForm::ButtonLayer1), "utopiacl.wav"},
      {"engines", click(&TMainForm::ButtonLayer13), ""},
      {"minimise", click(&TMainForm::ButtonLayer8), "utopiacl.wav"},
      {"another kind", [](TMainForm* f) { f->MouseSound("Beep"); }, ""},
      {"close", click(&TMainForm::ButtonLayer9), "utopiacl.wav"},
  };
  // With 0 devices every row expects silence; with 2 the sound must still be requested once, not
  // once per device.
  for (const int devices : {0, 1, 2}) {
    TDesktopRecorder desktop(devices);
    Start();
    form_->Show();
    // The index is built at the first press, which lets the window handle what is pending:
    // on the offscreen window system that includes the mouse entering a button.
    form_->ButtonLayer2->OnClick(form_->ButtonLayer2);
    for (const Action& a : actions) {
      // Emptied before each action, so that the comparison sees that action alone and not the
      // index press above or the previous row.
      desktop.Sound.Played.clear();
      a.run(form_.get());
      // For "click.wav" with 1 or 2 devices this is a list of one full path under res/, with 0
      // devices an empty list. A row with "" expects an empty list for every count.
      const Strings expected = devices > 0 && *a.sound != '\0' ? Strings{Res(a.sound)} : Strings{};
      EXPECT_EQ(desktop.Sound.Played, expected) << a.name << ", devices " << devices;
    }
    EXPECT_FALSE(form_->Visible()) << devices;
    // The streamed text is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(messages_.empty()) << messages_.front();
  }
}

TEST_F(MainFormSoundsTest, MusicLoopsUntilTurnedOff) {
  // The stand-in reports a device; the player plays silently on a machine without one.
  TDesktopRecorder desktop(1);
  Start();
  TMediaPlayer* player = form_->MediaPlayer1.get();
  platform::SimulateClick(form_->ButtonLayer7, 5, 5);
  EXPECT_EQ(desktop.Sound.Played, Strings{Res("utopiacl.wav")});
  ASSERT_TRUE(form_->MusicOn);
  EXPECT_EQ(player->FileName, Res("Moody.wav"));
  EXPECT_EQ(player->Mode(), mpPlaying);

  // At its end the task bar says so, and it plays again.
  ASSERT_TRUE(WaitFor([&] { return form_->Caption() == "Stopped"; }, 10000));
  // The repeat has already begun by the time the caption is seen.
  EXPECT_EQ(player->Mode(), mpPlaying);
  // Without clearing the caption, the next wait would succeed at once on the old text. A second
  // "Stopped" shows that the music goes on looping after its first repeat.
  form_->SetCaption("");
  ASSERT_TRUE(WaitFor([&] { return form_->Caption() == "Stopped"; }, 10000));
  EXPECT_EQ(player->Mode(), mpPlaying);

  platform::SimulateClick(form_->ButtonLayer7, 5, 5);
  EXPECT_FALSE(form_->MusicOn);
  // MusicOn drops at once, while the player's mode is given up to two seconds to follow.
  ASSERT_TRUE(WaitFor([&] { return player->Mode() == mpStopped; }, 2000));
  // Long past the file's end, it has not started again.
  form_->SetCaption("");
  // A condition that is never true makes WaitFor wait its full time, over twice the tone's length.
  WaitFor([] { return false; }, 700);
  // The caption was emptied before the wait, so "Stopped" has been written again since, while the
  // mode stays stopped.
  EXPECT_EQ(form_->Caption(), "Stopped");
  EXPECT_EQ(player->Mode(), mpStopped);

  // On again: from the start.
  platform::SimulateClick(form_->ButtonLayer7, 5, 5);
  EXPECT_TRUE(form_->MusicOn);
  EXPECT_EQ(player->Mode(), mpPlaying);
  // An upper bound and not 0, because the music is already running when the position is read.
  EXPECT_LT(player->Position(), 250);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(MainFormSoundsTest, NoDeviceOrNoMusicFileLeavesTheMusicOffSilently) {
  // "tone" asks for a generated tone; any other text becomes the file's content as it stands.
  struct Case {
    const char* name;
    int devices;
    const char* moody;  // null: no file
  } cases[] = {
      {"no device", 0, "tone"},
      {"missing file", 1, nullptr},
      {"not a sound", 1, "RIFF....WAVEjunk"},
  };
  for (const Case& c : cases) {
    // SetUp or an earlier row may have left the file there. Removing a file that does not exist is
    // no error, so the order of the rows does not matter.
    std::filesystem::remove(folder_.Program() / "res" / "Moody.wav");
    if (c.moody != nullptr)
      folder_.Write("res/Moody.wav", std::string(c.moody) == "tone" ? ToneWav(300) : c.moody);
    TDesktopRecorder desktop(c.devices);
    Start();
    platform::SimulateClick(form_->ButtonLayer7, 5, 5);
    EXPECT_FALSE(form_->MusicOn) << c.name;
    EXPECT_NE(form_->MediaPlayer1->Mode(), mpPlaying) << c.name;
    EXPECT_TRUE(messages_.empty()) << c.name;
    // A second press tries again, no differently.
    platform::SimulateClick(form_->ButtonLayer7, 5, 5);
    EXPECT_FALSE(form_->MusicOn) << c.name;
    EXPECT_TRUE(messages_.empty()) << c.name;
  }
}

TEST_F(MainFormSoundsTest, TheSystemsOwnSoundsAreSilentWithoutADevice) {
  // No stand-in: whatever devices this machine has, nothing fails, nothing is shown.
  Start();
  form_->Show();
  // The real device count decides what the music button is expected to do, so the test holds on
  // machines with and without sound.
  const bool device = platform::WaveOutDeviceCount() > 0;
  for (TButtonLayer* b : {form_->ButtonLayer1, form_->ButtonLayer5}) {
    platform::SimulateHover(b);
    platform::SimulateClick(b, 5, 5);
  }
  // Three paths that cannot be played: no such file, a folder, and a text file. Each call must
  // return without a message.
  platform::PlaySoundFile(Res("missing.wav"));
  platform::PlaySoundFile(form_->AppDir + "res");
  platform::PlaySoundFile(form_->AppDir + "config.ini");
  platform::SimulateClick(form_->ButtonLayer7, 5, 5);
  EXPECT_EQ(form_->MusicOn, device);
  // Gives a late failure time to show its message before the list is checked.
  WaitFor([] { return false; }, 200);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST(SampleSounds, TheSamplesInterfaceSoundsAndMusicPlay) {
  struct Case {
    const char* file;
    int minMs, maxMs;  // a tick, a chime, and music long enough to loop
  } cases[] = {{"click.wav", 10, 100}, {"utopiacl.wav", 50, 300}, {"Moody.wav", 5000, 20000}};
  for (const Case& c : cases) {
    TMediaPlayer player;
    player.FileName = std::string(READER_SOURCE_DIR) + "/sample/res/" + c.file;
    // Length() is read from an opened file, so a failure here ends the test instead of going on to
    // the limits.
    ASSERT_NO_THROW(player.Open()) << c.file;
    EXPECT_GE(player.Length(), c.minMs) << c.file;
    EXPECT_LE(player.Length(), c.maxMs) << c.file;
  }
}

}  // namespace
