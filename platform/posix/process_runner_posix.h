// The POSIX process runner: posix_spawn and waitpid.
#pragma once

#include "platform/process_runner.h"

namespace platform {

class PosixProcessRunner : public ProcessRunner {
 public:
  int start(const char* path, const char* const argv[], long& child) override;
  int wait(long child, ChildEnd& end) override;
};

// The one POSIX runner, living until the process is gone.
PosixProcessRunner& posix_process_runner();

// How the child with this wait status ended.
ChildEnd child_end_from_wait_status(int wait_status);

}  // namespace platform
