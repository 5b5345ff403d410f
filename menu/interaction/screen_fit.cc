#include "menu/interaction/screen_fit.h"

#include <algorithm>

#include "menu/interaction/draw_menu.h"
#include "menu/interaction/open_close.h"

namespace {

void keep_header_place(Menu* menu) {
  if (menu->header_kept) return;
  menu->header_x = menu->x;
  menu->header_y = menu->y;
  menu->header_width = menu->width;
  menu->header_kept = true;
}

// Columns the menu covers: the text and both sides of the frame.
int outer_width(const Menu* menu) { return menu->width + 2 * frame_piece_width(menu); }

// Rows the menu covers besides its item rows: the frame lines, or the
// title row of a menu without a frame.
int frame_rows(const Menu* menu) { return frame_piece_width(menu) > 0 ? 2 : 1; }

// The last screen row the menu may use.
int last_usable_row(const Menu* menu, const ScreenSize& screen) {
  const bool at_right_edge = menu->x + outer_width(menu) - 1 >= screen.cols;
  return at_right_edge ? screen.rows - 1 : screen.rows;
}

}  // namespace

int header_width(const Menu* menu) { return menu->header_kept ? menu->header_width : menu->width; }

void fit_menu_columns(Menu* menu, ScreenSize screen) {
  keep_header_place(menu);
  menu->x = std::max<int16_t>(menu->header_x, 1);
  menu->y = std::max<int16_t>(menu->header_y, 1);
  // A directory menu of automatic width is as wide as its widest entry.
  menu->width = std::max(menu->header_width, menu->auto_columns);
  if (menu->width <= 0) return;  // such a menu is neither drawn nor erased
  const int sides = 2 * frame_piece_width(menu);
  menu->width = static_cast<int16_t>(std::clamp(screen.cols - sides, 1, int{menu->width}));
  const int right = menu->x + outer_width(menu) - 1;
  if (right > screen.cols) {
    menu->x = static_cast<int16_t>(std::max(screen.cols - outer_width(menu) + 1, 1));
  }
}

int fit_row_limit(const Menu* menu, ScreenSize screen) {
  return std::max(last_usable_row(menu, screen) - frame_rows(menu), 0);
}

void fit_menu_rows(Menu* menu, ScreenSize screen) {
  const int limit = fit_row_limit(menu, screen);
  const bool cut = menu->rows_shown > limit;
  if (cut) menu->rows_shown = static_cast<int16_t>(limit);
  const int last_row = last_usable_row(menu, screen);
  const int bottom = menu->y + std::max<int>(menu->rows_shown, 0) + frame_rows(menu) - 1;
  if (bottom > last_row) menu->y = static_cast<int16_t>(std::max(menu->y - (bottom - last_row), 1));
  // An input menu does not scroll, but a window the screen cuts moves on
  // far enough to show the row of its input item.
  if (menu->kind == kInputMenu) {
    const bool shown = menu->current >= 1 && menu->current <= menu->last_selectable;
    menu->top =
        static_cast<int16_t>(cut && shown ? std::max(menu->current - menu->rows_shown, 0) : 0);
  }
}

bool lies_on_screen(const Menu* menu, ScreenSize screen) {
  const int bottom = menu->y + std::max<int>(menu->rows_shown, 0) + frame_rows(menu) - 1;
  return menu->x >= 1 && menu->y >= 1 && menu->x + outer_width(menu) - 1 <= screen.cols &&
         bottom <= screen.rows;
}

void refit_menu(Menu* menu, ScreenSize screen, int keep) {
  if (!menu->header_kept || menu->width <= 0) return;
  fit_menu_columns(menu, screen);
  reread_page(menu, screen);
  menu->rows_shown = static_cast<int16_t>(window_rows(menu));
  fit_menu_rows(menu, screen);
  // The window stays within the list and holds the highlighted item.
  const int rows = menu->rows_shown;
  const int highest_top = std::max(menu->last_selectable - rows, 0);
  if (menu->top > highest_top) menu->top = static_cast<int16_t>(highest_top);
  if (keep >= 1 && rows >= 1) {
    if (keep > menu->top + rows) menu->top = static_cast<int16_t>(keep - rows);
    if (keep <= menu->top) menu->top = static_cast<int16_t>(keep - 1);
  }
}
