// Where the running program lives, for files kept beside it.
#pragma once

#include <cstddef>

namespace platform {

// Writes the full path of the running executable into out (room for size
// bytes): the target of /proc/self/exe, or argv0 as given when that cannot
// be read.  Returns false, with out empty, when the path does not fit.
bool program_path(char* out, size_t size, const char* argv0);

}  // namespace platform
