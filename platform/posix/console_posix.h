// The console on POSIX descriptors: keys from an input descriptor (a
// terminal, a pipe, a file), the two screen channels on output descriptors.
#pragma once

#include <cstddef>

#include "platform/console.h"

namespace platform {

// Descriptor for PosixConsoleFds::device: open /dev/tty on first use and
// fall back to the output descriptor when there is none.
inline constexpr int kOpenConsoleDevice = -2;

// A close-on-exec copy of `fd` numbered 10 or above, out of reach of the
// handles 0 to 9 that a child's redirections move; `fd` itself when no copy
// can be made.  The run's console writes the screen through such a copy, so
// that what a signal handler sends to put the terminal back reaches the
// terminal even while a command's output is redirected.
int console_private_copy(int fd);
// The same for a descriptor of the console's own (the console device, the
// resize pipe): `fd` is moved to the copy and closed.
int console_private_move(int fd);

struct PosixConsoleFds {
  int input = 0;
  int output = 1;                   // kStandardOutput
  int device = kOpenConsoleDevice;  // kDevice; -1 uses `output`
  int resize_fd = -1;               // read end of a pipe that becomes readable on a resize
};

class PosixConsole : public ConsoleBackend {
 public:
  explicit PosixConsole(PosixConsoleFds fds);
  ~PosixConsole() override;
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  bool byte_available() override;
  int read_byte() override;
  ConsoleWait wait_byte(int timeout_ms) override;
  bool take_resize() override;
  // The window size of the first terminal among the output, the input and
  // the console device.
  bool screen_size(int* cols, int* rows) override;
  void write(ConsoleChannel channel, const char* bytes, size_t length) override;
  void flush() override;
  void suspend() override;
  void resume() override;

  // Raw mode on the input descriptor when it is a terminal; false when it
  // is not one (nothing changed).
  bool enter_raw_mode();
  void leave_raw_mode();

  // Records a resize (what the SIGWINCH handler reports), for tests.
  void note_resize() { resize_seen_ = true; }
  // The descriptor a channel writes to (opens the console device if needed).
  int channel_fd(ConsoleChannel channel);

 private:
  static constexpr size_t kBufferSize = 16384;
  struct Buffer {
    char bytes[kBufferSize];
    size_t length = 0;
  };

  void flush_channel(ConsoleChannel channel);
  bool drain_resize_pipe();
  bool read_one(unsigned char* byte);

  PosixConsoleFds fds_;
  int device_fd_ = -1;
  bool device_opened_ = false;
  bool device_tried_ = false;
  int lookahead_ = -1;  // a byte read by byte_available, not yet handed out
  bool at_end_ = false;
  bool resize_seen_ = false;
  bool raw_ = false;
  Buffer buffers_[2];
};

// Async-signal-safe parts of the run's console (posix/console_signals.cc).
// Remembers the terminal's mode and sets raw mode; false when fd is no
// terminal.
bool terminal_set_raw(int fd);
// Puts the remembered mode back if raw mode is on.  Signal-safe.
void terminal_restore();
// Sets raw mode again after terminal_restore (around a child).
void terminal_reraw();
// Installs the SIGTERM/SIGHUP/SIGQUIT handlers, the SIGTSTP handler (unless
// the signal was ignored at start), the SIGCONT handler and the SIGWINCH
// recorder; returns the read end of the resize pipe (-1 when none could be
// made).
int install_console_signals();
// Writes the restore bytes to their channels and clears them.  Signal-safe.
void write_restore_bytes();
void set_restore_bytes(int fd, ConsoleChannel channel, const char* bytes);
// The bytes sent on continue after a stop (console_set_continue_bytes).
void set_continue_bytes(int fd, ConsoleChannel channel, const char* bytes);
// Whether a resize was recorded since the last call (clears it).
bool take_resize_signal();

}  // namespace platform
