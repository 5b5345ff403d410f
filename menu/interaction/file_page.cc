// The page reader of file-fed menus.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "menu/interaction/draw_menu.h"
#include "menu/interaction/open_close.h"
#include "platform/text_file.h"
#include "text/text_model.h"

namespace {

constexpr size_t kWalkBlockSize = 8192;

// Positions are kept in 32-bit fields: a file is shown up to the line that
// starts before this offset.
constexpr int64_t kLastLinePosition =
    std::numeric_limits<int32_t>::max() - int64_t{kSourceLineSize};

bool is_white(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Where the page begins for this delta; false when nothing changes.
bool page_position(const Menu* menu, int delta, int64_t& position) {
  if (delta == 0 || delta > menu->rows_shown) {
    position = menu->source_pos;
    return true;
  }
  if (delta >= 1) {
    const int next = delta + 1;
    if (next > menu->last_selectable || next > menu->last_item) return false;
    if (menu->items[next].line_pos == -1) return false;
    position = menu->items[next].line_pos;
    return true;
  }
  if (menu->last_item < 1) return false;
  const int64_t last_feed = int64_t{menu->items[1].line_pos} - 1;
  if (last_feed < 0) return false;
  position = find_page_start(menu->source_file, last_feed, -delta);
  return true;
}

// Reads one line into the item; false at the end of the file.
bool fill_item(Menu* menu, MenuItem& item, platform::TextFile* file) {
  const int64_t position = file->tell();
  if (position > kLastLinePosition) return false;
  char raw[kSourceLineSize];
  const size_t raw_length = file->read_line(raw, sizeof raw);
  if (raw_length == 0) return false;
  // Each line is taken in the run's encoding on its own (a file may mix
  // UTF-8 and code page 932 lines); the position stays the file's offset.
  char line[text::utf8_room(kSourceLineSize)];
  const size_t length = text::decode_line(raw, raw_length, text::LineCode::kDecide, line, sizeof line);
  for (size_t i = 0; i < length; ++i) {
    if (is_white(line[i])) line[i] = ' ';
  }
  cut_at_char_boundary(line, menu->width);
  item.line_pos = static_cast<int32_t>(position);
  item_set_label(&item, line);
  item.kind = '"';
  if (menu->kind == kStandardMenu) item_hot_key(&item);
  return true;
}

}  // namespace

int64_t find_page_start(platform::TextFile* file, int64_t last_feed, int lines) {
  char block[kWalkBlockSize];
  int64_t counter = -int64_t{lines} - 1;
  int64_t high = last_feed;  // the byte examined next; blocks end here
  for (;;) {
    const int64_t start = high + 1 > int64_t{kWalkBlockSize} ? high + 1 - kWalkBlockSize : 0;
    const int64_t got = file->read_raw(start, block, static_cast<size_t>(high - start + 1));
    if (got < 0) return 0;
    for (int64_t pos = high; pos >= start; --pos) {
      if (pos - start >= got) {  // past the end of the file
        return pos <= 1 ? 0 : pos;
      }
      if (pos + 1 <= 1) return 0;
      if (block[pos - start] == '\n' && ++counter == 0) return pos + 1;
    }
    high = start - 1;
  }
}

int read_page(Menu* menu, int delta) {
  if (menu == nullptr || menu->source_file == nullptr) return 0;
  platform::TextFile* file = menu->source_file;
  int64_t position = 0;
  if (!page_position(menu, delta, position)) return 0;
  file->seek(position);
  file->clear_state();
  bool ended = false;
  const int last = std::min(menu->last_selectable, menu->last_item);
  for (int i = 1; i <= last; ++i) {
    MenuItem& item = menu->items[i];
    item_set_label(&item, nullptr);
    item.kind = 0;
    item.line_pos = -1;
    if (menu->kind == kStandardMenu) item.keys[3] = 0;
    if (ended) continue;
    ended = !fill_item(menu, item, file) || file->at_end() || file->has_error();
  }
  if (!ended) menu->source_pos = static_cast<int32_t>(file->tell());
  return 1;
}
