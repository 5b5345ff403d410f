#include "platform/file_handles.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

namespace platform {

namespace {

int open_flags(HandleMode mode) {
  switch (mode) {
    case HandleMode::kRead:
      return O_RDONLY;
    case HandleMode::kWriteTruncate:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case HandleMode::kWriteAppend:
      return O_WRONLY | O_CREAT | O_APPEND;
  }
  return O_RDONLY;
}

// The error number of the last failed open or save.
// The handle table is the process's own, and so is its last error (as errno).
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
int last_handle_errno = 0;

int open_retrying(const char* path, int flags, mode_t permissions) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, permissions);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) last_handle_errno = errno;
  return fd;
}

// For each saved copy, by its number: the handle it was made from was not
// inherited by children.
// Beside the process's handle table: one entry for each saved copy in it.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::vector<bool> saved_from_private;

constexpr char kNameBytes[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kNameDraws = 100;

// Random bits from the kernel; should it have none to give, a mix of the
// time, the process id and a counter, which is at least not the same twice.
uint64_t random_bits() {
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == sizeof bits) return bits;
  static uint64_t counter = 0;
  bits = static_cast<uint64_t>(std::time(nullptr)) ^ (static_cast<uint64_t>(getpid()) << 32) ^
         (++counter * 0x9E3779B97F4A7C15u);
  bits ^= bits >> 31;
  return bits * 0xBF58476D1CE4E5B9u;
}

void draw_name(char* last_six) {
  uint64_t bits = random_bits();
  for (int i = 0; i < 6; ++i) {
    last_six[i] = kNameBytes[bits % (sizeof kNameBytes - 1)];
    bits /= sizeof kNameBytes - 1;
  }
}

}  // namespace

int handle_open(const char* path, HandleMode mode) {
  return open_retrying(path, open_flags(mode), 0666);
}

int pipe_file_create(const char* path) {
  return open_retrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
}

int pipe_file_reopen(const char* path, HandleMode mode) {
  int flags = open_flags(mode) & ~O_CREAT;
  return open_retrying(path, flags | O_NOFOLLOW, 0);
}

bool handle_exists_error() { return last_handle_errno == EEXIST; }

int handle_save(int handle) {
  int flags = ::fcntl(handle, F_GETFD);
  int copy = flags < 0 ? -1 : ::fcntl(handle, F_DUPFD_CLOEXEC, kFirstPrivateHandle);
  if (copy < 0) {
    if (errno == EBADF) return kHandleClosed;
    // The handle is open, so EINVAL says that the limit is at or under the
    // first number of a saved copy: the descriptor limit, as EMFILE.
    last_handle_errno = errno == EINVAL ? EMFILE : errno;
    return -1;
  }
  auto index = static_cast<size_t>(copy);
  if (saved_from_private.size() <= index) saved_from_private.resize(index + 1);
  saved_from_private[index] = (flags & FD_CLOEXEC) != 0;
  return copy;
}

bool handle_put_back(int saved, int target) {
  auto index = static_cast<size_t>(saved);
  bool private_handle = index < saved_from_private.size() && saved_from_private[index];
  int result;
  do {
    result = ::dup3(saved, target, private_handle ? O_CLOEXEC : 0);
  } while (result < 0 && errno == EINTR);
  return result >= 0;
}

bool handle_force(int source, int target) {
  int result;
  do {
    result = ::dup2(source, target);
  } while (result < 0 && errno == EINTR);
  if (result < 0) last_handle_errno = errno;
  return result >= 0;
}

void handle_make_inheritable(int handle) { ::fcntl(handle, F_SETFD, 0); }

void handle_close(int handle) { ::close(handle); }

bool path_exists(const char* path) {
  struct stat info;
  return ::lstat(path, &info) == 0;
}

bool file_delete(const char* path) { return ::unlink(path) == 0; }

bool make_unique_name(char* name) {
  size_t length = std::strlen(name);
  if (length < 6) return false;
  for (int draw = 0; draw < kNameDraws; ++draw) {
    draw_name(name + length - 6);
    if (!path_exists(name)) return true;
  }
  return false;
}

bool next_unique_name(char* name) { return make_unique_name(name); }

const char* handle_error_text() { return std::strerror(last_handle_errno); }

}  // namespace platform
