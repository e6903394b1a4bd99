/*
 * Reads the steady clock; the 32-bit form keeps the low bits, so 4294967301 ms reads as 5.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {

int64_t MilliSecondsNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform

uint32_t timeGetTime() {
  return uint32_t(platform::MilliSecondsNow());
}
