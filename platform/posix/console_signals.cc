// The parts of the console that signal handlers touch: the terminal's saved
// mode, the bytes that put the screen back and take it again, the stop and
// continue, and the resize record.  Every function a handler reaches uses
// only async-signal-safe calls.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>

#include "platform/exit_hooks.h"
#include "platform/posix/console_posix.h"

namespace platform {
namespace {

// The terminal modes that the signal handlers and the exit hook restore.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
struct termios saved_mode;
struct termios raw_mode;
int raw_fd = -1;
volatile sig_atomic_t raw_active = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

struct RestoreBytes {
  char bytes[kRestoreBytesSize];
  int fd = -1;
  volatile sig_atomic_t length = 0;
};
// Written by the signal handlers on a stop, a continue and a fatal signal.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
RestoreBytes restore_bytes[2];
RestoreBytes continue_bytes[2];
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// Set by the SIGWINCH handler.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
volatile sig_atomic_t resize_flag = 0;
int resize_pipe[2] = {-1, -1};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void write_signal_safe(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void on_fatal_signal(int sig) {
  run_signal_safe_exit_hooks();
  // Also directly, in case the hooks were already running when the signal
  // came: both steps do nothing the second time.
  write_restore_bytes();
  terminal_restore();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void note_resize() {
  resize_flag = 1;
  if (resize_pipe[1] >= 0) {
    char byte = 'w';
    ssize_t ignored = ::write(resize_pipe[1], &byte, 1);
    (void)ignored;
  }
}

void on_resize(int) {
  int saved_errno = errno;
  note_resize();
  errno = saved_errno;
}

void fill_slot(RestoreBytes& slot, int fd, const char* bytes) {
  slot.length = 0;
  if (bytes == nullptr) return;
  size_t n = std::strlen(bytes);
  if (n >= kRestoreBytesSize) n = kRestoreBytesSize - 1;
  std::memcpy(slot.bytes, bytes, n);
  slot.fd = fd;
  slot.length = static_cast<sig_atomic_t>(n);
}

void write_slots(RestoreBytes (&slots)[2]) {
  for (RestoreBytes& slot : slots) {
    size_t n = static_cast<size_t>(slot.length);
    if (n > 0 && slot.fd >= 0) write_signal_safe(slot.fd, slot.bytes, n);
  }
}

// A continue after any stop (also one this handler did not see, such as
// SIGSTOP, after which a shell may have put its own mode on the terminal):
// raw mode again if it was on, and a repaint.
void on_continue(int) {
  int saved_errno = errno;
  if (raw_active) ::tcsetattr(raw_fd, TCSADRAIN, &raw_mode);
  note_resize();
  errno = saved_errno;
}

// The action the SIGTSTP handler puts back before it stops the process.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
struct sigaction stop_action;

// Puts the terminal back, stops, and on continue takes it again; the
// waiting loop repaints as after a resize (the size may have changed too).
void on_stop(int) {
  int saved_errno = errno;
  const bool was_raw = raw_active != 0;
  if (was_raw) write_slots(restore_bytes);
  terminal_restore();
  struct sigaction stop_default {};
  stop_default.sa_handler = SIG_DFL;
  sigemptyset(&stop_default.sa_mask);
  ::sigaction(SIGTSTP, &stop_default, nullptr);
  sigset_t stop_only;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
  ::raise(SIGTSTP);  // stopped here until SIGCONT
  ::sigprocmask(SIG_BLOCK, &stop_only, nullptr);
  ::sigaction(SIGTSTP, &stop_action, nullptr);
  if (was_raw) {
    terminal_reraw();
    write_slots(continue_bytes);
  }
  note_resize();
  errno = saved_errno;
}

}  // namespace

bool terminal_set_raw(int fd) {
  if (!::isatty(fd) || ::tcgetattr(fd, &saved_mode) != 0) return false;
  raw_mode = saved_mode;
  raw_mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                             ICRNL | IXON | IXOFF | IXANY);
  raw_mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_mode.c_cc[VMIN] = 1;
  raw_mode.c_cc[VTIME] = 0;
  raw_fd = fd;
  if (::tcsetattr(fd, TCSADRAIN, &raw_mode) != 0) return false;
  raw_active = 1;
  return true;
}

void terminal_restore() {
  if (!raw_active) return;
  raw_active = 0;
  ::tcsetattr(raw_fd, TCSADRAIN, &saved_mode);
}

void terminal_reraw() {
  if (raw_active || raw_fd < 0) return;
  if (::tcsetattr(raw_fd, TCSADRAIN, &raw_mode) == 0) raw_active = 1;
}

void set_restore_bytes(int fd, ConsoleChannel channel, const char* bytes) {
  fill_slot(restore_bytes[static_cast<int>(channel)], fd, bytes);
}

void set_continue_bytes(int fd, ConsoleChannel channel, const char* bytes) {
  fill_slot(continue_bytes[static_cast<int>(channel)], fd, bytes);
}

void write_restore_bytes() {
  for (RestoreBytes& slot : restore_bytes) {
    size_t n = static_cast<size_t>(slot.length);
    slot.length = 0;
    if (n > 0 && slot.fd >= 0) write_signal_safe(slot.fd, slot.bytes, n);
  }
}

int install_console_signals() {
  static bool installed = false;
  if (installed) return resize_pipe[0];
  installed = true;
  if (::pipe2(resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0) resize_pipe[0] = resize_pipe[1] = -1;
  // Out of reach of a command's duplications, which would turn the
  // handler's write elsewhere while the command runs.
  for (int& end : resize_pipe) end = console_private_move(end);

  struct sigaction fatal {};
  fatal.sa_handler = on_fatal_signal;
  sigemptyset(&fatal.sa_mask);
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(sig, &fatal, nullptr);

  struct sigaction resize {};
  resize.sa_handler = on_resize;
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  ::sigaction(SIGWINCH, &resize, nullptr);

  // A caller without job control starts us with the stop ignored: so be it.
  struct sigaction before {};
  ::sigaction(SIGTSTP, nullptr, &before);
  if (before.sa_handler != SIG_IGN) {
    stop_action.sa_handler = on_stop;
    stop_action.sa_flags = SA_RESTART;
    sigemptyset(&stop_action.sa_mask);
    ::sigaction(SIGTSTP, &stop_action, nullptr);
  }
  struct sigaction continued {};
  continued.sa_handler = on_continue;
  continued.sa_flags = SA_RESTART;
  sigemptyset(&continued.sa_mask);
  ::sigaction(SIGCONT, &continued, nullptr);
  return resize_pipe[0];
}

bool take_resize_signal() {
  if (!resize_flag) return false;
  resize_flag = 0;
  return true;
}

}  // namespace platform
