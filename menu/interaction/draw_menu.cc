#include "menu/interaction/draw_menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/text_model.h"
#include "menu/interaction/item_text.h"
#include "menu/menufile/frame_styles.h"
#include "menu/terminal/screen.h"

namespace {

// The pieces of a frame style, absent ones as empty strings.
struct FramePieces {
  int width;
  const char* ul;
  const char* ur;
  const char* ll;
  const char* lr;
  const char* v;
  const char* r;
  const char* lb;
  const char* rb;
  const char* so;
  const char* si;
  bool text;  // the elements are text, not frame codes
};

const char* piece(const char* text) { return text != nullptr ? text : ""; }

FramePieces pieces_of(const FrameStyle* style) {
  if (style == nullptr) return {0, "", "", "", "", "", "", "", "", "", "", true};
  return {style->line_width, piece(style->ul), piece(style->ur), piece(style->ll),
          piece(style->lr),  piece(style->v),  piece(style->r),  piece(style->lb),
          piece(style->rb),  piece(style->so), piece(style->si), style->text_elements};
}

// Frame bytes as the screen takes them (converted in a UTF-8 run unless
// the elements are text already).
std::string frame_text(const Screen& screen, const FramePieces& f, const char* bytes) {
  return f.text ? std::string(bytes) : screen.frame_text(bytes);
}

// The horizontal run: whole R pieces while the width has room for one
// more, and while the run's 255 bytes have room for it.
void build_rule(char* rule, const FramePieces& f, int width) {
  char* end = rule;
  *end = '\0';
  const size_t piece_length = std::strlen(f.r);
  const size_t size = text::room(kRuleSize);
  for (int left = width; left - f.width >= 0; left -= f.width) {
    if (static_cast<size_t>(end - rule) + piece_length >= size) break;
    end = append_string(end, f.r, rule + size);
  }
}

// One frame line: SO, the left end, the run, the right end, SI.
// The scratch line is shared by drawing and erasing.
void put_frame_line(Screen& screen, const FramePieces& f, const char* left, const char* rule,
                    const char* right) {
  char* line = screen.scratch();
  char* p = line;
  *p = '\0';
  for (const char* part : {f.so, left, rule, right, f.si}) {
    p = append_string(p, part, line + kDrawLineSize);
  }
  screen.puts(frame_text(screen, f, line).c_str());
}

// Of `text` what `width` columns hold, padded with blanks to exactly that
// width (a wide character that would pass the last column makes way for a
// blank), within `size` - 1 bytes; the bytes into out.
size_t pad_to_columns(char* out, size_t size, const char* text, int width) {
  const size_t room = size - 1;
  const size_t n = std::min(static_cast<size_t>(std::max(width, 0)), room);
  int used = 0;
  size_t length;
  if (text::utf8()) {
    length = text::fit(text, static_cast<int>(n), &used);
    // Marks of no width can make the bytes outgrow the room: characters
    // make way for blanks until text and blanks fit.
    while (length > 0 && length + (n - static_cast<size_t>(used)) > room) {
      length = text::whole_chars(text, length, length - 1);
      used = text::columns(text, length);
    }
  } else {
    length = std::min(std::strlen(text), n);
    used = static_cast<int>(length);
  }
  std::memmove(out, text, length);
  const size_t blanks = n - static_cast<size_t>(used);
  std::memset(out + length, ' ', blanks);
  out[length + blanks] = '\0';
  return length + blanks;
}

void put_padded(Screen& screen, const char* text, int width) {
  pad_to_columns(screen.scratch(), kDrawLineSize, text, width);
  screen.puts(screen.scratch());
}

void draw_title(Session& session, Menu* menu, int sw) {
  Screen& screen = session.screen;
  const char* label = menu->items[0].label.get();
  if (label == nullptr || label[0] == '\0') return;
  char title[text::utf8_room(kRowTextSize)];
  shown_label(title, text::room(kRowTextSize), menu->items[0], session.menus.esc_mark);
  // A title wider than the frame is cut to the run between its corners
  // (whole pieces: a width that is no multiple of the pieces leaves a gap),
  // so that it never covers a corner.
  cut_at_char_boundary(title, sw > 0 ? menu->width / sw * sw : menu->width);
  const int length = text::columns(title);
  int column = sw + (menu->width - length) / 2 + menu->x;
  if (column < 1) column = 1;
  screen.move(column, menu->y);
  screen.set_attr(menu_attribute(session.menus, menu, kAttrTitle));
  screen.puts(title);
}

// The item shown on window row r, or null past the item array.
const MenuItem* row_item(const Menu* menu, int r) {
  const int top = (menu->top >= 1 && menu->top <= menu->last_selectable) ? menu->top : 0;
  const int index = top + r;
  return index <= menu->last_item() ? &menu->items[index] : nullptr;
}

bool shows_label(const MenuItem* item) {
  return item != nullptr && (item->kind == '"' || item->kind == '?') && item->label != nullptr;
}

void draw_row(Session& session, Menu* menu, int r, const FramePieces& f, const char* rule,
              const char* side) {
  Screen& screen = session.screen;
  screen.move(menu->x, menu->y + r);
  const MenuItem* item = row_item(menu, r);
  if (item != nullptr && item->kind == '-') {
    if (f.width <= 0) return;
    screen.set_attr(menu_attribute(session.menus, menu, kAttrBorder));
    put_frame_line(screen, f, f.lb, rule, f.rb);
    return;
  }
  screen.emit(side);
  screen.set_attr(menu_attribute(session.menus, menu, kAttrNormal));
  char text[text::utf8_room(kRowTextSize)] = "";
  if (r <= menu->last_selectable && shows_label(item)) {
    shown_label(text, text::room(kRowTextSize), *item, session.menus.esc_mark);
    cut_at_char_boundary(text, menu->width);
  }
  put_padded(screen, text, menu->width);
  screen.emit(side);
}

// Row and column of an item's text, for the highlight.
struct RowPlace {
  int column;
  int row;
};

RowPlace highlight_place(const Menu* menu, int index) {
  const int r = std::max(index - menu->top, 1);
  return {menu->x + frame_piece_width(menu), menu->y + r};
}

void note_shown_highlight(Session& session, const Menu* menu, int index) {
  if (menu->number >= 1 && menu->number <= MENUMAX) {
    session.shown_highlight[menu->number] = static_cast<int16_t>(index);
  }
}

// The row text of item `index` for the highlight, padded to the width,
// into `out` (kHighlightBufferSize bytes).
void highlight_text_of(const Session& session, const Menu* menu, int index, char* out) {
  char text[text::utf8_room(kRowTextSize)] = "";
  if (index >= 0 && index <= menu->last_selectable && index <= menu->last_item() &&
      menu->items[index].label != nullptr) {
    shown_label(text, text::room(kRowTextSize), menu->items[index], session.menus.esc_mark);
    cut_at_char_boundary(text, menu->width);
  }
  // The cut keeps the text within the width, so padding only adds.
  pad_to_columns(out, kHighlightBufferSize, text, menu->width);
}

void paint_highlight(Session& session, const Menu* menu, int index, const char* text, int attribute,
                     bool defer_rest) {
  // A window without rows has no row to paint: the row below the title
  // is the bottom line of the frame, or not the menu's at all.
  if (std::max(index - menu->top, 1) > menu->rows_shown) return;
  const RowPlace place = highlight_place(menu, index);
  Screen& screen = session.screen;
  session.rest_move.pending = false;
  screen.move(place.column, place.row);
  screen.emit(Screen::attr_string(menu_attribute(session.menus, menu, attribute)));
  screen.puts(text);
  screen.attr_off();
  if (defer_rest) {
    session.rest_move = {true, place.column + 1, place.row};
  } else {
    screen.move(place.column + 1, place.row);
  }
}

}  // namespace

