// The interrupt key.
#pragma once

namespace platform {

// From now on the interrupt signal (Ctrl-C) does nothing to this process.
void ignore_interrupt_signal();

// Puts the child-status signal back to its default: a caller that started
// us with it ignored would have our children reaped before we wait for
// them, and every command would seem to have failed.
void default_child_signal();

}  // namespace platform
