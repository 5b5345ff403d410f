/*
 * Loops over write until all bytes are taken; after a failure the caller cannot tell how many went
 * out.
 */
#include "platform/posix/fd_io.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool write_all(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace platform
