// The process's own environment, which the programs it starts inherit.
#pragma once

namespace platform {

// The value of `name`, or null.
const char* env_get(const char* name);
// Sets or replaces a variable; the value is copied.  False when there is no
// room (a NAME=value string longer than a started program can take) or the
// name is empty or holds '='.
bool env_set(const char* name, const char* value);
// Removes a variable (nothing happens when it is not set).
void env_unset(const char* name);
// The whole environment as NAME=value strings, null ended.
const char* const* env_list();

}  // namespace platform
