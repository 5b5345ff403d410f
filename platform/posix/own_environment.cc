#include "platform/own_environment.h"

#include <cstdlib>
#include <cstring>

// The C library's own environment.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
extern char** environ;

namespace platform {

const char* env_get(const char* name) { return std::getenv(name); }

bool env_set(const char* name, const char* value) {
  if (name[0] == '\0' || std::strchr(name, '=') != nullptr) return false;
  return setenv(name, value, 1) == 0;
}

void env_unset(const char* name) {
  if (name[0] == '\0' || std::strchr(name, '=') != nullptr) return;
  unsetenv(name);
}

const char* const* env_list() { return environ; }

}  // namespace platform
