// What one call of xsystem keeps while it runs, made by the call and
// passed down by reference.
#pragma once

#include <string>

#include "menu/runner/runner_memory.h"

struct RunState {
  RunnerMemory memory;  // every block the call takes
  // What the last failed redirection, pipe or duplication could not do,
  // as "name: reason", for the shell's message.
  std::string failure_text;
};
