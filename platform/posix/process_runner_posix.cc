// Starting children.  Everything that sets up a child is in this file: the
// signals back to their defaults and an empty signal mask (spawn
// attributes), the exec (with the shell for a file without an interpreter
// line), the report of a failed start and the wait.  The handles need no
// work here: the command runner has already set handles 0 to 9, and every
// other handle of ours is close-on-exec.  posix_spawn starts the child
// without copying the shell's memory and reports a failed exec itself (the
// child then ends with _exit(127) inside the C library).
#include "platform/posix/process_runner_posix.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

#include "platform/process.h"

// The C library's own environment, handed to every child.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
extern char** environ;

namespace platform {

namespace {

// Dispositions the shell may have changed (it ignores the interrupt key, a
// terminal layer may catch stop and resize) that a child must not inherit.
constexpr int kChildDefaultSignals[] = {SIGINT,  SIGQUIT, SIGPIPE, SIGTSTP,  SIGTTIN,
                                        SIGTTOU, SIGCHLD, SIGHUP,  SIGWINCH, SIGTERM};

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

}  // namespace

int PosixProcessRunner::start(const char* path, const char* const argv[], long& child) {
  pid_t pid = 0;
  int error = spawn(pid, path, argv);
  if (error == ENOEXEC) {
    // No interpreter line: the shell runs the file, as execvp would.
    const char* shell = default_interpreter();
    std::vector<const char*> shell_argv{shell, path};
    for (int i = 1; argv[i] != nullptr; ++i) shell_argv.push_back(argv[i]);
    shell_argv.push_back(nullptr);
    error = spawn(pid, shell, shell_argv.data());
  }
  child = pid;
  return error;
}

int PosixProcessRunner::wait(long child, ChildEnd& end) {
  int status = 0;
  while (waitpid(static_cast<pid_t>(child), &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  end = child_end_from_wait_status(status);
  return 0;
}

PosixProcessRunner& posix_process_runner() {
  // Lives until the process is gone, as the children it waits for may.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  static PosixProcessRunner* runner = new PosixProcessRunner;
  return *runner;
}

ChildEnd child_end_from_wait_status(int wait_status) {
  if (WIFEXITED(wait_status)) return {ChildEnd::Kind::kExited, WEXITSTATUS(wait_status)};
  if (WIFSIGNALED(wait_status)) return {ChildEnd::Kind::kSignalled, WTERMSIG(wait_status)};
  return {ChildEnd::Kind::kOther, 0};
}

}  // namespace platform
