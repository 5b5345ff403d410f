#include "menu/menufile/menu_model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/out_of_memory.h"

namespace {

// The item array starts with this capacity and grows by kItemGrowth.
constexpr int kFirstCapacity = 30;
constexpr int kItemGrowth = 10;

// Empty slots: no text, and no line of a source file behind them.
void clear_slots(MenuItem* items, int from, int count) {
  std::fill(items + from, items + from + count, MenuItem{});
}

// The item array resized to `count` slots (its texts move with it); null
// when the memory is not there, the array then as it was.
MenuItem* resize_slots(MenuItem* items, int count) {
  return static_cast<MenuItem*>(std::realloc(items, sizeof(MenuItem) * static_cast<size_t>(count)));
}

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
  Menu* menu = new Menu{};
  menu->number = ++table.menu_count;
  table.entries[menu->number] = menu;
  copy_name(menu->name, name);
  menu->last_item = kFirstCapacity;
  menu->items = resize_slots(nullptr, kFirstCapacity + 1);
  if (menu->items == nullptr) platform::out_of_memory();
  clear_slots(menu->items, 0, kFirstCapacity + 1);
  return menu;
}

Menu* menu_find(const MenuSet& set, const char* name) {
  if (name == nullptr) return nullptr;
  for (int n = 1; n <= set.table.menu_count; ++n) {
    Menu* menu = set.table.entries[n];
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
  item->data_label = text != nullptr;
}

char item_hot_key(MenuItem* item) {
  if (item->label == nullptr) return 0;
  for (const char* p = item->label; *p != '\0'; ++p) {
    if ((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z')) {
      item->keys[3] = static_cast<int16_t>(static_cast<unsigned char>(*p));
      return *p;
    }
  }
  return 0;
}

bool menu_grow_items(Menu* menu) {
  if (menu->top < menu->last_item) return true;
  int capacity = menu->last_item + kItemGrowth;
  if (capacity > kMaxItems || menu->items == nullptr) return false;
  MenuItem* items = resize_slots(menu->items, capacity + 1);
  if (items == nullptr) return false;
  clear_slots(items, menu->last_item, kItemGrowth + 1);
  menu->items = items;
  menu->last_item = static_cast<int16_t>(capacity);
  return true;
}

void menu_finish(Menu* menu) {
  int n = 0;
  for (int i = menu->last_item; i > 0; --i) {
    if (menu->items[i].kind != 0) {
      n = i;
      break;
    }
  }
  int d = 0;
  for (int i = n; i > 0; --i) {
    char kind = menu->items[i].kind;
    if (kind == '"' || kind == '?' || kind == '-') {
      d = i;
      break;
    }
  }
  const int slots = menu->last_item + 1;
  menu->top = 0;
  menu->last_item = static_cast<int16_t>(menu->height > n ? menu->height : n);
  menu->last_selectable = static_cast<int16_t>(menu->height > d ? menu->height : d);
  const int wanted = menu->last_item + 1;
  if (wanted != slots) {
    MenuItem* items = resize_slots(menu->items, wanted);
    if (items == nullptr && wanted > slots) platform::out_of_memory();
    // A shrink that fails keeps the larger array.
    if (items != nullptr) menu->items = items;
    if (wanted > slots) clear_slots(menu->items, slots, wanted - slots);
  }
  if (menu->height <= 0) menu->height = menu->label_rows;
  if (menu->label_rows > menu->height) menu->label_rows = menu->height;
  menu->auto_width = menu->width <= 0;
  if (menu->width < 0) menu->width = static_cast<int16_t>(-menu->width);
}
