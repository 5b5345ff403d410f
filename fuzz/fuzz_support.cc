#include "fuzz/fuzz_support.h"

#include "menu/startup/exit_status.h"
#include "platform/error_stream.h"

namespace {

[[noreturn]] void throw_exit(int code) { throw FuzzExit{code}; }

void drop_message(const char*, size_t) {}

}  // namespace

void fuzz_setup() {
  static bool done = false;
  if (done) return;
  done = true;
  set_exit_function(throw_exit);
  platform::set_error_sink(drop_message);
}
