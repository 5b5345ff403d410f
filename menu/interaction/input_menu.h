// Input menus: one entry is a field the user types a line into; the typed
// text is stored where the entry's store option says.
#pragma once

#include <cstddef>

#include "menu/interaction/select_menu.h"
#include "menu/interaction/session.h"
#include "menu/menufile/menu_model.h"

// The line editor's buffer: at most 127 bytes of text.
constexpr size_t kEditBufferSize = 128;
// The longest field: the cursor may pass its end by one byte (moving right
// over a double-byte character), and text and NUL must stay in the buffer.
constexpr int kFieldMax = static_cast<int>(kEditBufferSize) - 2;

// Edits item `current` and stores the text: 0 when cancelled, `current`
// when accepted, the index of an item whose key was pressed on an empty
// field, or -1 when storing failed.  The entry's own command runs after
// every store.
Choice select_input(Session& session, Menu* menu);

// The line editor on item `index`: -1 cancelled; -1 - m for a key bound to
// item m >= 1 pressed on an empty field; otherwise the cursor position in
// the accepted text (>= 0), or -1 for an empty text when the menu set's
// format version is below 230.  The accepted text is left in the item's value.
int edit_input_field(Session& session, Menu* menu, int index);

// Writes the text as it is when visible, else one '*' per byte.
void show_field_text(Screen& screen, const char* text, bool visible);
