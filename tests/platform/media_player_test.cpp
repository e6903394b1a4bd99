/*
 * Plays a generated tone and a sample video through TMediaPlayer and judges the outcome by its
 * mode, its notifications and the pixels left on a TPanel. Each test sets FileName, calls Open and
 * then Play, and waits on a condition with a time limit, since playback goes on after Play
 * returns. SnapshotControl copies the panel into a bitmap, where anything not clBlue counts as
 * picture. The last test walks through files that Open must refuse.
 */
#include "platform/media_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "media_files.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/control_snapshot.h"
#include "platform/graphics.h"
#include "platform/panel.h"
#include "scratch_folder.h"

namespace {

using media_files::ToneWav;
using media_files::WaitFor;

const std::string kSampleVideo =
    std::string(READER_SOURCE_DIR) + "/sample/data/media/video/voshod.avi";

// Pixels of the snapshot that differ from Background.
int PixelsOtherThan(TBitmap& Shot, TColor Background) {
  int n = 0;
  // Reading every fourth pixel each way is enough here: a 176 by 144 panel gives 44 * 36 = 1584
  // samples.
  for (int y = 0; y < Shot.Height(); y += 4)
    for (int x = 0; x < Shot.Width(); x += 4)
      if (Shot.Canvas()->Pixels(x, y) != Background) ++n;
  return n;
}

TEST(MediaPlayer, PlaysSoundAndVideoToTheirEnd) {
  // No sound device is needed: without one the sound plays silently.
  ScratchFolder folder;
  const std::string tone = folder.Write("tone.wav", ToneWav(400));
  struct Case {
    const char* name;
    std::string file;
    bool video;
  } cases[] = {{"sound", tone, false}, {"video", kSampleVideo, true}};
  for (const Case& c : cases) {
    TPanel display;
    // A bevel would draw its own colours along the edges and be counted as picture.
    display.SetBevelOuter(bvNone);
    display.SetBounds(0, 0, 176, 144);
    display.SetColor(clBlue);
    display.Show();
    TMediaPlayer player;
    player.SetDisplay(&display);
    int notified = 0;
    player.OnNotify = [&](TObject* Sender) {
      EXPECT_EQ(Sender, &player);
      ++notified;
    };
    player.FileName = c.file;
    ASSERT_NO_THROW(player.Open()) << c.name;
    EXPECT_EQ(player.Mode(), mpStopped) << c.name;
    // A loose lower bound serves both the short tone and the longer video.
    EXPECT_GT(player.Length(), 300) << c.name;
    player.Play();
    EXPECT_EQ(player.Mode(), mpPlaying) << c.name;
    ASSERT_TRUE(WaitFor([&] { return notified > 0; }, 20000)) << c.name;
    // The wait ends at the first notification, so this catches a second one sent along with it.
    EXPECT_EQ(notified, 1) << c.name;
    EXPECT_EQ(player.NotifyValue(), nvSuccessful) << c.name;
    EXPECT_EQ(player.Mode(), mpStopped) << c.name;

    TBitmap shot;
    platform::SnapshotControl(&display, &shot);
    if (c.video) {
      // The last picture stays on the display, stretched over the whole of it.
      EXPECT_GT(player.FramesShown(), 10) << c.name;
      EXPECT_EQ(PixelsOtherThan(shot, clBlue), (176 / 4) * (144 / 4)) << c.name;
      player.Close();
      EXPECT_EQ(player.Mode(), mpNotReady);
      platform::SnapshotControl(&display, &shot);
      EXPECT_EQ(PixelsOtherThan(shot, clBlue), 0) << "closing clears the display";
    } else {
      // Sound has no frames, so the display must keep its own colour throughout.
      EXPECT_EQ(player.FramesShown(), 0) << c.name;
      EXPECT_EQ(PixelsOtherThan(shot, clBlue), 0) << c.name;
    }
  }
}

TEST(MediaPlayer, VideoFillsTheDisplayRectangleOnly) {
  TPanel display;
  display.SetBevelOuter(bvNone);
  display.SetBounds(0, 0, 200, 160);
  display.SetColor(clBlue);
  display.Show();
  TMediaPlayer player;
  player.SetDisplay(&display);
  // The right and bottom edges are exclusive, so the picture covers columns 20 to 119 and rows 10
  // to 89. The probes below sit just inside two corners, then just outside the left, right and
  // bottom edges.
  player.SetDisplayRect(Rect(20, 10, 120, 90));
  EXPECT_EQ(player.DisplayRect(), Rect(20, 10, 120, 90));
  player.FileName = kSampleVideo;
  player.Open();
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return player.FramesShown() > 2; }, 10000));
  platform::ProcessMessages();
  TBitmap shot;
  platform::SnapshotControl(&display, &shot);
  TCanvas* c = shot.Canvas();
  EXPECT_NE(c->Pixels(21, 11), clBlue);
  EXPECT_NE(c->Pixels(118, 88), clBlue);
  EXPECT_EQ(c->Pixels(19, 50), clBlue);
  EXPECT_EQ(c->Pixels(121, 50), clBlue);
  EXPECT_EQ(c->Pixels(60, 91), clBlue);
  EXPECT_EQ(c->Pixels(150, 140), clBlue);

  // Stopping before the end tells so once.
  int notified = 0;
  // Set only now, so the count starts with the Stop below. An interrupted video ends in mpPaused
  // with nvAborted, unlike one that runs out, which ends in mpStopped with nvSuccessful.
  player.OnNotify = [&](TObject*) { ++notified; };
  player.Stop();
  EXPECT_TRUE(WaitFor([&] { return notified > 0; }, 2000));
  EXPECT_EQ(player.NotifyValue(), nvAborted);
  EXPECT_EQ(player.Mode(), mpPaused);
}

