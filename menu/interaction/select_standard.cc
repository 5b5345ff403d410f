#include "base/ascii.h"
#include "menu/interaction/draw_menu.h"
#include "menu/interaction/key_wait.h"
#include "menu/interaction/select_menu.h"
#include "menu/interaction/selection_ends.h"
#include "menu/interaction/source_window.h"
#include "menu/terminal/keys.h"

namespace {

void empty_highlight(Session& session) { session.highlight_text[0] = '\0'; }

// The first item 1 .. last_selectable with an action, or last_selectable + 1.
int first_with_action(const Menu* menu) {
  for (int i = 1; i <= menu->last_selectable; ++i) {
    if (item_has_action(menu, i)) return i;
  }
  return menu->last_selectable + 1;
}

// The window holds items top + 1 to top + rows_shown: with top 4 and 5 rows, items 5 to 9 are
// inside.
bool outside_window(const Menu* menu, int index) {
  return index <= menu->top || index > menu->top + menu->rows_shown;
}

// The item the loop begins on, with the window moved to show it.
int starting_item(Session& session, Menu* menu, int start) {
  int a = start != 0 ? start : menu->current;
  if (is_source_window(menu)) return window_start(session, menu, a);
  if (a <= 0) a = first_with_action(menu);
  if (a > menu->last_selectable) a = 1;
  bool draw = false;
  if (a > menu->rows_shown) {
    if (menu->top <= 0 || menu->top > menu->last_selectable) menu->top = a - menu->rows_shown;
    draw = true;
  }
  // A menu that stayed open keeps its window; an item chosen outside it
  // (a function key chooses by number) would be painted off the window.
  if (menu->rows_shown > 0 && outside_window(menu, a)) {
    menu->top = a <= menu->top ? a - 1 : a - menu->rows_shown;
    if (menu->top < 0) menu->top = 0;
    draw = true;
  }
  if (draw) draw_menu(session, menu);
  return a;
}

// next / prev over a list longer than the window.
int page_move(Session& session, Menu* menu, int key, int prev) {
  unhighlight_item(session, menu, prev);
  const int rows = menu->rows_shown;
  const int last = menu->last_selectable;
  const int old_top = menu->top;
  int t = prev;
  bool moved = false;
  if (key == kKeyPrev) {
    t -= rows;
    menu->top -= rows;
    if (t < 1) t = 1;
    if (menu->top < 0) menu->top = 0;
    moved = true;
  } else if (t < last) {
    t += rows;
    menu->top += rows;
    if (t > last) t = last;
    if (t + rows > last) menu->top = last - rows;
    moved = true;
  }
  empty_highlight(session);
  if (!moved) return prev;
  const int direction = key == kKeyPrev ? -1 : 1;
  int s = t;
  while (!item_has_action(menu, s) && s != prev) {
    // No item with an action lies further on: stay where the highlight was.
    if (s + direction < 1 || s + direction > last) {
      menu->top = old_top;
      return prev;
    }
    s += direction;
    if (menu->top >= s && menu->top > 0) menu->top -= 1;
    if (menu->top + rows < s && s < last) menu->top += 1;
  }
  draw_menu(session, menu);
  empty_highlight(session);
  return s;
}

// A letter or digit: the next item, after the highlighted one and
// wrapping, whose hot key it is; the highlighted item when none has it.
int hot_key_search(Session& session, Menu* menu, int key, int prev) {
  const int c = static_cast<unsigned char>(text::ascii_upper(static_cast<char>(key)));
  const int last = menu->last_selectable;
  int f = 0;
  for (int i = prev + 1; i <= last && f == 0; ++i) {
    if (menu->items[i].fourth_key() == c) f = i;
  }
  for (int i = 1; i <= prev && i <= last && f == 0; ++i) {
    if (menu->items[i].fourth_key() == c) f = i;
  }
  // A key that no item carries leaves the highlight and the window alone.
  if (f == 0) return prev;
  if (outside_window(menu, f)) {
    if (menu->top >= f) menu->top = f - 1;
    if (menu->top + menu->rows_shown < f) menu->top = f - menu->rows_shown;
    if (menu->top < 0) menu->top = 0;
    draw_menu(session, menu);
    empty_highlight(session);
  }
  const int a = (f >= 0 && f <= menu->last_item() && item_has_action(menu, f)) ? f : prev;
  unhighlight_item(session, menu, prev);
  return a;
}

bool is_ascii_alnum(int key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

// A key no binding took.  Returns true when it chose an item (a function
// key), with the choice in `a`.
bool handle_key(Session& session, Menu* menu, int key, int prev, int& a) {
  a = prev;
  if (is_source_window(menu) && window_move(session, menu, key, prev, &a)) return false;
  if (key == kKeyUp || key == kKeyBs || key == kKeyDown || key == ' ') {
    unhighlight_item(session, menu, prev);
    a = step_selection(session, menu, prev, (key == kKeyUp || key == kKeyBs) ? -1 : 1);
    empty_highlight(session);
  } else if ((key == kKeyNext || key == kKeyPrev) && menu->rows_shown < menu->last_selectable) {
    a = page_move(session, menu, key, prev);
  } else if (key == kKeyHome || key == kKeyEnd) {
    a = select_list_end(session, menu, key, prev);
  } else if (key <= kKeyF1 && key >= kKeyF10) {
    const int n = -10 - key;
    if (n <= menu->last_item() && item_has_action(menu, n)) {
      a = n;
      return true;
    }
    unhighlight_item(session, menu, prev);
  } else if (key >= 1 && key <= 255 && is_ascii_alnum(key)) {
    a = hot_key_search(session, menu, key, prev);
  } else {
    unhighlight_item(session, menu, prev);
  }
  return false;
}

int select_loop(Session& session, Menu* menu, int a) {
  for (;;) {
    highlight_item(session, menu, a);
    const int prev = a;
    const int key = wait_for_key(session, menu);
    if (key == kKeyEndOfInput) return a;
    if (key == 0) return menu->timeout_item;
    if (key == kKeyCr) return a;
    const int bound = find_item_by_key(menu, key);
    if (bound >= 0) {
      if (bound == 0) unhighlight_item(session, menu, prev);
      return bound;
    }
    if (handle_key(session, menu, key, prev, a)) return a;
  }
}

}  // namespace

int step_selection(Session& session, Menu* menu, int from, int direction) {
  const int rows = menu->rows_shown;
  const int last = menu->last_selectable;
  int r = from;
  bool redraw = false;
  do {
    r += direction;
    if (menu->top >= r) {
      if (rows < last) {
        if (menu->top > 0) {
          menu->top -= 1;
        } else {
          menu->top = last - rows > 0 ? last - rows : 0;
          r = last;
        }
        redraw = true;
      } else {
        r = rows;
      }
    }
    if (menu->top + rows < r) {
      if (rows < last) {
        if (r <= last) {
          menu->top += 1;
        } else {
          menu->top = 0;
          r = 1;
        }
        redraw = true;
      } else {
        r = 1;
      }
    }
  } while (!item_has_action(menu, r) && r != from);
  if (redraw) draw_menu(session, menu);
  return r;
}

Choice select_standard(Session& session, Menu* menu, int start) {
  int a = starting_item(session, menu, start);
  session.screen.cursor(false);
  begin_selection(session, menu);
  a = select_loop(session, menu, a);
  if (session.input_ended) {
    end_selection(session);
    return {a, std::nullopt};
  }
  store_selection(session, menu, a);
  const std::optional<XsystemResult> ran = run_chosen_command(session, menu, a);
  menu->current = static_cast<int16_t>(a);
  end_selection(session);
  return {a, ran ? ran->failure : std::nullopt};
}
