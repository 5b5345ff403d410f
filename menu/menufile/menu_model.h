// Building the menu table: registering menus, filling their items, the
// strings they own.
#pragma once

#include <cstddef>

#include "base/menu_table.h"

// --- Operations --------------------------------------------------------------
// A new empty menu at the end of the set's table; null when the table
// already holds MENUMAX menus (the caller reports "MENUMAX over!").
Menu* menu_register(MenuSet& set, const char* name);
// The first menu of the table with that name; null when there is none.
Menu* menu_find(const MenuSet& set, const char* name);
// Sets the label to a copy of text (null removes it).  A label set by
// item_set_label is the menu file's own text, whose variable references are
// expanded when it is shown or stored; one set by item_set_data_label is
// data, taken as it is.
void item_set_label(MenuItem* item, const char* text);
void item_set_data_label(MenuItem* item, const char* text);
char item_hot_key(MenuItem* item);

// The slot for the next item while a menu is read, `filled` slots filled
// so far: null when the menu would pass kMaxItems items (the caller
// reports "item count over.").
MenuItem* menu_next_slot(Menu* menu, int filled);
// Ends the reading of a menu (the steps after its last item line): the
// item array then ends at its last filled slot, or at the header's height.
void menu_finish(Menu* menu);

// Copies text into a field of size bytes, cut to size - 1 bytes.
void copy_cut(char* field, size_t size, const char* text);
// The same for a name or target field (kNameRoom bytes): at most 31 bytes
// in code page 932, as many as they take in UTF-8 in a UTF-8 run, cut
// there at a character boundary.
void copy_name(char* field, const char* text);
