#include "menu/menufile/menu_reader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "menu/interaction/directory.h"
#include "menu/menufile/directives.h"
#include "menu/menufile/menu_search.h"
#include "menu/menufile/scan_pattern.h"
#include "menu/startup/exit_status.h"
#include "menu/terminal/control_text.h"
#include "menu/terminal/keys.h"
#include "platform/text_file.h"

namespace {

// The finished item array of a menu holds at most 963 slots (64 KB on the
// machines the files come from): a larger header height is cut to this.
constexpr int kMaxHeight = kMaxItems + 2;

// The state of one file's reading.  It owns the open file, and the path
// buffer until a menu takes it, also when a fatal exit unwinds instead of
// ending the process (a test's exit function that throws).
struct Reader {
  platform::TextFile* file = nullptr;
  char* path = nullptr;
  int line_number = 0;
  char line[kLineBufferSize];
  bool path_used = false;

  Reader() = default;
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader() {
    delete file;
    if (!path_used) std::free(path);
  }
};

int16_t to_int16(int value) {
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(value);
}

// Reads the item lines of a menu; returns the class of the line that ended
// the body (an empty line for a line of white space).
int read_body(Reader* reader, Menu* menu) {
  FieldStore store;
  for (;;) {
    int line_class = read_menu_line(reader->file, reader->line, &reader->line_number);
    if (line_class != kLineBody) return line_class;
    if (split_fields(reader->line, &store) == 0) return kLineEmpty;
    int result = parse_item(menu, &store);
    if (result < 0) {
      char path[kFileNameSize], line[kLineBufferSize];
      exit_with_format(kExitError, kMsgFileError,
                       quote_control_functions(path, sizeof path, reader->path),
                       reader->line_number, item_error_message(result),
                       quote_control_functions(line, sizeof line, reader->line));
    }
  }
}

// A KEY line for keys of many bytes can be longer than one piece: its
// further pieces are read into `joined` (the line and its pieces, each
// counted as a line) and the whole line is returned.  Any other line, a
// header above all, is returned as it is.
const char* whole_key_line(Reader* reader, char* joined, size_t size) {
  const char* line = reader->line;
  if (std::strlen(line) < static_cast<size_t>(kLinePieceSize) ||
      std::strncmp(line + 1, "KEY", 3) != 0 || reads_as_header(line)) {
    return line;
  }
  size_t length = std::strlen(line);
  std::memcpy(joined, line, length + 1);
  char piece[kLineBufferSize];
  bool cut = true;
  while (cut && reader->file->read_line(piece, sizeof piece) != 0) {
    ++reader->line_number;
    char* line_feed = std::strchr(piece, '\n');
    if (line_feed != nullptr) *line_feed = '\0';
    cut = line_feed == nullptr && std::strlen(piece) == static_cast<size_t>(kLinePieceSize);
    const size_t n = std::min(std::strlen(piece), size - 1 - length);
    std::memcpy(joined + length, piece, n);
    length += n;
    joined[length] = '\0';
  }
  return joined;
}

void end_menu(Reader* reader, Menu* menu) {
  menu_finish(menu);
  menu->file_name = reader->path;
  reader->path_used = true;
  if (menu->source != nullptr && menu->source[0] == ':') take_entry_format(menu);
}

}  // namespace

int read_menu_line(platform::TextFile* file, char* buffer, int* line_number) {
  for (;;) {
    if (file->read_line(buffer, kLineBufferSize) == 0) return kLineEnd;
    ++*line_number;
    char* line_feed = std::strchr(buffer, '\n');
    if (line_feed != nullptr) *line_feed = '\0';
    if (buffer[0] == ';') continue;
    if (buffer[0] == '\0') return kLineEmpty;
    if (buffer[0] == MenuMark) return kLineMark;
    return kLineBody;
  }
}

bool reads_as_header(const char* line) {
  const char* text = line[0] != '\0' ? line + 1 : line;
  char name[kNameSize];
  int x = 0;
  int y = 0;
  return scan_pattern(text, "%[^ ] (%d,%d)", {{name, sizeof name}, &x, &y}) == 3;
}

Menu* parse_mark_line(const char* line) {
  const char* text = line[0] != '\0' ? line + 1 : line;
  char name[kNameSize];
  int x = 0;
  int y = 0;
  if (scan_pattern(text, "%[^ ] (%d,%d)", {{name, sizeof name}, &x, &y}) < 3) {
    parse_directive(line);
    return nullptr;
  }
  int w = 0;
  int h = 0;
  if (scan_pattern(text, "%*[^ ] (%*d,%*d)[%d*%d]", {&w, &h}) != 2) {
    scan_pattern(text, "%*[^ ] (%*d,%*d)[%d]*%d", {&w, &h});
  }
  Menu* menu = menu_register(name);
  menu->x = to_int16(x);
  menu->y = to_int16(y);
  // A negative width saturates at -32767, so that finishing the menu can
  // always make it positive.
  menu->width = to_int16(w < -INT16_MAX ? -INT16_MAX : w);
  if (h > 0) menu->height = static_cast<int16_t>(h < kMaxHeight ? h : kMaxHeight);
  menu->items[0].keys[0] = kKeyEsc;
  menu->frame_style = pending_frame_style;
  pending_frame_style = 0;
  menu->attributes = pending_attributes;
  pending_attributes = AttributeSet{};
  return menu;
}

int read_menu_file(const char* file_name, const char* program_path, MenuSearch search) {
  if (std::strlen(file_name) >= kFileNameSize) return 1;
  Reader reader;
  reader.path = static_cast<char*>(menu_alloc(kFileNameSize));
  std::strcpy(reader.path, file_name);
  reader.file = open_menu_file(reader.path, program_path != nullptr ? program_path : "", search);
  if (reader.file == nullptr) return 1;
  int line_class = read_menu_line(reader.file, reader.line, &reader.line_number);
  char key_line[kKeyLineSize];
  while (line_class != kLineEnd) {
    Menu* menu = line_class == kLineMark
                     ? parse_mark_line(whole_key_line(&reader, key_line, sizeof key_line))
                     : nullptr;
    if (menu == nullptr) {
      line_class = read_menu_line(reader.file, reader.line, &reader.line_number);
      continue;
    }
    line_class = read_body(&reader, menu);
    end_menu(&reader, menu);
    // A mark line that ended the body is handled on the next turn.
    if (line_class == kLineEmpty) {
      line_class = read_menu_line(reader.file, reader.line, &reader.line_number);
    }
  }
  return 0;
}
