#include "platform/console.h"

#include <cstdlib>

#include "platform/exit_hooks.h"
#include "platform/posix/console_posix.h"

namespace platform {
namespace {

// The run's console, made by console_start.  It lives until the process is
// gone (never destroyed): the exit hooks write through it after static
// objects are torn down.
PosixConsole* run_console = nullptr;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void flush_hook() { run_console->flush(); }

void restore_hook() {
  write_restore_bytes();
  terminal_restore();
}

void run_hooks_at_exit() { run_exit_hooks(); }

}  // namespace

ConsoleBackend& plain_console() {
  // Lives until the process is gone, as the run's console does.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  static PosixConsole* console = new PosixConsole(PosixConsoleFds{});
  return *console;
}

ConsoleBackend& console_start() {
  if (run_console != nullptr) return *run_console;
  int resize_fd = install_console_signals();
  run_console =
      new PosixConsole(PosixConsoleFds{0, console_private_copy(1), kOpenConsoleDevice, resize_fd});
  // Newest first: the flush runs before the terminal is put back.
  push_exit_hook(restore_hook, true);
  push_exit_hook(flush_hook, false);
  std::atexit(run_hooks_at_exit);
  run_console->enter_raw_mode();
  return *run_console;
}

void console_stop() {
  if (run_console == nullptr) return;
  flush_hook();
  restore_hook();
}

void console_set_restore_bytes(ConsoleChannel channel, const char* bytes) {
  // Without a started console nothing would send them (tests).
  int fd = run_console != nullptr ? run_console->channel_fd(channel) : -1;
  set_restore_bytes(fd, channel, bytes);
}

void console_set_continue_bytes(ConsoleChannel channel, const char* bytes) {
  int fd = run_console != nullptr ? run_console->channel_fd(channel) : -1;
  set_continue_bytes(fd, channel, bytes);
}

}  // namespace platform
