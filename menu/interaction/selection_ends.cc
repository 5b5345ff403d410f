#include "menu/interaction/selection_ends.h"

#include <algorithm>
#include <cstdint>

#include "menu/interaction/draw_menu.h"
#include "menu/interaction/open_close.h"
#include "menu/interaction/select_menu.h"
#include "menu/terminal/keys.h"
#include "platform/text_file.h"

namespace {

// Lines back from the current page that surely reach the file's start.
constexpr int kAllLines = 1 << 30;

int end_item(const Menu* menu, int key) {
  const int last = menu->last_selectable;
  for (int n = 1; n <= last; ++n) {
    const int i = key == kKeyHome ? n : last + 1 - n;
    if (item_has_action(menu, i)) return i;
  }
  return 0;
}

}  // namespace

int select_list_end(Session& session, Menu* menu, int key, int prev) {
  const int target = end_item(menu, key);
  if (target == 0) return prev;
  unhighlight_item(session, menu, prev);
  const int rows = menu->rows_shown;
  const int last = menu->last_selectable;
  if (rows >= last) return target;
  // The window shows that end of the list, or at least the target.
  int top = key == kKeyHome ? 0 : last - rows;
  if (target <= top) top = target - 1;
  if (target > top + rows) top = std::min(target - 1, last - rows);
  if (top != menu->top) {
    menu->top = static_cast<int16_t>(top);
    draw_menu(session, menu);
    if (char* highlight = selection_highlight(session, menu)) highlight[0] = '\0';
  }
  return target;
}

bool read_file_end(Menu* menu, ScreenSize screen, int key) {
  platform::TextFile* file = menu->source_file.get();
  if (file == nullptr || menu->last_item() < 1) return false;
  if (key == kKeyHome) return read_page(menu, screen, -kAllLines);
  const int64_t size = file->size();
  if (size <= 0 || size > INT32_MAX) return false;
  // The last page: its lines end at the last line feed, or at the end of a
  // last line that has none.
  char last_byte = '\n';
  file->read_raw(size - 1, &last_byte, 1);
  const int lines = last_byte == '\n' ? menu->rows_shown : menu->rows_shown - 1;
  const int64_t start = find_page_start(file, size - 1, std::max(lines, 0));
  if (start == menu->items[1].line_pos) return false;
  menu->source_pos = static_cast<int32_t>(start);
  return read_page(menu, screen, 0);
}
