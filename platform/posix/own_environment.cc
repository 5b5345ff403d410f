#include "platform/own_environment.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

// The C library's own environment.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
extern char** environ;

namespace platform {
namespace {

// The longest NAME=value string (its NUL included) that a program can be
// started with: 32 pages (MAX_ARG_STRLEN).
size_t longest_string() {
  const long page = sysconf(_SC_PAGESIZE);
  return static_cast<size_t>(page > 0 ? page : 4096) * 32;
}

}  // namespace

const char* env_get(const char* name) { return std::getenv(name); }

bool env_set(const char* name, const char* value) {
  if (name[0] == '\0' || std::strchr(name, '=') != nullptr) return false;
  // The system passes no longer NAME=value string to a program it starts
  // (execve fails with E2BIG for every later command): no room for it.
  if (std::strlen(name) + 1 + std::strlen(value) + 1 > longest_string()) return false;
  return setenv(name, value, 1) == 0;
}

void env_unset(const char* name) {
  if (name[0] == '\0' || std::strchr(name, '=') != nullptr) return;
  unsetenv(name);
}

const char* const* env_list() { return environ; }

}  // namespace platform
