#include "platform/console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/error_stream.h"
#include "platform/exit_hooks.h"
#include "platform/posix/console_posix.h"
#include "platform/process.h"

namespace platform {
namespace {

// The process has one console: the exit hooks and the signal handlers put it back.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
ConsoleBackend* installed = nullptr;
EndOfInputHandler end_handler = nullptr;
ConsoleModeHooks mode_hooks = {nullptr, nullptr};
bool started = false;
int suspend_depth = 0;                    // console_suspend calls not yet undone
PosixConsole* session_console = nullptr;  // the console of console_start
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// The consoles live until the process is gone (never destroyed), since the
// exit hooks use them after static objects are torn down.
PosixConsole& default_console() {
  // Lives until the process is gone: the exit hooks write through it.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  static PosixConsole* console = new PosixConsole(PosixConsoleFds{});
  return *console;
}

[[noreturn]] void default_end_of_input() {
  run_exit_hooks();
  error_puts(kEndOfInputMessage);
  std::exit(255);
}

void flush_hook() { console_backend()->flush(); }

void restore_hook() {
  write_restore_bytes();
  terminal_restore();
}

void run_hooks_at_exit() { run_exit_hooks(); }

}  // namespace

ConsoleBackend* console_backend() { return installed != nullptr ? installed : &default_console(); }

void set_console_backend(ConsoleBackend* backend) { installed = backend; }

bool console_byte_available() { return console_backend()->byte_available(); }

uint8_t console_read_byte() {
  int byte = console_backend()->read_byte();
  if (byte >= 0) return static_cast<uint8_t>(byte);
  if (end_handler != nullptr) end_handler();
  default_end_of_input();
}

ConsoleWait console_wait_byte(int timeout_ms) { return console_backend()->wait_byte(timeout_ms); }

bool console_take_resize() { return console_backend()->take_resize(); }

bool console_screen_size(int* cols, int* rows) {
  return console_backend()->screen_size(cols, rows);
}

void set_end_of_input_handler(EndOfInputHandler handler) { end_handler = handler; }

void console_write(ConsoleChannel channel, const char* bytes, size_t length) {
  console_backend()->write(channel, bytes, length);
}

void console_putc(ConsoleChannel channel, uint8_t byte) {
  char c = static_cast<char>(byte);
  console_backend()->write(channel, &c, 1);
}

void console_flush() { console_backend()->flush(); }

void console_set_cursor(int col0, int row0) {
  char text[32];
  int n = std::snprintf(text, sizeof text, "\x1b[%d;%dH", row0 + 1, col0 + 1);
  console_write(ConsoleChannel::kDevice, text, static_cast<size_t>(n));
}

uint16_t console_cursor_shape() { return kCursorShapeVisible; }

void console_set_cursor_shape(uint16_t shape) {
  const bool hidden = (shape & kCursorShapeHidden) != 0;
  const char* text = hidden ? kCursorHideSequence : kCursorShowSequence;
  console_write(ConsoleChannel::kDevice, text, std::strlen(text));
}

void console_start() {
  if (started) return;
  started = true;
  int resize_fd = install_console_signals();
  // Lives until the process is gone: the exit hooks write through it.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  static PosixConsole* console =
      new PosixConsole(PosixConsoleFds{0, console_private_copy(1), kOpenConsoleDevice, resize_fd});
  session_console = console;
  if (installed == nullptr) installed = console;
  // Newest first: the flush runs before the terminal is put back.
  push_exit_hook(restore_hook, true);
  push_exit_hook(flush_hook, false);
  std::atexit(run_hooks_at_exit);
  set_child_hooks(console_suspend, console_resume);
  console->enter_raw_mode();
}

void console_stop() {
  if (!started) return;
  flush_hook();
  restore_hook();
}

void console_set_restore_bytes(ConsoleChannel channel, const char* bytes) {
  // Without a started console nothing would send them (tests).
  int fd = session_console != nullptr ? session_console->channel_fd(channel) : -1;
  set_restore_bytes(fd, channel, bytes);
}

void console_set_continue_bytes(ConsoleChannel channel, const char* bytes) {
  int fd = session_console != nullptr ? session_console->channel_fd(channel) : -1;
  set_continue_bytes(fd, channel, bytes);
}

void console_suspend() {
  if (suspend_depth++ > 0) return;
  if (mode_hooks.before_suspend != nullptr) mode_hooks.before_suspend();
  console_backend()->suspend();
}

void console_resume() {
  if (suspend_depth == 0 || --suspend_depth > 0) return;
  console_backend()->resume();
  if (mode_hooks.after_resume != nullptr) mode_hooks.after_resume();
}

void set_console_mode_hooks(ConsoleModeHooks hooks) { mode_hooks = hooks; }

}  // namespace platform
