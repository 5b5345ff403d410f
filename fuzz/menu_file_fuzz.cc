// Whole menu files, read once in each text encoding (code page 932, and
// UTF-8, where a file that is not valid UTF-8 is converted as it is read):
// the reader with its line classes, headers, item lines
// and every directive (keys, terminal type, attributes, frame styles, marks,
// version), then each menu that was read is opened, every row highlighted
// and the menu closed again, so the drawing code meets what the reader made
// (the rows, the frame styles the file defined, companion chains).
//
// Dynamic sources are set aside while the menus are drawn: a file-fed menu
// could name any file of the machine.  An error of the reader ends the
// input; a missing companion menu ends the open of its menu.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>

#include "base/text_model.h"
#include "fuzz/fuzz_support.h"
#include "menu/interaction/draw_menu.h"
#include "menu/interaction/open_close.h"
#include "menu/menufile/frame_styles.h"
#include "menu/menufile/menu_model.h"
#include "menu/menufile/menu_reader.h"
#include "menu/startup/startup.h"
#include "menu/terminal/keys.h"
#include "menu/terminal/screen.h"

namespace {

const std::string& input_path() {
  static const std::string path = [] {
    std::filesystem::path dir = "/dev/shm";
    if (!std::filesystem::is_directory(dir)) dir = std::filesystem::temp_directory_path();
    std::random_device random;
    std::string name = "menu_file_fuzz." + std::to_string(random()) + ".m";
    std::atexit([] { std::remove(input_path().c_str()); });
    return (dir / name).string();
  }();
  return path;
}

bool write_input(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(input_path().c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

void draw_every_menu(MenuSet& menus, KeyReader& keys, TerminalType type) {
  Screen screen(fuzz_silent_terminal());
  screen.set_type(type);
  Session session(menus, screen, keys);
  MenuTable& menu_table = menus.table;
  // No file or directory behind any menu while the menus are drawn.
  OwnedText sources[MENUMAX + 1];
  SourceKind kinds[MENUMAX + 1] = {};
  for (int n = 1; n <= menu_table.menu_count; ++n) {
    sources[n] = std::move(menu_table.entries[n]->source);
    kinds[n] = std::exchange(menu_table.entries[n]->source_kind, SourceKind::kNone);
  }
  try {
    for (int n = 1; n <= menu_table.menu_count; ++n) {
      Menu* menu = menu_table.entries[n].get();
      const MenuResult opened = open_menu(session, menu);
      if (opened.failure || !opened.done) continue;
      begin_selection(session, menu);
      for (int i = 0; i <= menu->last_selectable && i <= kMaxItems; ++i) {
        highlight_item(session, menu, i);
        unhighlight_item(session, menu, i);
      }
      end_selection(session);
      (void)close_menu(session, menu);
    }
  } catch (const FuzzExit&) {
  }
  for (int n = 1; n <= menu_table.menu_count; ++n) {
    menu_table.entries[n]->source = std::move(sources[n]);
    menu_table.entries[n]->source_kind = kinds[n];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  if (!write_input(data, size)) return 0;
  for (text::Encoding encoding : {text::Encoding::kCp932, text::Encoding::kUtf8}) {
    text::set_encoding(encoding);
    KeyTable keys;  // what KEY lines define
    KeyReader key_reader(keys, fuzz_silent_terminal());
    MenuSet menus;
    const MenuFileResult result = read_menu_file(menus, input_path().c_str(), "");
    TerminalType type = kAnsi;
    apply_terminal_settings(result.settings, keys, type);
    if (result.found && !result.error) draw_every_menu(menus, key_reader, type);
  }
  return 0;
}
