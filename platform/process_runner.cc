#include "platform/process_runner.h"

#include "platform/posix/process_runner_posix.h"

namespace platform {
namespace {

// The door every child goes through; tests install a recording runner.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
ProcessRunner* installed = nullptr;

}  // namespace

ProcessRunner* process_runner() {
  return installed != nullptr ? installed : &posix_process_runner();
}

void set_process_runner(ProcessRunner* runner) { installed = runner; }

int exit_code_from_child_end(ChildEnd end) {
  switch (end.kind) {
    case ChildEnd::Kind::kExited:
      return end.value;
    case ChildEnd::Kind::kSignalled:
      return 128 + end.value;
    case ChildEnd::Kind::kOther:
      break;
  }
  return -1;
}

}  // namespace platform
