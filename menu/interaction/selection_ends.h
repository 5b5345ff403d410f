// Home and End in the menus: the first or last item with an action, or the
// first or last page of a file-fed hot-key menu.
#pragma once

#include "menu/interaction/session.h"
#include "menu/menufile/menu_model.h"
#include "menu/terminal/screen.h"

// Standard menus: the item 1 .. last_selectable with an action nearest to
// the start (kKeyHome) or the end (kKeyEnd), with the window moved to that
// end of the list and the menu drawn again when it moved; `prev` is
// un-highlighted.  `prev` when no item has an action.
int select_list_end(Session& session, Menu* menu, int key, int prev);

// File-fed hot-key menus: the first (kKeyHome) or last (kKeyEnd) page of
// the file, its page fitted to `screen`.  True when the page was read again.
bool read_file_end(Menu* menu, ScreenSize screen, int key);
