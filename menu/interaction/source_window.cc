/*
 * Moves the cursor and the visible page of a menu whose rows are a view on a longer file or
 * listing. Both window_start and window_move begin by folding a `top` offset into the page
 * position, so that rows and items share one numbering. window_move then lets a step or page
 * helper shift the page through a short-lived Window and return the new row, while the shared
 * `moved` flag decides whether the menu is redrawn.
 */
#include "menu/interaction/source_window.h"

#include <algorithm>
#include <cstddef>

#include "menu/interaction/directory.h"
#include "menu/interaction/draw_menu.h"
#include "menu/interaction/open_close.h"
#include "menu/terminal/keys.h"
#include "platform/dir_search.h"

namespace {

// The list behind the window: the lines of the file or the entries of the
// listing, reached through the page the items hold.
class Window {
 public:
  // The row count is copied here, so a Window must not outlive a change of `rows_shown`.
  Window(Session& session, Menu* menu)
      : menu_(menu), esc_mark_(session.menus.esc_mark), rows_(menu->rows_shown) {}

  int rows() const { return rows_; }
  bool stop(int row) const {
    return window_row_filled(menu_, row) && menu_->items[row].has_action();
  }
  // The first (last) stop from row `from` on in `direction`, or 0.
  int stop_from(int from, int direction) const {
    // A `from` outside 1..rows_ yields 0 at once; step_down and step_up rely on this at the edge
    // rows.
    for (int r = from; r >= 1 && r <= rows_; r += direction) {
      if (stop(r)) return r;
    }
    return 0;
  }

  // Lines after the last row (before the first), at most `most`.
  int after(int most) const {
    if (menu_->source_file != nullptr) return file_lines_after(menu_, rows_, most);
    // With `first` 4, 10 rows and 20 entries, `end` is 14 and 6 entries remain. The comparison
    // precedes the subtraction because size_t would wrap.
    const size_t end = menu_->listing->first + static_cast<size_t>(rows_);
    const size_t count = platform::entry_count(menu_->listing->search);
    return end >= count ? 0 : static_cast<int>(std::min<size_t>(count - end, most));
  }
  int before(int most) const {
    if (menu_->source_file != nullptr) return file_lines_before(menu_, most);
    return static_cast<int>(std::min<size_t>(menu_->listing->first, most));
  }

  // The window moved by `lines` (within what after / before allow), to
  // the first line, to the last; true when it moved.
  bool shift(int lines) {
    if (lines == 0) return false;
    if (menu_->source_file != nullptr) return file_shift_page(menu_, lines);
    DirectoryListing* listing = menu_->listing.get();
    // Going back is clamped at entry 0 against unsigned wrap; going forward is not, so page_down
    // takes its count from after().
    listing->first = lines > 0 ? listing->first + static_cast<size_t>(lines)
                               : listing->first - std::min<size_t>(listing->first, -lines);
    return refill();
  }
  bool home() {
    if (menu_->source_file != nullptr) return file_page_home(menu_);
    if (menu_->listing->first == 0) return false;
    menu_->listing->first = 0;
    return refill();
  }
  bool end() {
    if (menu_->source_file != nullptr) return file_page_end(menu_, rows_);
    DirectoryListing* listing = menu_->listing.get();
    const size_t count = platform::entry_count(listing->search);
    // Keeps the last page full: 23 entries in 10 rows start at 13, fewer than 10 entries at 0.
    const size_t last = count > static_cast<size_t>(rows_) ? count - rows_ : 0;
    if (listing->first == last) return false;
    listing->first = last;
    return refill();
  }

 private:
  bool refill() {
    fill_directory_rows(menu_, esc_mark_);
    return true;
  }

