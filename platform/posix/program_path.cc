/*
 * Reads the running executable's path from /proc, else copies argv0.
 */
#include "platform/program_path.h"

#include <unistd.h>

#include <cstring>

namespace platform {

bool program_path(char* out, size_t size, const char* argv0) {
  if (size == 0) return false;
  out[0] = '\0';
  ssize_t n = ::readlink("/proc/self/exe", out, size);
  // readlink adds no NUL and cuts silently, so a count equal to size may be a cut path.
  if (n > 0 && static_cast<size_t>(n) < size) {
    out[n] = '\0';
    return true;
  }
  out[0] = '\0';
  if (argv0 == nullptr) return true;
  size_t length = std::strlen(argv0);
  if (length >= size) return false;
  std::memcpy(out, argv0, length + 1);
  return true;
}

}  // namespace platform
