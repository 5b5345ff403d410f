// The page reader of file-fed menus: its operations (read_page,
// reread_page, the window's moves, whole_line, find_page_start) are
// declared with opening and closing in open_close.h, whose load_items
// reads the first page.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/text_model.h"
#include "menu/interaction/draw_menu.h"
#include "menu/interaction/open_close.h"
#include "menu/interaction/screen_fit.h"
#include "platform/text_file.h"

namespace {

constexpr size_t kWalkBlockSize = 8192;
constexpr size_t kSkipBlockSize = 65536;
constexpr char kCtrlZ = 0x1A;

// Positions are kept in 32-bit fields: a file is shown up to the line that
// starts before this offset.
constexpr int64_t kLastLinePosition =
    std::numeric_limits<int32_t>::max() - int64_t{kSourceLineSize};

// Where the page begins for this delta; false when nothing changes.
bool page_position(const Menu* menu, int delta, int64_t& position) {
  if (delta == 0 || delta > menu->rows_shown) {
    position = menu->source_pos;
    return true;
  }
  if (delta >= 1) {
    const int next = delta + 1;
    if (next > menu->last_selectable || next > menu->last_item()) return false;
    if (menu->items[next].line_pos == -1) return false;
    position = menu->items[next].line_pos;
    return true;
  }
  if (menu->last_item() < 1) return false;
  const int64_t last_feed = int64_t{menu->items[1].line_pos} - 1;
  if (last_feed < 0) return false;
  position = find_page_start(menu->source_file.get(), last_feed, -delta);
  return true;
}

// Reads on to the end of the line whose first `read` bytes (the last one
// `last`) were read: a line is one row however long, up to kLongestLine
// bytes; what passes that continues on the next row.
void skip_rest_of_line(platform::TextFile* file, size_t read, char last) {
  char block[kSkipBlockSize];
  while (last != '\n' && read < kLongestLine) {
    const size_t n = file->read_line(block, std::min(sizeof block, kLongestLine - read + 1));
    if (n == 0) return;
    read += n;
    last = block[n - 1];
  }
}

// Reads one line into the item; false at the end of the file.
bool fill_item(Menu* menu, MenuItem& item, platform::TextFile* file) {
  const int64_t position = file->tell();
  if (position > kLastLinePosition) return false;
  char raw[kSourceLineSize];
  const size_t raw_length = file->read_line(raw, sizeof raw);
  if (raw_length == 0) return false;
  skip_rest_of_line(file, raw_length, raw[raw_length - 1]);
  // Each line is taken in the run's encoding on its own (a file may mix
  // UTF-8 and code page 932 lines); the position stays the file's offset.
  char line[text::utf8_room(kSourceLineSize)];
  const size_t length =
      text::decode_line(raw, raw_length, text::LineCode::kDecide, line, sizeof line);
  for (size_t i = 0; i < length; ++i) {
    if (text::is_white_space(line[i])) line[i] = ' ';
  }
  // Cut to the menu's own width: the window may be narrower now and wider
  // after a resize; drawing cuts to what it shows.
  cut_at_char_boundary(line, header_width(menu));
  item.line_pos = static_cast<int32_t>(position);
  item_set_data_label(&item, line);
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

namespace {

// Whether a line starts at the position (the text position is kept).  A
// file that cannot seek (a pipe) cannot tell: it is read on.
bool line_at(platform::TextFile* file, int64_t position) {
  if (position > kLastLinePosition) return false;
  if (!file->seek(position)) return true;
  file->clear_state();
  const bool found = file->get_byte() >= 0;
  file->seek(position);
  file->clear_state();
  return found;
}

// The items 1 .. last_selectable the menu has.
int item_rows(const Menu* menu) { return std::min<int>(menu->last_selectable, menu->last_item()); }

// The items a page fills.  A standard menu scrolls its window over the
// page, which fills all of them; the other kinds show the page itself, so
// it has no more lines than the screen leaves rows to the window.
int page_length(const Menu* menu, ScreenSize screen) {
  const int last = item_rows(menu);
  if (menu->kind == kStandardMenu) return last;
  return std::min(last, fit_row_limit(menu, screen));
}

// Fills the page from the position: items 1 .. length from the file, the
// rest of items 1 .. last_selectable empty.
void fill_page(Menu* menu, int64_t position, int length) {
  platform::TextFile* file = menu->source_file.get();
  file->seek(position);
  file->clear_state();
  bool ended = false;
  const int last = item_rows(menu);
  for (int i = 1; i <= last; ++i) {
    MenuItem& item = menu->items[i];
    item_set_label(&item, nullptr);
    item.kind = 0;
    item.line_pos = -1;
    if (menu->kind == kStandardMenu) item.keys[3] = item.hot_key = 0;
    if (ended || i > length) continue;
    ended = !fill_item(menu, item, file) || file->at_end() || file->has_error();
  }
  // Where the next page starts: after the last line read, the end of the
  // file included, so that no page ever starts past the last line.
  menu->source_pos = static_cast<int32_t>(std::min(file->tell(), kLastLinePosition + 1));
}

}  // namespace

bool read_page(Menu* menu, ScreenSize screen, int delta) {
  if (menu == nullptr || menu->source_file == nullptr) return false;
  int64_t position = 0;
  if (!page_position(menu, delta, position)) return false;
  // No line left there: the page stays (an empty file still shows its
  // empty page).
  if (position > 0 && !line_at(menu->source_file.get(), position)) return false;
  fill_page(menu, position, page_length(menu, screen));
  return true;
}

namespace {

// Reads on over `lines` lines from the position; where they end (the end
// of the file when fewer are left), and in *read how many there were.
int64_t skip_lines(platform::TextFile* file, int64_t position, int lines, int* read) {
  *read = 0;
  if (!file->seek(position)) return position;
  file->clear_state();
  char piece[kSourceLineSize];
  while (*read < lines && file->tell() <= kLastLinePosition) {
    const size_t n = file->read_line(piece, sizeof piece);
    if (n == 0) break;
    skip_rest_of_line(file, n, piece[n - 1]);
    ++*read;
  }
  return file->tell();
}

// Where the line after window row `rows` starts, or -1 when that row, or
// one before it, shows no line.  The window's page fills every item.
int64_t after_rows(const Menu* menu, int rows) {
  if (rows < 1 || menu->items[rows].line_pos < 0) return -1;
  if (rows < item_rows(menu)) return menu->items[rows + 1].line_pos;
  return menu->source_pos;
}

}  // namespace

int file_lines_after(Menu* menu, int rows, int most) {
  const int64_t position = after_rows(menu, rows);
  if (position < 0 || most <= 0) return 0;
  int read = 0;
  skip_lines(menu->source_file.get(), position, most, &read);
  return read;
}

int file_lines_before(Menu* menu, int most) {
  const int64_t first = menu->items[1].line_pos;
  if (first <= 0 || most <= 0) return 0;
  const int64_t start = find_page_start(menu->source_file.get(), first - 1, most);
  // Counted forward from where the walk stopped, up to the first line.
  platform::TextFile* file = menu->source_file.get();
  int count = 0;
  int read = 0;
  for (int64_t at = start; at < first && count < most; ++count) {
    at = skip_lines(file, at, 1, &read);
    if (read == 0) break;
  }
  return count;
}

bool file_shift_page(Menu* menu, int lines) {
  const int64_t first = std::max<int64_t>(menu->items[1].line_pos, 0);
  int64_t position = first;
  if (lines > 0) {
    int read = 0;
    position = skip_lines(menu->source_file.get(), first, lines, &read);
  } else if (lines < 0 && first > 0) {
    position = find_page_start(menu->source_file.get(), first - 1, -lines);
  }
  if (position == first) return false;
  fill_page(menu, position, item_rows(menu));
  return true;
}

bool file_page_home(Menu* menu) {
  if (menu->items[1].line_pos <= 0) return false;
  fill_page(menu, 0, item_rows(menu));
  return true;
}

bool file_page_end(Menu* menu, int rows) {
  platform::TextFile* file = menu->source_file.get();
  int64_t size = file->size();
  if (size <= 0 || size > kLastLinePosition || rows < 1) return false;
  // The last line ends at the last line feed, or at the end of the file;
  // a Ctrl-Z that ends a DOS file is no line.
  char last_byte = '\n';
  file->read_raw(size - 1, &last_byte, 1);
  if (last_byte == kCtrlZ && size > 1) file->read_raw(--size - 1, &last_byte, 1);
  const int64_t start = find_page_start(file, size - 1, last_byte == '\n' ? rows : rows - 1);
  if (start == menu->items[1].line_pos) return false;
  fill_page(menu, start, item_rows(menu));
  return true;
}

bool reread_page(Menu* menu, ScreenSize screen) {
  if (menu == nullptr || menu->source_file == nullptr || menu->kind == kStandardMenu) {
    return false;
  }
  if (menu->last_item() < 1 || menu->items[1].line_pos < 0) return false;
  fill_page(menu, menu->items[1].line_pos, page_length(menu, screen));
  return true;
}

std::optional<std::string> whole_line(Menu* menu, int64_t position) {
  platform::TextFile* file = menu->source_file.get();
  if (file == nullptr || position < 0) return std::string();
  const int64_t page_at = file->tell();
  std::string raw;
  bool whole = false;
  // A row that continues a longer line holds no line of its own.
  char before = '\n';
  if (position > 0 && file->read_raw(position - 1, &before, 1) == 1 && before != '\n') {
    return std::nullopt;
  }
  if (file->seek(position)) {
    file->clear_state();
    char block[kSkipBlockSize];
    while (raw.size() < kLongestLine) {
      const size_t n =
          file->read_line(block, std::min(sizeof block, kLongestLine - raw.size() + 1));
      if (n == 0) break;
      raw.append(block, n);
      if (block[n - 1] == '\n') break;
    }
    whole = raw.size() < kLongestLine || raw.back() == '\n';
  }
  file->seek(page_at);
  file->clear_state();
  if (!whole) return std::nullopt;
  std::string line(text::utf8_room(raw.size() + 1), '\0');
  const size_t length =
      text::decode_line(raw.data(), raw.size(), text::LineCode::kDecide, line.data(), line.size());
  line.resize(length);
  for (char& c : line) {
    if (text::is_white_space(c)) c = ' ';
  }
  return line;
}
