/*
 * Serves text from a 64 KiB window over a descriptor, with the offset of the window's first byte
 * plus the index of the next one as the text position. Reads take bytes from the window and, when
 * it runs out, load the block at that position. A seek moves the index, loads a block or just
 * empties the window for the next read to fill. The end state is only a record for callers, while
 * an error stops reads from loading until it is cleared.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#include "platform/out_of_memory.h"

namespace platform {
namespace {

constexpr unsigned char kCtrlZ = 0x1A;

// pread or read, retried on EINTR.
ssize_t read_at(int fd, bool positioned, char* buffer, size_t size, int64_t position) {
  for (;;) {
    ssize_t n = positioned ? ::pread(fd, buffer, size, static_cast<off_t>(position))
                           : ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

}  // namespace

std::unique_ptr<TextFile> TextFile::open(const char* path) {
  // Without O_NONBLOCK the open of a FIFO waits for a writer, for ever when
  // none comes; reads wait again once it is open.
  int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  struct stat st;
  const bool unknown = ::fstat(fd, &st) != 0;
  if (unknown || S_ISDIR(st.st_mode)) {
    // close may change errno, so the reason is held across it.
    const int error = unknown ? errno : EISDIR;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  std::unique_ptr<TextFile> file(new (std::nothrow) TextFile(fd, true));
  if (file == nullptr) {
    ::close(fd);
    out_of_memory();
  }
  // The constructor can only leave a null buffer_; load turns that into a read error.
  if (file->buffer_ == nullptr) out_of_memory();
  return file;
}

TextFile::TextFile(int fd, bool owns_fd)
    : fd_(fd), owns_fd_(owns_fd), buffer_(static_cast<char*>(std::malloc(kBufferSize))) {
  // A pipe has no offset, so its positions count from 0 the bytes taken.
  off_t start = ::lseek(fd, 0, SEEK_CUR);
  seekable_ = start >= 0;
  buffer_start_ = seekable_ ? start : 0;
}

TextFile::~TextFile() {
  if (owns_fd_ && fd_ >= 0) ::close(fd_);
  std::free(buffer_);
}

bool TextFile::load(int64_t position, bool backward) {
  int64_t start = position;
  if (backward) {
    // Makes position the last byte of a full block: 100000 gives start 34465 and index_ 65535.
    start = position + 1 - static_cast<int64_t>(kBufferSize);
    if (start < 0) start = 0;
  }
  ssize_t n = buffer_ == nullptr ? -1 : read_at(fd_, seekable_, buffer_, kBufferSize, start);
  if (n < 0) error_ = true;
  if (n <= 0) {
    // An empty window at position keeps tell() right after a failure or the end.
    buffer_start_ = position;
    length_ = 0;
    index_ = 0;
    return false;
  }
  buffer_start_ = start;
  length_ = static_cast<size_t>(n);
  index_ = static_cast<size_t>(position - start);
  return index_ < length_;
}

bool TextFile::ensure_byte() {
  if (index_ < length_) return true;
  if (error_) return false;
  return load(tell(), false);
}

int TextFile::get_byte() {
  if (!ensure_byte()) {
    at_end_ = true;
    return -1;
  }
  unsigned char c = static_cast<unsigned char>(buffer_[index_]);
  // The Ctrl-Z is not consumed, so later reads stop at it again, even after clear_state.
  if (c == kCtrlZ) {
    at_end_ = true;
    return -1;
  }
  ++index_;
  // The look-ahead may replace the buffer when CR was its last byte, hence the copy in c. A lone
  // CR is returned as it is.
  if (c == '\r' && ensure_byte() && buffer_[index_] == '\n') {
    ++index_;
    return '\n';
  }
  return c;
}

size_t TextFile::read_line(char* buffer, size_t size) {
  if (size == 0) return 0;
  size_t n = 0;
  while (n + 1 < size) {
    // Plain bytes straight from the buffer; CR and Ctrl-Z through get_byte.
    if (index_ < length_) {
      char c = buffer_[index_];
      if (c != '\r' && static_cast<unsigned char>(c) != kCtrlZ) {
        ++index_;
        buffer[n++] = c;
        if (c == '\n') break;
        continue;
      }
    }
    int c = get_byte();
    if (c < 0) break;
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return n;
}

char* TextFile::gets(char* buffer, size_t size) {
  size_t n = read_line(buffer, size);
  // With size 1 nothing can be stored, so 0 bytes does not mean the end there.
  return n == 0 && size > 1 ? nullptr : buffer;
}

bool TextFile::seek(int64_t position) {
  if (position < 0) return false;
  if (!seekable_) {
    if (position != tell()) return false;
    clear_state();
    return true;
  }
  clear_state();
  int64_t end = buffer_start_ + static_cast<int64_t>(length_);
  // The end itself counts as inside: index_ equals length_ and the next read loads from there.
  if (position >= buffer_start_ && position <= end) {
    index_ = static_cast<size_t>(position - buffer_start_);
    return true;
  }
  // Just before the buffer: the caller is most likely walking backward.
  if (position < buffer_start_ && position + static_cast<int64_t>(kBufferSize) > buffer_start_ &&
      load(position, true)) {
    error_ = false;
    return true;
  }
  // Also reached when the backward load fails; the next read then meets the failure itself.
  buffer_start_ = position;
  length_ = 0;
  index_ = 0;
  error_ = false;
  return true;
}

int64_t TextFile::read_raw(int64_t position, char* buffer, size_t size) {
  if (!seekable_ || position < 0) return -1;
  size_t total = 0;
  while (total < size) {
    ssize_t n = read_at(fd_, true, buffer + total, size - total, position + total);
    // Bytes already read win over a later error.
    if (n < 0) return total > 0 ? static_cast<int64_t>(total) : -1;
    if (n == 0) break;
    total += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(total);
}

int64_t TextFile::size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

}  // namespace platform
