#pragma once

#include <cstdint>

#include "platform/types.h"

// Anything an id or an anchor name can lead to.
class TIDObject : public TObject {
 public:
  // Y of the object in the laid-out document, in device pixels.
  virtual int32_t DocumentY() = 0;
};
