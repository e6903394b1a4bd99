#pragma once
// The chooser: offers the reader (the book named in config.ini) or the companion program.

#include <string>

#include "platform/design_controls.h"
#include "platform/flat_controls.h"
#include "platform/forms.h"

class TForm5 : public TForm {
 public:
  TForm5();

  TImageLayer* ImageLayer1;
  TFlatSpeedButton* FlatSpeedButton1;  // read the book
  TFlatSpeedButton* FlatSpeedButton2;  // start the companion program
  // The program folder followed by the companion program's path; set when the chooser shows.
  std::string CompanionPath;

  void FormShow(TObject* Sender);
  void FlatSpeedButton1Click(TObject* Sender);
  void FlatSpeedButton2Click(TObject* Sender);
  // Closed by other means than its buttons (the window manager): the program ends.
  void FormClose(TObject* Sender, TCloseAction& Action);

 private:
  // The relative path of the companion program, as config.ini gives it.
  std::string companionRelative_;
};

// True when a path relative to a folder stays inside it: not absolute, no drive letter or
// server, and no ".." that climbs above the folder.
bool PathStaysInside(const std::string& RelativePath);

extern TForm5* Form5;
