#include "platform/stack_reserve.h"

#include <alloca.h>

namespace platform {

// Not inlined, so that the block is this frame's and is gone on return;
// the mapping it grew stays.
__attribute__((noinline)) void reserve_stack(size_t bytes) {
  // The lowest address of the block: one write there makes the kernel
  // extend the stack's mapping over the whole block, while the pages in
  // between are left untouched (no memory is used for them).
  volatile char* far_end = static_cast<volatile char*>(alloca(bytes));
  far_end[0] = 0;
}

}  // namespace platform
