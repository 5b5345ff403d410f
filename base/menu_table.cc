#include "base/menu_table.h"

#include <cstdlib>
#include <utility>

#include "platform/text_file.h"

MenuSet process_menu_set;

namespace {

void free_item_texts(MenuItem* item) {
  std::free(item->label);
  std::free(item->value);
  std::free(item->output);
  std::free(item->command);
}

// Frees every menu of the table and everything it holds; the file name is
// shared by the menus of one file and goes with the last of them.
void free_menus(MenuTable& table) {
  for (int n = 1; n <= table.menu_count; ++n) {
    Menu* menu = table.entries[n];
    if (menu == nullptr) continue;
    bool shared = false;
    for (int later = n + 1; later <= table.menu_count; ++later) {
      const Menu* other = table.entries[later];
      if (other != nullptr && other->file_name == menu->file_name) shared = true;
    }
    if (!shared) std::free(menu->file_name);
    free_menu_items(menu);
    std::free(menu->source);
    std::free(menu->entry_format);
    delete menu->source_file;
    std::free(menu);
  }
  table = MenuTable{};
}

}  // namespace

MenuSet::MenuSet(MenuSet&& other) noexcept { *this = std::move(other); }

MenuSet& MenuSet::operator=(MenuSet&& other) noexcept {
  if (this == &other) return *this;
  free_menus(table);
  table = std::exchange(other.table, MenuTable{});
  menu_mark = other.menu_mark;
  esc_mark = other.esc_mark;
  env_mark = other.env_mark;
  format_version = other.format_version;
  default_attributes = other.default_attributes;
  pending_attributes = other.pending_attributes;
  pending_frame_style = other.pending_frame_style;
  frames = other.frames;
  return *this;
}

MenuSet::~MenuSet() { free_menus(table); }

void free_menu_items(Menu* menu) {
  if (menu->items == nullptr) return;
  for (int i = 0; i <= menu->last_item; ++i) free_item_texts(&menu->items[i]);
  std::free(menu->items);
  menu->items = nullptr;
}

const char* menu_attribute(const MenuSet& set, const Menu* menu, int index) {
  int k = index;
  if (menu != nullptr) {
    const AttributeSet& m = menu->attributes;
    if (m.text[kAttrNormal][0] != 0) {
      if (k == kAttrTitle && m.text[kAttrTitle][0] == 0) k = kAttrBorder;
      if (k == kAttrBorder && m.text[kAttrBorder][0] == 0) k = kAttrNormal;
    }
    if (m.text[k][0] != 0) return m.text[k];
  }
  const AttributeSet& g = set.default_attributes;
  if (k == kAttrTitle && g.text[kAttrTitle][0] == 0) k = kAttrBorder;
  if (k == kAttrBorder && g.text[kAttrBorder][0] == 0) k = kAttrNormal;
  if (g.text[k][0] != 0) return g.text[k];
  return nullptr;
}

const char* menu_attribute(const Menu* menu, int index) {
  return menu_attribute(process_menu_set, menu, index);
}
