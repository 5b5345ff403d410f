#include "menu/interaction/repaint.h"

#include "menu/interaction/draw_menu.h"
#include "menu/menufile/menu_model.h"
#include "menu/terminal/screen.h"

void repaint_open_menus() {
  scr_clear();
  for (int n = 1; n <= menu_table.menu_count; ++n) {
    Menu* open = menu_table.entries[n];
    if (open != nullptr && open->is_open == 1) draw_menu(open);
  }
}
