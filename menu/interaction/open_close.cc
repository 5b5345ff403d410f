#include "menu/interaction/open_close.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/control_text.h"
#include "base/environment.h"
#include "base/exit_status.h"
#include "base/text_model.h"
#include "menu/interaction/directory.h"
#include "menu/interaction/draw_menu.h"
#include "menu/interaction/screen_fit.h"
#include "menu/menufile/frame_styles.h"
#include "menu/terminal/screen.h"
#include "platform/text_file.h"

namespace {

bool holds(const MenuChain& chain, const Menu* menu) {
  return std::find(chain.members, chain.members + chain.count, menu) != chain.members + chain.count;
}

// A menu entering the chain of the open (close) it is part of; the
// outermost entry starts the chain afresh.
class ChainEntry {
 public:
  ChainEntry(MenuChain& chain, const Menu* menu) : chain_(chain) {
    if (chain_.depth++ == 0) chain_.count = 0;
    if (chain_.count <= MENUMAX) chain_.members[chain_.count++] = menu;
  }
  ~ChainEntry() { --chain_.depth; }
  ChainEntry(const ChainEntry&) = delete;
  ChainEntry& operator=(const ChainEntry&) = delete;

 private:
  MenuChain& chain_;
};

// The failure of a companion menu that does not exist.
RunFailure missing_companion(const Menu* menu) {
  char name[kNameSize];
  char message[sizeof kMsgInvalidName + kNameSize];
  std::snprintf(message, sizeof message, kMsgInvalidName,
                quote_control_functions(name, sizeof name, menu->companion_name));
  return {kExitError, message};
}

// Opens (closes) the menu's companion: `step` is open_menu (close_menu)
// and `chain` the menus that step is in the middle of, which the companion
// is not stepped again for.  Only a failure counts: a companion that cannot
// be shown leaves the menu opened (closed) all the same.
using MenuStep = MenuResult (*)(Session& session, Menu* menu);
std::optional<RunFailure> step_companion(Session& session, const Menu* menu, const MenuChain& chain,
                                         MenuStep step) {
  if (menu->companion_mark != '+') return std::nullopt;
  Menu* companion = menu_find(session.menus, menu->companion_name);
  if (companion == nullptr) return missing_companion(menu);
  if (holds(chain, companion)) return std::nullopt;
  return step(session, companion).failure;
}

// The last item that is drawn as a row: a label entry or a separator.
int last_shown_item(const Menu* menu) {
  for (int i = std::min<int>(menu->last_selectable, menu->last_item()); i >= 1; --i) {
    const char kind = menu->items[i].kind;
    if (kind == '"' || kind == '?' || kind == '-') return i;
  }
  return 0;
}

void close_source(Menu* menu) { menu->source_file.reset(); }

// The file path of a '<' source: after one or two '<', through a variable
// when it begins with the variable mark, up to the first white space.
void source_path(const char* source, char env_mark, char* path) {
  const char* text = source + (source[1] == '<' ? 2 : 1);
  size_t n = 0;
  while (text[n] != '\0' && n + 1 < text::room(kSourcePathSize)) {
    path[n] = text[n];
    ++n;
  }
  path[n] = '\0';
  if (path[0] != '\0' && path[0] == env_mark) {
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

void load_file_items(Menu* menu, ScreenSize screen, char env_mark) {
  char path[kSourcePathRoom];
  source_path(menu->source.get(), env_mark, path);
  const bool continues = menu->source.get()[1] == '<';
  if (!continues) {
    close_source(menu);
    menu->source_file = platform::TextFile::open(path);
    menu->source_pos = 0;
  } else if (menu->source_file == nullptr) {
    menu->source_file = platform::TextFile::open(path);
  }
  if (menu->source_file == nullptr) return;
  // A "<<" source that showed the file's last line starts again at the first.
  if (!read_page(menu, screen, 0) && continues) {
    menu->source_pos = 0;
    read_page(menu, screen, 0);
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
void erase_place(Session& session, Menu* menu, ScreenSize screen, const Place& place) {
  const Place now = place_of(menu);
  set_place(menu, place);
  if (lies_on_screen(menu, screen)) erase_menu_area(session, menu);
  set_place(menu, now);
}

}  // namespace

int window_rows(const Menu* menu) {
  const int shown = last_shown_item(menu);
  return std::min<int>(std::max<int>(menu->label_rows, shown - menu->top), menu->height);
}

MenuResult open_menu(Session& session, Menu* menu) {
  if (menu == nullptr || menu->width == 0) return {false, std::nullopt};
  ChainEntry entry(session.open_chain, menu);
  // The frame the menu is fitted and drawn with (the style table may have
  // changed since it was last shown).
  menu->frame = frame_style_for(session.menus, menu);
  const Place drawn = place_of(menu);
  const ScreenSize screen = session.screen.size();
  fit_menu_columns(menu, screen);
  load_items(menu, screen, session.menus);
  // A directory menu of automatic width takes the width of its entries.
  if (menu->auto_columns > 0) fit_menu_columns(menu, screen);
  menu->rows_shown = static_cast<int16_t>(window_rows(menu));
  fit_menu_rows(menu, screen);
  // Opened again while open, in another place or size (a page with fewer
  // lines that moved up, another screen size): the old picture goes first.
  if (menu->is_open && !(place_of(menu) == drawn)) erase_place(session, menu, screen, drawn);
  draw_menu(session, menu);
  menu->is_open = true;
  return {true, step_companion(session, menu, session.open_chain, open_menu)};
}

MenuResult close_menu(Session& session, Menu* menu) {
  if (menu == nullptr || menu->width <= 0) return {false, std::nullopt};
  ChainEntry entry(session.close_chain, menu);
  erase_menu_area(session, menu);
  menu->top = 0;
  menu->is_open = false;
  close_source(menu);
  menu->source_pos = 0;
  menu->listing.reset();
  return {true, step_companion(session, menu, session.close_chain, close_menu)};
}

void load_items(Menu* menu, ScreenSize screen, const MenuSet& menus) {
  if (menu->source_kind == SourceKind::kFile) {
    load_file_items(menu, screen, menus.env_mark);
  } else if (menu->source_kind == SourceKind::kDirectory) {
    list_directory(menu, menus.esc_mark);
  }
}
