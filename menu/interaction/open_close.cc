#include "menu/interaction/open_close.h"

#include <algorithm>
#include <cstring>

#include "menu/interaction/directory.h"
#include "menu/interaction/draw_menu.h"
#include "menu/interaction/screen_fit.h"
#include "base/environment.h"
#include "base/exit_status.h"
#include "menu/terminal/control_text.h"
#include "menu/terminal/screen.h"
#include "platform/text_file.h"
#include "base/text_model.h"

namespace {

// The menus of the companion chain being opened or closed: each is opened
// (closed) once, so a chain that comes back to one of its menus ends there.
struct Chain {
  const Menu* members[MENUMAX + 1];
  int count = 0;
  int depth = 0;

  bool holds(const Menu* menu) const {
    return std::find(members, members + count, menu) != members + count;
  }
};

Chain open_chain;
Chain close_chain;

class ChainEntry {
 public:
  ChainEntry(Chain& chain, const Menu* menu) : chain_(chain) {
    if (chain_.depth++ == 0) chain_.count = 0;
    if (chain_.count <= MENUMAX) chain_.members[chain_.count++] = menu;
  }
  ~ChainEntry() { --chain_.depth; }
  ChainEntry(const ChainEntry&) = delete;
  ChainEntry& operator=(const ChainEntry&) = delete;

 private:
  Chain& chain_;
};

// The companion menu named by the menu; ends the run when it is missing.
Menu* companion_of(const Menu* menu) {
  Menu* companion = menu_find(process_menu_set, menu->companion_name);
  if (companion == nullptr) {
    scr_cursor(1);
    char name[kNameSize];
    exit_with_format(kExitError, kMsgInvalidName,
                     quote_control_functions(name, sizeof name, menu->companion_name));
  }
  return companion;
}

void open_companion(const Menu* menu) {
  if (menu->companion_mark != '+') return;
  Menu* companion = companion_of(menu);
  if (open_chain.holds(companion)) return;
  mopen(companion);
}

void close_companion(const Menu* menu) {
  if (menu->companion_mark != '+') return;
  Menu* companion = companion_of(menu);
  if (close_chain.holds(companion)) return;
  close_menu(companion);
}

// The last item that is drawn as a row: a label entry or a separator.
int last_shown_item(const Menu* menu) {
  for (int i = std::min(menu->last_selectable, menu->last_item); i >= 1; --i) {
    const char kind = menu->items[i].kind;
    if (kind == '"' || kind == '?' || kind == '-') return i;
  }
  return 0;
}

void close_source(Menu* menu) {
  delete menu->source_file;
  menu->source_file = nullptr;
}

// The file path of a '<' source: after one or two '<', through a variable
// when it begins with EnvMark, up to the first white space.
void source_path(const char* source, char* path) {
  const char* text = source + (source[1] == '<' ? 2 : 1);
  size_t n = 0;
  while (text[n] != '\0' && n + 1 < text::room(kSourcePathSize)) {
    path[n] = text[n];
    ++n;
  }
  path[n] = '\0';
  if (path[0] != '\0' && path[0] == EnvMark) {
    // The lookup upper-cases the name it is given: hand it a copy, so that
    // an undefined name is tried as a file name with its letters as written.
    char name[kSourcePathRoom];
    std::memcpy(name, path + 1, n);
    lookup_variable(path, text::room(kSourcePathSize), name);
  }
  size_t end = 0;
  while (path[end] != '\0' && !text::is_white_space(path[end])) ++end;
  path[end] = '\0';
}

void load_file_items(Menu* menu) {
  char path[kSourcePathRoom];
  source_path(menu->source, path);
  const bool continues = menu->source[1] == '<';
  if (!continues) {
    close_source(menu);
    menu->source_file = platform::TextFile::open(path);
    menu->source_pos = 0;
  } else if (menu->source_file == nullptr) {
    menu->source_file = platform::TextFile::open(path);
  }
  if (menu->source_file == nullptr) return;
  // A "<<" source that showed the file's last line starts again at the first.
  if (read_page(menu, 0) == 0 && continues) {
    menu->source_pos = 0;
    read_page(menu, 0);
  }
}

// Where a menu lies on the screen.
struct Place {
  int16_t x, y, width, rows_shown;
  bool operator==(const Place&) const = default;
};

Place place_of(const Menu* menu) { return {menu->x, menu->y, menu->width, menu->rows_shown}; }

void set_place(Menu* menu, const Place& place) {
  menu->x = place.x;
  menu->y = place.y;
  menu->width = place.width;
  menu->rows_shown = place.rows_shown;
}

// Blanks the area the menu covered when it lay at `place`, unless the
// screen has shrunk under it since: blanks written there would wrap, and
// the resize repaints a cleared screen anyway.
void erase_place(Menu* menu, const Place& place) {
  const Place now = place_of(menu);
  set_place(menu, place);
  if (lies_on_screen(menu)) erase_menu_area(menu);
  set_place(menu, now);
}

}  // namespace

int window_rows(const Menu* menu) {
  const int shown = last_shown_item(menu);
  return std::min<int>(std::max<int>(menu->label_rows, shown - menu->top), menu->height);
}

int mopen(Menu* menu) {
  if (menu == nullptr || menu->width == 0) return 1;
  ChainEntry entry(open_chain, menu);
  const Place drawn = place_of(menu);
  fit_menu_columns(menu);
  load_items(menu);
  menu->rows_shown = static_cast<int16_t>(window_rows(menu));
  fit_menu_rows(menu);
  // Opened again while open, in another place or size (a page with fewer
  // lines that moved up, another screen size): the old picture goes first.
  if (menu->is_open && !(place_of(menu) == drawn)) erase_place(menu, drawn);
  draw_menu(menu);
  menu->is_open = true;
  open_companion(menu);
  return 0;
}

int close_menu(Menu* menu) {
  if (menu == nullptr || menu->width <= 0) return 1;
  ChainEntry entry(close_chain, menu);
  erase_menu_area(menu);
  menu->top = 0;
  menu->is_open = false;
  close_source(menu);
  menu->source_pos = 0;
  close_companion(menu);
  return 0;
}

int load_items(Menu* menu) {
  if (menu == nullptr) return 1;
  const char* source = menu->source;
  if (source != nullptr && source[0] == '<') {
    load_file_items(menu);
  } else if (source != nullptr && source[0] == ':') {
    list_directory(menu);
  }
  return 0;
}
