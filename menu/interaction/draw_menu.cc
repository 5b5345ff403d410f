#include "menu/interaction/draw_menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "menu/interaction/item_text.h"
#include "menu/menufile/frame_styles.h"
#include "menu/terminal/screen.h"
#include "base/text_model.h"

namespace {

// The scratch line shared by drawing and erasing.
char line_buffer[kDrawLineSize];
constexpr const char* kLineEnd = line_buffer + kDrawLineSize;

// The item highlight_item painted last, and in which menu.
const Menu* highlighted_menu = nullptr;
int highlighted_index = 0;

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
  return {style->line_width, piece(style->ul), piece(style->ur),  piece(style->ll),
          piece(style->lr),  piece(style->v),  piece(style->r),   piece(style->lb),
          piece(style->rb),  piece(style->so), piece(style->si),  style->text_elements};
}

// Frame bytes as the screen takes them (converted in a UTF-8 run unless
// the elements are text already).
std::string frame_text(const FramePieces& f, const char* bytes) {
  return f.text ? std::string(bytes) : scr_frame_text(bytes);
}

const FrameStyle* resolved_frame(const Menu* menu) {
  return menu->frame != nullptr ? menu->frame : frame_style_for(process_menu_set, menu);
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
void put_frame_line(const FramePieces& f, const char* left, const char* rule, const char* right) {
  char* p = line_buffer;
  *p = '\0';
  for (const char* part : {f.so, left, rule, right, f.si}) p = append_string(p, part, kLineEnd);
  scr_puts(frame_text(f, line_buffer).c_str());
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

void put_padded(const char* text, int width) {
  pad_to_columns(line_buffer, kDrawLineSize, text, width);
  scr_puts(line_buffer);
}

void draw_title(Menu* menu, int sw) {
  const char* label = menu->items[0].label;
  if (label == nullptr || label[0] == '\0') return;
  char title[text::utf8_room(kRowTextSize)];
  shown_label(title, text::room(kRowTextSize), menu->items[0]);
  // A title wider than the frame is cut to it.
  cut_at_char_boundary(title, menu->width + 2 * sw);
  const int length = text::columns(title);
  int column = sw + (menu->width - length) / 2 + menu->x;
  if (column < 1) column = 1;
  scr_move(column, menu->y);
  scr_set_attr(menu_attribute(menu, kAttrTitle));
  scr_puts(title);
}

// The item shown on window row r, or null past the item array.
const MenuItem* row_item(const Menu* menu, int r) {
  const int top = (menu->top >= 1 && menu->top <= menu->last_selectable) ? menu->top : 0;
  const int index = top + r;
  return index <= menu->last_item ? &menu->items[index] : nullptr;
}

bool shows_label(const MenuItem* item) {
  return item != nullptr && (item->kind == '"' || item->kind == '?') && item->label != nullptr;
}

void draw_row(Menu* menu, int r, const FramePieces& f, const char* rule, const char* side) {
  scr_move(menu->x, menu->y + r);
  const MenuItem* item = row_item(menu, r);
  if (item != nullptr && item->kind == '-') {
    if (f.width <= 0) return;
    scr_set_attr(menu_attribute(menu, kAttrBorder));
    put_frame_line(f, f.lb, rule, f.rb);
    return;
  }
  scr_emit(side);
  scr_set_attr(menu_attribute(menu, kAttrNormal));
  char text[text::utf8_room(kRowTextSize)] = "";
  if (r <= menu->last_selectable && shows_label(item)) {
    shown_label(text, text::room(kRowTextSize), *item);
    cut_at_char_boundary(text, menu->width);
  }
  put_padded(text, menu->width);
  scr_emit(side);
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

// The cursor's rest on a row painted back in the normal attribute: almost
// always the highlight is painted on another row next, which moves the
// cursor itself, so the move waits until someone needs the cursor there.
struct RestMove {
  bool pending;
  int column;
  int row;
};
RestMove rest_move = {false, 0, 0};

void paint_highlight(const Menu* menu, int index, int attribute, bool defer_rest) {
  // A window without rows has no row to paint: the row below the title
  // is the bottom line of the frame, or not the menu's at all.
  if (std::max(index - menu->top, 1) > menu->rows_shown) return;
  const RowPlace place = highlight_place(menu, index);
  rest_move.pending = false;
  scr_move(place.column, place.row);
  scr_emit(scr_attr_string(menu_attribute(menu, attribute)));
  scr_puts(menu->highlight_text);
  scr_attr_off();
  if (defer_rest) {
    rest_move = {true, place.column + 1, place.row};
  } else {
    scr_move(place.column + 1, place.row);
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
  const FrameStyle* style = resolved_frame(menu);
  return style != nullptr && style->line_width > 0 ? style->line_width : 0;
}

int draw_menu(Menu* menu) {
  if (menu == nullptr || menu->width <= 0 || menu->rows_shown < 0) return 1;
  menu->frame = frame_style_for(process_menu_set, menu);
  rest_move.pending = false;  // the draw moves the cursor itself
  const FramePieces f = pieces_of(menu->frame);
  const int sw = f.width;
  scr_cursor(0);
  char rule[text::utf8_room(kRuleSize)] = "";
  if (sw > 0) {
    build_rule(rule, f, menu->width);
    scr_move(menu->x, menu->y);
    scr_set_attr(menu_attribute(menu, kAttrBorder));
    put_frame_line(f, f.ul, rule, f.ur);
  }
  draw_title(menu, sw);
  char side[kSideSize] = "";
  if (sw > 0) {
    char* p = side;
    for (const char* part :
         {scr_attr_off_string(), scr_attr_string(menu_attribute(menu, kAttrBorder)), f.so, f.v, f.si}) {
      p = append_string(p, part, side + kSideSize);
    }
  }
  const std::string side_shown = frame_text(f, side);
  for (int r = 1; r <= menu->rows_shown; ++r) draw_row(menu, r, f, rule, side_shown.c_str());
  if (sw > 0) {
    scr_move(menu->x, menu->y + menu->rows_shown + 1);
    scr_set_attr(menu_attribute(menu, kAttrBorder));
    put_frame_line(f, f.ll, rule, f.lr);
  }
  scr_attr_off();
  return 0;
}

void highlight_item(Menu* menu, int index) {
  if (menu == nullptr || menu->highlight_text == nullptr) return;
  const int width = std::min<int>(menu->width, kHighlightSize - 1);
  char text[text::utf8_room(kHighlightLabelSize)] = "";
  if (index >= 0 && index <= menu->last_selectable && index <= menu->last_item &&
      menu->items[index].label != nullptr) {
    shown_label(text, text::room(kHighlightLabelSize), menu->items[index]);
    cut_at_char_boundary(text, width);
  }
  // The cut keeps the text within the width, so padding only adds.
  pad_to_columns(menu->highlight_text, text::room(kHighlightSize), text, width);
  highlighted_menu = menu;
  highlighted_index = index;
  paint_highlight(menu, index, kAttrReverse, false);
}

int highlighted_item(const Menu* menu) {
  if (menu == nullptr || menu->highlight_text == nullptr || highlighted_menu != menu) return 0;
  return highlighted_index;
}

void repaint_highlight(Menu* menu) {
  if (menu == nullptr || menu->highlight_text == nullptr || highlighted_menu != menu) return;
  highlight_item(menu, highlighted_index);
}

void unhighlight_item(Menu* menu, int index) {
  if (menu == nullptr || menu->highlight_text == nullptr || menu->highlight_text[0] == '\0') return;
  paint_highlight(menu, index, kAttrNormal, true);
}

void settle_cursor() {
  if (!rest_move.pending) return;
  rest_move.pending = false;
  scr_move(rest_move.column, rest_move.row);
}

int erase_menu_area(Menu* menu) {
  if (menu == nullptr || menu->width <= 0) return 1;
  const int sw = frame_piece_width(menu);
  const int n =
      std::min(sw > 0 ? menu->width + 2 * sw : static_cast<int>(menu->width), kEraseWidthMax);
  const int last = sw > 0 ? menu->rows_shown + 1 : menu->rows_shown;
  rest_move.pending = false;
  scr_cursor(0);
  std::memset(line_buffer, ' ', n);
  line_buffer[n] = '\0';
  scr_attr_off();
  for (int i = 0; i <= last; ++i) {
    scr_move(menu->x, menu->y + i);
    scr_puts(line_buffer);
  }
  return 0;
}
