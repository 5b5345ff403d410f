// What one call of xsystem keeps while it runs, made by the call and
// passed down by reference.
#pragma once

#include <string>

#include "menu/runner/runner_memory.h"

inline constexpr char kDefaultPipeDirectory[] = "/tmp";

struct RunState {
  RunnerMemory memory;  // every block the call takes
  // The directory of the pipe files when neither TMP nor TMPDIR names one.
  const char* default_pipe_directory = kDefaultPipeDirectory;
  // What the last failed redirection, pipe file or duplication could not
  // do, as "name: reason", for the shell's message.
  std::string failure_text;
};
