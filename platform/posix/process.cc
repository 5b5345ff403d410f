// Starting children.  Everything a child does between fork and exec is in
// this file: the signals back to their defaults, the exec (with the shell
// for a file without an interpreter line), the report of a failed start and
// the _exit.  The handles need no work here: the command runner has already
// set handles 0 to 9, and every other handle of ours is close-on-exec.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr char kShell[] = "/bin/sh";

// Dispositions the shell may have changed (it ignores the interrupt key, a
// terminal layer may catch stop and resize) that a child must not inherit.
constexpr int kChildDefaultSignals[] = {SIGINT,  SIGQUIT, SIGPIPE, SIGTSTP,  SIGTTIN,
                                        SIGTTOU, SIGCHLD, SIGHUP,  SIGWINCH, SIGTERM};

int saved_errno = 0;

[[noreturn]] void start_child(const char* path, const char* const argv[],
                              const char* const shell_argv[], int report_fd) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kChildDefaultSignals) sigaction(signal_number, &action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  execv(path, const_cast<char* const*>(argv));
  if (errno == ENOEXEC) execv(kShell, const_cast<char* const*>(shell_argv));
  int error = errno;
  ssize_t ignored = write(report_fd, &error, sizeof error);
  (void)ignored;
  _exit(127);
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
  // Built before the fork, so that the child allocates nothing.
  std::vector<const char*> shell_argv{kShell, path};
  for (int i = 1; argv[i] != nullptr; ++i) shell_argv.push_back(argv[i]);
  shell_argv.push_back(nullptr);

  // The child writes its errno here when it cannot start the program; a
  // successful exec closes the pipe without a byte.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return -1;
  }
  if (pid == 0) start_child(path, argv, shell_argv.data(), report[1]);
  close(report[1]);

  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);

  int status = 0;
  if (!wait_for(pid, status)) return -1;
  if (got == static_cast<ssize_t>(sizeof error)) return -1;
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
