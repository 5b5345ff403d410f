#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// The path of a system's own name, with its directory resolved: a name in
// /dev (/dev/stdout, /dev/null) or anywhere in /proc (/dev/fd/N,
// /proc/self/fd/N), whose links lead to what the caller has open and are
// never to be replaced.  Only the system makes the names there, so a link
// among them is followed; the name is opened in the resolved directory,
// not by the path as given, whose directories may be links that change
// meanwhile.  Empty for any other path.
std::string system_name(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? "." : path.substr(0, slash);
  if (directory.empty()) directory = "/";
  char* real = ::realpath(directory.c_str(), nullptr);
  if (real == nullptr) return "";
  std::string resolved = real;
  std::free(real);
  if (resolved != "/dev" && resolved != "/proc" && !resolved.starts_with("/proc/")) return "";
  return resolved + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

constexpr int kReplaced = -1;  // not written through: replaced by a new file
constexpr int kRefused = -2;   // neither (errno set)

// Opens a FIFO or a character device at the path itself, to be written
// through; a link there is never followed, and what was opened is told by
// fstat, so nothing swapped in at the path meanwhile is written to.  A
// descriptor, kReplaced for anything else (a regular file is never
// truncated in place), or kRefused for a FIFO or device that cannot be
// opened for writing.
int open_written_through(const char* path) {
  constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path, kFlags | O_NONBLOCK);
  // A FIFO that no one reads yet: the write waits for its reader, as
  // writing into a pipe does.
  if (fd < 0 && errno == ENXIO) {
    do {
      fd = ::open(path, kFlags);
    } while (fd < 0 && errno == EINTR);
  }
  struct stat info;
  if (fd < 0) {
    const int error = errno;
    // Telling which only chooses between failing and replacing, both safe.
    if (::lstat(path, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
      errno = error;
      return kRefused;
    }
    return kReplaced;
  }
  if (::fstat(fd, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
    ::close(fd);
    return kReplaced;
  }
  // Writes wait again, as on any file.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return kRefused;
  }
  return fd;
}

// A directory at the path (not through a link) could never be replaced:
// told before anything is written.
bool directory_in_the_way(const char* path) {
  struct stat info;
  return ::lstat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// "dir/.name.XXXXXX" for "dir/name": hidden, and in the same directory so
// that the rename stays within one file system.  A long name is cut, so
// that the new name still fits where the old one did.
std::string new_file_template(const std::string& target) {
  constexpr size_t kNameKept = 200;
  size_t slash = target.rfind('/');
  size_t base = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, base) + "." + target.substr(base, kNameKept) + ".XXXXXX";
}

mode_t permissions(NewFileAccess access) {
  if (access == NewFileAccess::kOwnerOnly) return S_IRUSR | S_IWUSR;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

bool FileReplacement::writes_in_place(const char* path) {
  struct stat info;
  if (::lstat(path, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) return true;
  return !system_name(path).empty();
}

bool FileReplacement::open(const char* path, NewFileAccess access, NewFileSync sync) {
  abandon();
  target_ = path;
  sync_ = sync == NewFileSync::kSynced;
  if (const std::string name = system_name(target_); !name.empty()) {
    stream_ = std::fopen(name.c_str(), "w");
    return stream_ != nullptr;
  }
  if (const int fd = open_written_through(path); fd != kReplaced) {
    if (fd == kRefused) return false;
    stream_ = ::fdopen(fd, "w");
    if (stream_ == nullptr) {
      const int error = errno;
      ::close(fd);
      errno = error;
    }
    return stream_ != nullptr;
  }
  if (directory_in_the_way(path)) {
    errno = EISDIR;
    return false;
  }
  std::string name = new_file_template(target_);
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  new_path_ = name;
  std::FILE* stream = nullptr;
  if (::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0 && ::fchmod(fd, permissions(access)) == 0) {
    stream = ::fdopen(fd, "w");
  }
  if (stream == nullptr) {
    int error = errno;
    ::close(fd);
    ::unlink(new_path_.c_str());
    new_path_.clear();
    errno = error;
    return false;
  }
  stream_ = stream;
  return true;
}

bool FileReplacement::commit() {
  if (stream_ == nullptr) {
    errno = EBADF;
    return false;
  }
  bool replacing = !new_path_.empty();
  int error = 0;
  errno = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) error = errno != 0 ? errno : EIO;
  if (error == 0 && replacing && sync_ && ::fsync(::fileno(stream_)) != 0) error = errno;
  if (std::fclose(stream_) != 0 && error == 0) error = errno;
  stream_ = nullptr;
  if (error == 0 && replacing && ::rename(new_path_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0 && replacing) ::unlink(new_path_.c_str());
  new_path_.clear();
  errno = error;
  return error == 0;
}

void FileReplacement::abandon() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  remove_new_file();
  new_path_.clear();
}

void FileReplacement::remove_new_file() const {
  if (!new_path_.empty()) ::unlink(new_path_.c_str());
}

int replace_file(const char* path, const char* bytes, size_t length, NewFileAccess access,
                 NewFileSync sync) {
  FileReplacement file;
  if (!file.open(path, access, sync)) return errno;
  if (std::fwrite(bytes, 1, length, file.stream()) != length) {
    int error = errno != 0 ? errno : EIO;
    file.abandon();
    return error;
  }
  return file.commit() ? 0 : errno;
}

}  // namespace platform
