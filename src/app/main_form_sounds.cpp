// The main window's interface sounds and its background music.

#include <array>

#include "app/main_form.h"
#include "platform/exceptions.h"
#include "platform/sound.h"

namespace {

// What the task bar shows for each mode of the music player.
constexpr std::array<const char*, 7> kModeNames = {"Not ready", "Stopped", "Playing", "Recording",
                                                   "Seeking",   "Paused",  "Open"};

bool HasSoundDevice() {
  return platform::WaveOutDeviceCount() > 0;
}

}  // namespace

void TMainForm::WireSoundEvents() {
  for (TButtonLayer* b : {ButtonLayer1, ButtonLayer2, ButtonLayer3, ButtonLayer4, ButtonLayer5,
                          ButtonLayer7, ButtonLayer8, ButtonLayer9, ButtonLayer10, ButtonLayer11})
    b->OnMouseEnter = [this](TObject* Sender) { ButtonLayerMouseEnter(Sender); };
  ButtonLayer7->OnClick = [this](TObject* Sender) { ButtonLayer7Click(Sender); };
  MediaPlayer1->OnNotify = [this](TObject* Sender) { MediaPlayer1Notify(Sender); };
}

void TMainForm::MouseSound(const std::string& Kind) {
  if (!HasSoundDevice()) return;
  if (Kind == "Move") {
    platform::PlaySoundFile(AppDir + "res/click.wav");
  } else if (Kind == "Click") {
    platform::PlaySoundFile(AppDir + "res/utopiacl.wav");
  }
}

void TMainForm::ButtonLayerMouseEnter(TObject* Sender) {
  MouseSound("Move");
}

void TMainForm::ButtonLayer7Click(TObject* Sender) {
  MouseSound("Click");
  try {
    if (!HasSoundDevice()) return;
    if (MusicOn) {
      // Off first, so that a player that fails to stop cannot keep the music on.
      MusicOn = false;
      MediaPlayer1->Stop();
    } else {
      MediaPlayer1->FileName = AppDir + "res/Moody.wav";
      MediaPlayer1->Open();
      MediaPlayer1->Play();
      MusicOn = true;
    }
  } catch (const Exception&) {
    // A missing or unplayable file: no music, and no message.
  }
}

void TMainForm::MediaPlayer1Notify(TObject* Sender) {
  const TMPModes mode = MediaPlayer1->Mode();
  SetCaption(mode < kModeNames.size() ? kModeNames[mode] : "");
  // A file that fails as it plays would fail again at once, for ever.
  if (MediaPlayer1->NotifyValue() == nvFailure) MusicOn = false;
  if (!MusicOn || Caption() != "Stopped") return;
  try {
    MediaPlayer1->Play();
  } catch (const Exception&) {
    MusicOn = false;
  }
}
