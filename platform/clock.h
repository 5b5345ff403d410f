// The clock of every wait with a time-out.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds of a clock that only goes forward, from an arbitrary start.
int64_t monotonic_ms();

}  // namespace platform
