#pragma once
// TMediaPlayer: plays one sound or video file at a time, as the multimedia device of the
// class library does: a file name, open, play, stop, close, and a display for the pictures
// of a video. Without a sound device the sound plays silently; that is no error.

#include <memory>
#include <string>

#include "platform/exceptions.h"
#include "platform/types.h"

class TControl;

namespace platform {
struct MediaPlayerImpl;
}

enum TMPModes : uint8_t { mpNotReady, mpStopped, mpPlaying, mpPaused, mpOpen };
// How the last Play ended: at the end of the file, stopped or closed before it, or failed.
enum TMPNotifyValues : uint8_t { nvSuccessful, nvAborted, nvFailure };

// A file that is missing or cannot be played, or a command with nothing open.
class EMCIDeviceError : public Exception {
 public:
  using Exception::Exception;
};

class TMediaPlayer : public TObject {
 public:
  TMediaPlayer();
  ~TMediaPlayer() override;
  TMediaPlayer(const TMediaPlayer&) = delete;
  TMediaPlayer& operator=(const TMediaPlayer&) = delete;

  // windows-1251 bytes; resolved like every opened file.
  std::string FileName;

  // Closes what was open and opens FileName, waiting until it is ready to play (user input
  // waits meanwhile). Raises EMCIDeviceError, with a message naming the file, when it is
  // missing or no decoder can read it.
  void Open();
  // Plays from the current position (from the start again once at the end).
  void Play();
  void Stop();
  // Stops and closes the file; the display shows nothing of it any more.
  void Close();

  TMPModes Mode() const;
  // Milliseconds.
  int Length() const;
  int Position() const;

  // The control that shows a video's pictures, stretched to DisplayRect (client coordinates;
  // empty: the whole client area). Null: the pictures are not shown.
  TControl* Display() const;
  void SetDisplay(TControl* Control);
  TRect DisplayRect() const;
  void SetDisplayRect(const TRect& Rect);

  // Fires after a Play ended (once per Play); NotifyValue says how, ErrorMessage why it
  // failed. It runs after the event that ended the playback, never inside a player call.
  TNotifyEvent OnNotify;
  TMPNotifyValues NotifyValue() const;
  const std::string& ErrorMessage() const;

  // Pictures of the open video shown so far.
  int FramesShown() const;

 private:
  std::unique_ptr<platform::MediaPlayerImpl> d_;
};
