// A standard menu filled from a text file or a directory is a window over
// all of its lines or matching entries.  The menu file's entry lines are
// the window's rows: they give the number of rows and each row's action,
// keys and options, whichever line or entry the row shows.  Row r shows
// item r (the window itself moves, `top` stays 0):
//   - Down on the last row and Up on the first scroll by one line; past
//     the last line Down goes to the first, before the first Up goes to
//     the last.
//   - PgDn and PgUp move a page, never past either end; Home and End go to
//     the first and the last line.
//   - A row is a stop of the cursor when it shows a line and its item has
//     an action; a row past the last line is empty and never a stop.
#pragma once

#include "menu/interaction/session.h"
#include "menu/menufile/menu_model.h"

// True for a standard menu whose rows show the lines of an open text file
// or the entries of a directory listing.
bool is_source_window(const Menu* menu);

// Whether row `row` of such a menu shows a line or an entry.
bool window_row_filled(const Menu* menu, int row);

// The row to begin on: `row` when it is a stop, else the first stop (1
// when there is none).  A window that was scrolled by `top` (a resize,
// a hot key) first becomes one whose first row is item 1.
int window_start(Session& session, Menu* menu, int row);

// Up, Bs, Down, Space, PgUp, PgDn, Home and End from row `prev`: the row
// the cursor goes to.  `prev` is painted back; the menu is drawn again
// when the window moved.  False (nothing done) for any other key.
bool window_move(Session& session, Menu* menu, int key, int prev, int* row);
