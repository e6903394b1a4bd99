#pragma once
// The media window: the sound or video items of a media-list entry, a display for the video
// and the player that plays them.

#include <memory>

#include "platform/forms.h"
#include "platform/media_player.h"
#include "platform/panel.h"
#include "platform/plasma_button.h"
#include "platform/std_controls.h"

class TMediaForm : public TForm {
 public:
  explicit TMediaForm(TForm* Owner);
  ~TMediaForm() override;

  TPanel* Panel2;      // caption strip; disabled, so that pressing it drags the window
  TPanel* Panel1;      // body
  TPanel* Panel3;      // the video display
  TListBox* ListBox1;  // captions of the items
  TListBox* ListBox2;  // their file names (hidden)
  TBI_PlasmaButton* BI_PlasmaButton1;
  std::unique_ptr<TMediaPlayer> MediaPlayer1;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void ListBox1Click(TObject* Sender);
  void BI_PlasmaButton1Click(TObject* Sender);

  // Opens a file in the player and plays it; a file that cannot be played is reported and
  // false returned.
  bool PlayFile(const std::string& FileName);
};

extern TMediaForm* MediaForm;
