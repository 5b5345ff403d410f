#include "menu/interaction/menu_operations.h"

#include "menu/interaction/open_close.h"
#include "menu/interaction/select_standard.h"
#include "menu/menufile/menu_model.h"

namespace {

// The select slot takes the menu alone; the main loop begins on item 0.
int select_from_start(Menu* menu) { return select_menu(menu, 0); }

}  // namespace

void install_menu_operations() {
  menu_operations = {mopen, close_menu, load_items, select_from_start};
}
