#pragma once
// Stand-ins for the desktop while a test runs: the web addresses handed to the browser and the
// interface sounds played are recorded instead, with as many sound devices as the test says.

#include <string>
#include <vector>

#include "platform/shell.h"
#include "platform/sound.h"

class TDesktopRecorder {
 public:
  explicit TDesktopRecorder(int SoundDevices = 0) {
    Sound.Devices = SoundDevices;
    platform::SetSoundStandIn(&Sound);
    platform::SetUrlHandler([this](const std::string& url) {
      Urls.push_back(url);
      return true;
    });
  }
  ~TDesktopRecorder() {
    platform::SetUrlHandler(nullptr);
    platform::SetSoundStandIn(nullptr);
  }
  TDesktopRecorder(const TDesktopRecorder&) = delete;
  TDesktopRecorder& operator=(const TDesktopRecorder&) = delete;

  std::vector<std::string> Urls;
  platform::TSoundStandIn Sound;
};
