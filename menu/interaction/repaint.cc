#include "menu/interaction/repaint.h"

#include "menu/interaction/draw_menu.h"
#include "menu/interaction/screen_fit.h"
#include "menu/menufile/menu_model.h"
#include "menu/terminal/screen.h"

void repaint_open_menus(RepaintFrom from) {
  if (from == RepaintFrom::kBlankScreen) scr_clear();
  for (int n = 1; n <= menu_table.menu_count; ++n) {
    Menu* open = menu_table.entries[n];
    if (open == nullptr || !open->is_open) continue;
    refit_menu(open, highlighted_item(open));
    draw_menu(open);
  }
}
