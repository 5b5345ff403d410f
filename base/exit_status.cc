#include "base/exit_status.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/error_stream.h"
#include "platform/exit_hooks.h"

namespace {

// Memory kept back for the way out when memory has run out.
constexpr size_t kReserveSize = size_t{64} * 1024;
// Given back by the new-handler, when memory has run out, on the way out.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
void* reserve = nullptr;

[[noreturn]] void finish(int code) { std::exit(code); }

// The message of a fatal exit gets out also when memory has run out: a
// sink that needs memory to convert it is dropped, and the bytes go to
// handle 2 as they are.
void write_message(const char* message) {
  try {
    platform::error_puts(message);
  } catch (const std::bad_alloc&) {
    platform::set_error_sink(nullptr);
    platform::error_puts(message);
  }
}

// The reserve goes back before the terminal is put back: a fatal exit may
// come from a shortage that was not noticed as one (the runner's own).
void release_reserve() {
  std::free(reserve);
  reserve = nullptr;
}

}  // namespace

void exit_with_message(int code, const char* message) {
  release_reserve();
  platform::run_exit_hooks();
  if (message != nullptr) write_message(message);
  finish(code);
}

void exit_with_format(int code, const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  exit_with_message(code, buffer);
}

void exit_program(int code) {
  platform::run_exit_hooks();
  finish(code);
}

void exit_out_of_memory() {
  release_reserve();
  // An allocation that fails on the way out throws instead of coming back.
  std::set_new_handler(nullptr);
  try {
    platform::run_exit_hooks();
  } catch (const std::bad_alloc&) {
  }
  write_message(kMsgAbnormal);
  finish(kExitNoMemory);
}

void install_out_of_memory_exit() {
  if (reserve == nullptr) reserve = std::malloc(kReserveSize);
  std::set_new_handler([] { exit_out_of_memory(); });
}
