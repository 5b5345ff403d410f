#include "menu/interaction/repaint.h"

#include "menu/interaction/draw_menu.h"
#include "menu/interaction/screen_fit.h"
#include "menu/menufile/menu_model.h"

void repaint_open_menus(Session& session, RepaintFrom from) {
  if (from == RepaintFrom::kBlankScreen) session.screen.clear();
  const MenuTable& table = session.menus.table;
  const ScreenSize screen = session.screen.size();
  // The highlight of the menu whose loop runs goes on last, over whatever
  // was drawn after its menu, as the loop painted it.
  Menu* waiting = nullptr;
  int waiting_item = 0;
  for (int n = 1; n <= table.menu_count; ++n) {
    Menu* open = table.entries[n].get();
    if (open == nullptr || !open->is_open) continue;
    // Drawing paints over the highlight: it comes back on its item, parents
    // under the menus opened over them.
    const int shown = shown_highlight(session, open);
    refit_menu(open, screen, shown != 0 ? shown : highlighted_item(session, open));
    draw_menu(session, open);
    if (session.selecting == open) {
      waiting = open;
      waiting_item = shown;
    } else {
      paint_shown_highlight(session, open, shown);
    }
  }
  paint_shown_highlight(session, waiting, waiting_item);
}
