#pragma once
// The millisecond clock of the multimedia library, made monotonic: it never goes back when
// the wall clock is set.

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, never decreasing; 64 bits, so it never wraps.
int64_t MilliSecondsNow();

}  // namespace platform

// The same clock in 32 bits, wrapping after 49.7 days as the window system's does; compare
// times by unsigned difference.
uint32_t timeGetTime();