TEST(MediaPlayer, AFreedDisplayIsLetGo) {
  auto display = std::make_unique<TPanel>();
  display->Show();
  TMediaPlayer player;
  player.SetDisplay(display.get());
  EXPECT_EQ(player.Display(), display.get());
  // The player holds a plain pointer to the panel and must drop it here, or later frames would be
  // drawn on freed memory. Playing, moving the rectangle and closing must then all work with no
  // display.
  display.reset();
  EXPECT_EQ(player.Display(), nullptr);
  player.FileName = kSampleVideo;
  player.Open();
  player.Play();
  EXPECT_TRUE(WaitFor([&] { return player.FramesShown() > 2; }, 10000));
  player.SetDisplayRect(Rect(0, 0, 10, 10));
  player.Close();
}

TEST(MediaPlayer, FilesThatCannotBePlayedAreReportedByName) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder.Path("folder.wav"));
  // Two messages are told apart: this one when no regular file has that name, the next when the
  // file exists but its contents cannot be played.
  const std::string notFound = "\xD4\xE0\xE9\xEB \xED\xE5 \xED\xE0\xE9\xE4\xE5\xED: ";
  const std::string cannotPlay =
      "\xCD\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF \xE2\xEE\xF1\xEF\xF0\xEE\xE8\xE7\xE2\xE5\xF1\xF2\xE8 "
      "\xF4\xE0\xE9\xEB ";
  std::string noise;
  // The bytes follow a fixed formula (13, 252, ...), so the noise is the same on every run.
  for (int i = 0; i < 4096; ++i) noise += char((i * 7919 + 13) & 0xFF);
  struct Case {
    const char* name;
    std::string file;
    std::string prefix;
  } cases[] = {
      {"missing", folder.Path("gone.wav"), notFound},
      {"a folder", folder.Path("folder.wav"), notFound},
      {"empty", folder.Write("empty.wav"), cannotPlay},
      {"noise as video", folder.Write("noise.avi", noise), cannotPlay},
      {"text as sound", folder.Write("words.mp3", "not a sound at all\n"), cannotPlay},
      {"no name", "", notFound},
  };
  for (const Case& c : cases) {
    TMediaPlayer player;
    player.FileName = c.file;
    // Stays empty if Open does not throw, and the prefix comparison then fails.
    std::string message;
    try {
      player.Open();
    } catch (const EMCIDeviceError& e) {
      message = e.Message;
    }
    // Only the start is compared, so the message may go on after the file name.
    EXPECT_EQ(message.substr(0, c.prefix.size() + c.file.size()), c.prefix + c.file) << c.name;
    EXPECT_EQ(player.Mode(), mpNotReady) << c.name;
    // After a failed Open the player is not ready: Play must throw, while Close must still be
    // accepted.
    EXPECT_THROW(player.Play(), EMCIDeviceError) << c.name;
    EXPECT_NO_THROW(player.Close()) << c.name;
  }
}

}  // namespace
