#pragma once
// Placeholder until client-side image maps are built: the document keeps and
// frees them, and a picture's link test finds its map by name.

#include <string>

#include "platform/types.h"

class TUrlTarget;

class TMapItem : public TObject {
 public:
  std::string MapName;  // the MAP element's NAME in upper case

  // The link of the area under a point of the picture; the caller owns the
  // new target. A map without areas has none.
  virtual bool AreaAt(int X, int Y, TUrlTarget*& Target) const { return false; }
};
