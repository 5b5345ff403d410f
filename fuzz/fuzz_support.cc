/*
 * Keeps fuzz targets quiet and off the real console: messages go to a sink that discards them, and
 * one shared terminal sits on a console without input.
 */
#include "fuzz/fuzz_support.h"

#include "base/exit_status.h"
#include "menu/terminal/terminal.h"
#include "platform/console.h"
#include "platform/error_stream.h"

namespace {

void drop_message(const char*, size_t) {}

class SilentConsole : public platform::ConsoleBackend {
 public:
  bool byte_available() override { return false; }
  int read_byte() override { return -1; }
  // Reports ready though no byte is available, so a read after the wait gets -1 at once.
  platform::ConsoleWait wait_byte(int) override { return platform::ConsoleWait::kReady; }
  bool take_resize() override { return false; }
  void write(platform::ConsoleChannel, const char*, size_t) override {}
  void flush() override {}
  void suspend() override {}
  void resume() override {}
};

}  // namespace

void fuzz_setup() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::set_error_sink(drop_message);
}

terminal::Terminal& fuzz_silent_terminal() {
  // Constructed before the terminal that takes it, hence destroyed after it; both persist across
  // inputs.
  static SilentConsole console;
  static terminal::Terminal terminal(console);
  return terminal;
}
