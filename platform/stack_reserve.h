// The stack's room, taken while the address space still has it.
#pragma once

#include <cstddef>

namespace platform {

// Grows the stack's mapping by at least bytes now, touching only its far
// end.  Under an address-space limit (ulimit -v) the heap may later take
// every address left; a stack that then has to grow cannot, and the
// process dies of a signal wherever it stands instead of ending through
// its out-of-memory path.  Taking the room at the start makes the deepest
// call the run makes (the terminal description's reading among them) fit
// in pages that are already mapped.
void reserve_stack(size_t bytes);

// What menu reserves: well beyond the deepest call of a run.
inline constexpr size_t kStackReserve = size_t{256} * 1024;

}  // namespace platform
