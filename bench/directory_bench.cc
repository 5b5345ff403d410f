// Listing a directory of 100,000 files in a directory menu of 10 and of
// 959 items.  The listing keeps only the entries its items can show, so
// its memory follows the items, not the directory; the time is one pass
// over the directory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "menu/interaction/open_close.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_reader.h"
#include "platform/dir_search.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 100000;

// The directory of kFiles empty files, made once and kept in the temporary
// directory between runs.
fs::path many_files() {
  const fs::path dir = fs::temp_directory_path() / "directory_bench_files";
  std::error_code error;
  if (fs::exists(dir / "f099999.txt", error)) return dir;
  fs::create_directories(dir, error);
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%06d.txt", i);
    int fd = open((dir / name).c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) close(fd);
  }
  return dir;
}

// A directory menu of `rows` entry items (10 rows shown) over the directory.
Menu* directory_menu(MenuSet& menus, const fs::path& dir, int rows) {
  const fs::path menu_path = fs::temp_directory_path() / "directory_bench.m";
  std::string text = "#files (1,1)[40*10]\r\n<" + (dir / "*.txt").string() + ">, 0\r\n";
  text += "\"$F $S\", 1\r\n";
  for (int i = 2; i <= rows; ++i) text += "\"x\", 1\r\n";  // labels the listing replaces
  std::ofstream(menu_path, std::ios::binary) << text;
  if (!read_menu_file(menus, menu_path.string().c_str(), "").found) return nullptr;
  return menus.table.entries[1];
}

void BM_ListDirectory(benchmark::State& state) {
  const fs::path dir = many_files();
  const int rows = static_cast<int>(state.range(0));
  MenuSet menus;
  Menu* menu = directory_menu(menus, dir, rows);
  if (menu == nullptr || menu->last_selectable != rows) {
    state.SkipWithError("the directory menu was not read");
    return;
  }
  for (auto _ : state) {
    load_items(menu, menus);
    benchmark::DoNotOptimize(menu->items[1].label.get());
  }
  // The entries the search keeps while it reads the directory.
  platform::DirSearch search;
  platform::find_first((dir / "*.txt").c_str(), 0, &search, static_cast<size_t>(rows));
  state.counters["kept_kB"] =
      static_cast<double>(search.entries.capacity() * sizeof(platform::DirEntry)) / 1024;
}

// For comparison: a search that keeps every entry of the directory.
void BM_SearchKeepingEveryEntry(benchmark::State& state) {
  const fs::path dir = many_files();
  size_t kept = 0;
  for (auto _ : state) {
    platform::DirSearch search;
    benchmark::DoNotOptimize(platform::find_first((dir / "*.txt").c_str(), 0, &search));
    kept = search.entries.capacity();
  }
  state.counters["kept_kB"] = static_cast<double>(kept * sizeof(platform::DirEntry)) / 1024;
}

BENCHMARK(BM_ListDirectory)->Arg(10)->Arg(959)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeepingEveryEntry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
