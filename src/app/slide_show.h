#pragma once
// The stepping of a picture slide show, apart from its window: which ContentTable row a step
// shows, how far the pass has got, and where a pass starts again.

#include <string>

class TBitmap;

enum TSlideDirection { sdInc, sdDec };

// The state of a show of the rows First to Last (counted from 1): SlidePos is the row shown
// (First - 1 before the first step), SlideCounter the slides stepped through in this pass,
// GaugeProgress what the progress bar shows.
struct TSlideState {
  int First = 0;
  int Last = 0;
  int GaugeMax = 0;  // Last - First + 1
  int SlidePos = 0;
  int SlideCounter = 0;
  int GaugeProgress = 0;
};

// The state of a show of the rows First to Last before its first step.
TSlideState StartSlideShow(int First, int Last);

// One step forwards or backwards; a forward step past Last starts a new pass at First and a
// backward step before First wraps to Last. Returns true when a forward step lands on the
// last slide (the bar turns red for it).
bool StepSlide(TSlideState& State, TSlideDirection Direction);

// Loads a slide picture by its file's extension: JPEG (".jpg", ".jpeg") or BMP; raises
// EInvalidGraphic for any other file or one that does not decode.
void LoadSlidePicture(const std::string& FileName, TBitmap* Into);