char* append_string(char* dest, const char* source, const char* end) {
  while (*source != '\0' && dest + 1 < end) *dest++ = *source++;
  if (dest < end) *dest = '\0';
  return dest;
}

void cut_at_char_boundary(char* text, int n) { text::cut(text, n); }

int frame_piece_width(const Menu* menu) {
  const FrameStyle* style = menu->frame;
  return style != nullptr && style->line_width > 0 ? style->line_width : 0;
}

void draw_menu(Session& session, Menu* menu) {
  if (menu == nullptr || menu->width <= 0 || menu->rows_shown < 0) return;
  Screen& screen = session.screen;
  menu->frame = frame_style_for(session.menus, menu);
  session.rest_move.pending = false;  // the draw moves the cursor itself
  note_shown_highlight(session, menu, 0);
  const FramePieces f = pieces_of(menu->frame);
  const int sw = f.width;
  screen.cursor(false);
  char rule[text::utf8_room(kRuleSize)] = "";
  if (sw > 0) {
    build_rule(rule, f, menu->width);
    screen.move(menu->x, menu->y);
    screen.set_attr(menu_attribute(session.menus, menu, kAttrBorder));
    put_frame_line(screen, f, f.ul, rule, f.ur);
  }
  draw_title(session, menu, sw);
  char side[kSideSize] = "";
  if (sw > 0) {
    char* p = side;
    for (const char* part :
         {screen.attr_off_string(),
          Screen::attr_string(menu_attribute(session.menus, menu, kAttrBorder)), f.so, f.v, f.si}) {
      p = append_string(p, part, side + kSideSize);
    }
  }
  const std::string side_shown = frame_text(screen, f, side);
  for (int r = 1; r <= menu->rows_shown; ++r) {
    draw_row(session, menu, r, f, rule, side_shown.c_str());
  }
  if (sw > 0) {
    screen.move(menu->x, menu->y + menu->rows_shown + 1);
    screen.set_attr(menu_attribute(session.menus, menu, kAttrBorder));
    put_frame_line(screen, f, f.ll, rule, f.lr);
  }
  screen.attr_off();
}

