// The select operation of every menu, declared in select_menu.h: the
// dispatch to the loop of the menu's kind (select_standard.cc,
// hotkey_menu.cc, input_menu.cc).
#include "menu/interaction/select_menu.h"

#include "menu/interaction/hotkey_menu.h"
#include "menu/interaction/input_menu.h"

Choice select_menu(Session& session, Menu* menu, int start) {
  switch (menu->kind) {
    case kStandardMenu:
      return select_standard(session, menu, start);
    case kHotKeyMenu:
      return select_hotkey(session, menu);
    case kInputMenu:
      return select_input(session, menu);
    default:
      return {start, std::nullopt};
  }
}
