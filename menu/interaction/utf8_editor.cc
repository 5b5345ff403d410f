// The line editor's keys in a UTF-8 run.  The field is counted in columns:
// a double-width character takes two, and one that does not fit in the
// columns left is refused.  The cursor and the erasing keys move over whole
// characters (a mark of no width goes with the character before it); typing
// overwrites whole characters, and where a narrower character replaces a
// wider one, blanks keep the rest of the text in its columns (with Insert
// on, it goes in before the rest).  A character
// arrives as several keys, one per byte; it is taken when it is complete.
// Its entry, utf8_edit_key, is declared in line_editor.h, beside the
// editor's state that input_menu.cc's code page 932 keys share.
#include <cstring>
#include <string>

#include "base/console_encoding_scanner.h"
#include "menu/interaction/line_editor.h"
#include "menu/terminal/keys.h"

namespace {

int column_of(const Editor& ed, int at) { return text::columns(ed.text, static_cast<size_t>(at)); }

int columns_between(const Editor& ed, int from, int to) {
  return text::columns(ed.text + from, static_cast<size_t>(to - from));
}

void put_shown(const Editor& ed, const char* bytes, int length, int columns) {
  if (ed.visible) {
    std::string shown(bytes, static_cast<size_t>(length));
    ed.screen().puts(shown.c_str());
  } else {
    for (int i = 0; i < columns; ++i) ed.screen().putc('*');
  }
}

void lefts(const Editor& ed, int columns) {
  for (int i = 0; i < columns; ++i) ed.screen().left();
}

// Replaces bytes [from, to) of the text with `length` bytes.
void replace(Editor* ed, int from, int to, const char* bytes, int length) {
  std::memmove(ed->text + from + length, ed->text + to, static_cast<size_t>(ed->e - to) + 1);
  std::memcpy(ed->text + from, bytes, static_cast<size_t>(length));
  ed->e += length - (to - from);
}

void key_backspace(Editor* ed) {
  if (ed->p <= 0) return;
  const int q = static_cast<int>(text::previous(ed->text, static_cast<size_t>(ed->p)));
  const int w = columns_between(*ed, q, ed->p);
  replace(ed, q, ed->p, "", 0);
  ed->p = q;
  lefts(*ed, w);
  show_rest(*ed, w);
}

void key_delete(Editor* ed) {
  if (ed->p >= ed->e) return;
  const int q = static_cast<int>(text::next(ed->text, static_cast<size_t>(ed->p)));
  const int w = columns_between(*ed, ed->p, q);
  replace(ed, ed->p, q, "", 0);
  show_rest(*ed, w);
}

void key_left(Editor* ed) {
  if (ed->p <= 0) return;
  const int q = static_cast<int>(text::previous(ed->text, static_cast<size_t>(ed->p)));
  lefts(*ed, columns_between(*ed, q, ed->p));
  ed->p = q;
}

void key_right(Editor* ed) {
  if (column_of(*ed, ed->p) >= ed->length) return;
  if (ed->p >= ed->e) {
    // Moving right past the end of the text extends it with a blank.
    if (ed->e >= ed->capacity) return;
    replace(ed, ed->p, ed->p, " ", 1);
  }
  const int q = static_cast<int>(text::next(ed->text, static_cast<size_t>(ed->p)));
  put_shown(*ed, ed->text + ed->p, q - ed->p, columns_between(*ed, ed->p, q));
  ed->p = q;
}

// A whole character typed at the cursor.
void type_char(Editor* ed, const char* bytes, int length) {
  uint32_t cp = static_cast<uint8_t>(bytes[0]);
  if (length > 1) text::utf8_sequence(bytes, static_cast<size_t>(length), &cp);
  const int w = length > 1 ? text::code_point_columns(cp) : 1;
  if (w == 0) {
    // A mark of no width joins the character before the cursor.
    if (ed->p == 0 || ed->e + length > ed->capacity) return;
    replace(ed, ed->p, ed->p, bytes, length);
    put_shown(*ed, bytes, length, 0);
    ed->p += length;
    return;
  }
  if (column_of(*ed, ed->p) + w > ed->length) return;
  if (ed->session->insert_mode && ed->p < ed->e) {
    // Inserting: the rest moves right, so the whole text must fit.
    if (column_of(*ed, ed->e) + w > ed->length || ed->e + length > ed->capacity) return;
    replace(ed, ed->p, ed->p, bytes, length);
    put_shown(*ed, bytes, length, w);
    ed->p += length;
    show_rest(*ed, 0);
    return;
  }
  // The characters it covers go; blanks fill what they covered beyond it.
  int to = ed->p;
  int covered = 0;
  while (covered < w && to < ed->e) {
    const int next = static_cast<int>(text::next(ed->text, static_cast<size_t>(to)));
    covered += columns_between(*ed, to, next);
    to = next;
  }
  const int blanks = covered > w ? covered - w : 0;
  if (ed->e - (to - ed->p) + length + blanks > ed->capacity) return;
  char piece[4 + 2];
  std::memcpy(piece, bytes, static_cast<size_t>(length));
  std::memset(piece + length, ' ', static_cast<size_t>(blanks));
  replace(ed, ed->p, to, piece, length + blanks);
  put_shown(*ed, piece, length + blanks, w + blanks);
  lefts(*ed, blanks);
  ed->p += length;
}

// A byte of a typed character: the character is taken when its last byte
// is there; a byte that cannot go on with it ends it as stray bytes.
void type_byte(Editor* ed, uint8_t byte) {
  if (ed->have > 0) {
    if (text::utf8_continues(static_cast<uint8_t>(ed->pending[0]), ed->have, byte)) {
      ed->pending[ed->have++] = static_cast<char>(byte);
      if (ed->have == ed->need) {
        ed->have = 0;
        type_char(ed, ed->pending, ed->need);
      }
      return;
    }
    const int held = ed->have;
    ed->have = 0;
    for (int i = 0; i < held; ++i) type_char(ed, ed->pending + i, 1);
  }
  const int n = text::utf8_sequence_length(byte);
  if (n < 2) {
    const char c = static_cast<char>(byte);
    type_char(ed, &c, 1);
    return;
  }
  ed->pending[0] = static_cast<char>(byte);
  ed->have = 1;
  ed->need = n;
}

}  // namespace

void utf8_edit_key(Editor* ed, int key) {
  if (key == 0) return;  // a time-out changes nothing
  if (key >= 0x20 && key <= 0xFF && key != 0x7F) {
    type_byte(ed, static_cast<uint8_t>(key));
    return;
  }
  ed->have = 0;  // another key cuts a character short
  switch (key) {
    case kKeyBs:
      key_backspace(ed);
      break;
    case kKeyDelete:
      key_delete(ed);
      break;
    case kKeyLeft:
      key_left(ed);
      break;
    case kKeyRight:
      key_right(ed);
      break;
    default:
      break;
  }
}
