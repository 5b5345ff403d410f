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
  text::LineCode code = text::LineCode::kAsIs;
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
    int line_class = read_menu_line(reader->file, reader->line, &reader->line_number, reader->code);
    if (line_class != kLineBody) return line_class;
    if (split_fields(reader->line, &store) == 0) return kLineEmpty;
    int result = parse_item(menu, &store);
    if (result < 0) {
      exit_with_format(kExitError, kMsgFileError, reader->path, reader->line_number,
                       item_error_message(result), reader->line);
    }
  }
}

// The bytes of the file one read takes: more of a UTF-8 file in a UTF-8
// run (the room of that many bytes of code page 932).
size_t piece_size(text::LineCode code) {
  return text::utf8() && code == text::LineCode::kAsIs ? kUtf8LinePieceSize : kLinePieceSize;
}

// One piece of a line into buffer, in the run's encoding; the bytes of the
// file it took, 0 at the end.
size_t read_piece(platform::TextFile* file, char* buffer, text::LineCode code) {
  if (!text::utf8()) return file->read_line(buffer, kLinePieceSize + 1);
  if (code == text::LineCode::kAsIs) return file->read_line(buffer, kUtf8LinePieceSize + 1);
  char raw[kLinePieceSize + 1];
  const size_t n = file->read_line(raw, sizeof raw);
  if (n == 0) return 0;
  text::decode_line(raw, n, code, buffer, kLineBufferSize);
  return n;
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// A KEY line for keys of many bytes can be longer than one piece: its
// further pieces are read into `joined` (the line and its pieces, each
// counted as a line) and the whole line is returned.  Any other line, a
// header above all, is returned as it is.
const char* whole_key_line(Reader* reader, char* joined, size_t size) {
  const char* line = reader->line;
  const size_t whole = piece_size(reader->code);
  if (std::strlen(line) < whole ||
      std::strncmp(line + 1, "KEY", 3) != 0 || reads_as_header(line)) {
    return line;
  }
  size_t length = std::strlen(line);
  std::memcpy(joined, line, length + 1);
  char piece[kLineBufferSize];
  bool cut = true;
  size_t got = 0;
  while (cut && (got = read_piece(reader->file, piece, reader->code)) != 0) {
    ++reader->line_number;
    char* line_feed = std::strchr(piece, '\n');
    if (line_feed != nullptr) *line_feed = '\0';
    cut = line_feed == nullptr && got == whole;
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


text::LineCode menu_file_code(platform::TextFile* file) {
  if (!text::utf8()) return text::LineCode::kAsIs;
  char block[8192];
  text::Utf8Check check;
  bool mark = false;
  for (int64_t at = 0;;) {
    const int64_t got = file->read_raw(at, block, sizeof block);
    if (got < 0) return text::LineCode::kDecide;
    if (got == 0) break;
    size_t length = static_cast<size_t>(got);
    size_t skip = 0;
    if (at == 0 && length >= 3 && std::memcmp(block, kByteOrderMark, 3) == 0) skip = 3;
    mark = mark || skip > 0;
    // The text ends at a Ctrl-Z.
    const void* end = std::memchr(block, 0x1A, length);
    if (end != nullptr) length = static_cast<size_t>(static_cast<const char*>(end) - block);
    check.put(block + skip, length - skip);
    if (check.failed()) return text::LineCode::kCp932;
    if (end != nullptr) break;
    at += got;
  }
  if (!check.valid()) return text::LineCode::kCp932;
  if (mark) file->seek(3);
  return text::LineCode::kAsIs;
}

int read_menu_line(platform::TextFile* file, char* buffer, int* line_number, text::LineCode code) {
  for (;;) {
    if (read_piece(file, buffer, code) == 0) return kLineEnd;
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
  char name[kNameRoom];
  int x = 0;
  int y = 0;
  return scan_pattern(text, "%[^ ] (%d,%d)", {{name, text::room(kNameSize)}, &x, &y}) == 3;
}

Menu* parse_mark_line(const char* line) {
  const char* text = line[0] != '\0' ? line + 1 : line;
  char name[kNameRoom];
  int x = 0;
  int y = 0;
  if (scan_pattern(text, "%[^ ] (%d,%d)", {{name, text::room(kNameSize)}, &x, &y}) < 3) {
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

int read_menu_file(const char* file_name, const char* program_path) {
  if (std::strlen(file_name) >= text::room(kFileNameSize)) return 1;
  Reader reader;
  reader.path = static_cast<char*>(menu_alloc(kFileNameRoom));
  std::strcpy(reader.path, file_name);
  reader.file = open_menu_file(reader.path, program_path != nullptr ? program_path : "");
  if (reader.file == nullptr) return 1;
  reader.code = menu_file_code(reader.file);
  int line_class = read_menu_line(reader.file, reader.line, &reader.line_number, reader.code);
  char key_line[kKeyLineSize];
  while (line_class != kLineEnd) {
    Menu* menu = line_class == kLineMark
                     ? parse_mark_line(whole_key_line(&reader, key_line, sizeof key_line))
                     : nullptr;
    if (menu == nullptr) {
      line_class = read_menu_line(reader.file, reader.line, &reader.line_number, reader.code);
      continue;
    }
    line_class = read_body(&reader, menu);
    end_menu(&reader, menu);
    // A mark line that ended the body is handled on the next turn.
    if (line_class == kLineEmpty) {
      line_class = read_menu_line(reader.file, reader.line, &reader.line_number, reader.code);
    }
  }
  return 0;
}
