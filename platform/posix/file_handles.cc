#include "platform/file_handles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

int open_retrying(const char* path, int flags, mode_t permissions) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, permissions);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int last_open_errno = 0;

// For each saved copy, by its number: the handle it was made from was not
// inherited by children.
std::vector<bool> saved_from_private;

// The number of this run's pipe file names, made once from the time of day
// and the process id.
unsigned run_number() {
  static const unsigned number =
      (static_cast<unsigned>(std::time(nullptr)) * 2654435761u ^ static_cast<unsigned>(getpid())) &
      0xFFFFu;
  return number;
}

}  // namespace

int handle_open(const char* path, HandleMode mode) {
  return open_retrying(path, open_flags(mode), 0666);
}

int pipe_file_create(const char* path) {
  int fd = open_retrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  last_open_errno = fd < 0 ? errno : 0;
  return fd;
}

int pipe_file_reopen(const char* path, HandleMode mode) {
  int flags = open_flags(mode) & ~O_CREAT;
  return open_retrying(path, flags | O_NOFOLLOW, 0);
}

bool handle_exists_error() { return last_open_errno == EEXIST; }

int handle_save(int handle) {
  int flags = ::fcntl(handle, F_GETFD);
  int copy = flags < 0 ? -1 : ::fcntl(handle, F_DUPFD_CLOEXEC, kFirstPrivateHandle);
  if (copy < 0) return errno == EBADF ? kHandleClosed : -1;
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
  char digits[8];
  std::snprintf(digits, sizeof digits, "%06u", run_number());
  std::memcpy(name + length - 6, digits, 6);
  return !path_exists(name) || next_unique_name(name);
}

bool next_unique_name(char* name) {
  char* first = name + std::strlen(name) - 6;
  do {
    if (*first == '0') {
      *first = 'a';
    } else if (*first >= 'a' && *first < 'z') {
      ++*first;
    } else {
      return false;
    }
  } while (path_exists(name));
  return true;
}

}  // namespace platform
