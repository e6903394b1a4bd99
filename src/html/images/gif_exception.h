#pragma once
// The failure that GIF decoding and colour reduction raise for data or bitmaps they cannot
// use (data that runs past its end or cannot be decoded, a bitmap without rows); the loaders
// turn it into a missing picture.

#include <string>

#include "platform/exceptions.h"

class GIFException : public EInvalidGraphic {
 public:
  using EInvalidGraphic::EInvalidGraphic;
};

[[noreturn]] void RaiseGIFError(const std::string& Message);
