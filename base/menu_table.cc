#include "base/menu_table.h"

#include <cstdlib>
#include <utility>

#include "platform/text_file.h"

namespace {

// Frees every menu of the table and everything it holds.
void free_menus(MenuTable& table) {
  for (int n = 1; n <= table.menu_count; ++n) {
    Menu* menu = table.entries[n];
    if (menu == nullptr) continue;
    free_menu_items(menu);
    menu->source.reset();
    menu->entry_format.reset();
    delete menu->source_file;
    delete menu->listing;
    delete menu;
  }
  table = MenuTable{};
}

}  // namespace

MenuSet::MenuSet(MenuSet&& other) noexcept { *this = std::move(other); }

MenuSet& MenuSet::operator=(MenuSet&& other) noexcept {
  if (this == &other) return *this;
  free_menus(table);
  table = std::exchange(other.table, MenuTable{});
  file_names = std::move(other.file_names);
  other.file_names.clear();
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
  for (int i = 0; i <= menu->last_item; ++i) {
    MenuItem& item = menu->items[i];
    item.label.reset();
    item.value.reset();
    item.output.reset();
    item.command.reset();
  }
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
