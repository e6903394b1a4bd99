#pragma once
// Internal state of TRegion (src/platform/ only).

#include <QRegion>

namespace platform {
struct RegionImpl {
  QRegion region;
};
}  // namespace platform
