// Reading menu files: 32 menus of up to 960 items each, the most the menu
// table holds.  The item count per menu is the argument, so the times show
// whether reading grows linearly with the input.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menu/menufile/menu_check.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_reader.h"
#include "menu/terminal/keys.h"

namespace {

namespace fs = std::filesystem;

// A DOS menu file of 32 menus, each a title and items - 1 entries of the
// usual kinds, with comments and a directive between the menus.
std::string write_menus(int items) {
  std::string text;
  for (int m = 1; m <= MENUMAX; ++m) {
    text += "; menu " + std::to_string(m) + "\r\n#color N=^[[37m R=^[[44m\r\n";
    text += "#menu" + std::to_string(m) + " (" + std::to_string(m) + ",2)[40*20]\r\n";
    text += "'Menu " + std::to_string(m) + "', 0, <list.txt\r\n";
    for (int i = 1; i < items; ++i) {
      switch (i % 4) {
        case 0:
          text += "'Edit file " + std::to_string(i) + "', !'mi file" + std::to_string(i) +
                  ".txt', f1\r\n";
          break;
        case 1:
          text +=
              "'Jump to " + std::to_string(i) + "', #menu" + std::to_string(m % 32 + 1) + "!\r\n";
          break;
        case 2:
          text += "\"\x83\x74\x83\x40\x83\x43\x83\x8B " + std::to_string(i) + "\", 3, >out.txt\r\n";
          break;
        default:
          text += "-\r\n";
          break;
      }
    }
    text += "\r\n";
  }
  fs::path path = fs::temp_directory_path() / ("menu_read_bench_" + std::to_string(getpid()) + "_" +
                                               std::to_string(items) + ".m");
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

void BM_ReadMenuFile(benchmark::State& state) {
  int items = static_cast<int>(state.range(0));
  std::string path = write_menus(items);
  int64_t bytes = static_cast<int64_t>(fs::file_size(path));
  MenuSet set;
  for (auto _ : state) {
    // A fresh set each time, the one before freed first.
    set = MenuSet{};
    const MenuFileResult result = read_menu_file(set, path.c_str(), "");
    if (!result.found || result.error || set.table.menu_count != MENUMAX) {
      state.SkipWithError("the menu file was not read");
      break;
    }
    benchmark::DoNotOptimize(set.table.entries[MENUMAX]->items);
  }
  state.SetItemsProcessed(state.iterations() * MENUMAX * items);
  state.SetBytesProcessed(state.iterations() * bytes);
  fs::remove(path);
}
BENCHMARK(BM_ReadMenuFile)->Arg(120)->Arg(240)->Arg(480)->Arg(960)->Unit(benchmark::kMillisecond);

// The same files read as menu --check reads them: the problems and the
// lines of every item kept, then the checks over the whole set.
void BM_CheckMenuFile(benchmark::State& state) {
  int items = static_cast<int>(state.range(0));
  std::string path = write_menus(items);
  MenuSet set;
  for (auto _ : state) {
    set = MenuSet{};
    std::vector<MenuFileResult> files;
    files.push_back(read_menu_file(set, path.c_str(), "", MenuSearch::kNamed, MenuReading::kCheck));
    if (!files[0].found || files[0].error || set.table.menu_count != MENUMAX) {
      state.SkipWithError("the menu file was not read");
      break;
    }
    check_menu_set(set, files);
    benchmark::DoNotOptimize(files[0].notes.data());
  }
  state.SetItemsProcessed(state.iterations() * MENUMAX * items);
  fs::remove(path);
}
BENCHMARK(BM_CheckMenuFile)->Arg(960)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
