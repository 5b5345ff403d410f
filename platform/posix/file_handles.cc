#include "platform/file_handles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// Moves a private descriptor numbered under kFirstPrivateHandle above the
// managed handles; false (the descriptor closed) when no number is free.
bool move_above_managed(int& fd) {
  if (fd >= kFirstPrivateHandle) return true;
  int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kFirstPrivateHandle);
  // EINVAL: the limit is at or under the first private number.
  if (moved < 0) last_handle_errno = errno == EINVAL ? EMFILE : errno;
  ::close(fd);
  fd = moved;
  return moved >= 0;
}

}  // namespace

int handle_open(const char* path, HandleMode mode) {
  return open_retrying(path, open_flags(mode), 0666);
}

bool pipe_open(int& read_end, int& write_end) {
  int ends[2];
  read_end = -1;
  write_end = -1;
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    last_handle_errno = errno;
    return false;
  }
  bool moved = move_above_managed(ends[0]);
  moved = move_above_managed(ends[1]) && moved;
  if (!moved) {
    if (ends[0] >= 0) ::close(ends[0]);
    if (ends[1] >= 0) ::close(ends[1]);
    return false;
  }
  read_end = ends[0];
  write_end = ends[1];
  return true;
}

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

const char* handle_error_text() { return std::strerror(last_handle_errno); }

}  // namespace platform
