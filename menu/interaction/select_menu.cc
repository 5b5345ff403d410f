#include "menu/interaction/hotkey_menu.h"
#include "menu/interaction/input_menu.h"
#include "menu/interaction/select_standard.h"

int select_menu(Menu* menu, int start) {
  switch (menu->kind) {
    case kStandardMenu:
      return select_standard(menu, start);
    case kHotKeyMenu:
      return select_hotkey(menu);
    case kInputMenu:
      return select_input(menu);
    default:
      return start;
  }
}
