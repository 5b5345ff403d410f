/*
 * Creates menus in the set's table and shapes their item arrays. menu_register adds a menu with
 * its title slot, menu_next_slot grows the array as item lines arrive, and menu_finish trims it
 * and settles height and width. menu_finish must run once, after the last item: a second call
 * would find the width already positive and clear auto_width.
 */
#include "menu/menufile/menu_model.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Room for the title and this many entries is made when a menu is
// created: most menus never need more.
constexpr int kFirstCapacity = 30;

}  // namespace

void copy_cut(char* field, size_t size, const char* text) {
  if (size == 0) return;
  if (text == nullptr) {
    field[0] = '\0';
    return;
  }
  size_t length = std::strlen(text);
  if (length >= size) length = size - 1;
  if (length > 0) std::memcpy(field, text, length);
  field[length] = '\0';
}

void copy_name(char* field, const char* text) {
  if (!text::utf8() || text == nullptr) {
    copy_cut(field, kNameSize, text);
    return;
  }
  const size_t length = text::whole_chars(text, std::strlen(text), text::room(kNameSize) - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

Menu* menu_register(MenuSet& set, const char* name) {
  MenuTable& table = set.table;
  if (table.menu_count >= MENUMAX) return nullptr;
  // Numbering starts at 1, so entries[0] is never filled here. The table owns the menu.
  Menu* menu = (table.entries[table.menu_count + 1] = std::make_unique<Menu>()).get();
  menu->number = ++table.menu_count;
  copy_name(menu->name, name);
  menu->items.reserve(kFirstCapacity + 1);
  menu->items.emplace_back();  // the title's slot, which the header gives a key
  return menu;
}

Menu* menu_find(const MenuSet& set, const char* name) {
  if (name == nullptr) return nullptr;
  for (int n = 1; n <= set.table.menu_count; ++n) {
    Menu* menu = set.table.entries[n].get();
    if (menu != nullptr && std::strcmp(menu->name, name) == 0) return menu;
  }
  return nullptr;
}

void item_set_label(MenuItem* item, const char* text) {
  item->data_label = false;
  item->stored_from = 0;
  item->label.assign(text);
}

void item_set_data_label(MenuItem* item, const char* text) {
  item_set_label(item, text);
  // Set after item_set_label, which clears the flag.
  item->data_label = text != nullptr;
}

// Takes the label's first digit or capital: "save As 2" gives 'A'. With none, hot_key keeps its
// value and the result is 0.
char item_hot_key(MenuItem* item) {
  if (item->label == nullptr) return 0;
  for (const char* p = item->label.get(); *p != '\0'; ++p) {
    if ((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z')) {
      item->hot_key = static_cast<int16_t>(static_cast<unsigned char>(*p));
      return *p;
    }
  }
  return 0;
}

MenuItem* menu_next_slot(Menu* menu, int filled) {
  if (filled >= kMaxItems) return nullptr;
  // Growing can move the array, so pointers to earlier slots must not be kept.
  if (filled > menu->last_item()) menu->items.resize(static_cast<size_t>(filled) + 1);
  return &menu->items[static_cast<size_t>(filled)];
}

void menu_finish(Menu* menu) {
  int n = 0;
  for (int i = menu->last_item(); i > 0; --i) {
    if (menu->items[i].kind != 0) {
      n = i;
      break;
    }
  }
  int d = 0;
  // Unlike n, d passes over blank entries: labels in slots 1 to 3 and a blank in 4 give n = 4 and
  // d = 3.
  for (int i = n; i > 0; --i) {
    char kind = menu->items[i].kind;
    if (kind == '"' || kind == '?' || kind == '-') {
      d = i;
      break;
    }
  }
  menu->top = 0;
  // Grows as well as cuts: height 10 with 3 entries gives 11 slots, the title included.
  menu->items.resize(static_cast<size_t>(std::max<int>(menu->height, n)) + 1);
  menu->last_selectable = static_cast<int16_t>(menu->height > d ? menu->height : d);
  if (menu->height <= 0) menu->height = menu->label_rows;
  if (menu->label_rows > menu->height) menu->label_rows = menu->height;
  // Read before the sign is dropped below: -12 becomes width 12 with auto_width set.
  menu->auto_width = menu->width <= 0;
  if (menu->width < 0) menu->width = static_cast<int16_t>(-menu->width);
}
