// A directory menu over a directory of 100,000 files: opening it (the
// listing of every entry, kept compactly while the menu is open) and one
// page move of its window, with 10 and 959 rows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "menu/interaction/directory.h"
#include "menu/interaction/open_close.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_reader.h"
#include "menu/terminal/screen.h"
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
  return menus.table.entries[1].get();
}

// The bytes the listing of the menu keeps: its records and its names.
double listing_kb(const Menu* menu) {
  const platform::DirSearch& search = menu->listing->search;
  return static_cast<double>(search.records.capacity() * sizeof(platform::DirRecord) +
                             search.names.capacity()) /
         1024;
}

// Opening: the whole listing, every name read, sorted and looked at.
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
    load_items(menu, kDefaultScreenSize, menus);
    benchmark::DoNotOptimize(menu->items[1].label.get());
  }
  state.counters["listing_kB"] = listing_kb(menu);
}

// One page move of the window over the listing: the rows of the next
// page formatted from the records the listing keeps.
void BM_DirectoryPageMove(benchmark::State& state) {
  const fs::path dir = many_files();
  const int rows = static_cast<int>(state.range(0));
  MenuSet menus;
  Menu* menu = directory_menu(menus, dir, rows);
  if (menu == nullptr) {
    state.SkipWithError("the directory menu was not read");
    return;
  }
  load_items(menu, kDefaultScreenSize, menus);
  const size_t count = platform::entry_count(menu->listing->search);
  for (auto _ : state) {
    DirectoryListing* listing = menu->listing.get();
    listing->first = listing->first + 2 * rows <= count ? listing->first + rows : 0;
    fill_directory_rows(menu, menus.esc_mark);
    benchmark::DoNotOptimize(menu->items[1].label.get());
  }
  state.counters["listing_kB"] = listing_kb(menu);
}

BENCHMARK(BM_ListDirectory)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectoryPageMove)->Arg(10)->Arg(959)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
