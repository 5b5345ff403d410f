/*
 * Passes text through unexpanded; the other functions ignore their arguments and either do nothing
 * or return a constant.
 */
#include "menu/runner/environment.h"

#include <cstring>

char* expand_variables(char* destination, size_t size, const char* source, int) {
  // A size of 0 leaves destination untouched; otherwise a longer source is cut to size - 1 bytes.
  if (size > 0) {
    std::strncpy(destination, source, size - 1);
    destination[size - 1] = '\0';
  }
  return destination;
}
int lookup_variable(char*, size_t, char*) { return 0; }
int set_variable_from_selection(const char*, const char*) { return 0; }
EnvironmentBlock find_parent_environment(ProcessId) { return 0; }
bool is_environment_block(EnvironmentBlock) { return false; }
BlockValue parent_getenv(const char*, ProcessId) { return {nullptr, 0}; }
int parent_setenv(const char*, ProcessId) { return -2; }
ProcessId shell_parent_process() { return 0; }
void environment_init() {}
void set_store_key_wait(StoreKeyWait) {}
