// The process facts of a POSIX system; children start through the process
// runner (process_runner_posix.cc).
#include "platform/process.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/posix/process_runner_posix.h"
#include "platform/process_runner.h"

namespace platform {

namespace {

constexpr char kShell[] = "/bin/sh";

// The error of the last start, as errno is the process's.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
int saved_errno = 0;

}  // namespace

int start_program(const char* path, const char* const argv[], long& child) {
  int error = process_runner()->start(path, argv, child);
  if (error == 0) return 0;
  saved_errno = error;
  return -1;
}

int wait_program(long child) {
  ChildEnd end{ChildEnd::Kind::kOther, 0};
  int error = process_runner()->wait(child, end);
  if (error == 0) return exit_code_from_child_end(end);
  saved_errno = error;
  return -1;
}

size_t longest_argument() {
  // Linux takes one argument string of at most 32 pages (MAX_ARG_STRLEN).
  long page = sysconf(_SC_PAGESIZE);
  return 32 * static_cast<size_t>(page > 0 ? page : 4096);
}

char option_switch_character() { return '-'; }

const char* default_interpreter() { return kShell; }

bool current_directory(std::string& directory) {
  std::vector<char> buffer(256);
  // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles: a path of 300
  // bytes fails at 256 and fits at 512. Other errors end the loop.
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      saved_errno = errno;
      return false;
    }
    buffer.resize(buffer.size() * 2);
  }
  directory = buffer.data();
  return true;
}

bool change_directory(const char* directory) {
  if (chdir(directory) == 0) return true;
  // Saved at once, since a later library call may overwrite errno before last_error_text reads the
  // number.
  saved_errno = errno;
  return false;
}

const char* last_error_text() { return std::strerror(saved_errno); }

}  // namespace platform
