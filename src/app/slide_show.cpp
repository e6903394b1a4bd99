/*
 * Steps a slide show through its rows in either direction and loads the pictures. StartSlideShow
 * sets the state one row before the first, and StepSlide then changes it in place, keeping
 * position, counter and gauge together. LoadSlidePicture is independent of that state.
 */
#include "app/slide_show.h"

#include "html/images/jpeg_mod.h"
#include "platform/bitmap.h"
#include "platform/exceptions.h"
#include "platform/files.h"

TSlideState StartSlideShow(int First, int Last) {
  TSlideState s;
  s.First = First;
  s.Last = Last;
  s.GaugeMax = Last - First + 1;
  // Rows 3 to 5 give a GaugeMax of 3 and a SlidePos of 2, so that the first forward step lands on
  // 3.
  s.SlidePos = First - 1;
  return s;
}

bool StepSlide(TSlideState& State, TSlideDirection Direction) {
  bool lastComing = false;
  if (Direction == sdInc) {
    if (State.SlidePos == State.Last - 1) lastComing = true;
    // At the last slide the next pass begins; so it does from anywhere outside the run, so
    // that no step leaves it.
    if (State.SlidePos >= State.Last || State.SlidePos < State.First - 1) {
      State.SlideCounter = 0;
      State.GaugeProgress = 0;
      State.SlidePos = State.First - 1;
    }
    ++State.SlidePos;
    ++State.SlideCounter;
  } else {
    if (State.SlidePos <= State.First || State.SlidePos > State.Last + 1) {
      // One past the end, because the shared decrements below follow: for rows 3 to 5 this sets
      // row 6 and counter 4, and the step ends on row 5 with counter 3.
      State.SlidePos = State.Last + 1;
      State.SlideCounter = State.GaugeMax + 1;
      State.GaugeProgress = State.SlideCounter;
    }
    --State.SlideCounter;
    --State.SlidePos;
  }
  State.GaugeProgress = State.SlideCounter;
  return lastComing;
}

namespace {

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

void LoadSlidePicture(const std::string& FileName, TBitmap* Into) {
  const std::string ext = LowerAscii(ExtractFileExt(FileName));
  if (ext == ".jpg" || ext == ".jpeg") {
    TJpegMod jpeg;
    std::unique_ptr<TBitmap> bitmap;
    if (jpeg.LoadFromFile(FileName)) bitmap = jpeg.DecodeBitmap();
    // A file that cannot be loaded and one that cannot be decoded both end here, with Into not yet
    // touched.
    if (!bitmap) throw EInvalidGraphic("JPEG error: " + FileName);
    Into->Assign(bitmap.get());
  } else if (ext == ".bmp") {
    TBitmap bitmap;
    bitmap.LoadFromFile(FileName);
    Into->Assign(&bitmap);
  } else {
    throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
  }
}
