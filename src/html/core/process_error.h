#pragma once

#include "platform/exceptions.h"

// Raised by a section whose layout cannot go on (a table with too many
// columns); the nearest cell reports it and drops that section.
class EProcessError : public Exception {
 public:
  using Exception::Exception;
};
