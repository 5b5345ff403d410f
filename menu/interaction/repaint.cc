/*
 * Repaints the menu screen by walking the menu table from entry 1 upwards, passing over empty
 * entries and closed menus.
 */
#include "menu/interaction/repaint.h"

#include "menu/interaction/draw_menu.h"
#include "menu/interaction/screen_fit.h"
#include "menu/menufile/menu_model.h"

void repaint_open_menus(Session& session, RepaintFrom from) {
  if (from == RepaintFrom::kBlankScreen) session.screen.clear();
  const MenuTable& table = session.menus.table;
  for (int n = 1; n <= table.menu_count; ++n) {
    Menu* open = table.entries[n];
    if (open == nullptr || !open->is_open) continue;
    // Refitting comes before drawing because it may change the menu's place, row count and window.
    refit_menu(open, highlighted_item(session, open));
    draw_menu(session, open);
  }
}
