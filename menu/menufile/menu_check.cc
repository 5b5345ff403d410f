/*
 * Looks through the finished menu set for problems and adds a note for each to the file its line
 * is in. For each menu recorded while reading, check_menu_set first compares its name with those
 * already met, then has its jumps and its widths checked. The line numbers come from MenuLines,
 * whose item list runs parallel to the menu's slots. All files must have been read before, since a
 * jump may lead to a menu of a later file.
 */
#include "menu/menufile/menu_check.h"

#include <cstring>
#include <map>
#include <string>

#include "base/control_text.h"
#include "base/text_model.h"

namespace {

// Where a menu of that name was first defined.
struct FirstDefinition {
  // Points into the files vector, which must not grow while the map is in use; the check only adds
  // to the notes inside its elements.
  const std::string* path;
  int line;
};

std::string menu_name(const MenuSet& set, const char* name) {
  return quoted_text((std::string(1, set.menu_mark) + name).c_str());
}

std::string item_words(const MenuItem& item) {
  if (item.label == nullptr || item.label.get()[0] == '\0') return "the item";
  return "the item \"" + quoted_text(item.label.get()) + '"';
}

// An item line's line number; 0 when it is not known.
int line_of(const MenuLines& lines, size_t index) {
  return index < lines.item.size() ? lines.item[index] : 0;
}

void check_jumps(const MenuSet& set, const MenuLines& lines, std::vector<Diagnostic>& notes) {
  const Menu* menu = lines.menu;
  // Starts at 0 because the title can jump too. The bound on last_item() matters after an item
  // count error, which clears the items but leaves their line numbers recorded.
  for (size_t i = 0; i < lines.item.size() && static_cast<int>(i) <= menu->last_item(); ++i) {
    const MenuItem& item = menu->items[i];
    // Targets and menu names are both cut by copy_name, so an overlong name can still match.
    if (item.kind == 0 || item.action != ItemAction::kJump ||
        menu_find(set, item.target) != nullptr)
      continue;
    notes.push_back({line_of(lines, i), item_words(item) + " jumps to " +
                                            menu_name(set, item.target) +
                                            ", which no file defines: choosing it ends the run"});
  }
  if (menu->companion_mark != 0 && menu_find(set, menu->companion_name) == nullptr) {
    notes.push_back({lines.companion, "the companion menu " + menu_name(set, menu->companion_name) +
                                          " is defined by no file: opening " +
                                          menu_name(set, menu->name) + " ends the run"});
  }
}

void check_widths(const MenuSet& set, const MenuLines& lines, std::vector<Diagnostic>& notes) {
  const Menu* menu = lines.menu;
  if (menu->width == 0) {
    notes.push_back({lines.header, "the menu " + menu_name(set, menu->name) +
                                       " has no width (no label has a text): opening it ends "
                                       "the run"});
  }
  // The entries of a menu fed from a file or a directory are filled at run
  // time; its own are a pattern.
  if (lines.header_width <= 0 || menu->source != nullptr) return;
  // Starts at 1, so the title's label is not measured.
  for (size_t i = 1; i < lines.item.size() && static_cast<int>(i) <= menu->last_item(); ++i) {
    const MenuItem& item = menu->items[i];
    if ((item.kind != '"' && item.kind != '?') || item.label == nullptr) continue;
    const int columns = text::columns(item.label.get());
    // A label may fill the width exactly: with width 20, 20 columns pass and 21 are noted.
    if (columns <= lines.header_width) continue;
    notes.push_back({line_of(lines, i), "the label \"" + quoted_text(item.label.get()) +
                                            "\" takes " + std::to_string(columns) +
                                            " columns, more than the menu's width " +
                                            std::to_string(lines.header_width) + ": it is cut"});
  }
}

}  // namespace

void check_menu_set(const MenuSet& set, std::vector<MenuFileResult>& files) {
  std::map<std::string, FirstDefinition> first;
  for (MenuFileResult& file : files) {
    for (const MenuLines& lines : file.menus) {
      const Menu* menu = lines.menu;
      // try_emplace leaves an existing entry alone, so a third definition is also told against the
      // first, the one menu_find returns.
      auto [at, added] = first.try_emplace(menu->name, FirstDefinition{&file.path, lines.header});
      if (!added) {
        const FirstDefinition& earlier = at->second;
        file.notes.push_back({lines.header, "the menu " + menu_name(set, menu->name) +
                                                " is defined again (first in " + *earlier.path +
                                                "(" + std::to_string(earlier.line) +
                                                ")): jumps go to the first"});
      }
      check_jumps(set, lines, file.notes);
      check_widths(set, lines, file.notes);
    }
  }
}
