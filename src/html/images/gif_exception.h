#pragma once
// The failure that picture decoding and colour reduction raise for data or bitmaps they
// cannot use; the loaders turn it into a missing picture.

#include <string>

#include "platform/exceptions.h"

class GIFException : public EInvalidGraphic {
 public:
  using EInvalidGraphic::EInvalidGraphic;
};

[[noreturn]] void RaiseGIFError(const std::string& Message);
