// Whole writes to a file descriptor, retried on EINTR and short writes.
#pragma once

#include <cstddef>

namespace platform {

// Returns false when the descriptor refused the bytes.
bool write_all(int fd, const char* bytes, size_t length);

}  // namespace platform