void highlight_item(Session& session, Menu* menu, int index) {
  char* highlight = selection_highlight(session, menu);
  if (highlight == nullptr) return;
  highlight_text_of(session, menu, index, highlight);
  session.highlighted_menu = menu;
  session.highlighted_index = index;
  note_shown_highlight(session, menu, index);
  paint_highlight(session, menu, index, highlight, kAttrReverse, false);
}

int shown_highlight(const Session& session, const Menu* menu) {
  if (menu == nullptr || menu->number < 1 || menu->number > MENUMAX) return 0;
  return session.shown_highlight[menu->number];
}

void paint_shown_highlight(Session& session, Menu* menu, int index) {
  if (menu == nullptr || index == 0) return;
  if (selection_highlight(session, menu) != nullptr) {
    highlight_item(session, menu, index);
    return;
  }
  char text[kHighlightBufferSize];
  highlight_text_of(session, menu, index, text);
  note_shown_highlight(session, menu, index);
  paint_highlight(session, menu, index, text, kAttrReverse, false);
}

int highlighted_item(const Session& session, const Menu* menu) {
  if (menu == nullptr || session.selecting != menu || session.highlighted_menu != menu) {
    return 0;
  }
  return session.highlighted_index;
}

void unhighlight_item(Session& session, Menu* menu, int index) {
  const char* highlight = selection_highlight(session, menu);
  if (highlight == nullptr || highlight[0] == '\0') return;
  note_shown_highlight(session, menu, 0);
  paint_highlight(session, menu, index, highlight, kAttrNormal, true);
}

void settle_cursor(Session& session) {
  RestMove& rest = session.rest_move;
  if (!rest.pending) return;
  rest.pending = false;
  session.screen.move(rest.column, rest.row);
}

void erase_menu_area(Session& session, Menu* menu) {
  if (menu == nullptr || menu->width <= 0) return;
  const int sw = frame_piece_width(menu);
  const int n =
      std::min(sw > 0 ? menu->width + 2 * sw : static_cast<int>(menu->width), kEraseWidthMax);
  const int last = sw > 0 ? menu->rows_shown + 1 : menu->rows_shown;
  Screen& screen = session.screen;
  session.rest_move.pending = false;
  note_shown_highlight(session, menu, 0);
  screen.cursor(false);
  char* line = screen.scratch();
  std::memset(line, ' ', n);
  line[n] = '\0';
  screen.attr_off();
  for (int i = 0; i <= last; ++i) {
    screen.move(menu->x, menu->y + i);
    screen.puts(line);
  }
}
