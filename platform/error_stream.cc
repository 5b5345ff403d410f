/*
 * Every error message ends in error_write, which chooses between the installed sink and descriptor
 * 2 at each call, while the two direct writers go past the sink.
 */
#include "platform/error_stream.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/posix/fd_io.h"

namespace platform {
namespace {

// The standard error stream is the process's: messages at exit pass the sink too.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
ErrorSink sink = nullptr;

}  // namespace

void error_write(const char* bytes, size_t length) {
  if (sink != nullptr) {
    sink(bytes, length);
  } else {
    write_all(2, bytes, length);
  }
}

void error_puts(const char* text) { error_write(text, std::strlen(text)); }

void error_printf(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the length the whole text would need, not what it stored, so a 2000-byte
  // message goes out as its first 1023 bytes, without the NUL.
  size_t length = static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1;
  error_write(buffer, length);
}

void set_error_sink(ErrorSink new_sink) { sink = new_sink; }

void error_write_direct(const char* bytes, size_t length) { write_all(2, bytes, length); }

void output_write(const char* bytes, size_t length) { write_all(1, bytes, length); }

}  // namespace platform
