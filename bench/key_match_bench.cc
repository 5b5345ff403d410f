// Key decoding: matching bursts against a full table (an xterm-like
// termcap entry and the terminal defaults), and reading keys through the
// console from a stream of typical bursts.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "menu/terminal/keys.h"
#include "platform/console.h"

namespace {

const uint8_t* bytes_of(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

// What a user sends most: arrows, Enter, letters, a function key, Home, a
// key nothing knows.
constexpr const char* kBursts[] = {
    "\x1bOB", "\x1bOA", "\r", "j", "\x1b[6~", "\x1bOP", "\x1b[1~", "\x1b[15~", "\x1b[1;5A", "\x7f",
};

void define_xterm_like(KeyTable& table) {
  const uint8_t esc = 0x1b, cr = 0x0d;
  table.define(0, &esc, 1);
  table.define(1, &cr, 1);
  constexpr const char* kSlots[] = {"\x1bOA",   "\x1bOB",   "\x1bOC",   "\x1bOD",   "\x1b[6~",
                                    "\x1b[5~",  "\x1b[3~",  "\x7f",     "\x1bOP",   "\x1bOQ",
                                    "\x1bOR",   "\x1bOS",   "\x1b[15~", "\x1b[17~", "\x1b[18~",
                                    "\x1b[19~", "\x1b[20~", "\x1b[21~"};
  int slot = 2;
  for (const char* s : kSlots) table.define(slot++, bytes_of(s), static_cast<int>(std::strlen(s)));
  table.define_terminal_defaults();
}

void BM_KeyMatch(benchmark::State& state) {
  KeyTable table;
  define_xterm_like(table);
  for (auto _ : state) {
    for (const char* burst : kBursts) {
      benchmark::DoNotOptimize(table.match(bytes_of(burst), static_cast<int>(std::strlen(burst))));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kBursts)));
}
BENCHMARK(BM_KeyMatch);

// The bursts over and over: every burst is there at once, as a terminal
// sends it, and the next one only once the last is read.
class BurstConsole : public platform::ConsoleBackend {
 public:
  bool byte_available() override { return pos_ < length_; }
  int read_byte() override {
    if (pos_ >= length_) next_burst();
    return static_cast<uint8_t>(kBursts[burst_][pos_++]);
  }
  platform::ConsoleWait wait_byte(int) override {
    return byte_available() ? platform::ConsoleWait::kReady : platform::ConsoleWait::kTimeout;
  }
  bool take_resize() override { return false; }
  void write(platform::ConsoleChannel, const char*, size_t) override {}
  void flush() override {}
  void suspend() override {}
  void resume() override {}

 private:
  void next_burst() {
    burst_ = (burst_ + 1) % std::size(kBursts);
    pos_ = 0;
    length_ = std::strlen(kBursts[burst_]);
  }
  size_t burst_ = std::size(kBursts) - 1;
  size_t pos_ = 0;
  size_t length_ = 0;
};

void BM_KeyRead(benchmark::State& state) {
  KeyTable table;
  define_xterm_like(table);
  BurstConsole console;
  terminal::Terminal terminal(console);
  KeyReader keys(table, terminal);
  for (auto _ : state) {
    for (size_t i = 0; i < std::size(kBursts); ++i) benchmark::DoNotOptimize(keys.read());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kBursts)));
}
BENCHMARK(BM_KeyRead);

}  // namespace

BENCHMARK_MAIN();
