// The console encoding on a full screen: 25 rows of 80 columns of Japanese
// menu text (kanji, kana, one-column symbols, attribute sequences), as
// drawing sends it, converted to UTF-8, through the PC-98 console and as the
// ANSI type's standard output.
// Bytes per second tell whether the conversion could ever slow a redraw.
#include <benchmark/benchmark.h>

#include <string>

#include "base/console_encoding.h"
#include "menu/terminal/machine_console.h"

namespace {

std::string screen_bytes(bool pc98_frame) {
  // 日本語メニュー ①○ ｶﾀｶﾅ → 40 bytes of text, 40 columns.
  const std::string text =
      "\x93\xFA\x96{\x8C\xEA\x83\x81\x83j\x83\x85\x81[ \x87@\x81\x9B \xB6\xC0\xB6\xC5 \x81\xA8"
      "abcdefghijklmno";
  std::string side = pc98_frame ? "\x86\x46" : "|";
  std::string out;
  for (int row = 1; row <= 25; ++row) {
    out += "\x1b[" + std::to_string(row) + ";1H\x1b[m" + side + "\x1b[7m" + text +
           text.substr(0, 38) + "\x1b[m" + side;
  }
  return out;
}

void BM_Cp932ToUtf8(benchmark::State& state) {
  std::string in = screen_bytes(false);
  text::Cp932ToUtf8 converter;
  std::string out;
  for (auto _ : state) {
    out.clear();
    converter.put(in.data(), in.size(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_Cp932ToUtf8);

void machine_console(benchmark::State& state, TerminalType type, bool pc98_frame) {
  std::string in = screen_bytes(pc98_frame);
  terminal::MachineConsole console(type, text::ConsoleEncoding::kUtf8);
  std::string out;
  for (auto _ : state) {
    out.clear();
    console.put(in.data(), in.size(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_Pc98Console(benchmark::State& state) { machine_console(state, kNec, true); }
BENCHMARK(BM_Pc98Console);

// Standard output of the ANSI type on a UTF-8 terminal: text converted and
// the frame codes of any style drawn.
void BM_AnsiScreen(benchmark::State& state) { machine_console(state, kAnsi, false); }
BENCHMARK(BM_AnsiScreen);

void BM_Utf8ToCp932(benchmark::State& state) {
  // Typing: 日本語 and ASCII, as a terminal sends them.
  std::string in;
  for (int i = 0; i < 100; ++i)
    in +=
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"
        "abc";
  text::Utf8ToCp932 converter;
  std::string out;
  for (auto _ : state) {
    out.clear();
    converter.put(in.data(), in.size(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_Utf8ToCp932);

}  // namespace

BENCHMARK_MAIN();
