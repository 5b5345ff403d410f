/*
 * Milliseconds from the monotonic clock, which setting the wall clock does not shift.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {

int64_t monotonic_ms() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace platform
