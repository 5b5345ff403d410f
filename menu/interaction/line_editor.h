// The line editor's state, shared by its code page 932 keys (input_menu.cc)
// and its UTF-8 keys (utf8_editor.cc).
#pragma once

#include "base/text_model.h"
#include "menu/interaction/input_menu.h"

// One run of the editor: the field, the buffer and the cursor.
struct Editor {
  Session* session;
  Menu* menu;
  MenuItem* item;
  bool visible;
  int index;        // the edited item
  int offset;       // the field's first column in the row's text
  int column, row;  // screen place of the field's first column
  int length;       // L: the field's length in columns (bytes in code page 932)
  char fill;        // what an empty cell of the field shows: its '_', or a blank
  int row_room;     // columns from the field's first one to the end of its row
  char text[text::utf8_room(kEditBufferSize)];
  int p;  // cursor (a byte position)
  int e;  // end of the text
  // UTF-8: the most bytes the text may take (the value's room), and the
  // bytes of a character whose keys have not all arrived.
  int capacity;
  char pending[4];
  int have, need;

  Screen& screen() const { return session->screen; }
};

// After bs or delete: the rest of the text from the cursor and `blanks`
// empty cells (the field's fill) over the columns it no longer covers; the
// cursor stays.
void show_rest(const Editor& ed, int blanks);

// One key in a UTF-8 run (any key but cr): moves, overwrites and deletes
// whole characters.
void utf8_edit_key(Editor* ed, int key);
