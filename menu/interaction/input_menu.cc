// The input loop and its line editor.  Typing overwrites (Insert switches
// to inserting and back); the cursor and the erasing keys move over
// double-byte characters as one.  In a UTF-8 run the field is counted in
// columns and the editor works on whole characters (utf8_editor.cc).
#include "menu/interaction/input_menu.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/environment.h"
#include "base/text_model.h"
#include "menu/interaction/draw_menu.h"
#include "menu/interaction/item_text.h"
#include "menu/interaction/key_wait.h"
#include "menu/interaction/line_editor.h"
#include "menu/interaction/select_menu.h"
#include "menu/terminal/keys.h"

namespace {

bool is_trail_at(const Editor& ed, int index) {
  return text::byte_class(ed.text, static_cast<size_t>(index)) == text::ByteClass::kTrail;
}
bool is_lead_at(const Editor& ed, int index) {
  return text::byte_class(ed.text, static_cast<size_t>(index)) == text::ByteClass::kLead;
}

void put_field_byte(const Editor& ed, char byte) { ed.screen().putc(ed.visible ? byte : '*'); }

// Takes byte `index` out of the text; what follows moves one to the left.
void remove_byte(Editor* ed, int index) {
  std::memmove(ed->text + index, ed->text + index + 1, static_cast<size_t>(ed->e - index));
  --ed->e;
}

void key_backspace(Editor* ed) {
  if (ed->p <= 0) return;
  int blanks = 1;
  if (is_trail_at(*ed, ed->p - 1)) {
    remove_byte(ed, ed->p - 1);
    --ed->p;
    ed->screen().left();
    blanks = 2;
  }
  remove_byte(ed, ed->p - 1);
  ed->text[ed->e] = '\0';
  ed->screen().left();
  --ed->p;
  show_rest(*ed, blanks);
}

void key_delete(Editor* ed) {
  if (ed->p >= ed->e) return;
  int blanks = 1;
  // A lead byte typed last has no trail byte yet: it goes alone.
  if (is_lead_at(*ed, ed->p) && ed->p + 1 < ed->e) {
    remove_byte(ed, ed->p);
    blanks = 2;
  }
  remove_byte(ed, ed->p);
  ed->text[ed->e] = '\0';
  show_rest(*ed, blanks);
}

void key_left(Editor* ed) {
  if (ed->p <= 0) return;
  if (is_trail_at(*ed, ed->p - 1)) {
    --ed->p;
    ed->screen().left();
  }
  --ed->p;
  ed->screen().left();
}

void key_right(Editor* ed) {
  if (ed->p >= ed->length) return;
  // Over a lead byte in the last column of the row the blank that would
  // follow it lands on the frame.
  if (is_lead_at(*ed, ed->p) && ed->p + 2 > ed->row_room) return;
  if (is_lead_at(*ed, ed->p)) put_field_byte(*ed, ed->text[ed->p++]);
  if (ed->text[ed->p] == '\0') ed->text[ed->p] = ' ';  // extends the text with a blank
  put_field_byte(*ed, ed->text[ed->p++]);
}

void key_type(Editor* ed, int byte) {
  if (ed->p >= ed->length) return;
  if (ed->session->insert_mode && ed->p < ed->e) {
    if (ed->e >= ed->length) return;  // the field is full
    std::memmove(ed->text + ed->p + 1, ed->text + ed->p, static_cast<size_t>(ed->e - ed->p));
    ed->text[++ed->e] = '\0';
    put_field_byte(*ed, static_cast<char>(byte));
    ed->text[ed->p++] = static_cast<char>(byte);
    show_rest(*ed, 0);
    return;
  }
  put_field_byte(*ed, static_cast<char>(byte));
  ed->text[ed->p++] = static_cast<char>(byte);
}

// Home and End: the cursor to the start or the end of the text.
void key_home_end(Editor* ed, int key) {
  ed->p = key == kKeyHome ? 0 : ed->e;
  ed->screen().move(ed->column + text::columns(ed->text, static_cast<size_t>(ed->p)), ed->row);
}

// Ctrl-U: the field empties.
void key_erase_all(Editor* ed) {
  Screen& screen = ed->screen();
  screen.move(ed->column, ed->row);
  for (int i = text::columns(ed->text, static_cast<size_t>(ed->e)); i > 0; --i) {
    screen.putc(ed->fill);
  }
  screen.move(ed->column, ed->row);
  std::memset(ed->text, 0, sizeof ed->text);
  ed->p = ed->e = 0;
}

// A byte that is no control character (those are 01h-1Fh and 7Fh).
bool is_typed_byte(int key) { return key >= 0x20 && key <= 0xFF && key != 0x7F; }

// The field's place on the screen, from where the menu lies now.
void place_field(Editor* ed) {
  ed->column = ed->menu->x + frame_piece_width(ed->menu) + ed->offset;
  ed->row = ed->menu->y + ed->index - ed->menu->top;
}

// A resize redrew the menus, perhaps in another place: the field's text
// and the cursor come back.
void repaint_field(Session& session, Menu*) {
  if (session.active_editor == nullptr) return;
  Editor& ed = *session.active_editor;
  Screen& screen = session.screen;
  place_field(&ed);
  screen.move(ed.column, ed.row);
  screen.save_cursor();
  show_field_text(screen, ed.text, ed.visible);
  // The cells past the text as editing leaves them (over the label of a
  // field without underscores).
  for (int i = text::columns(ed.text); i < ed.length; ++i) screen.putc(ed.fill);
  screen.move(ed.column + text::columns(ed.text, static_cast<size_t>(ed.p)), ed.row);
  screen.cursor(true);
}

// Gives the item's value its room of width + 2 bytes (what they take in
// the run's encoding), keeping what fits of its text; false when the
// memory is not there.
bool size_value(MenuItem* item, int width) {
  const size_t size = text::room(static_cast<size_t>(width) + 2);
  if (!item->value.resize(size)) return false;
  cut_at_char_boundary(item->value.get(), width + 1);
  return true;
}

// The field from the expanded label, the text it starts with, the cursor
// placed at its start.
void set_up_field(Editor* ed, int index) {
  Menu* menu = ed->menu;
  const int width = std::max<int>(menu->width, 0);
  char label[text::utf8_room(kEditBufferSize)];
  shown_label(label, text::room(kEditBufferSize), *ed->item, ed->session->menus.esc_mark);
  int offset = 0;
  ed->fill = ' ';
  if (const char* mark = std::strchr(label, '_'); mark != nullptr) {
    offset = text::columns(label, static_cast<size_t>(mark - label));
    ed->length = static_cast<int>(std::strspn(mark, "_"));
    ed->fill = '_';
  } else {
    // No underscores: the whole row is the field, offered with the label.
    ed->length = width;
    const size_t n = std::min<size_t>(std::strlen(label), text::room(width + 2) - 1);
    std::memcpy(ed->item->value.get(), label, n);
    ed->item->value.get()[n] = '\0';
    cut_at_char_boundary(ed->item->value.get(), width);
  }
  // The field ends with the row: a menu cut to fit the screen cuts it.
  ed->row_room = width - offset;
  ed->length = std::max(std::min({ed->length, ed->row_room, kFieldMax}), 0);
  ed->index = index;
  ed->offset = offset;
  place_field(ed);
  Screen& screen = ed->screen();
  screen.move(ed->column, ed->row);
  screen.cursor(true);

  std::memset(ed->text, 0, sizeof ed->text);
  if (text::utf8()) {
    // The text starts with what of the value the field's columns hold.
    std::strncpy(ed->text, ed->item->value.get(), sizeof ed->text - 1);
    text::cut(ed->text, ed->length);
  } else {
    const size_t room = static_cast<size_t>(std::min(ed->length + 3, width + 1));
    std::strncpy(ed->text, ed->item->value.get(), std::min(room, kEditBufferSize - 1));
    cut_at_char_boundary(ed->text, static_cast<int>(room));
  }
  screen.save_cursor();
  show_field_text(screen, ed->text, ed->visible);
  ed->p = ed->e = static_cast<int>(std::strlen(ed->text));
  ed->capacity = static_cast<int>(std::min(sizeof ed->text, text::room(width + 2))) - 1;
}

int leave(Session& session, int result) {
  session.active_editor = nullptr;
  session.resize_hook = nullptr;
  return result;
}

int accept(Editor* ed) {
  ed->text[ed->e] = '\0';
  std::strcpy(ed->item->value.get(), ed->text);
  ed->screen().restore_cursor();
  ed->screen().cursor(false);
  Session& session = *ed->session;
  if (session.menus.format_version < 230 && ed->e <= 0) return leave(session, -1);
  return leave(session, ed->p);
}

}  // namespace

