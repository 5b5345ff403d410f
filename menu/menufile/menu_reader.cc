#include "menu/menufile/menu_reader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/control_text.h"
#include "base/environment.h"
#include "menu/menufile/directives.h"
#include "menu/menufile/menu_search.h"
#include "menu/menufile/read_notes.h"
#include "menu/menufile/scan_pattern.h"
#include "menu/terminal/keys.h"
#include "platform/error_stream.h"
#include "platform/text_file.h"

namespace {

// The finished item array of a menu holds at most 963 slots (64 KB on the
// machines the files come from): a larger header height is cut to this.
constexpr int kMaxHeight = kMaxItems + 2;

// The state of one file's reading.  It owns the open file, and the path
// buffer until a menu takes it.
struct Reader {
  explicit Reader(MenuSet& menus, MenuFileResult& outcome) : set(menus), result(outcome) {}
  MenuSet& set;
  MenuFileResult& result;
  std::unique_ptr<platform::TextFile> file;
  std::unique_ptr<char[]> path;     // until the set takes it
  const char* path_text = nullptr;  // the path, also once the set has it
  int line_number = 0;
  text::LineCode code = text::LineCode::kAsIs;
  bool check = false;    // keep the problems and the menus' lines
  int timeout_line = 0;  // of the menu being read: its time-out's line
  char line[kLineBufferSize];
  std::string rest;  // of a line longer than a piece

  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
};

// After a full piece: reads the rest of the physical line up to and with
// its line feed, keeping its first kKeyLineSize bytes in *rest when given;
// true when there was nothing before the line feed (or the end of the file).
bool rest_of_line_is_empty(platform::TextFile* file, std::string* rest) {
  if (rest != nullptr) rest->clear();
  int byte = file->get_byte();
  if (byte == '\n' || byte < 0) return true;
  for (; byte != '\n' && byte >= 0; byte = file->get_byte()) {
    if (rest != nullptr && rest->size() < kKeyLineSize) rest->push_back(static_cast<char>(byte));
  }
  return false;
}

int16_t to_int16(int value) {
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(value);
}

// A problem of the line just read, kept for the check.
void note(Reader* reader, std::string text) {
  if (reader->check) reader->result.notes.push_back({reader->line_number, std::move(text)});
}

// The error of a line: the file-and-line message, the path and the line
// quoted, so that no control function of theirs reaches the terminal.
void line_error(Reader* reader, const char* message) {
  char path[kFileNameRoom], line[kLineBufferSize];
  reader->result.error =
      MenuError{quote_control_functions(path, sizeof path, reader->path_text), reader->line_number,
                message, quote_control_functions(line, sizeof line, reader->line), kExitError};
  note(reader, note_run_error(message, reader->result.error->text.c_str()));
}

// For the check: what an item line gave, and what it passed over.
void note_item(Reader* reader, const Menu* menu, const FieldStore& store, int result, bool added) {
  // A line ignored whole is told once, for its label.
  if (result == 1) {
    note(reader, note_unquoted_label(store));
    return;
  }
  std::vector<std::string> notes;
  add_field_notes(store, notes);
  for (std::string& text : notes) note(reader, std::move(text));
  const Field& label = store.fields[0];
  if (label.kind == ' ' && label.text[0] == '+') {
    if (menu->companion_mark != 0) reader->result.menus.back().companion = reader->line_number;
    return;
  }
  if (!added) return;
  reader->result.menus.back().item.push_back(reader->line_number);
  if (!sets_timeout(&store)) return;
  if (reader->timeout_line != 0) {
    note(reader, "a time-out on a second item of the menu (also on line " +
                     std::to_string(reader->timeout_line) + "): only the last one counts");
  }
  reader->timeout_line = reader->line_number;
}

int next_line(Reader* reader) {
  return read_menu_line(reader->file.get(), reader->line, &reader->line_number,
                        reader->set.menu_mark, &reader->rest, reader->code);
}

// A line class of its own for an error that stops the reading.
constexpr int kLineError = -2;

// Reads the item lines of a menu; returns the class of the line that ended
// the body (an empty line for a line of white space), or kLineError.
int read_body(Reader* reader, Menu* menu) {
  FieldStore store;
  int filled = 0;
  for (;;) {
    int line_class = next_line(reader);
    // A long mark line ends the body as a short one does.
    if (line_class == kLineTooLong && reader->line[0] != reader->set.menu_mark) {
      line_error(reader, kMsgLineTooLong);
      return kLineError;
    }
    if (line_class != kLineBody) return line_class;
    if (split_fields(reader->line, &store) == 0) return kLineEmpty;
    const int before = filled;
    int result = parse_item(reader->set, menu, &filled, &store);
    if (result < 0) {
      line_error(reader, item_error_message(result));
      return kLineError;
    }
    if (reader->check) note_item(reader, menu, store, result, filled != before);
  }
}

// A KEY line for keys of many bytes can be longer than one piece: it is
// read whole, its first piece and the rest joined in `joined`, up to
// kKeyLineSize bytes with the NUL.  Any other long mark line, a header
// above all, and a longer KEY line are refused (null, the error set).
const char* whole_key_line(Reader* reader, char* joined, size_t size) {
  const char* line = reader->line;
  const size_t length = std::strlen(line);
  if (std::strncmp(line + 1, "KEY", 3) != 0 || reads_as_header(line) ||
      length + reader->rest.size() >= size || std::memchr(line, '\0', kLinePieceSize) != nullptr) {
    line_error(reader, kMsgLineTooLong);
    return nullptr;
  }
  std::memcpy(joined, line, length);
  reader->rest.copy(joined + length, reader->rest.size());
  joined[length + reader->rest.size()] = '\0';
  return joined;
}

// A mark line: the new menu of a header, else null after its directive
// (the frame-line message written, or kept for the check).  *stop when the
// table is full.
Menu* take_mark_line(Reader* reader, const char* line, bool* stop) {
  bool table_full = false;
  DirectiveNote taken = DirectiveNote::kTaken;
  Menu* menu = parse_mark_line(reader->set, line, &reader->result.settings, &table_full, &taken);
  if (table_full) {
    reader->result.error = MenuError{"", 0, kMsgMenumaxOver, "", kExitError};
    note(reader, "MENUMAX over!");
    *stop = true;
    return nullptr;
  }
  if (menu == nullptr) {
    if (reader->check && taken != DirectiveNote::kTaken) note(reader, mark_line_note(line, taken));
    if (!reader->check && taken == DirectiveNote::kUnknownFrameStyle) {
      platform::error_puts(kMsgInvalidLineLabel);
    }
    return nullptr;
  }
  if (reader->check) {
    if (std::optional<std::string> text = header_note(line, *menu)) note(reader, *text);
    reader->result.menus.push_back(MenuLines{menu, reader->line_number, menu->width, 0, {}});
    reader->timeout_line = 0;
  }
  return menu;
}

// For the check: a body line outside any menu, unless it is only blanks.
void note_outside_menu_line(Reader* reader) {
  FieldStore store;
  if (split_fields(reader->line, &store) > 0) note(reader, note_outside_menu());
}

void end_menu(Reader* reader, Menu* menu) {
  menu_finish(menu);
  // The set keeps the path for every menu of the file.
  if (reader->path != nullptr) reader->set.file_names.push_back(std::move(reader->path));
  menu->file_name = reader->set.file_names.back().get();
  if (menu->source_kind == SourceKind::kDirectory) take_entry_format(reader->set, menu);
}

// One piece of a line into buffer, in the run's encoding: the bytes of the
// file it took (0 at the end), and whether they ended with the line feed.
// A piece is kLinePieceSize bytes of the file in every run: a file's lines
// are measured on its own bytes, so a line too long under one locale is too
// long under all.
size_t read_piece(platform::TextFile* file, char* buffer, text::LineCode code, bool* line_end) {
  if (!text::utf8() || code == text::LineCode::kAsIs) {
    const size_t n = file->read_line(buffer, kLinePieceSize + 1);
    *line_end = n > 0 && buffer[n - 1] == '\n';
    return n;
  }
  char raw[kLinePieceSize + 1];
  const size_t n = file->read_line(raw, sizeof raw);
  if (n == 0) return 0;
  *line_end = raw[n - 1] == '\n';
  text::decode_line(raw, n, code, buffer, kLineBufferSize);
  return n;
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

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

int read_menu_line(platform::TextFile* file, char* buffer, int* line_number, char menu_mark,
                   std::string* rest, text::LineCode code) {
  for (;;) {
    bool line_end = false;
    size_t length = read_piece(file, buffer, code, &line_end);
    if (length == 0) return kLineEnd;
    ++*line_number;
    const bool too_long = length == static_cast<size_t>(kLinePieceSize) && !line_end &&
                          !rest_of_line_is_empty(file, rest);
    char* line_feed = std::strchr(buffer, '\n');
    if (line_feed != nullptr) *line_feed = '\0';
    if (buffer[0] == ';') continue;
    if (too_long) return kLineTooLong;
    if (buffer[0] == '\0') return kLineEmpty;
    if (buffer[0] == menu_mark) return kLineMark;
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

Menu* parse_mark_line(MenuSet& set, const char* line, TerminalSettings* settings, bool* table_full,
                      DirectiveNote* note) {
  const char* text = line[0] != '\0' ? line + 1 : line;
  char name[kNameRoom];
  int x = 0;
  int y = 0;
  if (scan_pattern(text, "%[^ ] (%d,%d)", {{name, text::room(kNameSize)}, &x, &y}) < 3) {
    TerminalSettings dropped;
    const DirectiveNote taken =
        parse_directive(set, line, settings != nullptr ? *settings : dropped);
    if (note != nullptr) *note = taken;
    return nullptr;
  }
  int w = 0;
  int h = 0;
  if (scan_pattern(text, "%*[^ ] (%*d,%*d)[%d*%d]", {&w, &h}) != 2) {
    scan_pattern(text, "%*[^ ] (%*d,%*d)[%d]*%d", {&w, &h});
  }
  Menu* menu = menu_register(set, name);
  if (menu == nullptr) {
    if (table_full != nullptr) *table_full = true;
    return nullptr;
  }
  menu->x = to_int16(x);
  menu->y = to_int16(y);
  // A negative width saturates at -32767, so that finishing the menu can
  // always make it positive.
  menu->width = to_int16(w < -INT16_MAX ? -INT16_MAX : w);
  if (h > 0) menu->height = static_cast<int16_t>(h < kMaxHeight ? h : kMaxHeight);
  menu->items[0].keys[0] = kKeyEsc;
  menu->frame_style = set.pending_frame_style;
  set.pending_frame_style = 0;
  menu->attributes = set.pending_attributes;
  set.pending_attributes = AttributeSet{};
  return menu;
}

MenuFileResult read_menu_file(MenuSet& set, const char* file_name, const char* program_path,
                              MenuSearch search, MenuReading reading) {
  MenuFileResult result;
  if (std::strlen(file_name) >= text::room(kFileNameSize)) {
    result.searched = quoted_text(file_name);
    result.open_error = ENAMETOOLONG;
    return result;
  }
  Reader reader(set, result);
  reader.check = reading == MenuReading::kCheck;
  reader.path = std::make_unique<char[]>(kFileNameRoom);
  std::strcpy(reader.path.get(), file_name);
  reader.path_text = reader.path.get();
  reader.file = open_menu_file(reader.path.get(), program_path != nullptr ? program_path : "",
                               search, &result.open_error);
  if (reader.file == nullptr) {
    result.searched = quoted_text(reader.path_text);
    return result;
  }
  result.found = true;
  result.path = quoted_text(reader.path_text);
  reader.code = menu_file_code(reader.file.get());
  int line_class = next_line(&reader);
  char key_line[kKeyLineSize];
  while (line_class != kLineEnd) {
    // A long line outside a menu body is ignored whole, as a short one is;
    // a long mark line is a KEY line read whole, or refused.
    const char* mark_line = reader.line;
    if (line_class == kLineTooLong && reader.line[0] == set.menu_mark) {
      mark_line = whole_key_line(&reader, key_line, sizeof key_line);
      if (mark_line == nullptr) break;
      line_class = kLineMark;
    }
    bool stop = false;
    Menu* menu = nullptr;
    if (line_class == kLineMark) {
      menu = take_mark_line(&reader, mark_line, &stop);
    } else if (reader.check) {
      note_outside_menu_line(&reader);
    }
    if (stop) break;
    if (menu == nullptr) {
      line_class = next_line(&reader);
      continue;
    }
    line_class = read_body(&reader, menu);
    if (line_class == kLineError) break;
    end_menu(&reader, menu);
    // A mark line that ended the body is handled on the next turn.
    if (line_class == kLineEmpty) line_class = next_line(&reader);
  }
  return result;
}

void take_entry_format(const MenuSet& set, Menu* menu) {
  if (menu->source_kind != SourceKind::kDirectory || menu->last_item() < 1) return;
  const char* label = menu->items[1].label.get();
  if (label == nullptr) return;
  char expanded[kEntryLineRoom];
  expand_variables(expanded, text::room(kEntryLineSize), label, 1, set.esc_mark);
  if (expanded[0] != '\0') menu->entry_format.assign(expanded);
}
