// Running menu or keyset on plain pipes, as a batch file does: what they
// write on standard output and standard error, and the exit code.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace pipe_run {

struct RunResult {
  int code = -1;  // -1: killed after the time-out
  std::string out;
  std::string err;
};

struct RunOptions {
  std::vector<std::string> argv = {};  // argv[0] as typed; MENU_BIN is run
  std::vector<std::string> env = {};   // added to the environment without TERM and MENUPATH
  std::string cwd = {};
  std::string input = {};             // standard input, then its end
  bool child_signal_ignored = false;  // started with SIGCHLD ignored
  const char* program = MENU_BIN;
};

// Runs a program (menu unless told) with plain pipes for its three
// standard handles.
inline RunResult run_menu(const RunOptions& options) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    if (entry.starts_with("TERM=") || entry.starts_with("MENUPATH=")) continue;
    env.push_back(entry);
  }
  env.insert(env.end(), options.env.begin(), options.env.end());
  std::vector<char*> argv_ptrs;
  std::vector<std::string> argv = options.argv;
  for (std::string& arg : argv) argv_ptrs.push_back(arg.data());
  argv_ptrs.push_back(nullptr);
  std::vector<char*> env_ptrs;
  for (std::string& entry : env) env_ptrs.push_back(entry.data());
  env_ptrs.push_back(nullptr);

  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    if (options.child_signal_ignored) signal(SIGCHLD, SIG_IGN);
    execve(options.program, argv_ptrs.data(), env_ptrs.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  signal(SIGPIPE, SIG_IGN);
  if (!options.input.empty()) {
    ssize_t ignored = write(in[1], options.input.data(), options.input.size());
    (void)ignored;
  }
  close(in[1]);

  RunResult run;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open_count = 2;
  while (open_count > 0 && std::chrono::steady_clock::now() < deadline) {
    if (poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  if (open_count > 0) kill(pid, SIGKILL);
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (open_count == 0 && WIFEXITED(status)) run.code = WEXITSTATUS(status);
  return run;
}

// menu's usage text for the program path as typed and the menu mark.
inline std::string usage(const std::string& program, char mark = '#') {
  std::string text = program +
                     " ver 2.3\n"
                     "option : [#m] [-n] [-Mx] [-C] [-V] menufile..\n"
                     "   #m  : m=start menu name (default: #1 or first menu)\n"
                     "   -n  : n=default item No.\n"
                     "   -Mx : menumark. (now:x=#)\n"
                     "   -C  : cls start.(-C- off)\n"
                     "   -V  : display return code\n";
  for (size_t i = program.size(); i < text.size(); ++i) {
    if (text[i] == '#') text[i] = mark;
  }
  return text;
}

}  // namespace pipe_run
