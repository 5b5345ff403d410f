/*
 * Answers questions about program files by asking the system at each call; the default search path
 * is built once. check_program_file sorts a path into a kind, which is_executable_file narrows to
 * yes or no and program_file_text turns into an error text.
 */
#include "platform/program_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

const char* default_program_path() {
  static const std::string path = [] {
    size_t size = ::confstr(_CS_PATH, nullptr, 0);
    if (size == 0) return std::string("/bin:/usr/bin");
    std::string text(size, '\0');
    ::confstr(_CS_PATH, text.data(), size);
    // confstr counts the closing NUL in size, so it is dropped: 14 bytes give a path of 13.
    text.resize(size - 1);
    return text;
  }();
  return path.c_str();
}

ProgramFile check_program_file(const char* path) {
  struct stat info;
  if (::stat(path, &info) != 0) return ProgramFile::kMissing;
  if (S_ISDIR(info.st_mode)) return ProgramFile::kDirectory;
  if (!S_ISREG(info.st_mode) || ::access(path, X_OK) != 0) return ProgramFile::kNotExecutable;
  return ProgramFile::kExecutable;
}

const char* program_file_text(ProgramFile kind) {
  switch (kind) {
    case ProgramFile::kMissing:
      return std::strerror(ENOENT);
    case ProgramFile::kDirectory:
      return std::strerror(EISDIR);
    case ProgramFile::kNotExecutable:
    case ProgramFile::kExecutable:
      break;
  }
  return std::strerror(EACCES);
}

bool is_executable_file(const char* path) {
  return check_program_file(path) == ProgramFile::kExecutable;
}

bool opens_for_reading(const char* path) {
  int fd;
  do {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the fstat below then turns
    // the FIFO down.
    fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat info;
  bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

}  // namespace platform
