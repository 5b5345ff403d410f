// Hot-key menus: nothing is highlighted; a key bound to an item chooses it.
#pragma once

#include "menu/interaction/select_menu.h"
#include "menu/interaction/session.h"
#include "menu/menufile/menu_model.h"

// Waits for a key bound to an item and returns that item, or timeout_item
// after a time-out; in a file-fed menu next, down, prev and up page
// meanwhile.  Stores the chosen text and runs the item's command.
Choice select_hotkey(Session& session, Menu* menu);