  Menu* menu_;
  char esc_mark_;
  int rows_;
};

// A stop near row `target`: there or further in `direction`, else back.
int stop_near(const Window& window, int target, int direction, int fallback) {
  // The inner max keeps clamp's bounds in order when there are no rows.
  target = std::clamp(target, 1, std::max(window.rows(), 1));
  if (const int r = window.stop_from(target, direction)) return r;
  if (const int r = window.stop_from(target - direction, -direction)) return r;
  return fallback;
}

int step_down(Window& window, int prev, bool* moved) {
  if (const int r = window.stop_from(prev + 1, 1)) return r;
  if (window.after(1) > 0) {
    *moved |= window.shift(1);
    // After the shift row `prev` shows the following line, so keeping the row still advances the
    // cursor.
    return stop_near(window, prev, 1, prev);
  }
  *moved |= window.home();
  return stop_near(window, 1, 1, prev);
}

int step_up(Window& window, int prev, bool* moved) {
  if (const int r = window.stop_from(prev - 1, -1)) return r;
  if (window.before(1) > 0) {
    *moved |= window.shift(-1);
    return stop_near(window, prev, -1, prev);
  }
  *moved |= window.end();
  return stop_near(window, window.rows(), -1, prev);
}

int page_down(Window& window, int prev, bool* moved) {
  const int rows = window.rows();
  const int k = window.after(rows);
  if (k == 0) return stop_near(window, rows, -1, prev);
  *moved |= window.shift(k);
  // The row makes up what the page could not move: with 10 rows, k 4 and row 3 the cursor lands on
  // row 9, ten lines on. A full page keeps the row.
  return stop_near(window, std::min(prev + rows - k, rows), 1, prev);
}

int page_up(Window& window, int prev, bool* moved) {
  const int rows = window.rows();
  const int k = window.before(rows);
  if (k == 0) return stop_near(window, 1, 1, prev);
  *moved |= window.shift(-k);
  return stop_near(window, std::max(prev + k - rows, 1), -1, prev);
}

// A window scrolled by `top` becomes one that starts at its first row.
int settle_top(Session& session, Menu* menu, int row) {
  if (menu->top <= 0) return row;
  const int top = menu->top;
  menu->top = 0;
  Window window(session, menu);
  window.shift(top);
  // Keeps the same line under the cursor: top 3 turns row 5 into row 2. The result can fall below
  // 1, which window_row_filled rejects and stop_near clamps.
  return row - top;
}

}  // namespace

bool is_source_window(const Menu* menu) {
  // Window looks at `source_file` alone and otherwise dereferences `listing`, hence the pointer
  // tests here.
  return menu != nullptr && menu->kind == kStandardMenu &&
         ((menu->source_kind == SourceKind::kFile && menu->source_file != nullptr) ||
          (menu->source_kind == SourceKind::kDirectory && menu->listing != nullptr));
}

bool window_row_filled(const Menu* menu, int row) {
  return row >= 1 && row <= menu->last_item() && menu->items[row].kind == '"';
}

int window_start(Session& session, Menu* menu, int row) {
  const bool scrolled = menu->top > 0;
  row = settle_top(session, menu, row);
  if (scrolled) draw_menu(session, menu);
  const Window window(session, menu);
  if (window.stop(row)) return row;
  const int first = window.stop_from(1, 1);
  return first != 0 ? first : 1;
}

bool window_move(Session& session, Menu* menu, int key, int prev, int* row) {
  const bool known = key == kKeyUp || key == kKeyBs || key == kKeyDown || key == ' ' ||
                     key == kKeyNext || key == kKeyPrev || key == kKeyHome || key == kKeyEnd;
  if (!known) return false;
  // `prev` still counts under the old `top`, so it is painted back before settle_top renumbers it.
  unhighlight_item(session, menu, prev);
  // settle_top clears `top`, so the need to redraw is noted first, even if the key itself shifts
  // nothing.
  bool moved = menu->top > 0;
  prev = settle_top(session, menu, prev);
  Window window(session, menu);
  int r = prev;
  if (key == kKeyDown || key == ' ') {
    r = step_down(window, prev, &moved);
  } else if (key == kKeyUp || key == kKeyBs) {
    r = step_up(window, prev, &moved);
  } else if (key == kKeyNext) {
    r = page_down(window, prev, &moved);
  } else if (key == kKeyPrev) {
    r = page_up(window, prev, &moved);
  } else {
    // The call stands left of || so that it runs even when `moved` is already true.
    moved = (key == kKeyHome ? window.home() : window.end()) || moved;
    r = stop_near(window, key == kKeyHome ? 1 : window.rows(), key == kKeyHome ? 1 : -1, prev);
  }
  if (moved) {
    draw_menu(session, menu);
    if (char* highlight = selection_highlight(session, menu)) highlight[0] = '\0';
  }
  *row = r;
  return true;
}
