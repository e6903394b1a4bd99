#pragma once
// Placeholder until GIF pictures are decoded and animated: the members the
// document's animation clock drives.

#include "platform/types.h"

class TDocumentHost;

class TGIFImage : public TObject {
 public:
  // Set by drawing; the document clears it at the start of every paint and
  // advances only pictures that were drawn.
  bool DrawnInLastPaint = false;
  bool Animating = false;
  int CurrentFrame = 1;
  int Steps = 0;

  void ShowFrame(int Frame) { CurrentFrame = Frame; }
  void EnableAnimation(bool On) { Animating = On; }
  // The next frame; the host repaints where it shows.
  void AnimationStep(TDocumentHost* Host) {
    if (Animating) ++Steps;
  }
};
