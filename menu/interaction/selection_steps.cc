#include <cstring>

#include "menu/interaction/select_standard.h"
#include "menu/runner/environment.h"
#include "menu/runner/xsystem.h"
#include "menu/terminal/screen.h"

namespace {

bool is_white(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

bool item_has_action(const Menu* menu, int index) {
  return index >= 0 && index <= menu->last_item && menu->items[index].code != 0;
}

int find_item_by_key(const Menu* menu, int key) {
  for (int i = 0; i <= menu->last_item; ++i) {
    for (const int16_t bound : menu->items[i].keys) {
      if (bound == 0) break;
      if (bound == key) return i;
    }
  }
  return -1;
}

int store_selection(Menu* menu, int index) {
  const char* target = menu->items[0].output;
  if (index <= 0 || !item_has_action(menu, index) || target == nullptr || target[0] == '\0') {
    return -1;
  }
  const char* label = menu->items[index].label;
  char text[text::utf8_room(kStoreTextSize)];
  expand_variables(text, text::room(kStoreTextSize), label != nullptr ? label : "", 0);
  size_t length = std::strlen(text);
  while (length > 0 && is_white(text[length - 1])) text[--length] = '\0';
  const char* value = text;
  if (const char* tab = std::strchr(text, '\t'); tab != nullptr) value = tab + 1;
  while (is_white(*value)) ++value;
  return set_variable_from_selection(target, value);
}

int run_item_command(Menu* menu, int index) {
  if (index <= 0 || index > menu->last_item) return -1;
  const MenuItem& item = menu->items[index];
  if (item.code == 0 || item.code >= 33 || item.command == nullptr || item.command[0] == '\0') {
    return -1;
  }
  char command[text::utf8_room(kItemCommandSize)];
  expand_variables(command, text::room(kItemCommandSize), item.command, 0);
  return run_command_on_screen(command);
}

int run_command_on_screen(const char* command_line) {
  scr_move(1, 1);
  scr_cursor(1);
  scr_flush();
  const int status = xsystem(command_line);
  scr_cursor(0);
  return status;
}
