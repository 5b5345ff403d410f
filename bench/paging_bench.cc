// One page move in a file-fed menu, forward (next) and backward (prev),
// over a 1 KB and a 500 MB generated file.  A page move reads about a page
// of the file: the times of the two sizes should be alike.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menu/interaction/open_close.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_reader.h"
#include "menu/terminal/screen.h"
#include "platform/file_replacement.h"
#include "platform/text_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 8;         // two pages in the 1 KB file
constexpr int kLineLength = 64;  // CR LF included

// A DOS text file of numbered lines of kLineLength bytes, made once and kept
// in the temporary directory between runs.  It is written whole or not at
// all, so a run beside another never reads a file still being made.
std::string text_file(int64_t bytes) {
  const fs::path path =
      fs::temp_directory_path() / ("paging_bench_" + std::to_string(bytes) + ".txt");
  std::error_code error;
  if (fs::exists(path, error) && static_cast<int64_t>(fs::file_size(path, error)) == bytes) {
    return path.string();
  }
  platform::FileReplacement out;
  if (!out.open(path.c_str(), platform::NewFileAccess::kOrdinary)) return path.string();
  std::string block;
  const int64_t lines = bytes / kLineLength;
  std::string line(kLineLength, '.');
  line[kLineLength - 2] = '\r';
  line[kLineLength - 1] = '\n';
  for (int64_t n = 0; n < lines; ++n) {
    const std::string number = "line " + std::to_string(n) + " ";
    line.replace(0, number.size(), number);
    block += line;
    if (block.size() >= (1 << 20)) {
      std::fwrite(block.data(), 1, block.size(), out.stream());
      block.clear();
    }
  }
  block.append(static_cast<size_t>(bytes - lines * kLineLength), '.');
  std::fwrite(block.data(), 1, block.size(), out.stream());
  out.commit();
  return path.string();
}

// A standard menu of kRows rows fed from the file.
Menu* file_menu(MenuSet& menus, const std::string& file) {
  const fs::path menu_path =
      fs::temp_directory_path() / ("paging_bench_" + std::to_string(getpid()) + ".m");
  std::string text =
      "#pages (1,1)[60*" + std::to_string(kRows) + "]\r\n'Pages', 0, <" + file + "\r\n";
  for (int i = 0; i < kRows; ++i) text += ", 1\r\n";
  std::ofstream(menu_path, std::ios::binary) << text;
  bool read = read_menu_file(menus, menu_path.string().c_str(), "").found;
  fs::remove(menu_path);
  if (!read) return nullptr;
  Menu* menu = menus.table.entries[1].get();
  load_items(menu, kDefaultScreenSize, menus);
  menu->rows_shown = kRows;
  return menu;
}

// Puts the menu's page at the line that starts at `position`.
void show_page_at(Menu* menu, int64_t position) {
  menu->source_pos = static_cast<int32_t>(position);
  read_page(menu, kDefaultScreenSize, 0);
}

double seconds_of(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PageForward(benchmark::State& state) {
  MenuSet menus;
  Menu* menu = file_menu(menus, text_file(state.range(0)));
  if (menu == nullptr || menu->source_file == nullptr) {
    state.SkipWithError("the file-fed menu did not open");
    return;
  }
  const int64_t middle = (state.range(0) / 2 / kLineLength) * kLineLength;
  show_page_at(menu, middle);
  for (auto _ : state) {
    // At the last page next shows it again: start over from the middle.
    if (menu->items[kRows].line_pos < 0) show_page_at(menu, middle);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(read_page(menu, kDefaultScreenSize, 0));
    state.SetIterationTime(seconds_of(start));
  }
  state.SetBytesProcessed(state.iterations() * kRows * kLineLength);
}

void BM_PageBackward(benchmark::State& state) {
  MenuSet menus;
  Menu* menu = file_menu(menus, text_file(state.range(0)));
  if (menu == nullptr || menu->source_file == nullptr) {
    state.SkipWithError("the file-fed menu did not open");
    return;
  }
  const int64_t last_page = (state.range(0) / kLineLength - kRows) * kLineLength;
  const int64_t start_at = state.range(0) > 1 << 20 ? last_page / 2 : last_page;
  show_page_at(menu, start_at);
  for (auto _ : state) {
    // On the first page prev changes nothing: go back to where it began.
    if (menu->items[1].line_pos == 0) show_page_at(menu, start_at);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(read_page(menu, kDefaultScreenSize, -kRows));
    state.SetIterationTime(seconds_of(start));
  }
  state.SetBytesProcessed(state.iterations() * kRows * kLineLength);
}

constexpr int64_t kSmall = 1024;
constexpr int64_t kLarge = int64_t{500} << 20;

BENCHMARK(BM_PageForward)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageBackward)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