void show_rest(const Editor& ed, int blanks) {
  Screen& screen = ed.screen();
  screen.save_cursor();
  show_field_text(screen, ed.text + ed.p, ed.visible);
  for (int i = 0; i < blanks; ++i) screen.putc(ed.fill);
  screen.restore_cursor();
}

void show_field_text(Screen& screen, const char* text, bool visible) {
  if (visible) {
    screen.puts(text);
    return;
  }
  for (int n = text::columns(text); n > 0; --n) screen.putc('*');
}

int edit_input_field(Session& session, Menu* menu, int index) {
  Screen& screen = session.screen;
  Editor ed{};
  ed.session = &session;
  ed.menu = menu;
  ed.item = &menu->items[index];
  ed.visible = ed.item->kind != '?';
  if (!size_value(ed.item, std::max<int>(menu->width, 0))) return -1;
  set_up_field(&ed, index);
  session.active_editor = &ed;
  session.resize_hook = repaint_field;

  for (;;) {
    const int k = wait_for_key(session, menu);
    if (k == kKeyEndOfInput) return leave(session, -1);
    const int m = find_item_by_key(menu, k);
    if (m == 0) {
      // The field shows the stored text again, from its first column.
      screen.move(ed.column, ed.row);
      show_field_text(screen, ed.item->value.get(), ed.visible);
      screen.cursor(false);
      return leave(session, -1);
    }
    if (m > 0 && ed.e < 1) {
      ed.text[ed.e] = '\0';
      screen.restore_cursor();
      screen.cursor(false);
      return leave(session, -1 - m);
    }
    // A key other than a character's next byte cuts a character being
    // typed short, as the editor does for its own keys.
    if (k < 0 || k == kCtrlU) ed.have = 0;
    switch (k) {
      case kKeyCr:
        return accept(&ed);
      case kKeyHome:
      case kKeyEnd:
        key_home_end(&ed, k);
        continue;
      case kKeyInsert:
        session.insert_mode = !session.insert_mode;
        continue;
      case kCtrlU:
        key_erase_all(&ed);
        continue;
      default:
        break;
    }
    if (text::utf8()) {
      utf8_edit_key(&ed, k);
      continue;
    }
    switch (k) {
      case kKeyBs:
        key_backspace(&ed);
        break;
      case kKeyDelete:
        key_delete(&ed);
        break;
      case kKeyLeft:
        key_left(&ed);
        break;
      case kKeyRight:
        key_right(&ed);
        break;
      default:
        if (is_typed_byte(k)) key_type(&ed, k);
        break;
    }
    ed.e = std::max(ed.e, ed.p);
  }
}

Choice select_input(Session& session, Menu* menu) {
  const int i = menu->current;
  if (i < 1 || i > menu->last_item()) return {0, std::nullopt};
  MenuItem* item = &menu->items[i];
  if (item->value != nullptr) item->value.get()[0] = '\0';
  const int r = edit_input_field(session, menu, i);
  if (r == -1) return {0, std::nullopt};
  const bool stored =
      store_value(session, item->output.get(), item->value != nullptr ? item->value.get() : "");
  const int result = !stored ? -1 : r < 0 ? -1 - r : i;
  const std::optional<XsystemResult> ran = run_chosen_command(session, menu, i);
  return {result, ran ? ran->failure : std::nullopt};
}
