// The door through which the command runner starts a program and waits for
// it.  The POSIX runner (posix/process_runner_posix.h) serves unless another
// is installed; the tests install a fake that records what would run, so
// the runner's search, redirections and pipes are checked without starting
// processes.  start_program and wait_program (process.h) go through the
// runner in use: a failed start, a failed wait and the way a child ended
// become their results there.  The stages of a pipeline are all started
// before the first is waited for.
#pragma once

#include <cstdint>

namespace platform {

// How a child ended, as the system told it.
struct ChildEnd {
  enum class Kind : uint8_t {
    kExited,     // value is its exit status (0-255)
    kSignalled,  // value is the number of the signal that ended it
    kOther,      // any other report
  };
  Kind kind;
  int value;
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Starts the program file at path with the argument vector (null-
  // terminated, argv[0] first), as described at start_program.  0 with the
  // child's id in child, or the system's error number of the failure.
  virtual int start(const char* path, const char* const argv[], long& child) = 0;
  // Waits for the child to end.  0 with how it ended in end, or the
  // system's error number when it cannot be waited for.
  virtual int wait(long child, ChildEnd& end) = 0;
};

// The runner in use.  Never null: until one is installed, the POSIX runner.
ProcessRunner* process_runner();
// Installs a runner (a test's fake); null puts back the POSIX one.  The
// caller keeps ownership.
void set_process_runner(ProcessRunner* runner);

// The exit code a child's end stands for: its exit status, or 128 + the
// signal number; -1 for any other end.
int exit_code_from_child_end(ChildEnd end);

}  // namespace platform
