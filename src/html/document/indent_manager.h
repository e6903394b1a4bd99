#pragma once
// The float bands of a cell with the registration of floating pictures and
// floated blocks, which are placed against the edges the bands already give.

#include "html/core/indent_manager.h"
#include "html/core/layout_kinds.h"

class TFloatingObj;

class IndentManager : public IndentManagerBasic {
 public:
  // Registers a left or right floating object at Y and sets its FloatX; objects of
  // other alignments register nothing.
  void AddFloatingImage(int y, TFloatingObj* image);
  // Registers a floated block from Y for its height: edge is its right outer edge
  // for a left float and its outer width for a right float.
  void AddFloatingBlock(int y, int edge, ObjectAlignment side, int height);
};
