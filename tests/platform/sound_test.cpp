#include "platform/sound.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "media_files.h"
#include "platform/files.h"
#include "scratch_folder.h"

namespace {

TEST(Sound, AnythingPlaysWithoutErrorOrWaitingWhateverTheDevices) {
  // The machine's own devices, none perhaps: a sound without one is silence.
  EXPECT_GE(platform::WaveOutDeviceCount(), 0);
  ScratchFolder folder;
  const std::string pipe = folder.Path("pipe.wav");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directories(folder.Path("folder.wav"));
  const std::string files[] = {
      folder.Write("tone.wav", media_files::ToneWav(200)),
      folder.Write("TONE2.WAV", media_files::ToneWav(50)),
      folder.Path("tone2.wav"),  // named in another case
      folder.Write("junk.wav", "RIFF....WAVEjunk"),
      folder.Write("empty.wav"),
      folder.Path("missing.wav"),
      folder.Path("folder.wav"),
      pipe,  // never opened: it would wait for a writer
  };
  platform::ClearPathCache();
  // Each one cuts off the one before, the broken ones too.
  for (int round = 0; round < 2; ++round)
    for (const std::string& f : files) platform::PlaySoundFile(f);
  // Whatever the files did meanwhile, the last one plays on (or goes nowhere) without a hitch.
  platform::PlaySoundFile(files[0]);
  media_files::WaitFor([] { return false; }, 300);

  // A sound that follows one the decoder is still finding unplayable never waits for it (a
  // player asked to change then waits a second): sixteen, the mouse moving on every 20 ms,
  // take far less than eight seconds.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 16; ++i) {
    platform::PlaySoundFile(files[i % 2 == 0 ? 3 : 0]);
    media_files::WaitFor([] { return false; }, 20);
  }
  // Sanitizer builds run the decoder many times slower, so only the plain build can tell a
  // second's wait per sound from none.
#ifndef READER_SANITIZED
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
#else
  (void)start;
#endif
}

TEST(Sound, AStandInReportsItsDevicesAndRecordsWhatIsPlayed) {
  platform::TSoundStandIn standIn;
  standIn.Devices = 3;
  platform::SetSoundStandIn(&standIn);
  EXPECT_EQ(platform::WaveOutDeviceCount(), 3);
  platform::PlaySoundFile("/res/click.wav");
  platform::PlaySoundFile("/res/utopiacl.wav");
  EXPECT_EQ(standIn.Played, (std::vector<std::string>{"/res/click.wav", "/res/utopiacl.wav"}));
  platform::SetSoundStandIn(nullptr);
  platform::PlaySoundFile("/res/click.wav");
  EXPECT_EQ(standIn.Played.size(), 2u);
}

}  // namespace
