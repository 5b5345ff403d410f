// Memory the platform could not get (a buffer, a directory stream) is a
// shortage like a failed operator new: the same new handler decides.
#pragma once

namespace platform {

// Asks the new handler (the program's ends the run); when there is none,
// or it comes back, throws std::bad_alloc.
[[noreturn]] void out_of_memory();

}  // namespace platform
