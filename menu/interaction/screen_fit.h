// Fitting a menu to the screen.  The model keeps the position and width
// the header gave; every open, and every resize, puts into x, y and width
// the place where the whole menu lies on the screen, and cuts the rows it
// shows so that its frame fits.
//
//   - A menu wider than the screen is cut to the screen's width.
//   - A menu that would cross the right or the bottom edge moves left or
//     up just enough.
//   - A menu taller than the screen shows as many rows as fit; it then
//     scrolls and pages like a menu whose header sets that height.
//   - The bottom-right cell is never written: a terminal that wraps there
//     scrolls the whole screen.  A menu that reaches the last column stays
//     off the last row.
#pragma once

#include "menu/menufile/menu_model.h"
#include "menu/terminal/screen.h"

// x, y and width from the header's numbers, fitted to the screen's width.
void fit_menu_columns(Menu* menu, ScreenSize screen);

// The most item rows the screen has room for, with the menu's frame (or
// title row) and its present column and width.
int fit_row_limit(const Menu* menu, ScreenSize screen);

// rows_shown cut to fit_row_limit, and y moved up so that the menu's last
// row is on the screen.
void fit_menu_rows(Menu* menu, ScreenSize screen);

// Whether the menu's area, where it lies now, is inside the screen.
bool lies_on_screen(const Menu* menu, ScreenSize screen);

// The width the header gave (the width before any fit).
int header_width(const Menu* menu);

// Fits an open menu again after the screen changed size: columns, the page
// of a file-fed menu whose page is its window, the rows shown, and the
// window moved so that item `keep` (0: none) stays in it.
void refit_menu(Menu* menu, ScreenSize screen, int keep);
