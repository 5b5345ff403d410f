// Starting children.  Everything that sets up a child is in this file: the
// signals back to their defaults and an empty signal mask (spawn
// attributes), the exec (with the shell for a file without an interpreter
// line), the report of a failed start and the wait.  The handles need no
// work here: the command runner has already set handles 0 to 9, and every
// other handle of ours is close-on-exec.  posix_spawn starts the child
// without copying the shell's memory and reports a failed exec itself (the
// child then ends with _exit(127) inside the C library).
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace platform {

namespace {

constexpr char kShell[] = "/bin/sh";

// Dispositions the shell may have changed (it ignores the interrupt key, a
// terminal layer may catch stop and resize) that a child must not inherit.
constexpr int kChildDefaultSignals[] = {SIGINT,  SIGQUIT, SIGPIPE, SIGTSTP,  SIGTTIN,
                                        SIGTTOU, SIGCHLD, SIGHUP,  SIGWINCH, SIGTERM};

int saved_errno = 0;

// The spawn attributes every child gets, made once.
const posix_spawnattr_t* child_attributes() {
  static posix_spawnattr_t attributes;
  static bool made = false;
  if (!made) {
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal_number : kChildDefaultSignals) sigaddset(&defaults, signal_number);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    made = true;
  }
  return &attributes;
}

// Starts the program; the error number of a failed start, or 0.
int spawn(pid_t& pid, const char* path, const char* const argv[]) {
  return posix_spawn(&pid, path, nullptr, child_attributes(), const_cast<char* const*>(argv),
                     environ);
}

// Waits for the child; false when it cannot be waited for.
bool wait_for(pid_t pid, int& status) {
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

int run_program(const char* path, const char* const argv[]) {
  pid_t pid = 0;
  int error = spawn(pid, path, argv);
  if (error == ENOEXEC) {
    // No interpreter line: the shell runs the file, as execvp would.
    std::vector<const char*> shell_argv{kShell, path};
    for (int i = 1; argv[i] != nullptr; ++i) shell_argv.push_back(argv[i]);
    shell_argv.push_back(nullptr);
    error = spawn(pid, kShell, shell_argv.data());
  }
  if (error != 0) {
    saved_errno = error;
    return -1;
  }
  int status = 0;
  if (!wait_for(pid, status)) {
    saved_errno = errno;
    return -1;
  }
  return exit_code_from_wait_status(status);
}

int exit_code_from_wait_status(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

char option_switch_character() { return '-'; }

const char* default_interpreter() { return kShell; }

bool current_directory(std::string& directory) {
  std::vector<char> buffer(256);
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
  saved_errno = errno;
  return false;
}

const char* last_error_text() { return std::strerror(saved_errno); }

}  // namespace platform
