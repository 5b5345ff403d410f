// The interrupt key.
#pragma once

namespace platform {

// From now on the interrupt signal (Ctrl-C) does nothing to this process.
void ignore_interrupt_signal();

}  // namespace platform
