// Runs a program the way a shell with job control runs a foreground job:
// in a process group of its own that owns the terminal, so that a stop
// signal stops it.  (Under a shell without job control the group has no
// parent outside it in the session, and the system drops such stops.)
// Waits until the program has ended, through any stops, gives the terminal
// back to its own group and exits with the program's exit code, or 128 + N
// when the signal N ended it.
//   foreground_job program [arguments...]
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: foreground_job program [arguments...]\n", stderr);
    return 2;
  }
  // Handing the terminal on and taking it back are done from outside the
  // foreground group at times; they must not stop this process.
  std::signal(SIGTTOU, SIG_IGN);
  const pid_t child = fork();
  if (child < 0) return 127;
  if (child == 0) {
    setpgid(0, 0);
    tcsetpgrp(0, getpid());
    std::signal(SIGTTOU, SIG_DFL);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  // Both sides set the group, whichever runs first.
  setpgid(child, child);
  tcsetpgrp(0, child);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  tcsetpgrp(0, getpgrp());
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 127;
}
