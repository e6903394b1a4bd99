/*
 * Turns floated pictures and blocks into left or right bands running from Y to the float's bottom,
 * each placed against the edge that the bands registered before it leave at Y.
 */
#include "html/document/indent_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "html/document/inline_objects.h"

namespace {

// Page sizes can be anything; band arithmetic stays inside the integer range.
int Clamped(int64_t v) {
  // Half the range leaves headroom: two clamped values can be added without overflowing int.
  return int(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2));
}

}  // namespace

void IndentManager::AddFloatingImage(int y, TFloatingObj* image) {
  if (!image) return;
  const int64_t w = int64_t(image->ObjectWidth) + image->LeftSpace + image->RightSpace;
  const int bottom =
      Clamped(int64_t(y) + image->ObjectHeight + image->TopSpace + image->BottomSpace);
  if (image->Alignment == ALeft) {
    // The edge is read before the new band is added, so the float is not displaced by itself. With
    // LeftBase 10, e 10, ObjectWidth 100 and 5 on each side, FloatX becomes 5 and the band reaches
    // 110.
    const int e = InlineLeftEdge(y);
    image->FloatX = Clamped(int64_t(e) - LeftBase + image->LeftSpace);
    AddLeftBand({Clamped(int64_t(e) - LeftBase + w), y, bottom, nullptr, false});
  } else if (image->Alignment == ARight) {
    const int e = InlineRightEdge(y);
    AddRightBand({Clamped(e - w), y, bottom, nullptr, false});
    image->FloatX = Clamped(e - w + image->LeftSpace);
  }
}

void IndentManager::AddFloatingBlock(int y, int edge, ObjectAlignment side, int height) {
  const int bottom = Clamped(int64_t(y) + height);
  if (side == ALeft)
    AddLeftBand({Clamped(int64_t(edge) - LeftBase), y, bottom, nullptr, true});
  else if (side == ARight)
    AddRightBand({Clamped(int64_t(RightEdgeAt(y)) - edge), y, bottom, nullptr, true});
}
