#pragma once
// The system's simple sound services: the count of sound output devices and short sounds
// played in the background, one at a time.

#include <string>
#include <vector>

namespace platform {

// Number of sound output devices the system reports.
int WaveOutDeviceCount();

// Starts playing a WAV file (windows-1251 name, resolved like every opened file) and returns
// at once; a sound still playing is cut off. A file that is missing or cannot be played, or a
// system without a device, plays nothing; none of that is an error.
void PlaySoundFile(const std::string& Path);

// A stand-in for the sound system: the devices it reports and the files it was asked to play,
// in order. Tests set one (null: back to the real system).
struct TSoundStandIn {
  int Devices = 0;
  std::vector<std::string> Played;
};
void SetSoundStandIn(TSoundStandIn* StandIn);

}  // namespace platform
