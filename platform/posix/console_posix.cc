/*
 * Buffers output for two channels and reads input one byte at a time. A byte read only to learn
 * whether input is there waits in lookahead_, which read_byte hands out first; at_end_, once set,
 * stays set. A resize noticed during a wait is held in resize_seen_ until take_resize clears it.
 * Written bytes stay in their channel's buffer until it overflows or is flushed, so the order
 * between the channels is not kept.
 */
#include "platform/posix/console_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "platform/posix/fd_io.h"

namespace platform {
namespace {

// Input ends on hang-up or error without data; POLLIN may come with them.
constexpr short kInputReady = POLLIN | POLLHUP | POLLERR | POLLNVAL;

}  // namespace

// Takes the lowest free number from 10 up, clear of handles 0 to 9. When no copy can be made the
// result is fd itself, so a caller must compare before closing either.
int console_private_copy(int fd) {
  int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
  return copy >= 0 ? copy : fd;
}

int console_private_move(int fd) {
  if (fd < 0) return fd;
  int copy = console_private_copy(fd);
  if (copy != fd) ::close(fd);
  return copy;
}

PosixConsole::PosixConsole(PosixConsoleFds fds) : fds_(fds) {}

PosixConsole::~PosixConsole() {
  // Flushing comes first: it may still need the device descriptor closed below, or even open it.
  flush();
  leave_raw_mode();
  if (device_opened_) ::close(device_fd_);
}

int PosixConsole::channel_fd(ConsoleChannel channel) {
  if (channel == ConsoleChannel::kStandardOutput) return fds_.output;
  if (fds_.device != kOpenConsoleDevice) return fds_.device >= 0 ? fds_.device : fds_.output;
  // The device is opened at its first use and tried only once; after a failure its bytes go to the
  // output descriptor.
  if (!device_tried_) {
    device_tried_ = true;
    device_fd_ = console_private_move(::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC));
    device_opened_ = device_fd_ >= 0;
  }
  return device_opened_ ? device_fd_ : fds_.output;
}

bool PosixConsole::read_one(unsigned char* byte) {
  for (;;) {
    ssize_t n = ::read(fds_.input, byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    // A non-blocking descriptor with nothing to read is not at its end, so wait without limit and
    // read again.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd p = {fds_.input, POLLIN, 0};
      ::poll(&p, 1, -1);
      continue;
    }
    at_end_ = true;  // end of file, hang-up (EIO) or a broken descriptor
    return false;
  }
}

bool PosixConsole::byte_available() {
  if (lookahead_ >= 0) return true;
  if (at_end_) return false;
  struct pollfd p = {fds_.input, POLLIN, 0};
  int r;
  do {
    r = ::poll(&p, 1, 0);
  } while (r < 0 && errno == EINTR);
  if (r <= 0 || (p.revents & kInputReady) == 0) return false;
  // Something is there, which may be the end of input: read to know.
  unsigned char byte;
  if (!read_one(&byte)) return false;
  lookahead_ = byte;
  return true;
}

int PosixConsole::read_byte() {
  if (lookahead_ >= 0) {
    int byte = lookahead_;
    lookahead_ = -1;
    return byte;
  }
  if (at_end_) return -1;
  unsigned char byte;
  return read_one(&byte) ? byte : -1;
}

bool PosixConsole::drain_resize_pipe() {
  if (fds_.resize_fd < 0) return false;
  char sink[64];
  // Reads until nothing is left, so the descriptor has to be non-blocking.
  bool any = false;
  while (::read(fds_.resize_fd, sink, sizeof sink) > 0) any = true;
  return any;
}

// A negative timeout waits forever. kReady also covers end of input, which read_byte then reports
// as -1.
ConsoleWait PosixConsole::wait_byte(int timeout_ms) {
  if (lookahead_ >= 0 || at_end_) return ConsoleWait::kReady;
  long long deadline = timeout_ms >= 0 ? monotonic_ms() + timeout_ms : -1;
  for (;;) {
    if (resize_seen_ || take_resize_signal()) {
      resize_seen_ = true;
      return ConsoleWait::kResize;
    }
    int remaining = -1;
    if (deadline >= 0) {
      // Recomputed each round: a 500 ms wait interrupted after 200 ms goes on for 300.
      long long left = deadline - monotonic_ms();
      if (left <= 0) return ConsoleWait::kTimeout;
      remaining = static_cast<int>(left);
    }
    struct pollfd p[2] = {{fds_.input, POLLIN, 0}, {fds_.resize_fd, POLLIN, 0}};
    int r = ::poll(p, fds_.resize_fd >= 0 ? 2 : 1, remaining);
    if (r < 0 && errno != EINTR) return ConsoleWait::kReady;  // the read will tell
    if (r > 0 && (p[0].revents & kInputReady) != 0) return ConsoleWait::kReady;
    if (r > 0 && (p[1].revents & POLLIN) != 0) drain_resize_pipe();
  }
}

// Clears pipe, signal and flag together, so several resizes before the call count as one.
bool PosixConsole::take_resize() {
  drain_resize_pipe();
  bool seen = resize_seen_ || take_resize_signal();
  resize_seen_ = false;
  return seen;
}

bool PosixConsole::screen_size(int* cols, int* rows) {
  const int fds[] = {fds_.output, fds_.input, channel_fd(ConsoleChannel::kDevice)};
  for (int fd : fds) {
    struct winsize size = {};
    if (fd < 0 || ::ioctl(fd, TIOCGWINSZ, &size) != 0) continue;
    // A terminal that reports a zero size does not know it; the next descriptor is asked.
    if (size.ws_col == 0 || size.ws_row == 0) continue;
    *cols = size.ws_col;
    *rows = size.ws_row;
    return true;
  }
  return false;
}

void PosixConsole::write(ConsoleChannel channel, const char* bytes, size_t length) {
  Buffer& buffer = buffers_[static_cast<int>(channel)];
  while (length > 0) {
    if (buffer.length == kBufferSize) flush_channel(channel);
    size_t n = kBufferSize - buffer.length;
    if (n > length) n = length;
    std::memcpy(buffer.bytes + buffer.length, bytes, n);
    buffer.length += n;
    bytes += n;
    length -= n;
  }
}

void PosixConsole::flush_channel(ConsoleChannel channel) {
  Buffer& buffer = buffers_[static_cast<int>(channel)];
  if (buffer.length == 0) return;
  write_all(channel_fd(channel), buffer.bytes, buffer.length);
  buffer.length = 0;
}

void PosixConsole::flush() {
  flush_channel(ConsoleChannel::kStandardOutput);
  flush_channel(ConsoleChannel::kDevice);
}

void PosixConsole::suspend() {
  flush();
  // raw_ stays set, which tells resume to go back to raw mode.
  if (raw_) terminal_restore();
}

void PosixConsole::resume() {
  if (raw_) terminal_reraw();
}

bool PosixConsole::enter_raw_mode() {
  raw_ = terminal_set_raw(fds_.input);
  return raw_;
}

void PosixConsole::leave_raw_mode() {
  if (!raw_) return;
  terminal_restore();
  raw_ = false;
}

}  // namespace platform
